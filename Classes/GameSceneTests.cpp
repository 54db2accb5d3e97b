// The game's texts on the device: the built game data run in process
// (GameSceneForTests.h) with the play-through's options and touches
// (Content/PlayThrough: its screen of 320 x 568 points, here at one pixel a
// point, and its seed), each frame drawn twice from the same scene, with its
// labels' Text components and without them, on the OpenGL ES device (Mesa's
// software rasteriser, headless). What the labels add must lie inside their
// rectangles: on the menu before the first tap, where the tap-to-play label
// carries as much ink as its glyphs hold in the font's cache, and on the
// score after the first gate, drawn from the cache's glyph of "1".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/GameSceneTestSupport.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "EngineScriptingAPI/Text/Font.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/TextRendering/Testing/GlyphTexels.h"
#include "UIFramework/Text/Text.h"

namespace
{
    using ZuvevEngine::UI::Text;
    typedef Vu2Rid::ArrayOf<Text*> Texts;

    // Drawn labels reach at most this far past their rectangles (the
    // multisampled edges of a glyph quad on a rectangle's border).
    const int kSlackPixels = 2;
    // A difference from the text's colour below this (of 255, in the
    // channel that differs most) says too little to measure coverage by.
    const int kMeasurableContrast = 24;

    // A label's screen rectangle in pixels, y up from the bottom.
    struct ScreenRect
    {
        float left = 0, bottom = 0, right = 0, top = 0;
        bool Holds(int x, int y, float slack) const
        {
            return x + 0.5F >= left - slack && x + 0.5F <= right + slack && y + 0.5F >= bottom - slack && y + 0.5F <= top + slack;
        }
    };

    std::string Utf8(System::String* text)
    {
        std::string out;
        if (text != nullptr)
            for (char16_t c : text->View())
                out += c < 0x80 ? char(c) : '?';
        return out;
    }
    std::string NameOf(Text* text) { return Utf8(text->get_gameObject()->get_name()); }

    ScreenRect RectOf(Text* text)
    {
        Vu2Rid::ArrayOf<ZuvevEngine::Vector3> corners = Vu2Rid::ArrayOf<ZuvevEngine::Vector3>::New(4);
        text->get_rectTransform()->GetWorldCorners(corners);
        return ScreenRect{ std::min(corners[0].x, corners[2].x), std::min(corners[0].y, corners[2].y), std::max(corners[0].x, corners[2].x),
                           std::max(corners[0].y, corners[2].y) };
    }

    // The labels that draw now: texts active and enabled under a canvas (the
    // road's gate labels have none), in no particular order.
    bool Draws(Text* text) { return text->get_isActiveAndEnabled() && ZuvevEngine::ObjectRef(text->get_canvas()); }
    Texts DrawnTexts()
    {
        Texts all = ZuvevEngine::Object::FindObjectsOfType<Text>();
        int drawn = 0;
        for (uintptr_t i = 0; all && i < all.Length(); ++i)
            drawn += Draws(all[i]) ? 1 : 0;
        Texts texts = Texts::New(uintptr_t(drawn));
        for (uintptr_t i = 0, o = 0; all && i < all.Length(); ++i)
            if (Draws(all[i]))
                texts[o++] = all[i];
        return texts;
    }

    // The scene with the texts enabled or not, the canvases rebuilt as the
    // loop's frame end rebuilds them, then drawn again (no tick: the game
    // stands still).
    void SetEnabled(GameScene& scene, Texts texts, bool enabled)
    {
        for (uintptr_t i = 0; i < texts.Length(); ++i)
            texts[i]->set_enabled(enabled);
        gPlayerLoopCallbacks.UpdateCanvasRectTransform();
        gPlayerLoopCallbacks.WillRenderCanvases();
        scene.Frame();
    }

