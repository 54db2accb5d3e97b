// Particles on the OpenGL ES device over the machine's driver, into a 64 x 64
// target under an orthographic projection of size 1 (32 pixels a unit): the
// quads the geometry jobs write into the dynamic buffer, drawn with the
// built-in sprite shader and a 2 x 2 texture of four colours (point
// sampling), cover exactly their pixels with the texture's quadrants, turn
// with the particle's rotation, and distance sorting draws the nearer of two
// particles on top; a particle drawn as a box mesh covers the box's square
// in the particle's colour times the mesh's.
#include "Runtime/Graphics/RenderersGLESTestFixture.h"

#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob.h"
#include "Runtime/ParticleSystem/ParticleSystemTestSupport.h"
#include "Runtime/Shaders/FastPropertyName.h"

namespace
{
    const int kSize = 64;
    const std::vector<int> kRed = {255, 0, 0, 255}, kGreen = {0, 255, 0, 255}, kBlue = {0, 0, 255, 255}, kWhite = {255, 255, 255, 255},
                           kClear = {0, 0, 0, 255};

    class ParticleGLESTest : public RenderersGLESTest
    {
    protected:
        ParticleGLESTest() : RenderersGLESTest(kSize, true) {}

        void SetUp() override
        {
            RenderersGLESTest::SetUp();
            if (device == nullptr || HasFatalFailure())
                return;
            m_Screen.SetSize(kSize, kSize);
            Matrix4x4f projection;
            projection.SetOrtho(-1.0F, 1.0F, -1.0F, 1.0F, -10.0F, 10.0F);
            device->SetProjectionMatrix(projection);

            // Texel rows from the bottom: red, green; blue, white.
            m_Texture = Track(CreateObjectFromCode<Texture2D>());
            ASSERT_TRUE(m_Texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 1, 0));
            const ColorRGBAf texels[4] = {ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 1, 0, 1), ColorRGBAf(0, 0, 1, 1), ColorRGBAf(1, 1, 1, 1)};
            for (int i = 0; i < 4; ++i)
                m_Texture->SetPixel(0, i % 2, i / 2, texels[i]);
            m_Texture->SetFilterMode(0);
            m_Texture->Apply(false, false);
            Shader* shader = Track(static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
            LoadShader(*shader, ReadSourceFile("Tools/BuiltinResources/Shaders/Sprites-Default.shader"));
            m_Material = Track(Zuvev::Material::CreateMaterial(shader, 0));
            m_Material->SetTexture(DadedoRoz::FastPropertyName("_MainTex"), m_Texture);

            // The camera at the origin with the identity view, orthographic size 1.
            Zuvev::GameObject& eye = CreateGameObjectWithHideFlags("Camera", true, 0, "Transform", "Camera", nullptr);
            m_Made.push_back(eye.GetInstanceID());
            m_Camera = eye.QueryComponent<Camera>();
            m_Camera->SetOrthographic(true);
            m_Camera->SetOrthographicSize(1.0F);
            m_Camera->SetWorldToCameraMatrix(Matrix4x4f::identity);
        }
        void Destroy(Object& object) override { DestroyObjectHighLevel(&object); }

        // A stopped system holding count particles of size 0.5 at the centre, in front of the camera.
        ParticleSystem& MakeSystem(size_t count)
        {
            Zuvev::GameObject& go = CreateGameObjectWithHideFlags("Particles", true, 0, "Transform", "ParticleSystem", nullptr);
            m_Made.push_back(go.GetInstanceID());
            ParticleSystem& system = *go.QueryComponent<ParticleSystem>();
            system.Deactivate(Zuvev::kDeactivateNormal);
            system.GetReadOnlyState().moveWithTransform = false;
            ParticleTest::ResizeParticles(system.GetParticles(), count);
            for (size_t i = 0; i < count; ++i)
            {
                system.GetParticles().position[i] = Vector3f(0.0F, 0.0F, -1.0F);
                system.GetParticles().size[i] = 0.5F;
            }
            return system;
        }

        std::vector<unsigned char> Draw(ParticleSystem& system)
        {
            device->Clear(7, ColorRGBAf(0, 0, 0, 1), 1.0F, 0);
            DynamicVBO::NextFrame();
            ParticleSystemRenderer* renderer = system.GetRenderer();
            BaseRenderer* visible = renderer;
            ParticleSystemGeometryJob::ScheduleJobs(&visible, 1, *m_Camera);
            const ChannelAssigns* channels = m_Material->SetPassSlow(0, GetSharedPassContext(), m_Material->GetShader()->GetActiveSubShaderIndex());
            EXPECT_NE(nullptr, channels);
            if (channels == nullptr)
                return {};
            BatchInstanceData instance;
            instance.renderer = renderer;
            RenderMultipleMeshData data = {&instance, 1, true};
            renderer->RenderMultiple(data, *channels);
            return Pixels();
        }

        ScopedTestScreenManager m_Screen;
        Texture2D* m_Texture = nullptr;
        Zuvev::Material* m_Material = nullptr;
        Camera* m_Camera = nullptr;
    };
}

