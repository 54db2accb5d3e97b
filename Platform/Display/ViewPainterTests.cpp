#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "Platform/Display/Button.h"
#include "Platform/Display/ViewPainter.h"

namespace
{
    typedef std::array<uint8_t, 3> RGB;

    // A frame of one colour, 2 pixels per point.
    struct Frame
    {
        int width, height;
        std::vector<uint8_t> pixels;
        Frame(int w, int h, RGB c) : width(w), height(h), pixels(size_t(w) * size_t(h) * 4)
        {
            for (size_t i = 0; i < pixels.size(); i += 4)
                pixels[i] = c[0], pixels[i + 1] = c[1], pixels[i + 2] = c[2], pixels[i + 3] = 255;
        }
        RGB At(int x, int y) const
        {
            const uint8_t* p = pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
            return { p[0], p[1], p[2] };
        }
    };

    std::shared_ptr<display::Image> Picture(int w, int h, RGB c, uint8_t a = 255)
    {
        auto image = std::make_shared<display::Image>();
        image->width = w;
        image->height = h;
        image->pixels.resize(size_t(w) * size_t(h) * 4);
        for (size_t i = 0; i < image->pixels.size(); i += 4)
            image->pixels[i] = c[0], image->pixels[i + 1] = c[1], image->pixels[i + 2] = c[2], image->pixels[i + 3] = a;
        return image;
    }
}

TEST(ViewPainter, FillsImagesAndAlphas_LandOnTheirPixels)
{
    display::View root({ 0, 0, 50, 50 });
    display::View shade({ 0, 0, 50, 50 });
    shade.SetBackgroundColor({ 0, 0, 0, 1 });
    shade.SetAlpha(0.8);
    display::ImageView picture({ 10, 10, 20, 10 });
    picture.SetImage(Picture(4, 2, { 10, 250, 30 }));
    display::View hidden({ 0, 0, 50, 50 });
    hidden.SetBackgroundColor({ 1, 1, 1, 1 });
    hidden.SetHidden(true);
    root.AddSubview(&shade);
    root.AddSubview(&picture);
    root.AddSubview(&hidden);
    Frame frame(100, 100, { 100, 150, 200 });
    display::PaintSubviews(root, frame.pixels.data(), frame.width, frame.height, 2.0);
    EXPECT_EQ((RGB{ 20, 30, 40 }), frame.At(0, 0));     // black at 0.8 leaves a fifth
    EXPECT_EQ((RGB{ 10, 250, 30 }), frame.At(20, 20));  // the picture, scaled 10 x into 40 x 20 pixels
    EXPECT_EQ((RGB{ 10, 250, 30 }), frame.At(59, 39));
    EXPECT_EQ((RGB{ 20, 30, 40 }), frame.At(60, 40));
    EXPECT_EQ((RGB{ 20, 30, 40 }), frame.At(19, 19));
    EXPECT_EQ(255, frame.pixels[3]);  // alpha untouched

    // Alphas multiply down the tree; a half-transparent picture blends.
    Frame again(100, 100, { 100, 150, 200 });
    shade.SetHidden(true);
    root.SetAlpha(0.5);  // the root itself is not painted: its alpha does not count
    picture.SetAlpha(0.5);
    picture.SetImage(Picture(4, 2, { 0, 0, 0 }, 255));
    display::PaintSubviews(root, again.pixels.data(), again.width, again.height, 2.0);
    EXPECT_EQ((RGB{ 50, 75, 100 }), again.At(30, 30));
}

TEST(ViewPainter, RoundedCornersAndClipping_KeepPixelsOutside)
{
    display::View root({ 0, 0, 50, 50 });
    display::View box({ 10, 10, 20, 20 });
    box.SetBackgroundColor({ 1, 0, 0, 1 });
    box.SetCornerRadius(5);
    box.SetClipsToBounds(true);
    display::View child({ 15, 15, 20, 20 });  // reaches out of the box
    child.SetBackgroundColor({ 0, 0, 1, 1 });
    root.AddSubview(&box);
    box.AddSubview(&child);
    Frame frame(100, 100, { 0, 0, 0 });
    display::PaintSubviews(root, frame.pixels.data(), frame.width, frame.height, 2.0);
    EXPECT_EQ((RGB{ 0, 0, 0 }), frame.At(20, 20));  // the rounded corner
    EXPECT_EQ((RGB{ 255, 0, 0 }), frame.At(40, 20));
    EXPECT_EQ((RGB{ 0, 0, 255 }), frame.At(55, 55));
    EXPECT_EQ((RGB{ 0, 0, 0 }), frame.At(65, 65));   // clipped
}

TEST(ViewPainter, AButtonsTitle_PaintsWhitePixelsInsideIt_AndTheLayerShowsThePaintedFrame)
{
    display::View root({ 0, 0, 100, 50 }, display::View::kRendering);
    display::Button button({ 10, 10, 80, 30 });
    button.SetBackgroundColor({ 1, 64 / 255.0, 235 / 255.0, 1 });
    button.SetTitle("YES");
    button.SetTitleFontSize(25);
    root.AddSubview(&button);
    display::InstallViewPainter();
    root.Layer()->Show(200, 100, Frame(200, 100, { 0, 0, 0 }).pixels);
    display::SetLayerOverlayPainter(nullptr);
    ASSERT_TRUE(root.Layer()->HasOverlay());
    const display::LayerImage& shown = root.Layer()->ShownImage();
    int white = 0, pink = 0, outside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
        {
            const uint8_t* p = shown.pixels.data() + (size_t(y) * 200 + size_t(x)) * 4;
            const bool inside = x >= 20 && x < 180 && y >= 20 && y < 80;
            if (!inside)
                outside += p[0] | p[1] | p[2];
            else if (p[0] == 255 && p[1] == 255 && p[2] == 255)
                ++white;
            else if (p[0] == 255 && p[1] == 64 && p[2] == 235)
                ++pink;
        }
    EXPECT_EQ(0, outside);
    EXPECT_GT(white, 100);  // the glyphs
    EXPECT_GT(pink, 4000);

    button.SetHidden(true);  // nothing shown over it: the frame as presented
    root.Layer()->Show(200, 100, Frame(200, 100, { 0, 0, 0 }).pixels);
    EXPECT_FALSE(root.Layer()->HasOverlay());
}
