#include "Runtime/Camera/Skybox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/SkyboxGenerator.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/GfxDevice/DefaultMeshVertexFormat.h"
#include "Runtime/GfxDevice/VertexFormatService.h"

namespace
{
    enum { kVecWorldSpaceLightPos0 = 34, kVecLightColor0 = 35, kVecSHAr = 63 };

    class SkyboxTest : public CameraTest
    {
    protected:
        SkyboxTest() { SceneTest::EnsureSceneInitialized(); }
        void TearDown() override
        {
            SkyboxGenerator::ReleaseSkyboxVertexBuffers();
            Skybox::m_DisableSun = false;
            SetManagerPtrInContext(ManagerContext::kRenderSettings, nullptr);
            for (int id : m_GameObjects)
                if (Object* object = Object::IDToPointer(id))
                    DestroyObjectHighLevel(object);
            CameraTest::TearDown();
        }

        Camera& MakeCamera()
        {
            Zuvev::GameObject& gameObject = CreateGameObjectWithHideFlags("Camera", true, 0, "Transform", "Camera", nullptr);
            m_GameObjects.push_back(gameObject.GetInstanceID());
            return *gameObject.QueryComponent<Camera>();
        }
        // One pass the recording device accepts; tags go into the pass.
        static std::string PassText(const std::string& tags = "")
        {
            return "Pass { Tags { " + tags + " } Program \"vp\" { SubProgram \"gles gles3 \" { \"void main() { }\" } }"
                   " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } }";
        }
        Zuvev::Material* MakeSkyMaterial(const std::vector<std::string>& passes)
        {
            std::string text = "Shader \"Test/Sky\" { SubShader { ";
            for (const std::string& pass : passes)
                text += pass + " ";
            text += "} }";
            Shader* shader = Track(CreateObjectFromCode<Shader>());
            shader->SetScript(text);
            return Track(Zuvev::Material::CreateMaterial(shader, 0));
        }
        const Vector4f& Vector(int index) const { return device.GetBuiltinParamValues().GetVectorParam(index); }

        std::vector<int> m_GameObjects;
    };

    uint32_t Bits(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        return bits;
    }
}

TEST_F(SkyboxTest, ANullMaterial_DrawsNothing_AndLeavesTheMatrices)
{
    Camera& camera = MakeCamera();
    device.ClearRecord();
    Skybox::RenderSkybox(nullptr, camera);
    EXPECT_TRUE(device.GetDraws().empty());
    EXPECT_EQ(0, device.GetCallCount(RecordingGfxDevice::kSetWorldMatrix));
    EXPECT_EQ(0, device.GetCallCount(RecordingGfxDevice::kSetProjectionMatrix));
}

TEST_F(SkyboxTest, SixPlainPasses_DrawOneFaceEach_ALitPassDrawsTheSphere)
{
    const std::string plain = PassText();
    const struct
    {
        const char* name;
        std::vector<std::string> passes;
        std::vector<uint32_t> firstVertices;
        uint32_t vertexCount;
    } cases[] = {
        { "six plain passes: the six faces", { plain, plain, plain, plain, plain, plain }, { 0, 6, 12, 18, 24, 30 }, 6 },
        { "a forward-base pass: each pass over the sphere",
          { plain, plain, plain, PassText("\"LightMode\"=\"ForwardBase\""), plain, plain }, { 0, 0, 0, 0, 0, 0 }, 5040 },
        { "three passes, one forward-add: the other two over the sphere",
          { plain, PassText("\"LightMode\"=\"ForwardAdd\""), plain }, { 0, 0 }, 5040 },
    };
    Camera& camera = MakeCamera();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Zuvev::Material* material = MakeSkyMaterial(c.passes);
        device.ClearRecord();
        Skybox::RenderSkybox(material, camera);
        ASSERT_EQ(c.firstVertices.size(), device.GetDraws().size());
        for (size_t i = 0; i < c.firstVertices.size(); ++i)
        {
            const RecordingGfxDevice::Draw& draw = device.GetDraws()[i];
            EXPECT_EQ(c.firstVertices[i], draw.range.firstVertex) << i;
            EXPECT_EQ(c.vertexCount, draw.range.vertexCount) << i;
            EXPECT_EQ(kPrimitiveTriangles, draw.range.topology);
            EXPECT_EQ(c.vertexCount == 6 ? 24u : 28u, draw.streams[0].stride);
        }
    }
}

