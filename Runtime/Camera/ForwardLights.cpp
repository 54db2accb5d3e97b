#include "Runtime/Camera/ForwardLights.h"

#include "Runtime/Camera/SharedLightData.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorSpaceConversion.h"

void CalculateVertexLightData(const SharedLightData& light, GfxVertexLight& out)
{
    out.type = light.m_Type;
    const Vector3f position = light.GetPosition();
    const Vector3f forward = light.GetForward();
    const float quadAtten = light.m_Range != 0.0F ? 25.0F / (light.m_Range * light.m_Range) : 0.0F;
    switch (light.m_Type)
    {
        case kLightSpot:
            out.position = Vector4f(position.x, position.y, position.z, 1.0F);
            out.spotDirection = Vector4f(forward.x, forward.y, forward.z, 0.0F);
            out.spotAngle = light.m_SpotAngle;
            out.quadAtten = quadAtten;
            break;
        case kLightDirectional:
            out.position = Vector4f(forward.x, forward.y, forward.z, 0.0F);
            out.spotDirection = Vector4f(1.0F, 0.0F, 0.0F, 0.0F);
            out.spotAngle = -1.0F;
            out.quadAtten = 0.0F;
            break;
        case kLightPoint:
            out.position = Vector4f(position.x, position.y, position.z, 1.0F);
            out.spotDirection = Vector4f(1.0F, 0.0F, 0.0F, 0.0F);
            out.spotAngle = -1.0F;
            out.quadAtten = quadAtten;
            break;
        case kLightArea:
            break;
        default:
            DebugStringToFile("Unsupported light type", 0, __FILE__, __LINE__, kError, light.m_LightInstanceID);
            break;
    }
    const float intensity = light.m_Intensity;
    ColorRGBAf color(intensity * light.m_Color.r, intensity * light.m_Color.g, intensity * light.m_Color.b, intensity * light.m_Color.a);
    if (GetActiveColorSpace() == kLinearColorSpace)
    {
        color.r = GammaToLinearSpace(color.r);
        color.g = GammaToLinearSpace(color.g);
        color.b = GammaToLinearSpace(color.b);
    }
    out.color = Vector4f(color.r, color.g, color.b, color.a);
    out.range = light.m_Range;
}

bool IsLightValidToRender(const SharedLightData& light)
{
    if (light.m_Type == kLightPoint)
        return light.m_Range >= 0.00000001F;
    if (light.m_Type == kLightSpot)
        return light.m_Range >= 0.001F && light.m_SpotAngle >= 0.001F;
    return true;
}
