#include "Runtime/Camera/LightMatrix.h"

#include <gtest/gtest.h>

#include "Runtime/Camera/SharedLightData.h"
#include "Runtime/Math/Matrix4x4.h"

namespace
{
    Vector4f Apply(const Matrix4x4f& m, const Vector3f& p) { return m.MultiplyVector4(Vector4f(p.x, p.y, p.z, 1.0F)); }
    void ExpectIdentity(const Matrix4x4f& m)
    {
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(Matrix4x4f::identity.m_Data[i], m.m_Data[i]) << "element " << i;
    }
}

TEST(LightMatrix, PointAndSpotLightsReachTheAttenuationAndCookieCoordinates)
{
    SharedLightData light;
    light.m_WorldToLocal.SetTranslate(Vector3f(-1.0F, -2.0F, -3.0F));  // the light at (1, 2, 3)
    light.m_Range = 10.0F;
    light.m_Type = kLightPoint;
    Matrix4x4f m;
    CalculateLightMatrix(light, m);
    const Vector4f point = Apply(m, Vector3f(7.0F, 2.0F, 3.0F));
    EXPECT_FLOAT_EQ(0.6F, point.x) << "world distance over the range";
    EXPECT_FLOAT_EQ(0.0F, point.y);
    EXPECT_FLOAT_EQ(1.0F, point.w);

    // A 90-degree spot (cotangent 1): the axis lands on the cookie's centre,
    // the cone's +x edge on its u = 1 side once the pass adds 0.5.
    light.m_Type = kLightSpot;
    light.m_CotanHalfSpotAngle = 1.0F;
    CalculateLightMatrix(light, m);
    const Vector4f axis = Apply(m, Vector3f(1.0F, 2.0F, 8.0F));
    const Vector4f edge = Apply(m, Vector3f(6.0F, 2.0F, 8.0F));
    EXPECT_FLOAT_EQ(0.0F, axis.x / axis.w);
    EXPECT_FLOAT_EQ(0.5F, edge.x / edge.w);
    EXPECT_FLOAT_EQ(0.5F, axis.z) << "z over the range for the attenuation";
    EXPECT_FLOAT_EQ(0.25F, (axis.x * axis.x + axis.y * axis.y + axis.z * axis.z)) << "squared distance over squared range";
}

TEST(LightMatrix, DirectionalCookieScalesIntoTheTexture_OtherwiseTheIdentity)
{
    SharedLightData light;
    light.m_Type = kLightDirectional;
    light.m_CookieSize = 2.0F;
    light.m_HasCookie = true;
    Matrix4x4f m;
    CalculateLightMatrix(light, m);
    const Vector4f uv = Apply(m, Vector3f(1.0F, -1.0F, 7.0F));
    EXPECT_FLOAT_EQ(1.0F, uv.x);
    EXPECT_FLOAT_EQ(0.0F, uv.y);
    EXPECT_FLOAT_EQ(0.0F, uv.z);

    // Without a cookie, and for area lights, the uploaded matrix is written
    // all the same: the identity, never what the output held before.
    for (const bool area : { false, true })
    {
        light.m_HasCookie = false;
        light.m_Type = area ? kLightArea : kLightDirectional;
        m.SetScale(Vector3f(3.0F, 3.0F, 3.0F));
        CalculateLightMatrix(light, m);
        ExpectIdentity(m);
    }
}
