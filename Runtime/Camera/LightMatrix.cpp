#include "Runtime/Camera/LightMatrix.h"

#include "Runtime/Camera/SharedLightData.h"
#include "Runtime/Math/Matrix4x4.h"

void CalculateLightMatrix(const SharedLightData& light, Matrix4x4f& out)
{
    Matrix4x4f scale;
    switch (light.GetType())
    {
        case kLightPoint:
        case kLightSpot:
        {
            const float inverse = light.m_Range != 0.0F ? 1.0F / light.m_Range : 0.0F;
            scale.SetScale(Vector3f(inverse, inverse, inverse));
            out = scale * light.m_WorldToLocal;
            if (light.GetType() == kLightSpot)
            {
                Matrix4x4f projection;
                projection.Get(3, 0) = 0.0F;
                projection.Get(3, 1) = 0.0F;
                projection.Get(3, 2) = light.m_CotanHalfSpotAngle != 0.0F ? 2.0F / light.m_CotanHalfSpotAngle : 0.0F;
                projection.Get(3, 3) = 0.0F;
                out = projection * out;
            }
            return;
        }
        case kLightDirectional:
            if (light.m_HasCookie)
            {
                const float inverse = light.m_CookieSize != 0.0F ? 1.0F / light.m_CookieSize : 0.0F;
                Matrix4x4f translate;
                translate.SetTranslate(Vector3f(0.5F, 0.5F, 0.0F));
                scale.SetScale(Vector3f(inverse, inverse, 0.0F));
                out = translate * scale * light.m_WorldToLocal;
                return;
            }
            out = Matrix4x4f::identity;
            return;
        default: out = Matrix4x4f::identity; return;
    }
}
