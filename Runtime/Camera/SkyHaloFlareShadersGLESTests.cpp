// The built-in skybox, halo and flare shaders, as the player loads them, in
// whole frames on the OpenGL ES device over the machine's driver (64 x 64):
// cameras clearing to each kind of skybox, a light's halo and a flare's
// quads, read back as pixels.
#include "Runtime/Camera/CameraFrameGLESTestFixture.h"

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/SkyboxGenerator.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Modules/WorldPlaying.h"

namespace
{
    // The six view directions, in the order of the sky cube's faces.
    const Vector3f kDirections[6] = { Vector3f(0, 0, 1), Vector3f(0, 0, -1), Vector3f(1, 0, 0),
                                      Vector3f(-1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, -1, 0) };
    const ColorRGBA32 kFaceColours[6] = { ColorRGBA32(200, 30, 30, 255), ColorRGBA32(30, 200, 30, 255), ColorRGBA32(30, 30, 200, 255),
                                          ColorRGBA32(200, 200, 30, 255), ColorRGBA32(30, 200, 200, 255), ColorRGBA32(200, 30, 200, 255) };

    ColorRGBAf Float(ColorRGBA32 c) { return ColorRGBAf(c.r / 255.0F, c.g / 255.0F, c.b / 255.0F, c.a / 255.0F); }

    class SkyHaloFlareShadersGLESTest : public CameraFrameGLESTest
    {
    protected:
        void SetUp() override
        {
            CameraFrameGLESTest::SetUp();
            if (device == nullptr || HasFatalFailure())
                return;
            builtintex::GenerateBuiltinTextures();
            m_Settings = Track(CreateObjectFromCode<RenderSettings>());
            SetManagerPtrInContext(ManagerContext::kRenderSettings, m_Settings);
            SetWorldPlayingForTests(false);
            DestroyFlareManager();
        }
        void TearDown() override
        {
            if (device != nullptr)
            {
                DestroyFlareManager();
                // The sky meshes were made on this test's device.
                SkyboxGenerator::ReleaseSkyboxVertexBuffers();
                if (HaloManager* halos = GetHaloManagerPtr())
                    for (int handle : m_Halos)
                        halos->DeleteHalo(handle, nullptr);
                SetManagerPtrInContext(ManagerContext::kRenderSettings, nullptr);
                GetSharedPassContext().m_GlobalProperties.Clear(false);
                builtintex::ForgetBuiltinTexturesForTests();
            }
            CameraFrameGLESTest::TearDown();
        }

        // A built-in shader as the player reads it, registered by its name.
        Shader* LoadBuiltinShader(const char* file, const char* name)
        {
            Shader* shader = MakeShader(SourceFile(std::string("Tools/BuiltinResources/Shaders/") + file));
            EXPECT_TRUE(shader->IsSupported()) << file;
            m_Registry->AddShader(shader, name);
            return shader;
        }
        Texture2D* FlatTexture(ColorRGBA32 colour, int size = 2)
        {
            Texture2D* texture = Track(CreateObjectFromCode<Texture2D>());
            EXPECT_TRUE(texture->InitTexture(size, size, kTexFormatRGBA32, 0, 1, 1, 0));
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    texture->SetPixel(0, x, y, Float(colour));
            texture->SetWrapMode(kTexWrapClamp);
            texture->Apply(false, false);
            return texture;
        }
        void Look(Camera& camera, const Vector3f& direction)
        {
            Quaternionf rotation;
            const Vector3f up = std::fabs(direction.y) > 0.5F ? Vector3f(0, 0, 1) : Vector3f(0, 1, 0);
            ASSERT_TRUE(LookRotationToQuaternion(direction, up, &rotation));
            camera.GetGameObject().QueryComponent<Transform>()->SetRotation(rotation);
        }
        // The camera's centre pixel looking along each axis, against the face colours.
        void ExpectFaceColoursAlongTheAxes(Camera& camera, const char* what)
        {
            for (int face = 0; face < 6; ++face)
            {
                Look(camera, kDirections[face]);
                RenderFrame();
                const std::vector<unsigned char> pixels = CapturePixels();
                EXPECT_TRUE(Near(pixels, 32, 32, kFaceColours[face], 1)) << what << ", face " << face << ": " << Describe(pixels, 32, 32);
            }
        }

