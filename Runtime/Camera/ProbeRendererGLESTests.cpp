// The reflection probes' renderer on the OpenGL ES device over the machine's
// driver: a cube probe at the centre of six coloured walls, its faces drawn
// through the hidden camera and its mips blurred with the built-in cube
// shaders, then the same texture made by the realtime update, frame by frame.
#include "Runtime/Camera/CameraFrameGLESTestFixture.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/CubemapGPUUtility.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/ProbeRenderer.h"
#include "Runtime/Camera/ReflectionProbes.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Camera/SkyboxGenerator.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Math/Quaternion.h"

namespace
{
    const int kProbeSize = 16;
    const int kMipCount = 5;  // 16, 8, 4, 2, 1
    // The walls in the order of the cube's faces (+x, -x, +y, -y, +z, -z):
    // opposite faces complementary, so any blend of a face with its four
    // neighbours moves every channel towards grey.
    const Vector3f kAxes[6] = { Vector3f(1, 0, 0), Vector3f(-1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, -1, 0), Vector3f(0, 0, 1), Vector3f(0, 0, -1) };
    const ColorRGBA32 kWallColours[6] = { ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 255, 255, 255), ColorRGBA32(0, 255, 0, 255),
                                          ColorRGBA32(255, 0, 255, 255), ColorRGBA32(0, 0, 255, 255), ColorRGBA32(255, 255, 0, 255) };

    int Distance(ColorRGBA32 a, ColorRGBA32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }
    std::string Text(ColorRGBA32 c) { return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b); }

    // A sky that shows the sun colour the skybox step gives it.
    const char* const kSunColourSky =
        "Shader \"Test/SunColourSky\" { SubShader { Pass { ZWrite Off Cull Off"
        " Program \"vp\" { SubProgram \"gles gles3 \" { \"#ifdef VERTEX\n"
        "attribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
        "#ifdef FRAGMENT\nprecision mediump float;\nuniform vec4 _LightColor0;\n"
        "void main() { gl_FragData[0] = vec4(_LightColor0.rgb, 1.0); }\n#endif\n\" } }"
        " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } } } }";

    class ProbeRendererGLESTest : public CameraFrameGLESTest
    {
    protected:
        void SetUp() override
        {
            CameraFrameGLESTest::SetUp();
            if (device == nullptr || HasFatalFailure())
                return;
            builtintex::GenerateBuiltinTextures();
            QualitySettings::QualitySetting level = m_Quality->GetCurrent();
            level.realtimeReflectionProbes = true;
            m_Quality->SetQualitySettings({ level }, 0);
            for (const char* file : { "CubeBlend.shader", "CubeCopy.shader", "CubeBlur.shader" })
            {
                Shader* shader = MakeShader(SourceFile(std::string("Tools/BuiltinResources/Shaders/") + file));
                ASSERT_TRUE(shader->IsSupported()) << file;
                m_Registry->AddShader(shader, shader->GetName());
            }
            ReflectionProbes::CleanupClass();
            ReflectionProbes::InitializeClass();
        }
        void TearDown() override
        {
            if (device != nullptr)
            {
                m_Probe.reset();
                ReflectionProbes::CleanupClass();
                ReleaseCubemapGPUMaterials();
                SkyboxGenerator::ReleaseSkyboxVertexBuffers();
                SetManagerPtrInContext(ManagerContext::kRenderSettings, nullptr);
                builtintex::ForgetBuiltinTexturesForTests();
            }
            CameraFrameGLESTest::TearDown();
        }

        // Six walls of side 12 at distance 5 around the origin, facing it:
        // each fills the cube face looking at it.
        void MakeWalls()
        {
            for (int face = 0; face < 6; ++face)
            {
                m_WallMaterials[face] = Unlit(kWallColours[face].ToColorRGBAf());
                MeshRenderer& wall = MakeQuad("Wall", kAxes[face] * 5.0F, 12.0F, m_WallMaterials[face]);
                Quaternionf rotation;
                const Vector3f up = face == 2 || face == 3 ? Vector3f(0, 0, 1) : Vector3f(0, 1, 0);
                ASSERT_TRUE(LookRotationToQuaternion(kAxes[face], up, &rotation));
                wall.GetGameObject().QueryComponent<Transform>()->SetRotation(rotation);
            }
        }
        // A realtime cube probe at the origin, registered with the manager.
        ReflectionProbe& MakeProbe(int clearFlags = Camera::kSolidColor)
        {
            m_Probe = std::make_unique<ReflectionProbe>();
            m_Probe->m_Transform = MakeGameObject("Probe", nullptr, nullptr).QueryComponent<Transform>();
            m_Probe->m_Mode = ReflectionProbe::kModeRealtime;
            m_Probe->m_Resolution = kProbeSize;
            m_Probe->m_HDR = false;
            m_Probe->m_NearClip = 0.3F;
            m_Probe->m_FarClip = 100.0F;
            m_Probe->m_ClearFlags = clearFlags;
            m_Probe->m_BackgroundColor = ColorRGBAf(0, 0, 0, 1);
            m_Probe->m_UseOcclusionCulling = false;
            GetReflectionProbes().AddProbe(*m_Probe);
            return *m_Probe;
        }
        // The centre texel of one mip of a cube face.
        ColorRGBA32 Centre(RenderTexture& cube, int face, int mip)
        {
            const int size = std::max(kProbeSize >> mip, 1);
            EXPECT_TRUE(RenderTexture::SetActive(&cube, mip, face, 0));
            Image image(size, size, kTexFormatRGBA32);
            EXPECT_TRUE(GetGfxDevice().ReadbackImage(image, 0, 0, size, size, 0, 0));
            RenderTexture::SetActive(nullptr);
            const ColorRGBA32* pixels = reinterpret_cast<const ColorRGBA32*>(image.GetImageData());
            return pixels[(size / 2) * size + size / 2];
        }
        // Every face shows its wall at mip 0; the rougher a mip, the further
        // its centre moves from the wall towards the blend of the face's
        // neighbours, and the 1 x 1 mip is well mixed.
        void ExpectWallsBlurredUpTheMips(RenderTexture& cube, const ColorRGBA32 (&walls)[6], const char* what)
        {
            SCOPED_TRACE(what);
            ASSERT_TRUE(cube.GetMipMap());
            for (int face = 0; face < 6; ++face)
            {
                int previous = 0;
                for (int mip = 0; mip < kMipCount; ++mip)
                {
                    const ColorRGBA32 centre = Centre(cube, face, mip);
                    const int distance = Distance(centre, walls[face]);
                    if (mip == 0)
                        EXPECT_LE(distance, 3) << "face " << face << " is " << Text(centre) << ", its wall " << Text(walls[face]);
                    else
                        EXPECT_GE(distance + 3, previous) << "face " << face << " mip " << mip << " is " << Text(centre);
                    previous = distance;
                }
                EXPECT_GT(previous, 120) << "face " << face << ": the 1 x 1 mip mixes in the neighbours";
            }
        }

        std::unique_ptr<ReflectionProbe> m_Probe;
        Material* m_WallMaterials[6] = {};
    };
}

