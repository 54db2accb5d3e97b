#include "Runtime/Camera/ForwardLights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/LightMatrix.h"
#include "Runtime/Camera/SharedLightData.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
    Vector4f V(float x, float y, float z, float w) { return Vector4f(x, y, z, w); }

    void ExpectVector(const Vector4f& expected, const Vector4f& actual, const char* what, float tolerance = 1e-5F)
    {
        EXPECT_NEAR(expected.x, actual.x, tolerance) << what;
        EXPECT_NEAR(expected.y, actual.y, tolerance) << what;
        EXPECT_NEAR(expected.z, actual.z, tolerance) << what;
        EXPECT_NEAR(expected.w, actual.w, tolerance) << what;
    }

    // Lights as a camera's cull would list them (their records on the test's
    // stack, never released) and one object at the origin on layer 0.
    class ForwardLightsTest : public CameraTest
    {
    protected:
        void SetUp() override
        {
            CameraTest::SetUp();
            m_Renderer = std::make_unique<CountingRenderer>();
            m_Renderer->m_Local = AABB(Vector3f::zero, Vector3f(0.5F, 0.5F, 0.5F));
            static_cast<TransformInfo&>(m_Node) = m_Renderer->GetTransformInfo();
            m_Node.renderer = m_Renderer.get();
            m_Lights.lights.reserve(16);
            for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
                m_Params.ambientProbe.sh[i] = 0.01F * (float)(i + 1);
        }

        SharedLightData& Data(LightType type, const Vector3f& position, float range = 10.0F)
        {
            m_Data.push_back(std::make_unique<SharedLightData>());
            SharedLightData& data = *m_Data.back();
            data.m_Type = type;
            data.m_Range = range;
            data.m_SpotAngle = 60.0F;
            data.m_Shadows.m_Type = kShadowNone;
            data.m_LocalToWorld.SetTranslate(position);
            data.m_WorldToLocal.SetTranslate(-position);
            data.Precalc();
            return data;
        }
        // An active light with the key its culled-list entry gets.
        ActiveLight& Add(const SharedLightData& data, float key, int renderMode = kLightRenderModeAuto)
        {
            ActiveLight& light = *m_Lights.lights.push_back_construct();
            light.light = &data;
            light.type = data.m_Type;
            light.position = data.GetPosition();
            light.range = data.m_Range;
            light.renderMode = renderMode;
            light.hasCookie = data.m_HasCookie;
            light.cullingMask = 0xFFFFFFFFu;
            light.onScreen = true;
            m_Culled.push_back(CulledLight{ (uint32_t)(m_Lights.lights.size() - 1), key });
            return light;
        }
        const ForwardLightsBlock& Find()
        {
            m_Buffer.clear();
            FindForwardLightsForObject(m_Buffer, m_Culled.data(), (int)m_Culled.size(), m_Lights, m_Node, m_Params);
            const ForwardLightsBlock& block = *reinterpret_cast<const ForwardLightsBlock*>(m_Buffer.data());
            EXPECT_EQ(sizeof(ForwardLightsBlock) + block.GetLightCount() * sizeof(void*), m_Buffer.size());
            return block;
        }
        bool SHIsAmbient(const ForwardLightsBlock& block) const
        {
            return std::memcmp(block.sh.sh, m_Params.ambientProbe.sh, sizeof(block.sh.sh)) == 0;
        }
        int Index(const ActiveLight* light) const { return light != nullptr ? (int)(light - m_Lights.lights.data()) : -1; }
        std::vector<int> Indices(const ForwardLightsBlock& block, int first, int count) const
        {
            std::vector<int> indices;
            for (int i = 0; i < count; ++i)
                indices.push_back(Index(block.GetLights()[first + i]));
            return indices;
        }
        std::vector<int> AddLights(const ForwardLightsBlock& block) const { return Indices(block, 0, block.addLightCount); }
        std::vector<int> VertexLights(const ForwardLightsBlock& block) const
        {
            return Indices(block, block.addLightCount, block.vertexLightCount);
        }
        static bool Keyword(const char* name) { return GetSharedPassContext().m_Keywords.IsEnabled(keywords::Create(name)); }
        const BuiltinShaderParamValues& Values() const { return GetGfxDevice().GetBuiltinParamValues(); }
        Vector4f Vec(const char* name) const
        {
            int index = -1;
            EXPECT_TRUE(IsVectorBuiltinParam(name, &index)) << name;
            return index >= 0 ? Values().GetVectorParam(index) : Vector4f(0, 0, 0, 0);
        }
        Matrix4x4f LightMatrix() const
        {
            int index = -1;
            EXPECT_TRUE(IsMatrixBuiltinParam("_LightMatrix0", &index));
            return Values().GetMatrixParam(index);
        }

        std::unique_ptr<CountingRenderer> m_Renderer;
        VisibleNode m_Node;
        std::vector<std::unique_ptr<SharedLightData>> m_Data;
        ActiveLights m_Lights;
        std::vector<CulledLight> m_Culled;
        FindForwardLightsParams m_Params;
        dynamic_array<uint8_t> m_Buffer{ kMemTempAlloc };
    };
}