        RenderSettings* m_Settings = nullptr;
        std::vector<int> m_Halos;
    };
}

TEST_F(SkyHaloFlareShadersGLESTest, SixSidedSkybox_ShowsEachFacesTextureAlongItsAxis)
{
    Material* sky = Track(Material::CreateMaterial(LoadBuiltinShader("Skybox-6Sided.shader", "Skybox/6 Sided"), 0));
    ASSERT_EQ(6, sky->GetPassCount());
    const char* const names[6] = { "_FrontTex", "_BackTex", "_RightTex", "_LeftTex", "_UpTex", "_DownTex" };
    for (int face = 0; face < 6; ++face)
        sky->SetTexture(FastPropertyName(names[face]), FlatTexture(kFaceColours[face]));
    m_Settings->m_SkyboxMaterial = sky;
    Camera& camera = MakeCamera("Eye", Camera::kSkybox, ColorRGBAf(0, 0, 0, 1));
    ExpectFaceColoursAlongTheAxes(camera, "perspective");
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(1.0F);
    ExpectFaceColoursAlongTheAxes(camera, "orthographic");
}

TEST_F(SkyHaloFlareShadersGLESTest, CubemapSkybox_ShowsEachCubeFaceAlongItsAxis_AndASolidColourCameraShowsNone)
{
    // A cube whose faces (+x, -x, +y, -y, +z, -z) carry the colours of the sky's faces along those axes.
    const int kCubeFaceOfSkyFace[6] = { 4, 5, 0, 1, 2, 3 };
    RenderTexture* cube = Track(CreateObjectFromCode<RenderTexture>());
    cube->SetWidth(8);
    cube->SetHeight(8);
    cube->SetDimension(kTexDimCube);
    cube->SetDepthFormat(kDepthFormatNone);
    ASSERT_TRUE(cube->Create());
    for (int face = 0; face < 6; ++face)
    {
        ASSERT_TRUE(RenderTexture::SetActive(cube, 0, kCubeFaceOfSkyFace[face], 0));
        GetGfxDevice().Clear(1, Float(kFaceColours[face]), 1.0F, 0);
    }
    RenderTexture::SetActive(nullptr);
    Material* sky = Track(Material::CreateMaterial(LoadBuiltinShader("Skybox-Cubed.shader", "Skybox/Cubemap"), 0));
    ASSERT_EQ(1, sky->GetPassCount());
    sky->SetTexture(FastPropertyName("_Tex"), cube);
    m_Settings->m_SkyboxMaterial = sky;

    Camera& camera = MakeCamera("Eye", Camera::kSkybox, ColorRGBAf(0, 0, 0, 1));
    ExpectFaceColoursAlongTheAxes(camera, "perspective");

    camera.SetClearFlags(Camera::kSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0, 0, 1, 1));
    Look(camera, Vector3f(0, 0, 1));
    RenderFrame();
    const std::vector<unsigned char> pixels = CapturePixels();
    for (int y : { 1, 32, 62 })
        for (int x : { 1, 32, 62 })
            EXPECT_TRUE(Near(pixels, x, y, kBlue, 0)) << Describe(pixels, x, y);
}

// A halo of radius 2 at depth 10 covers about 11 pixels around the centre.
TEST_F(SkyHaloFlareShadersGLESTest, Halo_CentreIsItsColourTimesTheFalloffAddedToTheClear_AndBeyondItsRadiusTheClearColour)
{
    LoadBuiltinShader("Internal-Halo.shader", "Hidden/Internal-Halo");
    GetSharedPassContext().m_GlobalProperties.SetTexture(FastPropertyName("_HaloFalloff"), builtintex::GetHaloTexture());
    HaloManager* halos = GetHaloManagerPtr();
    ASSERT_NE(nullptr, halos);
    const ColorRGBA32 colour(200, 120, 0, 255);
    const int handle = halos->AddHalo();
    m_Halos.push_back(handle);
    halos->UpdateHalo(handle, Vector3f(0, 0, 10), colour, 2.0F, 1u, nullptr);
    const ColorRGBA32 clear(0, 0, 64, 255);
    MakeCamera("Eye", Camera::kSolidColor, Float(clear));
    RenderFrame();
    const std::vector<unsigned char> pixels = CapturePixels();

    // The falloff at the texture's centre (the four middle texels, bilinearly).
    const Texture2D& falloff = *builtintex::GetHaloTexture();
    const float centre = falloff.GetPixelBilinear(0, 0.5F, 0.5F).a;
    const ColorRGBA32 expected((uint8_t)std::lround(colour.r * centre), (uint8_t)std::lround(colour.g * centre), clear.b, 255);
    EXPECT_GT(centre, 0.9F);
    EXPECT_TRUE(Near(pixels, 32, 32, expected, 3)) << Describe(pixels, 32, 32) << ", expected " << (int)expected.r << " " << (int)expected.g;
    const int beyond[4][2] = { { 32 + 14, 32 }, { 32, 32 - 14 }, { 2, 2 }, { 61, 61 } };
    for (const auto& p : beyond)
        EXPECT_TRUE(Near(pixels, p[0], p[1], clear, 0)) << Describe(pixels, p[0], p[1]);
}

