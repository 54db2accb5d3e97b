// Painting the interstitial's image variant over the game's frame: the
// backdrop, the advertisement and the two icons on a 750 x 1334 frame (a
// 375 x 667-point phone at scale 2), as the layer's overlay painter draws
// them after each present.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "Libraries/Plugins/iOS/InterstitielLayout.h"
#include "Platform/Display/Button.h"
#include "Platform/Display/ViewPainter.h"

namespace
{
    const int kWidth = 750, kHeight = 1334;
    const double kScale = 2.0;

    std::shared_ptr<display::Image> Picture(int w, int h, uint8_t shade)
    {
        auto image = std::make_shared<display::Image>();
        image->width = w;
        image->height = h;
        image->pixels.resize(size_t(w) * size_t(h) * 4);
        for (size_t i = 0; i < image->pixels.size(); i += 4)
        {
            image->pixels[i] = shade;
            image->pixels[i + 1] = uint8_t(i >> 3);
            image->pixels[i + 2] = 77;
            image->pixels[i + 3] = (i / 4) % 7 == 0 ? 128 : 255;  // some edge pixels blend
        }
        return image;
    }

    // The image variant's pieces where the interstitial puts them.
    struct Overlay
    {
        std::shared_ptr<display::Image> ad = Picture(700, 400, 188), close = Picture(60, 60, 60), validate = Picture(80, 80, 80);
        display::View game{ display::Rect{ 0, 0, 375, 667 } };
        display::View general{ display::Rect{ 0, 0, 375, 667 } };
        display::View backdrop{ display::Rect{ 0, 0, 375, 667 } };
        display::Rect adFrame = promo_layout::Centered({ 375, 667 }, { 350, 200 });
        display::Rect closeFrame = promo_layout::BottomLeftClose(adFrame, { 30, 30 }, 667);
        display::Rect validateFrame = promo_layout::BottomRightValidate(adFrame, { 40, 40 }, 667);
        display::Button adButton{ adFrame };
        display::ImageView validateIcon{ validateFrame };
        display::Button closeButton{ closeFrame };
        std::vector<uint8_t> frame = std::vector<uint8_t>(size_t(kWidth) * kHeight * 4, 128);

        Overlay()
        {
            backdrop.SetBackgroundColor({ 0, 0, 0, 1 });
            backdrop.SetAlpha(0.8);
            adButton.SetImage(ad);
            validateIcon.SetImage(validate);
            closeButton.SetImage(close);
            game.AddSubview(&general);
            general.AddSubview(&backdrop);
            general.AddSubview(&adButton);
            general.AddSubview(&validateIcon);
            general.AddSubview(&closeButton);
        }
    };

    inline uint8_t Blend(int source, int destination, int alpha) { return uint8_t((source * alpha + destination * (255 - alpha) + 127) / 255); }

    // The same rectangles blended by a plain loop: the black fill at 0.8,
    // then each picture sampled at the nearest pixel into its rectangle.
    void BaselinePaint(Overlay& overlay)
    {
        uint8_t* pixels = overlay.frame.data();
        const int shade = 204;
        for (size_t i = 0; i < overlay.frame.size(); i += 4)
        {
            pixels[i] = Blend(0, pixels[i], shade);
            pixels[i + 1] = Blend(0, pixels[i + 1], shade);
            pixels[i + 2] = Blend(0, pixels[i + 2], shade);
        }
        const auto blit = [pixels](const display::Image& image, const display::Rect& frame) {
            const int x0 = int(frame.x * kScale + 0.5), y0 = int(frame.y * kScale + 0.5);
            const int x1 = int((frame.x + frame.width) * kScale + 0.5), y1 = int((frame.y + frame.height) * kScale + 0.5);
            for (int y = std::max(0, y0); y < std::min(kHeight, y1); ++y)
            {
                const int sy = std::min(image.height - 1, int((y - y0 + 0.5) * image.height / (y1 - y0)));
                for (int x = std::max(0, x0); x < std::min(kWidth, x1); ++x)
                {
                    const int sx = std::min(image.width - 1, int((x - x0 + 0.5) * image.width / (x1 - x0)));
                    const uint8_t* texel = image.pixels.data() + (size_t(sy) * size_t(image.width) + size_t(sx)) * 4;
                    uint8_t* pixel = pixels + (size_t(y) * kWidth + size_t(x)) * 4;
                    const int a = texel[3];
                    if (a == 255)
                        pixel[0] = texel[0], pixel[1] = texel[1], pixel[2] = texel[2];
                    else if (a != 0)
                        pixel[0] = Blend(texel[0], pixel[0], a), pixel[1] = Blend(texel[1], pixel[1], a), pixel[2] = Blend(texel[2], pixel[2], a);
                }
            }
        };
        blit(*overlay.ad, overlay.adFrame);
        blit(*overlay.validate, overlay.validateFrame);
        blit(*overlay.close, overlay.closeFrame);
    }
}

static void BM_InterstitielPaint(benchmark::State& state)
{
    Overlay overlay;
    for (auto _ : state)
    {
        display::PaintSubviews(overlay.game, overlay.frame.data(), kWidth, kHeight, kScale);
        benchmark::DoNotOptimize(overlay.frame.data());
    }
}
BENCHMARK(BM_InterstitielPaint)->Unit(benchmark::kMicrosecond);

static void BM_InterstitielPaint_Baseline(benchmark::State& state)
{
    Overlay overlay;
    for (auto _ : state)
    {
        BaselinePaint(overlay);
        benchmark::DoNotOptimize(overlay.frame.data());
    }
}
BENCHMARK(BM_InterstitielPaint_Baseline)->Unit(benchmark::kMicrosecond);