// Face 2's program fails to compile in the frame that first draws it; the
// other faces' programs were compiled before (a failed compile is tried
// again at the next use).
TEST_F(SkyboxTest, AFaceWhosePassCannotBeSet_IsSkipped_AndTheOtherFacesAreDrawn)
{
    const std::string plain = PassText();
    device.SetTestPrograms(true);
    const ShaderGpuProgramType kTypes[] = { kShaderGpuProgramUnknown, kShaderGpuProgramGLES, kShaderGpuProgramGLES3 };
    auto answer = [&](RecordingGfxDevice::ProgramAnswer a) {
        for (ShaderGpuProgramType type : kTypes)
            device.SetProgramAnswer(type, a);
    };
    answer(RecordingGfxDevice::kProgramNone);
    Zuvev::Material* material = MakeSkyMaterial({ plain, plain, plain, plain, plain, plain });
    // A device that compiles: a failed program is not waved through.
    const GfxDeviceRenderer renderer = device.GetRenderer();
    device.SetRenderer(kGfxRendererOpenGLES3x);
    answer(RecordingGfxDevice::kProgramSupported);
    for (int face : { 0, 1, 3, 4, 5 })
        Skybox::RenderSingleFace(material, face);
    answer(RecordingGfxDevice::kProgramNone);
    Camera& camera = MakeCamera();
    device.ClearRecord();
    Skybox::RenderSkybox(material, camera);
    std::vector<uint32_t> firstVertices;
    for (const RecordingGfxDevice::Draw& draw : device.GetDraws())
        firstVertices.push_back(draw.range.firstVertex);
    EXPECT_EQ((std::vector<uint32_t> { 0, 6, 18, 24, 30 }), firstVertices);
    device.SetRenderer(renderer);
    device.SetTestPrograms(false);
}

TEST_F(SkyboxTest, Matrices_FollowTheCameraAtTenTimesItsFarPlane_ThenAreRestored)
{
    Camera& camera = MakeCamera();
    camera.QueryComponent<Transform>()->SetPosition(Vector3f(1.0F, 2.0F, 3.0F));
    Zuvev::Material* material = MakeSkyMaterial({ PassText(), PassText(), PassText(), PassText(), PassText(), PassText() });
    for (bool orthographic : { false, true })
    {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        camera.SetOrthographic(orthographic);
        Matrix4x4f before;
        before.SetTranslate(Vector3f(7.0F, 8.0F, 9.0F));
        device.SetWorldMatrix(before);
        device.SetProjectionMatrix(before);
        device.ClearRecord();
        Skybox::RenderSkybox(material, camera);

        const std::vector<RecordingGfxDevice::Call> worlds = device.GetCalls(RecordingGfxDevice::kSetWorldMatrix);
        const std::vector<RecordingGfxDevice::Call> projections = device.GetCalls(RecordingGfxDevice::kSetProjectionMatrix);
        ASSERT_FALSE(worlds.empty());
        ASSERT_EQ(2u, projections.size());
        const float s = camera.GetFar() * 10.0F;
        const std::vector<double>& world = worlds[0].args;
        EXPECT_FLOAT_EQ(s, (float)world[0]);
        EXPECT_FLOAT_EQ(s, (float)world[5]);
        EXPECT_FLOAT_EQ(s, (float)world[10]);
        EXPECT_FLOAT_EQ(1.0F, (float)world[12]);
        EXPECT_FLOAT_EQ(2.0F, (float)world[13]);
        EXPECT_FLOAT_EQ(3.0F, (float)world[14]);
        const std::vector<double>& projection = projections[0].args;
        EXPECT_EQ(0xBF7FFFEFu, Bits((float)projection[10]));
        EXPECT_EQ(-1.0F, (float)projection[11]);
        EXPECT_FLOAT_EQ(-1.999999F * camera.GetNear() * 0.01F, (float)projection[14]);
        if (orthographic)
        {
            EXPECT_EQ(1.0F, (float)projection[0]) << "a 90-degree square perspective";
        }

        EXPECT_TRUE(CompareApproximately(before, device.GetWorldMatrix(), 0.0F));
        EXPECT_TRUE(CompareApproximately(before, device.GetProjectionMatrix(), 0.0F));
    }
}

