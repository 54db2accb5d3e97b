// A trail on the OpenGL ES device over the machine's driver, into a 128 x 128
// target: a three-point ribbon built by the geometry jobs into the dynamic
// buffer takes the gradient's colours along its path.
#include "Runtime/Graphics/RenderersGLESTestFixture.h"

#include <cstdlib>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/TrailRenderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"

namespace
{
    const int kSize = 128;

    class TrailRendererGLESTest : public RenderersGLESTest
    {
    protected:
        TrailRendererGLESTest() : RenderersGLESTest(kSize, true) {}
        void Destroy(Object& object) override { DestroyObjectHighLevel(&object); }
        const ChannelAssigns& ApplyPass() { return RenderersGLESTest::ApplyPass(VertexColorShaderText("Test/TrailVertexColor")); }
        bool Near(const std::vector<unsigned char>& pixels, int x, int y, ColorRGBA32 c, int tolerance) const
        {
            const std::vector<int> p = At(pixels, x, y);
            return std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance && std::abs(p[2] - c.b) <= tolerance;
        }
    };
}

TEST_F(TrailRendererGLESTest, AThreePointTrail_DrawsARibbonWithTheGradientsColoursAlongItsPath)
{
    const ChannelAssigns& channels = ApplyPass();
    // The camera's view is the identity, as are the device's matrices: world space is clip space.
    Zuvev::GameObject& cameraObject = CreateGameObjectWithHideFlags("Camera", true, 0, "Transform", "Camera", nullptr);
    m_Made.push_back(cameraObject.GetInstanceID());
    Camera& camera = *cameraObject.QueryComponent<Camera>();
    camera.SetWorldToCameraMatrix(Matrix4x4f::identity);

    Zuvev::GameObject& trailObject = CreateGameObjectWithHideFlags("Trail", true, 0, "Transform", "TrailRenderer", nullptr);
    m_Made.push_back(trailObject.GetInstanceID());
    TrailRenderer& trail = *trailObject.QueryComponent<TrailRenderer>();
    trail.SetTime(100.0F);
    trail.SetStartWidth(0.5F);
    trail.SetEndWidth(0.5F);
    const ColorRGBA32 red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255);
    const ColorRGBA32 keys[5] = { red, ColorRGBA32(128, 128, 0, 255), green, ColorRGBA32(0, 128, 128, 255), blue };
    for (int i = 0; i < 5; ++i)
        trail.GetColors().m_Color[i] = keys[i];
    // Oldest at the left, newest at the right: the newest point takes key 0.
    for (float x : { -0.75F, 0.0F, 0.75F })
    {
        trailObject.QueryComponent<Transform>()->SetPosition(Vector3f(x, 0.0F, -0.5F));
        trail.UpdateRenderer();
    }
    ASSERT_EQ(3, trail.GetPointCount());

    device->Clear(7, ColorRGBAf(0, 0, 0, 1), 1.0F, 0);
    BaseRenderer* visible[1] = { &trail };
    TrailRenderer::RendererCullingOutputReady(visible, 1, camera);
    trail.Render(0, channels);
    const std::vector<unsigned char> pixels = Pixels();

    // Pixel x 111 is just inside the newest end, 64 the middle, 16 just inside the oldest end.
    EXPECT_TRUE(Near(pixels, 111, 64, red, 8));
    EXPECT_TRUE(Near(pixels, 64, 64, green, 8));
    EXPECT_TRUE(Near(pixels, 16, 64, blue, 8));
    EXPECT_TRUE(Near(pixels, 64, 64 + 14, green, 8)) << "half width 0.25: 16 pixels each side";
    EXPECT_TRUE(Near(pixels, 64, 64 + 20, ColorRGBA32(0, 0, 0, 255), 0)) << "outside the ribbon";
    EXPECT_TRUE(Near(pixels, 120, 64, ColorRGBA32(0, 0, 0, 255), 0)) << "past the newest point";
}
