// Whole frames on the OpenGL ES device over the machine's driver: cameras,
// the render manager, culling and the render loops (CameraFrameGLESTestFixture.h).
#include "Runtime/Camera/CameraFrameGLESTestFixture.h"

TEST_F(CameraFrameGLESTest, ACameraClearsItsBackgroundAndDrawsAQuad_OrthographicSizeOneShowsSideOneAsHalfTheHeight)
{
    Camera& camera = MakeCamera("Eye", Camera::kSolidColor, ColorRGBAf(0, 0, 1, 1));
    MakeQuad("Quad", Vector3f(0, 0, 5), 1.0F, Unlit(ColorRGBAf(1, 0, 0, 1)));
    RenderFrame();
    std::vector<unsigned char> pixels = Pixels();
    EXPECT_TRUE(Near(pixels, 32, 32, kRed)) << "perspective: " << Describe(pixels, 32, 32);
    EXPECT_TRUE(Near(pixels, 1, 1, kBlue)) << "perspective: " << Describe(pixels, 1, 1);

    camera.SetOrthographic(true);
    camera.SetOrthographicSize(1.0F);
    RenderFrame();
    pixels = Pixels();
    int red = 0, outside = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const bool inside = x >= 16 && x < 48 && y >= 16 && y < 48;
            if (Near(pixels, x, y, inside ? kRed : kBlue, 0))
                continue;
            ++(inside ? red : outside);
            EXPECT_LE(red + outside, 4) << Describe(pixels, x, y);
        }
    EXPECT_EQ(0, red) << "pixels of the middle 32 x 32 that are not the quad's";
    EXPECT_EQ(0, outside) << "pixels around them that are not the background";
}

TEST_F(CameraFrameGLESTest, AViewportLeavesTheRestAlone_ADepthOnlyClearDrawsTheLaterCameraOverTheEarlier)
{
    // The left half of the screen only: the right half keeps the white from before.
    Camera& half = MakeCamera("Half", Camera::kSolidColor, ColorRGBAf(0, 0, 1, 1));
    half.SetNormalizedViewportRect(Rectf(0.0F, 0.0F, 0.5F, 1.0F));
    RenderFrame();
    std::vector<unsigned char> pixels = Pixels();
    for (int x : { 0, 31 })
        EXPECT_TRUE(Near(pixels, x, 32, kBlue)) << Describe(pixels, x, 32);
    for (int x : { 32, 63 })
        EXPECT_TRUE(Near(pixels, x, 32, kWhite)) << Describe(pixels, x, 32);
    half.SetEnabled(false);

    // The first camera's blue quad lies nearer than the second's red one: only
    // the second camera's depth clear lets the red quad through.
    MakeDepthOnlyClearScene();
    RenderFrame();
    pixels = Pixels();
    EXPECT_TRUE(Near(pixels, 32, 32, kRed)) << Describe(pixels, 32, 32);
    EXPECT_TRUE(Near(pixels, 1, 1, kGreen)) << "the depth-only clear keeps the colour: " << Describe(pixels, 1, 1);
    EXPECT_TRUE(Near(pixels, 32, 40, kBlue)) << "the near quad outside the far one: " << Describe(pixels, 32, 40);
}

TEST_F(CameraFrameGLESTest, AnOffScreenCamerasTexture_IsShownByAnOnScreenQuadInTheSameFrame)
{
    MakeOffScreenTextureScene();
    ASSERT_EQ(1u, GetRenderManager().GetOffscreenCameras().size());
    RenderFrame();
    const std::vector<unsigned char> pixels = Pixels();
    EXPECT_TRUE(Near(pixels, 32, 32, kGreen, 8)) << "the texture's middle: " << Describe(pixels, 32, 32);
    EXPECT_TRUE(Near(pixels, 32, 50, ColorRGBA32(255, 255, 0, 255), 8)) << "the texture's background: " << Describe(pixels, 32, 50);
    EXPECT_TRUE(Near(pixels, 1, 1, kBlue)) << Describe(pixels, 1, 1);
}

TEST_F(CameraFrameGLESTest, AnInvertingAfterOpaqueFilter_InvertsOpaqueObjectsAndNotTransparentOnes)
{
    MakeInvertingFilterScene();
    RenderFrame();
    const std::vector<unsigned char> pixels = Pixels();
    const int left = 32 - 16, right = 32 + 16;
    EXPECT_TRUE(Near(pixels, left, 32, ColorRGBA32(0, 255, 255, 255))) << "the opaque red inverted: " << Describe(pixels, left, 32);
    EXPECT_TRUE(Near(pixels, right, 32, kGreen)) << "the transparent green drawn after the filter: " << Describe(pixels, right, 32);
    EXPECT_TRUE(Near(pixels, 1, 1, ColorRGBA32(255, 255, 0, 255))) << "the blue background inverted: " << Describe(pixels, 1, 1);
}