TEST_F(ParticleGLESTest, ASizeHalfParticle_CoversTheMiddle16x16_WithTheTexturesQuadrants_AndARotationTurnsThemAQuarter)
{
    ParticleSystem& system = MakeSystem(1);
    std::vector<unsigned char> pixels = Draw(system);
    ASSERT_FALSE(pixels.empty());
    int covered = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const bool inside = x >= 24 && x < 40 && y >= 24 && y < 40;
            covered += inside ? 1 : 0;
            if (!inside)
                ASSERT_EQ(kClear, At(pixels, x, y)) << x << ", " << y;
            else if (x < 32)
                ASSERT_EQ(y < 32 ? kRed : kBlue, At(pixels, x, y)) << x << ", " << y;
            else
                ASSERT_EQ(y < 32 ? kGreen : kWhite, At(pixels, x, y)) << x << ", " << y;
        }
    EXPECT_EQ(256, covered);

    // A quarter turn: the top-left texel (blue) goes to the top right, and so on clockwise.
    system.GetParticles().rotation[0] = 1.5707964F;
    pixels = Draw(system);
    EXPECT_EQ(kRed, At(pixels, 27, 36)) << "top left";
    EXPECT_EQ(kBlue, At(pixels, 36, 36)) << "top right";
    EXPECT_EQ(kWhite, At(pixels, 36, 27)) << "bottom right";
    EXPECT_EQ(kGreen, At(pixels, 27, 27)) << "bottom left";
    EXPECT_EQ(kClear, At(pixels, 23, 32));
    EXPECT_EQ(kClear, At(pixels, 40, 32));
}

TEST_F(ParticleGLESTest, DistanceSorting_DrawsTheNearerOfTwoOverlappingParticlesOnTop)
{
    // The nearer particle first in the storage: unsorted it is drawn under the farther one.
    ParticleSystem& system = MakeSystem(2);
    ParticleSystemParticles& ps = system.GetParticles();
    ps.position[0] = Vector3f(0.0F, 0.0F, -1.0F);
    ps.color[0] = ColorRGBA32(255, 0, 0, 255);
    ps.position[1] = Vector3f(0.1F, 0.0F, -5.0F);
    ps.color[1] = ColorRGBA32(0, 0, 255, 255);
    ParticleSystemRenderer& renderer = *system.GetRenderer();
    // Pixel (34, 36) lies in both quads' white texels.
    std::vector<unsigned char> pixels = Draw(system);
    EXPECT_EQ(kBlue, At(pixels, 36, 36)) << "unsorted: the later particle on top";
    renderer.SetSortMode(kParticleSystemSortModeDistance);
    pixels = Draw(system);
    EXPECT_EQ(kRed, At(pixels, 36, 36)) << "sorted: the nearer particle on top";
    EXPECT_EQ(-1.0F, ps.position[1].z) << "the storage itself is sorted, farthest first";
}

TEST_F(ParticleGLESTest, AParticleDrawnAsAUnitBox_CoversTheBoxsSquare_InTheParticlesColourTimesTheMeshs)
{
    // A unit box, four corners a face, yellow, every texture coordinate in the white texel.
    Mesh* mesh = Track(CreateObjectFromCode<Mesh>());
    std::vector<Vector3f> positions;
    std::vector<uint32_t> indices;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-0.5F, 0.5F})
        {
            Vector3f centre(0.0F, 0.0F, 0.0F), a(0.0F, 0.0F, 0.0F), b(0.0F, 0.0F, 0.0F);
            centre[axis] = side;
            a[(axis + 1) % 3] = 0.5F;
            b[(axis + 2) % 3] = 0.5F;
            const uint32_t base = (uint32_t)positions.size();
            positions.insert(positions.end(), {centre - a - b, centre + a - b, centre + a + b, centre - a + b});
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    mesh->SetVertices(positions.data(), positions.size());
    const std::vector<ColorRGBA32> yellow(positions.size(), ColorRGBA32(255, 255, 0, 255));
    mesh->SetColors(yellow.data(), yellow.size());
    const std::vector<Vector2f> white(positions.size(), Vector2f(0.75F, 0.75F));
    mesh->SetUv(0, white.data(), white.size());
    ASSERT_TRUE(mesh->SetIndices(indices.data(), (uint32_t)indices.size(), 0, kPrimitiveTriangles));

    ParticleSystem& system = MakeSystem(1);
    system.GetParticles().color[0] = ColorRGBA32(255, 0, 255, 255);   // magenta × yellow = red
    ParticleSystemRenderer& renderer = *system.GetRenderer();
    renderer.SetRenderMode(kParticleSystemRenderModeMesh);
    renderer.SetMesh(0, mesh);
    renderer.UpdateCachedMesh();
    const std::vector<unsigned char> pixels = Draw(system);
    ASSERT_FALSE(pixels.empty());
    // Size 0.5: the box's side is half a unit, 16 pixels in the middle.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const bool inside = x >= 24 && x < 40 && y >= 24 && y < 40;
            ASSERT_EQ(inside ? kRed : kClear, At(pixels, x, y)) << x << ", " << y;
        }
}