TEST_F(ForwardLightsTest, PixelLightCountZero_OnlyImportantLightsAreAddLights)
{
    Add(Data(kLightPoint, Vector3f(1, 0, 0)), 1001.0F, kLightRenderModeImportant);
    Add(Data(kLightPoint, Vector3f(0, 1, 0)), 2.0F);
    Add(Data(kLightPoint, Vector3f(0, 0, 1)), 1.0F);
    const ForwardLightsBlock& block = Find();
    EXPECT_EQ(std::vector<int>{ 0 }, AddLights(block));
    EXPECT_EQ((std::vector<int>{ 1, 2 }), VertexLights(block));
    EXPECT_EQ(nullptr, block.mainLight);
    EXPECT_TRUE(SHIsAmbient(block));
}

TEST_F(ForwardLightsTest, FiveAutomaticPointLights_FourVertexLightsAndOneSHLight)
{
    for (int i = 0; i < 5; ++i)
        Add(Data(kLightPoint, Vector3f((float)i + 1.0F, 0, 0)), 5.0F - (float)i);
    const ForwardLightsBlock& block = Find();
    EXPECT_EQ(0, block.addLightCount);
    EXPECT_EQ((std::vector<int>{ 0, 1, 2, 3 }), VertexLights(block));
    EXPECT_FALSE(SHIsAmbient(block)) << "the fifth light went into the SH";
}

TEST_F(ForwardLightsTest, DirectionalLightWithCookie_IsNeverMain)
{
    SharedLightData& cookieSun = Data(kLightDirectional, Vector3f::zero);
    cookieSun.m_HasCookie = true;
    Add(cookieSun, 5.0F);
    m_Lights.hasMainLight = true;
    m_Lights.numDirLights = 1;
    {
        const ForwardLightsBlock& block = Find();
        EXPECT_EQ(nullptr, block.mainLight);
        EXPECT_EQ(0, block.GetLightCount());
        EXPECT_FALSE(SHIsAmbient(block)) << "not per-pixel: in the SH";
    }
    m_Params.pixelLightCount = 1;
    const ForwardLightsBlock& block = Find();
    EXPECT_EQ(nullptr, block.mainLight);
    EXPECT_EQ(std::vector<int>{ 0 }, AddLights(block));

    SetupForwardAddLight(cookieSun, 1.0F, GetSharedPassContext());
    EXPECT_TRUE(Keyword("DIRECTIONAL_COOKIE"));
    EXPECT_FALSE(Keyword("DIRECTIONAL"));
}