    // The pixels where two pictures (RGBA, rows from the top) differ outside
    // every rectangle (grown by the slack): their count, the first few named.
    int DifferencesOutside(const display::LayerImage& a, const display::LayerImage& b, const std::vector<ScreenRect>& rects, std::string& where)
    {
        int outside = 0;
        for (int row = 0; row < a.height; ++row)
            for (int x = 0; x < a.width; ++x)
            {
                const size_t i = (size_t(row) * size_t(a.width) + size_t(x)) * 4;
                if (std::equal(&a.pixels[i], &a.pixels[i] + 4, &b.pixels[i]))
                    continue;
                const int y = a.height - 1 - row;
                if (std::any_of(rects.begin(), rects.end(), [&](const ScreenRect& r) { return r.Holds(x, y, kSlackPixels); }))
                    continue;
                if (++outside <= 5)
                    where += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        return outside;
    }

    // What a label drew: inside its rectangle (grown by the slack), each
    // pixel's |with - without| / |colour - without| in the channel where the
    // colour stands out most from the picture without it, summed; pixels
    // where it stands out too little to tell are counted apart.
    struct DrawnInk
    {
        double coverage = 0.0;
        int unmeasurable = 0;
    };
    DrawnInk InkOf(const display::LayerImage& with, const display::LayerImage& without, const ScreenRect& rect, const ZuvevEngine::Color& colour)
    {
        DrawnInk ink;
        const float target[3] = { colour.r * 255.0F, colour.g * 255.0F, colour.b * 255.0F };
        for (int row = 0; row < with.height; ++row)
            for (int x = 0; x < with.width; ++x)
            {
                const int y = with.height - 1 - row;
                if (!rect.Holds(x, y, kSlackPixels))
                    continue;
                const size_t i = (size_t(row) * size_t(with.width) + size_t(x)) * 4;
                int channel = 0;
                for (int c = 1; c < 3; ++c)
                    if (std::fabs(target[c] - without.pixels[i + c]) > std::fabs(target[channel] - without.pixels[i + channel]))
                        channel = c;
                const float contrast = std::fabs(target[channel] - without.pixels[i + channel]);
                const int change = std::abs(int(with.pixels[i + channel]) - int(without.pixels[i + channel]));
                if (contrast < kMeasurableContrast)
                {
                    ink.unmeasurable += change != 0 ? 1 : 0;
                    continue;
                }
                ink.coverage += std::min(1.0, change / double(contrast));
            }
        return ink;
    }

    // The glyphs a text asks of its font: the font, and the size (its font
    // size at its pixels per unit) and style of its glyphs in the cache.
    struct GlyphRequest
    {
        TextRenderingPrivate::Font* font = nullptr;
        int size = 0;
        unsigned style = 0;
    };
    GlyphRequest GlyphsOf(Text* text)
    {
        GlyphRequest request;
        if (ZuvevEngine::Font* wrapper = text->get_font())
            request.font = dynamic_cast<TextRenderingPrivate::Font*>(::Object::IDToPointer(wrapper->GetInstanceID()));
        request.size = int(float(text->get_fontSize()) * text->get_pixelsPerUnit());
        request.style = unsigned(text->get_fontStyle());
        return request;
    }

    // The ink the text's glyphs hold in its font's cache, times its colour's
    // alpha; -1 with why set when the cache does not hold them.
    double GlyphInkOf(Text* text, std::string& why)
    {
        const GlyphRequest request = GlyphsOf(text);
        if (request.font == nullptr)
        {
            why = "the text has no font";
            return -1.0;
        }
        const std::u16string glyphs(text->get_text()->View());
        for (char16_t c : glyphs)
            if (c != u' ' && !request.font->HasCharacterInTexture(c, request.size, request.style))
            {
                why = "character " + std::to_string(int(c)) + " is not in the cache at size " + std::to_string(request.size);
                return -1.0;
            }
        return FontTest::AtlasCoverage(*request.font, glyphs, request.size, request.style) * text->get_color().a;
    }

    class GameSceneTextsTest : public GameSceneTest
    {
    protected:
        static void SetUpTestSuite() { StartScene("Content/PlayThrough/touches.txt"); }

        // Draws the scene with the texts and without them, then with them
        // again (which must give the first picture back).
        static void DrawWithAndWithout(Texts texts, display::LayerImage& with, display::LayerImage& without)
        {
            s_Scene->Frame();
            with = s_Scene->Shown();
            SetEnabled(*s_Scene, texts, false);
            without = s_Scene->Shown();
            SetEnabled(*s_Scene, texts, true);
            EXPECT_TRUE(with.pixels == s_Scene->Shown().pixels) << "the texts enabled again draw the first picture";
            EXPECT_FALSE(with.pixels == without.pixels) << "the texts draw something";
        }
    };

    TEST_F(GameSceneTextsTest, TheMenuBeforeTheFirstTap_ItsLabelsDrawOnlyInTheirRects_TapToPlaysInkIsItsGlyphsInTheCache)
    {
        GameScene& scene = *s_Scene;
        const int firstTouch = scene.Touches().FirstFrame();
        ASSERT_GT(firstTouch, 1) << "the play-through taps the menu";
        ASSERT_LT(scene.Ticks(), firstTouch) << "the run is past the menu (an earlier test ticked on)";
        while (scene.Ticks() < firstTouch)
            scene.Tick();
        ASSERT_EQ("menu", scene.LastReported("panel"));

        Texts texts = DrawnTexts();
        ASSERT_GT(texts.Length(), 0u);
        std::vector<ScreenRect> rects;
        Text* tapToPlay = nullptr;
        std::ostringstream labels;
        for (uintptr_t i = 0; i < texts.Length(); ++i)
        {
            rects.push_back(RectOf(texts[i]));
            labels << " " << NameOf(texts[i]) << " \"" << Utf8(texts[i]->get_text()) << "\"";
            if (NameOf(texts[i]) == "TapToPlay")
                tapToPlay = texts[i];
        }
        SCOPED_TRACE("the menu's labels:" + labels.str());
        ASSERT_NE(nullptr, tapToPlay);

        display::LayerImage with, without;
        DrawWithAndWithout(texts, with, without);
        ASSERT_EQ(with.pixels.size(), without.pixels.size());
        std::string where;
        EXPECT_EQ(0, DifferencesOutside(with, without, rects, where)) << "pixels the labels changed outside their rects:" << where;

        std::string why;
        const double glyphs = GlyphInkOf(tapToPlay, why);
        ASSERT_GT(glyphs, 50.0) << "\"" << Utf8(tapToPlay->get_text()) << "\" in the font's cache at its size: " << why;
        const DrawnInk ink = InkOf(with, without, RectOf(tapToPlay), tapToPlay->get_color());
        EXPECT_EQ(0, ink.unmeasurable) << "pixels of the label too close to its colour to measure";
        EXPECT_NEAR(glyphs, ink.coverage, glyphs * 0.10) << "the label's ink against its glyphs' coverage in the cache";
    }

    TEST_F(GameSceneTextsTest, TheFirstGate_TheScoreShows1_DrawnFromTheGlyphOf1InTheCache_OnlyInsideItsRect)
    {
        GameScene& scene = *s_Scene;
        while (scene.LastReported("score") != "1" && scene.LastReported("run end").empty() && scene.Ticks() < s_Frames)
            scene.Tick();
        ASSERT_EQ("1", scene.LastReported("score")) << "the run ended without a gate (" << scene.LastReported("run end") << ") after "
                                                    << scene.Ticks() << " ticks";

        Texts drawn = DrawnTexts();
        Texts score = Texts::New(1);
        for (uintptr_t i = 0; i < drawn.Length(); ++i)
            if (NameOf(drawn[i]) == "GameScore")
                score[0] = drawn[i];
        ASSERT_NE(nullptr, score[0]) << "the score label draws";
        EXPECT_EQ("1", Utf8(score[0]->get_text()));

        // Its glyph's quad (the generator's first, before the end's) is
        // textured from the glyph of "1" in the font's cache.
        const GlyphRequest request = GlyphsOf(score[0]);
        ASSERT_NE(nullptr, request.font);
        ASSERT_TRUE(request.font->HasCharacterInTexture('1', request.size, request.style)) << "at size " << request.size;
        Rectf vert, uv;
        bool flipped = false;
        request.font->GetCharacterRenderInfo('1', request.size, request.style, vert, uv, flipped);
        ZuvevEngine::TextGenerator* generator = score[0]->get_cachedTextGenerator();
        ASSERT_EQ(8, generator->get_vertexCount()) << "the glyph's quad and the end's";
        ZuvevEngine::TextGenerator::VertexList* vertices = generator->get_verts();
        float u[2] = { 1, 0 }, v[2] = { 1, 0 };
        for (int32_t i = 0; i < 4; ++i)
        {
            const ZuvevEngine::Vector2 at = vertices->get_Item(i).uv0;
            u[0] = std::min(u[0], at.x), u[1] = std::max(u[1], at.x);
            v[0] = std::min(v[0], at.y), v[1] = std::max(v[1], at.y);
        }
        EXPECT_FLOAT_EQ(std::min(uv.x, uv.x + uv.width), u[0]);
        EXPECT_FLOAT_EQ(std::max(uv.x, uv.x + uv.width), u[1]);
        EXPECT_FLOAT_EQ(std::min(uv.y, uv.y + uv.height), v[0]);
        EXPECT_FLOAT_EQ(std::max(uv.y, uv.y + uv.height), v[1]);

        // Drawn, it changes pixels, only inside its rect.
        display::LayerImage with, without;
        DrawWithAndWithout(score, with, without);
        ASSERT_EQ(with.pixels.size(), without.pixels.size());
        std::string where;
        EXPECT_EQ(0, DifferencesOutside(with, without, { RectOf(score[0]) }, where)) << "pixels the score changed outside its rect:" << where;
    }
}