TEST_F(ProbeRendererGLESTest, RenderAndConvolve_GiveEachFaceItsWall_AndRougherMipsBlendTheNeighbours)
{
    MakeWalls();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(ReflectionProbes::IsSmoothnessSupported()) << "the driver samples cube mips by level";
    ReflectionProbe& probe = MakeProbe();
    ProbeRenderer& renderer = GetReflectionProbes().AcquireRenderer(probe);
    ASSERT_NE(nullptr, renderer.m_RenderTexture);

    renderer.Render(&probe, 63, false);
    for (int face = 0; face < 6; ++face)
    {
        const ColorRGBA32 centre = Centre(*renderer.m_RenderTexture, face, 0);
        EXPECT_LE(Distance(centre, kWallColours[face]), 3) << "face " << face << " is " << Text(centre);
    }
    // The manager's two blur steps: the faces, then the mips from 2 on.
    renderer.Convolve(true, 63, 1, 1, false);
    renderer.Convolve(true, 63, 2, ~0u, true);
    ExpectWallsBlurredUpTheMips(*renderer.m_RenderTexture, kWallColours, "the renderer's cube");
}

// Mode 0 renders, blurs and presents in three frames, mode 1 one face a frame
// then the blurs (eight), mode 2 all at once. The -x wall turns white after
// the first frame: only mode 1 renders that face later and shows it white.
TEST_F(ProbeRendererGLESTest, RealtimeUpdate_PresentsTheBlurredCubeAfterItsTimeSlices)
{
    MakeWalls();
    ASSERT_FALSE(HasFatalFailure());
    const struct
    {
        int mode;
        int frames;
        bool secondFaceRenderedLater;
    } cases[] = { { ReflectionProbe::kAllFacesAtOnce, 3, false }, { ReflectionProbe::kIndividualFaces, 8, true },
                  { ReflectionProbe::kNoTimeSlicing, 1, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("time slicing mode " + std::to_string(c.mode));
        m_WallMaterials[1]->SetColor(FastPropertyName("_Color"), kWallColours[1].ToColorRGBAf());
        ReflectionProbe& probe = MakeProbe();
        probe.m_RefreshMode = ReflectionProbe::kRefreshViaScripting;
        probe.ScheduleRender(c.mode, nullptr, false);
        for (int frame = 1; frame <= c.frames; ++frame)
        {
            EXPECT_FALSE(probe.m_RealtimeResultValid) << "before frame " << frame;
            RenderFrame();
            if (frame == 1)
                m_WallMaterials[1]->SetColor(FastPropertyName("_Color"), ColorRGBAf(1, 1, 1, 1));
        }
        ASSERT_TRUE(probe.m_RealtimeResultValid);
        ASSERT_NE(nullptr, probe.m_RealtimeTexture);
        EXPECT_EQ(probe.m_RealtimeTexture, probe.GetTexture());
        EXPECT_EQ(probe.m_RealtimeTexture->GetTextureID(), GetReflectionProbes().GetCubeInfos()[0].textureID) << "the lookup shows it";
        EXPECT_TRUE(GetReflectionProbes().GetRenderers()[0]->m_Free) << "the renderer goes back to the pool";
        EXPECT_EQ(0u, GetReflectionProbes().GetQueuedJobCount());

        ColorRGBA32 walls[6];
        std::copy(kWallColours, kWallColours + 6, walls);
        if (c.secondFaceRenderedLater)
            walls[1] = ColorRGBA32(255, 255, 255, 255);
        ExpectWallsBlurredUpTheMips(*probe.m_RealtimeTexture, walls, "the probe's realtime cube");
    }
}

// The sky in a probe's cube carries no sun colour, though a camera's sky does.
TEST_F(ProbeRendererGLESTest, RenderingACube_WithholdsTheSunFromTheSky)
{
    RenderSettings* settings = Track(CreateObjectFromCode<RenderSettings>());
    SetManagerPtrInContext(ManagerContext::kRenderSettings, settings);
    settings->m_SkyboxMaterial = MakeMaterial(kSunColourSky);
    Zuvev::GameObject& sunObject = MakeGameObject("Sun", "Light", nullptr);
    Light& sun = *sunObject.QueryComponent<Light>();
    sun.SetType(kLightDirectional);
    sun.SetColor(ColorRGBAf(1.0F, 0.5F, 0.0F, 1.0F));
    sun.SetIntensity(1.0F);

    MakeCamera("Eye", Camera::kSkybox, ColorRGBAf(0, 0, 0, 1));
    RenderFrame();
    const std::vector<unsigned char> pixels = CapturePixels();
    ASSERT_TRUE(Near(pixels, 32, 32, ColorRGBA32(255, 128, 0, 255), 3)) << "a camera's sky shows the sun: " << Describe(pixels, 32, 32);

    ReflectionProbe& probe = MakeProbe(Camera::kSkybox);
    ProbeRenderer& renderer = GetReflectionProbes().AcquireRenderer(probe);
    for (ReflectionProbe* rendered : { (ReflectionProbe*)nullptr, &probe })
    {
        SCOPED_TRACE(rendered == nullptr ? "the default reflection" : "a probe clearing to the sky");
        renderer.Render(rendered, 63, false);
        EXPECT_FALSE(Skybox::m_DisableSun) << "lowered again";
        for (int face = 0; face < 6; ++face)
        {
            const ColorRGBA32 centre = Centre(*renderer.m_RenderTexture, face, 0);
            EXPECT_EQ(0, centre.r + centre.g + centre.b) << "face " << face << " is " << Text(centre);
        }
    }
}