TEST_F(ForwardLightsTest, MainLight_ThePlainDirectionalLightOfTheCamera)
{
    Add(Data(kLightDirectional, Vector3f::zero), 5.0F);
    Add(Data(kLightDirectional, Vector3f::zero), 4.0F);
    m_Lights.hasMainLight = true;
    m_Lights.numDirLights = 2;
    const ForwardLightsBlock& block = Find();
    EXPECT_EQ(0, Index(block.mainLight));
    EXPECT_EQ(0, block.GetLightCount()) << "the other directional light goes into the SH";
    EXPECT_FALSE(SHIsAmbient(block));
    // Per-object culling leaves out a light that misses the object's layer.
    m_Lights.lights[0].cullingMask = ~1u;
    m_Culled.erase(m_Culled.begin());
    EXPECT_EQ(1, Index(Find().mainLight)) << "the camera's main light misses layer 0";
}

TEST_F(ForwardLightsTest, LightmappedObject_GetsNoVertexOrSHLights)
{
    Add(Data(kLightDirectional, Vector3f::zero), 9.0F).lightmapState = 2;
    Add(Data(kLightPoint, Vector3f(1, 0, 0)), 3.0F);
    Add(Data(kLightPoint, Vector3f(0, 1, 0)), 2.0F);
    Add(Data(kLightPoint, Vector3f(0, 0, 1)), 1.0F);
    m_Lights.hasMainLight = true;
    m_Lights.numDirLights = 1;
    m_Params.pixelLightCount = 1;
    m_Params.flags = FindForwardLightsParams::kLightmapped;
    const ForwardLightsBlock& block = Find();
    EXPECT_EQ(0, Index(block.mainLight));
    EXPECT_EQ(std::vector<int>{ 1 }, AddLights(block));
    EXPECT_EQ(0, block.vertexLightCount);
    EXPECT_TRUE(SHIsAmbient(block));
}

TEST_F(ForwardLightsTest, VertexLitObject_UsesTheFirstEightOfTenLights)
{
    for (int i = 0; i < 10; ++i)
        Add(Data(kLightPoint, Vector3f((float)i, 1, 0)), 10.0F - (float)i);
    m_Params.flags = FindForwardLightsParams::kVertexLitFallback;
    const ForwardLightsBlock& block = Find();
    EXPECT_EQ((std::vector<int>{ 0, 1, 2, 3, 4, 5, 6, 7 }), VertexLights(block));
    EXPECT_EQ(0, block.addLightCount);
    for (float value : block.sh.sh)
        ASSERT_EQ(0.0F, value);
}

TEST_F(ForwardLightsTest, OffScreenLights_LightOnlyVertexLitObjects)
{
    Add(Data(kLightPoint, Vector3f(1, 0, 0)), 2.0F).offScreen = true;
    Add(Data(kLightPoint, Vector3f(0, 1, 0)), 1.0F);
    m_Node.hasOffScreenLights = true;
    EXPECT_EQ(std::vector<int>{ 1 }, VertexLights(Find()));
    m_Params.flags = FindForwardLightsParams::kVertexLitFallback;
    EXPECT_EQ((std::vector<int>{ 0, 1 }), VertexLights(Find()));
}