TEST_F(SkyboxTest, SetupSun_GivesTheSunsDirectionAndColour_ZeroAmbient)
{
    Camera& camera = MakeCamera();
    device.GetBuiltinParamValues().SetVectorParam(kVecSHAr, Vector4f(1.0F, 1.0F, 1.0F, 1.0F));
    Skybox::SetupSun(camera, device);
    EXPECT_EQ(Vector4f(0.0F, 0.0F, -1.0F, 0.0F), Vector(kVecWorldSpaceLightPos0)) << "no render settings, no sun";
    EXPECT_EQ(Vector4f(0.0F, 0.0F, 0.0F, 0.0F), Vector(kVecLightColor0));
    EXPECT_EQ(Vector4f(0.0F, 0.0F, 0.0F, 0.0F), Vector(kVecSHAr)) << "the zero probe";

    RenderSettings* settings = Track(CreateObjectFromCode<RenderSettings>());
    SetManagerPtrInContext(ManagerContext::kRenderSettings, settings);
    Skybox::SetupSun(camera, device);
    EXPECT_EQ(Vector4f(0.0F, 0.0F, -1.0F, 0.0F), Vector(kVecWorldSpaceLightPos0)) << "no directional light";

    Zuvev::GameObject& sunObject = CreateGameObjectWithHideFlags("Sun", true, 0, "Transform", "Light", nullptr);
    m_GameObjects.push_back(sunObject.GetInstanceID());
    Light& sun = *sunObject.QueryComponent<Light>();
    sun.SetType(kLightDirectional);
    sun.SetIntensity(2.0F);
    sunObject.QueryComponent<Transform>()->SetRotation(AxisAngleToQuaternion(Vector3f(0.0F, 1.0F, 0.0F), 1.5707964F));
    for (bool disabled : { false, true })
    {
        SCOPED_TRACE(disabled ? "the sun's colour disabled" : "the sun");
        Skybox::m_DisableSun = disabled;
        Skybox::SetupSun(camera, device);
        const Vector4f direction = Vector(kVecWorldSpaceLightPos0);
        EXPECT_NEAR(-1.0F, direction.x, 1e-5F) << "(0, 0, -1) turned a quarter about y";
        EXPECT_NEAR(0.0F, direction.y, 1e-5F);
        EXPECT_NEAR(0.0F, direction.z, 1e-5F);
        EXPECT_EQ(0.0F, direction.w);
        const Vector4f expected = disabled ? Vector4f(0.0F, 0.0F, 0.0F, 0.0F) : sun.GetLightData().m_VertexLight.color;
        EXPECT_EQ(expected, Vector(kVecLightColor0));
    }
    EXPECT_NE(0.0F, sun.GetLightData().m_VertexLight.color.x);
}

TEST(SkyboxGeneratorTest, TheCube_Has36WhiteVerticesOfTwoTrianglesAFace)
{
    const SkyboxGenerator::SixFaceSkyboxVertex* v = SkyboxGenerator::GetSixFaceSkyboxVertices();
    EXPECT_EQ(864u, sizeof(SkyboxGenerator::SixFaceSkyboxVertex) * SkyboxGenerator::kSixFaceVertexCount);
    // Face k lies on the plane of its axis; its uvs go (0, 1), (1, 1), (1, 0), (0, 1), (1, 0), (0, 0).
    const int axis[6] = { 2, 2, 0, 0, 1, 1 };
    const float side[6] = { 1, -1, 1, -1, 1, -1 };
    const float uvs[6][2] = { { 0, 1 }, { 1, 1 }, { 1, 0 }, { 0, 1 }, { 1, 0 }, { 0, 0 } };
    for (int face = 0; face < 6; ++face)
    {
        for (int i = 0; i < 6; ++i)
        {
            const SkyboxGenerator::SixFaceSkyboxVertex& vertex = v[face * 6 + i];
            EXPECT_EQ(side[face], vertex.position[axis[face]]) << face << " " << i;
            EXPECT_EQ(uvs[i][0], vertex.u);
            EXPECT_EQ(uvs[i][1], vertex.v);
            EXPECT_EQ(0xFFFFFFFFu, vertex.color.GetPacked());
        }
    }
    EXPECT_EQ(Vector3f(-1.0F, 1.0F, 1.0F), v[0].position);
    EXPECT_EQ(Vector3f(-1.0F, -1.0F, -1.0F), v[35].position);
}

