#include "Runtime/Graphics/Billboard/BillboardBatchManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"

namespace
{
    const float kPi = 3.14159265F;

    // A world-to-camera rotation whose rows are the camera's axes in world space.
    Matrix4x4f ViewFromAxes(const Vector3f& x, const Vector3f& y, const Vector3f& z)
    {
        Matrix4x4f m = Matrix4x4f::identity;
        const Vector3f rows[3] = { x, y, z };
        for (int r = 0; r < 3; ++r)
        {
            m.Get(r, 0) = rows[r].x;
            m.Get(r, 1) = rows[r].y;
            m.Get(r, 2) = rows[r].z;
        }
        return m;
    }

    void ExpectNear(const Vector3f& expected, const Vector3f& actual, const char* what)
    {
        EXPECT_NEAR(expected.x, actual.x, 1e-5F) << what;
        EXPECT_NEAR(expected.y, actual.y, 1e-5F) << what;
        EXPECT_NEAR(expected.z, actual.z, 1e-5F) << what;
    }
}

TEST(BillboardBatchManager, CalculateBillboardProperties_CameraLookingStraightDownTakesTheFirstRow)
{
    const float c = std::cos(0.6F), s = std::sin(0.6F);
    const Matrix4x4f view = ViewFromAxes(Vector3f(c, 0, s), Vector3f(-s, 0, c), Vector3f(0, -1, 0));
    Vector3f tangent, normal;
    float angle = -1.0F;
    CalculateBillboardProperties(view, tangent, normal, angle);
    ExpectNear(Vector3f(c, 0, s), tangent, "tangent");
    ExpectNear(Vector3f(s, 0, -c), normal, "normal");
    EXPECT_GE(angle, 0.0F);
    EXPECT_LT(angle, 2.0F * kPi);
}

TEST(BillboardBatchManager, CalculateBillboardProperties_AngleAboutUpLiesInZeroToTwoPi)
{
    // The camera's z axis at yaw psi, (sin psi, 0, cos psi): tangent
    // (-cos psi, 0, sin psi) and angle (pi/2 - psi) wrapped into [0, 2 pi).
    struct Case
    {
        float yaw;
        float angle;
    } const cases[] = {
        { 0.0F, kPi / 2 }, { kPi / 2, 0.0F }, { kPi, 1.5F * kPi }, { 0.75F * kPi, 1.75F * kPi }, { -kPi / 2, kPi }, { 0.3F, kPi / 2 - 0.3F },
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(testing::Message() << "yaw " << k.yaw);
        const float c = std::cos(k.yaw), s = std::sin(k.yaw);
        const Matrix4x4f view = ViewFromAxes(Vector3f(c, 0, -s), Vector3f(0, 1, 0), Vector3f(s, 0, c));
        Vector3f tangent, normal;
        float angle;
        CalculateBillboardProperties(view, tangent, normal, angle);
        ExpectNear(Vector3f(-c, 0, s), tangent, "tangent");
        ExpectNear(Vector3f(s, 0, c), normal, "normal");
        EXPECT_NEAR(k.angle, angle, 1e-5F);
        EXPECT_GE(angle, 0.0F);
        EXPECT_LT(angle, 2.0F * kPi);
    }
}

TEST(BillboardBatchManager, AutoBillboardShaderProps_AppliesForItsScopeAndRestoresVectorsAndKeyword)
{
    const int keyword = keywords::Create("BILLBOARD_FACE_CAMERA_POS");
    BuiltinShaderParamValues values;
    ShaderKeywordSet keywordSet;
    const Vector4f tangent(1, 2, 3, 4), normal(5, 6, 7, 8), params(9, 10, 11, 12);
    values.SetVectorParam(kBillboardTangent, tangent);
    values.SetVectorParam(kBillboardNormal, normal);
    values.SetVectorParam(kBillboardCameraParams, params);

    const Matrix4x4f view = ViewFromAxes(Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1));
    {
        BillboardBatchManager::AutoBillboardShaderProps guard(keywordSet, values);
        guard.Apply(true, view, Vector3f(4, 5, 6));
        EXPECT_TRUE(keywordSet.IsEnabled(keyword));
        EXPECT_EQ(Vector4f(-1, 0, 0, 0), values.GetVectorParam(kBillboardTangent));
        EXPECT_EQ(Vector4f(0, 0, 1, 0), values.GetVectorParam(kBillboardNormal));
        const Vector4f applied = values.GetVectorParam(kBillboardCameraParams);
        EXPECT_EQ(Vector4f(4, 5, 6, applied.w), applied);
        EXPECT_NEAR(kPi / 2, applied.w, 1e-5F);
    }
    EXPECT_FALSE(keywordSet.IsEnabled(keyword));
    EXPECT_EQ(tangent, values.GetVectorParam(kBillboardTangent));
    EXPECT_EQ(normal, values.GetVectorParam(kBillboardNormal));
    EXPECT_EQ(params, values.GetVectorParam(kBillboardCameraParams));

    // A guard that never applied leaves what others set meanwhile alone.
    {
        BillboardBatchManager::AutoBillboardShaderProps guard(keywordSet, values);
        BillboardBatchManager::SetBillboardShaderProps(keywordSet, values, true, view, Vector3f(0, 0, 0));
    }
    EXPECT_TRUE(keywordSet.IsEnabled(keyword));
    EXPECT_EQ(Vector4f(-1, 0, 0, 0), values.GetVectorParam(kBillboardTangent));
}

TEST(BillboardBatchManager, StartUp_MakesTheManagerWithTheBillboardLayoutAndShutDownFreesIt)
{
    // The runtime start-up has made it already.
    BillboardBatchManager* manager = GetBillboardBatchManagerPtr();
    ASSERT_NE(nullptr, manager);
    const BillboardBatchManager::VertexLayout& layout = manager->GetVertexLayout();
    EXPECT_EQ((1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0) | (1u << kShaderChannelTexCoord1), layout.channels.GetChannelMask());
    EXPECT_EQ(28, layout.stride);
    EXPECT_EQ(GetGfxVertexFormatService() != nullptr, layout.format != nullptr);
    EXPECT_EQ(keywords::Create("BILLBOARD_FACE_CAMERA_POS"), manager->GetFaceCameraPositionKeyword());
    EXPECT_EQ(0u, manager->GetBatchCount());

    BillboardBatchManager::StaticDestroy();
    EXPECT_EQ(nullptr, GetBillboardBatchManagerPtr());
    BillboardBatchManager::StaticInitialize();
    EXPECT_NE(nullptr, GetBillboardBatchManagerPtr());
}