// Two pixel lights; the second, the last automatic one, fades by where its key
// lies between its neighbours', into the first vertex slot.
TEST_F(ForwardLightsTest, LastAutomaticPixelLight_CrossFadesBetweenItsNeighbours)
{
    struct Case
    {
        float keys[4];
        float blend;
    };
    const Case cases[] = {
        { { 3000.0F, 2000.0F, 1000.0F, 0.0F }, 1.0F },
        { { 4.0F, 3.0F, 2.0F, 1.0F }, 1.0F / 2.001F },
        { { 4.0F, 3.9F, 2.0F, 1.0F }, 1.9F / 2.001F },
        { { 4.0F, 2.0F, 2.0F, 1.0F }, 0.0F },
        { { 1003.0F, 2.5F, 2.0F, 1.0F }, 1.0F },
    };
    for (const Case& c : cases)
    {
        m_Lights.lights.clear();
        m_Culled.clear();
        m_Data.clear();
        for (int i = 0; i < 4; ++i)
            Add(Data(kLightPoint, Vector3f((float)i + 1.0F, 0, 0)), c.keys[i]);
        m_Params.pixelLightCount = 2;
        const ForwardLightsBlock& block = Find();
        EXPECT_EQ((std::vector<int>{ 0, 1 }), AddLights(block)) << c.keys[1];
        EXPECT_NEAR(c.blend, block.lastAddLightBlend, 1e-5F) << c.keys[1];
        const std::vector<int> faded = c.blend != 1.0F ? std::vector<int>{ 1, 2, 3 } : std::vector<int>{ 2, 3 };
        EXPECT_EQ(faded, VertexLights(block)) << c.keys[1];
    }
    // Six vertex candidates: the fade pushes the fourth one out, the last
    // vertex light fades between its neighbours.
    m_Lights.lights.clear();
    m_Culled.clear();
    m_Data.clear();
    const float keys[] = { 8.0F, 7.0F, 6.0F, 5.0F, 4.0F, 3.5F, 3.0F };
    for (int i = 0; i < 7; ++i)
        Add(Data(kLightPoint, Vector3f((float)i + 1.0F, 0, 0)), keys[i]);
    const ForwardLightsBlock& block = Find();
    EXPECT_EQ((std::vector<int>{ 1, 2, 3, 4 }), VertexLights(block));
    EXPECT_NEAR((7.0F - 6.0F) / (8.0F - 6.0F + 0.001F), block.lastAddLightBlend, 1e-5F);
    EXPECT_NEAR((4.0F - 3.5F) / (5.0F - 3.5F + 0.001F), block.lastVertexLightBlend, 1e-5F);
}

TEST(LightAttenuation, LightAttenuateNormalized_FallsFromOneToZero)
{
    EXPECT_FLOAT_EQ(1.0F, LightAttenuateNormalized(0.0F));
    EXPECT_NEAR(0.0588F, LightAttenuateNormalized(0.64F), 1e-4F);
    EXPECT_FLOAT_EQ(0.0F, LightAttenuateNormalized(1.0F));
    EXPECT_FLOAT_EQ(0.0F, LightAttenuateNormalized(1.5F));
    float previous = LightAttenuateNormalized(0.0F);
    for (int i = 1; i <= 1024; ++i)
    {
        const float value = LightAttenuateNormalized((float)i / 1024.0F);
        ASSERT_LT(value, previous) << "at " << i << "/1024";
        ASSERT_GE(value, 0.0F);
        previous = value;
    }
    EXPECT_FLOAT_EQ(0.5F, LightAttenuateApprox(4.0F, 10.0F));
    EXPECT_EQ(1000.0F, GetRenderModeSortBias(kLightRenderModeImportant));
    EXPECT_EQ(-1000.0F, GetRenderModeSortBias(kLightRenderModeNotImportant));
    EXPECT_EQ(0.0F, GetRenderModeSortBias(kLightRenderModeAuto));
}

TEST_F(ForwardLightsTest, LightMatrix_MapsIntoTheLightsCookieOrAttenuationSpace)
{
    const Vector3f p(1.0F, 2.0F, 3.0F);
    Matrix4x4f m;
    SharedLightData& point = Data(kLightPoint, p, 4.0F);
    CalculateLightMatrix(point, m);
    ExpectVector(V(0.25F, 0.5F, -0.25F, 1.0F), m.MultiplyVector4(V(p.x + 1.0F, p.y + 2.0F, p.z - 1.0F, 1.0F)), "point");

    SharedLightData& spot = Data(kLightSpot, p, 10.0F);
    CalculateLightMatrix(spot, m);
    const Vector4f s = m.MultiplyVector4(V(p.x + 1.0F, p.y, p.z + 5.0F, 1.0F));
    ExpectVector(V(0.1F, 0.0F, 0.5F, 0.5F * 2.0F / spot.m_CotanHalfSpotAngle), s, "spot");

    SharedLightData& sun = Data(kLightDirectional, p);
    sun.m_HasCookie = true;
    sun.m_CookieSize = 8.0F;
    CalculateLightMatrix(sun, m);
    ExpectVector(V(0.75F, 0.25F, 0.0F, 1.0F), m.MultiplyVector4(V(p.x + 2.0F, p.y - 2.0F, p.z + 7.0F, 1.0F)), "directional cookie");

    // Without a cookie, and for area lights, nothing maps: the identity, not
    // whatever the matrix held before.
    sun.m_HasCookie = false;
    SharedLightData& area = Data(kLightArea, p);
    for (const SharedLightData* light : { &sun, &area })
    {
        m.SetScale(Vector3f(3.0F, 3.0F, 3.0F));
        CalculateLightMatrix(*light, m);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(Matrix4x4f::identity[i], m[i]) << "type " << light->m_Type << " element " << i;
    }
}