TEST(SkyboxGeneratorTest, TheSphere_Has5040UnitVerticesWithUvwEqualToPosition_DenserAtTheHorizon)
{
    std::vector<SkyboxGenerator::CubemapSkyboxVertex> vertices(6000);
    const int count = SkyboxGenerator::BuildCubemapSkyboxVertices(vertices.data(), (int)vertices.size());
    ASSERT_EQ(5040, count);
    int nearHorizon = 0;
    for (int i = 0; i < count; ++i)
    {
        const SkyboxGenerator::CubemapSkyboxVertex& v = vertices[(size_t)i];
        ASSERT_NEAR(1.0F, Magnitude(v.position), 1e-5F) << i;
        ASSERT_EQ(v.position, v.uvw) << i;
        ASSERT_EQ(0xFFFFFFFFu, v.color.GetPacked());
        nearHorizon += std::fabs(v.position.y) < 0.25F ? 1 : 0;
    }
    EXPECT_GT(nearHorizon, count / 3) << "the refinement adds vertices around y = 0";
    // Every triangle keeps its winding outward-consistent: none is degenerate.
    for (int t = 0; t < count; t += 3)
        ASSERT_GT(Magnitude(Cross(vertices[t + 1].position - vertices[t].position, vertices[t + 2].position - vertices[t].position)), 1e-6F) << t;
}

TEST_F(SkyboxTest, Buffers_AreMadeOnce_ReleasedHarmlesslyTwiceOrWithoutADevice_AndRebuilt)
{
    GfxBuffer* cube = SkyboxGenerator::GetSixFaceSkyboxVB();
    GfxBuffer* sphere = SkyboxGenerator::GetCubemapSkyboxVB();
    EXPECT_EQ(cube, SkyboxGenerator::GetSixFaceSkyboxVB());
    EXPECT_EQ(sphere, SkyboxGenerator::GetCubemapSkyboxVB());
    EXPECT_EQ(5040, SkyboxGenerator::GetCubemapSkyboxVertexCount());
    const std::vector<RecordingGfxDevice::Call> uploads = device.GetCalls(RecordingGfxDevice::kUpdateBuffer);
    ASSERT_EQ(2u, uploads.size());
    EXPECT_EQ(864.0, uploads[0].args[3]);
    EXPECT_EQ(5040.0 * 28.0, uploads[1].args[3]);
    EXPECT_EQ(13u, SkyboxGenerator::GetSixFaceSkyboxVertexFormat().GetAvailableChannels());
    EXPECT_EQ(16, SkyboxGenerator::GetCubemapSkyboxVertexFormat().GetChannels().channels[kShaderChannelTexCoord0].offset);
    EXPECT_EQ(3, SkyboxGenerator::GetCubemapSkyboxVertexFormat().GetChannels().channels[kShaderChannelTexCoord0].dimension);
    EXPECT_EQ(13u, SkyboxGenerator::GetCubemapSkyboxVertexFormat().GetAvailableChannels());

    device.ClearRecord();
    SkyboxGenerator::ReleaseSkyboxVertexBuffers();
    SkyboxGenerator::ReleaseSkyboxVertexBuffers();
    EXPECT_EQ(2, device.GetCallCount(RecordingGfxDevice::kDeleteBuffer));
    EXPECT_EQ(0, SkyboxGenerator::GetCubemapSkyboxVertexCount());

    SkyboxGenerator::GetSixFaceSkyboxVB();
    SetGfxDevice(nullptr);
    SkyboxGenerator::ReleaseSkyboxVertexBuffers();  // without a device: forgotten, not deleted
    SetGfxDevice(&device);
    EXPECT_EQ(2, device.GetCallCount(RecordingGfxDevice::kDeleteBuffer));
    device.ClearRecord();
    SkyboxGenerator::GetSixFaceSkyboxVB();
    EXPECT_EQ(1, device.GetCallCount(RecordingGfxDevice::kCreateVertexBuffer)) << "the next use builds it again";
}