// A point light at (3, 3, 10) before a camera at the origin (60 degrees) lies
// about 16.6 pixels right of and above the centre. Three elements at 0, 0.5
// and 1 along the flare line, red, green and blue: their quads centre on the
// light, half-way and the screen centre, and nothing else is drawn.
TEST_F(SkyHaloFlareShadersGLESTest, FlareQuads_LieOnTheLineFromTheLightThroughTheCentre)
{
    LoadBuiltinShader("Internal-Flare.shader", "Hidden/Internal-Flare");
    Flare flare;
    flare.m_FlareTexture = FlatTexture(kWhite, 4);
    flare.m_UseFog = false;
    const ColorRGBA32 colours[3] = { kRed, kGreen, kBlue };
    for (int i = 0; i < 3; ++i)
    {
        FlareElement element;
        element.position = 0.5F * i;
        element.size = 5.0F;
        element.color = Float(colours[i]);
        element.useLightColor = false;
        flare.m_Elements.push_back(element);
    }
    Zuvev::GameObject& eye = MakeGameObject("Eye", "Camera", "FlareLayer", false);
    Camera& camera = *eye.QueryComponent<Camera>();
    camera.SetClearFlags(Camera::kSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
    camera.SetNear(0.3F);
    camera.SetFar(100.0F);
    camera.SetFov(60.0F);
    eye.Activate();
    FlareManager& flares = GetFlareManager();
    const int handle = flares.AddFlare();
    flares.UpdateFlare(handle, &flare, Vector3f(3, 3, 10), false, 1.0F, ColorRGBAf(1, 1, 1, 1), 3.0F, 1u, 0u);
    RenderFrame();  // the flare fades in
    RenderFrame();
    const std::vector<unsigned char> pixels = CapturePixels();

    struct Centroid
    {
        float x = 0, y = 0;
        int count = 0;
    } centroids[3];
    int stray = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            bool matched = false;
            for (int i = 0; i < 3; ++i)
                if (Near(pixels, x, y, colours[i], 8))
                {
                    centroids[i].x += x + 0.5F, centroids[i].y += y + 0.5F, ++centroids[i].count;
                    matched = true;
                }
            if (!matched && !Near(pixels, x, y, ColorRGBA32(0, 0, 0, 255), 0) && ++stray <= 3)
                ADD_FAILURE() << "off the quads: " << Describe(pixels, x, y);
        }
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_GT(centroids[i].count, 4) << "element " << i << " is not drawn";
        centroids[i].x /= centroids[i].count, centroids[i].y /= centroids[i].count;
    }
    const float offset = 3.0F / (10.0F * std::tan(30.0F * 3.14159265F / 180.0F)) * 32.0F;
    EXPECT_NEAR(32.0F, centroids[2].x, 1.0F);
    EXPECT_NEAR(32.0F, centroids[2].y, 1.0F);
    EXPECT_NEAR(offset, std::fabs(centroids[0].x - 32.0F), 1.0F);
    EXPECT_NEAR(offset, std::fabs(centroids[0].y - 32.0F), 1.0F);
    EXPECT_NEAR(0.5F * (centroids[0].x + centroids[2].x), centroids[1].x, 1.0F);
    EXPECT_NEAR(0.5F * (centroids[0].y + centroids[2].y), centroids[1].y, 1.0F);
}