TEST_F(ForwardLightsTest, AddPass_UploadsPositionColourMatrixAndOneKeyword)
{
    ShaderPassContext& context = GetSharedPassContext();
    SharedLightData& point = Data(kLightPoint, Vector3f(1, 2, 3), 5.0F);
    point.m_VertexLight.color = Vector4f(0.5F, 0.25F, 1.0F, 1.0F);
    context.m_Keywords.Enable(keywords::Create("SPOT"));
    SetupForwardAddLight(point, 0.5F, context);
    ExpectVector(V(1, 2, 3, 1), Vec("_WorldSpaceLightPos0"), "position");
    ExpectVector(V(0.25F, 0.125F, 0.5F, 0.5F), Vec("_LightColor0"), "colour x scale");
    ExpectVector(V(0.2F, 0.0F, 0.0F, 1.0F), LightMatrix().MultiplyVector4(V(2, 2, 3, 1)), "light matrix");
    EXPECT_TRUE(Keyword("POINT"));
    EXPECT_FALSE(Keyword("SPOT"));

    SharedLightData& sun = Data(kLightDirectional, Vector3f::zero);
    sun.m_LocalToWorld.SetTR(Vector3f::zero, AxisAngleToQuaternion(Vector3f(1, 0, 0), (float)M_PI / 2.0F));
    sun.Precalc();
    SetupForwardAddLight(sun, 1.0F, context);
    const Vector3f forward = sun.GetForward();
    ExpectVector(V(-forward.x, -forward.y, -forward.z, 0.0F), Vec("_WorldSpaceLightPos0"), "direction");
    EXPECT_TRUE(Keyword("DIRECTIONAL"));
    EXPECT_FALSE(Keyword("POINT"));
    EXPECT_EQ(0, std::memcmp(Matrix4x4f::identity.GetPtr(), LightMatrix().GetPtr(), sizeof(float) * 16));

    SetupForwardAddLight(Data(kLightSpot, Vector3f::zero), 1.0F, context);
    EXPECT_TRUE(Keyword("SPOT"));
    EXPECT_FALSE(Keyword("DIRECTIONAL"));
}

TEST_F(ForwardLightsTest, BasePass_UploadsFourVertexLightsAndTheMainLight)
{
    ShaderPassContext& context = GetSharedPassContext();
    SharedLightData& sun = Data(kLightDirectional, Vector3f::zero);
    sun.m_VertexLight.color = Vector4f(1.0F, 0.5F, 0.25F, 1.0F);
    SharedLightData& a = Data(kLightPoint, Vector3f(1, 2, 3), 5.0F);
    SharedLightData& b = Data(kLightPoint, Vector3f(4, 5, 6), 10.0F);
    a.m_VertexLight.color = Vector4f(1, 1, 1, 1);
    b.m_VertexLight.color = Vector4f(0, 1, 0, 1);
    Add(sun, 10.0F);
    Add(a, 2.0F);
    Add(b, 1.0F);
    m_Lights.hasMainLight = true;
    m_Lights.numDirLights = 1;
    const ForwardLightsBlock& found = Find();
    ASSERT_EQ((std::vector<int>{ 1, 2 }), VertexLights(found));
    // A faded last add light puts 1 - blend on the first vertex light.
    ForwardLightsBlock& block = const_cast<ForwardLightsBlock&>(found);
    block.lastAddLightBlend = 0.75F;
    block.lastVertexLightBlend = 0.5F;
    SetupForwardBaseLights(block, context);
    ExpectVector(V(1, 4, 0, 0), Vec("zuvev_4LightPosX0"), "x");
    ExpectVector(V(2, 5, 0, 0), Vec("zuvev_4LightPosY0"), "y");
    ExpectVector(V(3, 6, 0, 0), Vec("zuvev_4LightPosZ0"), "z");
    ExpectVector(V(1.0F, 0.25F, 1.0F, 1.0F), Vec("zuvev_4LightAtten0"), "attenuation");
    ExpectVector(V(0.25F, 0.25F, 0.25F, 0.25F), Vec("zuvev_LightColor0"), "first: 1 - 0.75");
    ExpectVector(V(0.0F, 0.5F, 0.0F, 0.5F), Vec("zuvev_LightColor1"), "last: 0.5");
    ExpectVector(V(0, 0, 0, 0), Vec("zuvev_LightColor2"), "unused");
    EXPECT_TRUE(Keyword("VERTEXLIGHT_ON"));
    ExpectVector(V(1.0F, 0.5F, 0.25F, 1.0F), Vec("_LightColor0"), "main light");
    EXPECT_TRUE(Keyword("DIRECTIONAL"));

    m_Lights.lights.clear();
    m_Culled.clear();
    m_Lights.hasMainLight = false;
    SetupForwardBaseLights(Find(), context);
    EXPECT_FALSE(Keyword("VERTEXLIGHT_ON"));
    ExpectVector(V(0, 0, 0, 0), Vec("_LightColor0"), "no main light");
}

TEST_F(ForwardLightsTest, VertexLitPass_UploadsEightSlotsInViewSpace)
{
    ShaderPassContext& context = GetSharedPassContext();
    Matrix4x4f view;
    view.SetTranslate(Vector3f(0, 0, -10));
    int viewIndex = -1;
    ASSERT_TRUE(IsMatrixBuiltinParam("zuvev_MatrixV", &viewIndex));
    GetGfxDevice().GetBuiltinParamValues().SetMatrixParam(viewIndex, view);

    SharedLightData& point = Data(kLightPoint, Vector3f(1, 2, 3), 5.0F);
    SharedLightData& spot = Data(kLightSpot, Vector3f(0, 1, 0), 4.0F);
    Add(point, 2.0F).fade = 0.5F;
    Add(spot, 1.0F);
    const ActiveLight* lights[] = { &m_Lights.lights[0], &m_Lights.lights[1] };
    SetupVertexLights(2, lights, context);

    const Vector4f& pointColor = point.m_VertexLight.color;
    ExpectVector(V(pointColor.x * 0.5F, pointColor.y * 0.5F, pointColor.z * 0.5F, 1.0F), Vec("zuvev_LightColor0"), "faded");
    ExpectVector(V(1, 2, -7, 1), Vec("zuvev_LightPosition0"), "point in view space");
    ExpectVector(V(-1, 1, 25.0F / 25.0F, 25.0F), Vec("zuvev_LightAtten0"), "point attenuation");
    ExpectVector(V(0, 0, 1, 0), Vec("zuvev_SpotDirection0"), "no spot");
    const float c = std::cos(30.0F * (float)M_PI / 180.0F), q = std::cos(15.0F * (float)M_PI / 180.0F);
    ExpectVector(V(c, 1.0F / (q - c), 25.0F / 16.0F, 16.0F), Vec("zuvev_LightAtten1"), "spot attenuation", 1e-4F);
    ExpectVector(V(0, 0, -1, 0), Vec("zuvev_SpotDirection1"), "spot faces +z");
    ExpectVector(V(0, 0, 1, 0), Vec("zuvev_LightPosition2"), "unused");
    ExpectVector(V(0, 0, 0, 0), Vec("zuvev_LightColor7"), "unused");
    ExpectVector(V(2, 0, 1, 0), Vec("zuvev_VertexLightParams"), "count");
    EXPECT_TRUE(Keyword("SPOT"));
    EXPECT_FALSE(Keyword("POINT"));
}
