#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "EngineScriptingAPI/Text/Font.h"
#include "Runtime/TextRendering/Testing/FontTestSupport.h"
#include "Runtime/TextRendering/TextFormatting.h"
#include "UIFramework/Graphics/CanvasUpdateRegistry.h"
#include "UIFramework/Graphics/GraphicsTestSupport.h"
#include "UIFramework/Text/Text.h"
#include "Runtime/UI/CanvasTestSupport.h"

namespace TextGraphicTests
{
    // Logs the dirty callbacks of a graphic: "L", "V" and "M".
    class DirtyRecorder : public System::Object
    {
        VU2RID_CLASS(DirtyRecorder, System::Object)
    public:
        static std::string s_Log;
        void OnLayout() { s_Log += "L"; }
        void OnVertices() { s_Log += "V"; }
        void OnMaterial() { s_Log += "M"; }
    };
    std::string DirtyRecorder::s_Log;
}
VU2RID_DESCRIBE(TextGraphicTests::DirtyRecorder)
{
    VU2RID_METHOD(OnLayout);
    VU2RID_METHOD(OnVertices);
    VU2RID_METHOD(OnMaterial);
}

namespace TextGraphicTests
{
    using ZuvevEngine::UI::CanvasUpdateRegistry;
    using ZuvevEngine::UI::FontData;
    using ZuvevEngine::UI::FontUpdateTracker;
    using ZuvevEngine::UI::Text;
    typedef TextRenderingPrivate::Font EngineFont;
    typedef ZuvevEngine::UI::Graphic::DirtyCallback DirtyCallback;

    void RegisterTextTestImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("TextGraphicTests.dll");
        Vu2Rid::RegisterClass<DirtyRecorder>(image, "TextGraphicTests", "DirtyRecorder");
    }

    class TextTests : public GraphicsTests::GraphicsTest
    {
    protected:
        void SetUp() override
        {
            RegisterTestImageOnce(RegisterTextTestImage);
            GraphicsTest::SetUp();
            DirtyRecorder::s_Log.clear();
        }
        void TearDown() override
        {
            GraphicsTest::TearDown();
            for (int id : m_Fonts)
                if (auto* font = dynamic_cast<EngineFont*>(::Object::IDToPointer(id)))
                    FontTest::DestroyFont(*font);
            EXPECT_EQ(nullptr, ZuvevEngine::Font::textureRebuilt) << "every text untracked";
        }

        ZuvevEngine::Font* MakeFont(bool dynamic = true, int size = 16, const std::u16string& glyphs = u"abcdTpe1")
        {
            EngineFont* font = dynamic ? &FontTest::MakeDynamicFont(size) : &FontTest::MakeBakedFont(glyphs, size);
            m_Fonts.push_back(font->GetInstanceID());
            return reinterpret_cast<ZuvevEngine::Font*>(Scripting::ScriptingWrapperFor(font));
        }
        Text* MakeText(const char* name, ZuvevEngine::Font* font, ZuvevEngine::GameObject* parent)
        {
            ZuvevEngine::GameObject* go = Make(name, parent);
            go->AddComponent<ZuvevEngine::RectTransform>();
            Text* text = go->AddComponent<Text>();
            text->set_font(font);
            return text;
        }
        static void Record(Text* text)
        {
            auto* recorder = Vu2Rid::New<DirtyRecorder>();
            text->RegisterDirtyLayoutCallback(Vu2Rid::NewDelegate<DirtyCallback, &DirtyRecorder::OnLayout>(recorder));
            text->RegisterDirtyVerticesCallback(Vu2Rid::NewDelegate<DirtyCallback, &DirtyRecorder::OnVertices>(recorder));
            text->RegisterDirtyMaterialCallback(Vu2Rid::NewDelegate<DirtyCallback, &DirtyRecorder::OnMaterial>(recorder));
        }
        static int32_t Tracked(ZuvevEngine::Font* font)
        {
            FontUpdateTracker::TextList* texts = nullptr;
            if (FontUpdateTracker::s_TextsByFont == nullptr || !FontUpdateTracker::s_TextsByFont->TryGetValue(font, texts))
                return 0;
            return texts->get_Count();
        }
        // The text's own mesh, as its geometry update would make it.
        static std::vector<ZuvevEngine::UIVertex> Drawn(Text* text)
        {
            auto* vh = Vu2Rid::New<ZuvevEngine::UI::VertexHelper>();
            text->OnPopulateMesh(vh);
            std::vector<ZuvevEngine::UIVertex> verts(static_cast<size_t>(vh->get_currentVertCount()));
            for (size_t i = 0; i < verts.size(); ++i)
                vh->PopulateUIVertex(verts[i], static_cast<int32_t>(i));
            return verts;
        }
        static UI::Canvas& NativeCanvas(ZuvevEngine::Canvas* canvas) { return *static_cast<UI::Canvas*>(::Object::IDToPointer(canvas->GetInstanceID())); }
        static bool Queued(Text* text) { return CanvasUpdateRegistry::get_instance()->m_GraphicRebuildQueue->Contains(text); }

    private:
        std::vector<int> m_Fonts;
    };

    TEST_F(TextTests, FontData_Loading_ClampsTheSizesIntoOrder)
    {
        struct Case
        {
            int32_t size, min, max;
            int32_t wantSize, wantMin, wantMax;
        };
        for (const Case& c : {Case{500, 600, 700, 300, 300, 300}, Case{20, -5, 10, 20, 0, 20}, Case{-3, 4, 400, 0, 0, 300}})
        {
            FontData* data = FontData::get_defaultFontData();
            data->m_FontSize = c.size;
            data->m_MinSize = c.min;
            data->m_MaxSize = c.max;
            data->OnAfterDeserialize();
            EXPECT_EQ(c.wantSize, data->m_FontSize) << c.size;
            EXPECT_EQ(c.wantMin, data->m_MinSize) << c.size;
            EXPECT_EQ(c.wantMax, data->m_MaxSize) << c.size;
        }
        FontData* defaults = FontData::get_defaultFontData();
        EXPECT_EQ(14, defaults->m_FontSize);
        EXPECT_EQ(10, defaults->m_MinSize);
        EXPECT_EQ(40, defaults->m_MaxSize);
        EXPECT_TRUE(defaults->m_RichText);
        EXPECT_EQ(1.0F, defaults->m_LineSpacing);
        FontData* plain = Vu2Rid::New<FontData>();
        EXPECT_EQ(0, plain->m_FontSize);
        EXPECT_FALSE(plain->m_RichText);
    }

    TEST_F(TextTests, Tracker_KeepsOneEntryPerText_AndListensExactlyWhileItTracksAny)
    {
        ZuvevEngine::Canvas* canvas = MakeCanvas();
        ZuvevEngine::Font* font = MakeFont();
        Text* text = MakeText("T", font, canvas->get_gameObject());
        EXPECT_EQ(1, Tracked(font)) << "enabled with a font";
        FontUpdateTracker::TrackText(text);
        EXPECT_EQ(1, Tracked(font));
        EXPECT_NE(nullptr, ZuvevEngine::Font::textureRebuilt);
        FontUpdateTracker::UntrackText(text);
        EXPECT_EQ(0, Tracked(font));
        EXPECT_EQ(nullptr, ZuvevEngine::Font::textureRebuilt);
        EXPECT_EQ(0, FontUpdateTracker::s_TextsByFont->get_Count()) << "the font's entry goes with its last text";

        // A text without a font is neither tracked nor untracked.
        Text* bare = MakeText("Bare", nullptr, canvas->get_gameObject());
        FontUpdateTracker::TrackText(text);
        FontUpdateTracker::TrackText(bare);
        FontUpdateTracker::UntrackText(bare);
        EXPECT_EQ(1, FontUpdateTracker::s_TextsByFont->get_Count());
        EXPECT_EQ(1, Tracked(font));

        // Changing the font moves the text; disabling untracks it.
        ZuvevEngine::Font* other = MakeFont();
        text->set_font(other);
        EXPECT_EQ(0, Tracked(font));
        EXPECT_EQ(1, Tracked(other));
        text->set_enabled(false);
        EXPECT_EQ(0, Tracked(other));
    }

    TEST_F(TextTests, ARebuild_NotifiesTheTextsOfThatFontOnly)
    {
        ZuvevEngine::Canvas* canvas = MakeCanvas();
        ZuvevEngine::Font* a = MakeFont();
        ZuvevEngine::Font* b = MakeFont();
        Text* a1 = MakeText("A1", a, canvas->get_gameObject());
        Text* a2 = MakeText("A2", a, canvas->get_gameObject());
        Text* b1 = MakeText("B1", b, canvas->get_gameObject());
        UIFrame();
        ASSERT_FALSE(Queued(a1) || Queued(a2) || Queued(b1));
        ZuvevEngine::Font::InvokeTextureRebuilt_Internal(a);
        EXPECT_TRUE(Queued(a1));
        EXPECT_TRUE(Queued(a2));
        EXPECT_FALSE(Queued(b1));
    }

    TEST_F(TextTests, ADestroyedTextMetInTheWalk_Untracks_AndTheNextIsStillNotified)
    {
        ZuvevEngine::Canvas* canvas = MakeCanvas();
        ZuvevEngine::Font* font = MakeFont();
        Text* dead = MakeText("Dead", font, canvas->get_gameObject());
        ZuvevEngine::Object::DestroyImmediate(dead, false);
        // It left at its disable; a stale entry (ahead of the living texts) stays.
        FontUpdateTracker::TrackText(dead);
        Text* next = MakeText("Next", font, canvas->get_gameObject());
        Text* last = MakeText("Last", font, canvas->get_gameObject());
        UIFrame();
        ASSERT_EQ(3, Tracked(font));
        ZuvevEngine::Font::InvokeTextureRebuilt_Internal(font);
        EXPECT_EQ(2, Tracked(font));
        EXPECT_TRUE(Queued(next)) << "it moved into the dead text's index";
        EXPECT_TRUE(Queued(last));
    }

    TEST_F(TextTests, Rebuilds_AreIgnoredDuringTheTextsOwnGeneration_AndOnlyInvalidateAnInactiveText)
    {
        ZuvevEngine::Canvas* canvas = MakeCanvas();
        ZuvevEngine::Font* font = MakeFont();
        Text* text = MakeText("T", font, canvas->get_gameObject());
        UIFrame();
        Record(text);
        // Its own generation caches new glyphs, which rebuilds the texture.
        text->m_Text = Vu2Rid::NewString("xyz");
        EXPECT_EQ(12u, Drawn(text).size());
        EXPECT_EQ("", DirtyRecorder::s_Log);
        text->m_SuppressFontRebuildCallback = true;
        ZuvevEngine::Font::InvokeTextureRebuilt_Internal(font);
        EXPECT_EQ("", DirtyRecorder::s_Log);
        text->m_SuppressFontRebuildCallback = false;
        ZuvevEngine::Font::InvokeTextureRebuilt_Internal(font);
        EXPECT_EQ("LVM", DirtyRecorder::s_Log) << "outside a canvas pass everything is marked";
    }

    TEST_F(TextTests, ARebuiltCache_RegeneratesTheText_WithItsGlyphsNewTextureCoordinates)
    {
        ZuvevEngine::Canvas* canvas = MakeCanvas();
        ZuvevEngine::Font* font = MakeFont();
        EngineFont& face = *static_cast<EngineFont*>(::Object::IDToPointer(font->GetInstanceID()));
        Text* text = MakeText("T", font, canvas->get_gameObject());
        text->set_text(Vu2Rid::NewString("ab"));
        UIFrame();
        const ZuvevEngine::Vector2 before = Drawn(text)[0].uv0;
        // The cache starts over with other glyphs first: "a" lands elsewhere.
        face.ResetCachedTexture();
        const std::u16string others = u"MWQ";
        face.CacheFontForText(reinterpret_cast<const uint16_t*>(others.data()), (int)others.size(), 0, 1.0F, 0,
                              std::vector<TextRenderingPrivate::TextFormatChange>());
        ZuvevEngine::Font::InvokeTextureRebuilt_Internal(font);
        UIFrame();
        const ZuvevEngine::Vector2 after = Drawn(text)[0].uv0;
        EXPECT_TRUE(before.x != after.x || before.y != after.y) << before.x << "," << before.y;
    }

    TEST_F(TextTests, Setters_MarkWhatTheChangeAffects_AndSameValuesMarkNothing)
    {
        ZuvevEngine::Canvas* canvas = MakeCanvas();
        Text* text = MakeText("T", MakeFont(), canvas->get_gameObject());
        UIFrame();
        Record(text);
        struct Case
        {
            const char* what;
            std::function<void()> set;
            const char* marks;
        };
        const Case cases[] = {
            {"null on empty", [&] { text->set_text(nullptr); }, ""},
            {"a text", [&] { text->set_text(Vu2Rid::NewString("ab")); }, "VL"},
            {"the same text", [&] { text->set_text(Vu2Rid::NewString("ab")); }, ""},
            {"null on a text", [&] { text->set_text(nullptr); }, "VL"},
            {"the same size", [&] { text->set_fontSize(14); }, ""},
            {"a size", [&] { text->set_fontSize(20); }, "VL"},
            {"the same spacing", [&] { text->set_lineSpacing(1.0F); }, ""},
            {"align by geometry", [&] { text->set_alignByGeometry(true); }, "V"},
            {"the same alignment", [&] { text->set_alignment(ZuvevEngine::TextAnchor::UpperLeft); }, ""},
            {"an alignment", [&] { text->set_alignment(ZuvevEngine::TextAnchor::MiddleCenter); }, "VL"},
            {"the same rich text", [&] { text->set_supportRichText(true); }, ""},
            {"the same overflow", [&] { text->set_horizontalOverflow(ZuvevEngine::HorizontalWrapMode::Wrap); }, ""},
            {"an overflow", [&] { text->set_verticalOverflow(ZuvevEngine::VerticalWrapMode::Overflow); }, "VL"},
            {"the same font", [&] { text->set_font(text->get_font()); }, ""},
        };
        for (const Case& c : cases)
        {
            DirtyRecorder::s_Log.clear();
            c.set();
            EXPECT_EQ(c.marks, DirtyRecorder::s_Log) << c.what;
        }
        EXPECT_TRUE(System::String::Equals(System::String::get_Empty(), text->get_text())) << "a cleared text is empty, not null";
    }

    TEST_F(TextTests, TheMesh_DropsTheClosingLineBreak_AndThePreferredSizeIsTheLaidOutText)
    {
        ZuvevEngine::Canvas* canvas = MakeCanvas();
        ZuvevEngine::Font* font = MakeFont();
        EngineFont& face = *static_cast<EngineFont*>(::Object::IDToPointer(font->GetInstanceID()));
        Text* text = MakeText("T", font, canvas->get_gameObject());
        Place(text->get_rectTransform(), 0.0F, 0.0F, 200.0F, 200.0F);
        text->set_fontSize(20);
        text->set_text(Vu2Rid::NewString("ab\ncd"));
        EXPECT_EQ(20u, Drawn(text).size());
        EXPECT_EQ(24, text->get_cachedTextGenerator()->get_vertexCount());
        // Whole-pixel advances at 20 of the 16-pixel face, two lines of its spacing.
        const auto advance = [&](char16_t c) { return std::floor(face.GetCharacterAdvance(c, 20, 0) + 0.5F); };
        EXPECT_EQ(std::max(advance(u'a') + advance(u'b'), advance(u'c') + advance(u'd')), text->get_preferredWidth());
        EXPECT_EQ(2.0F * std::floor(20.0F * face.m_LineSpacing / 16.0F + 0.5F), text->get_preferredHeight());
        EXPECT_EQ(24, text->get_cachedTextGenerator()->get_vertexCount()) << "measuring leaves the drawing generator alone";

        text->set_text(Vu2Rid::NewString("Tapped 1"));
        EXPECT_EQ(32u, Drawn(text).size());

        // A text without a font draws nothing and keeps the mesh it had.
        text->set_font(nullptr);
        auto* vh = Vu2Rid::New<ZuvevEngine::UI::VertexHelper>();
        vh->AddVert(ZuvevEngine::Vector3(1.0F, 2.0F, 0.0F), ZuvevEngine::Color32(255, 255, 255, 255), ZuvevEngine::Vector2(0.0F, 0.0F));
        text->OnPopulateMesh(vh);
        EXPECT_EQ(1, vh->get_currentVertCount());
    }

    TEST_F(TextTests, ABitmapFont_IsDrawnAtItsSizeOverTheTextsSize)
    {
        ZuvevEngine::Canvas* canvas = MakeCanvas("Canvas", 3.0F);
        struct Case
        {
            bool dynamic;
            int32_t drawnSize;
            float pixelsPerUnit;
        };
        for (const Case& c : {Case{false, 16, 2.0F}, Case{false, 0, 1.0F}, Case{true, 16, 3.0F}})
        {
            Text* text = MakeText("T", MakeFont(c.dynamic, 32), canvas->get_gameObject());
            Place(text->get_rectTransform(), 0.0F, 0.0F, 400.0F, 400.0F);
            text->set_fontSize(c.drawnSize);
            text->set_text(Vu2Rid::NewString("a"));
            EXPECT_EQ(c.pixelsPerUnit, text->get_pixelsPerUnit()) << c.dynamic << c.drawnSize;
            std::vector<ZuvevEngine::UIVertex> drawn = Drawn(text);
            ASSERT_EQ(4u, drawn.size());
            ZuvevEngine::TextGenerator::VertexList* generated = text->get_cachedTextGenerator()->get_verts();
            for (size_t i = 0; i < 4; ++i)
            {
                EXPECT_FLOAT_EQ(generated->get_Item(static_cast<int32_t>(i)).position.x / c.pixelsPerUnit, drawn[i].position.x) << i;
                EXPECT_FLOAT_EQ(generated->get_Item(static_cast<int32_t>(i)).position.y / c.pixelsPerUnit, drawn[i].position.y) << i;
            }
        }
        Text* outside = MakeWith<Text>("Outside");
        EXPECT_EQ(1.0F, outside->get_pixelsPerUnit()) << "no canvas";
    }

    TEST_F(TextTests, OnAPixelPerfectCanvas_EveryVertexMovesByTheAnchorPointsSnap)
    {
        ZuvevEngine::Canvas* canvas = MakeCanvas();
        Text* text = MakeText("T", MakeFont(), canvas->get_gameObject());
        Place(text->get_rectTransform(), 0.3F, 100.0F, 20.0F, 40.0F);
        text->set_alignment(ZuvevEngine::TextAnchor::MiddleCenter);
        text->set_text(Vu2Rid::NewString("ab"));
        UIFrame();
        std::vector<ZuvevEngine::UIVertex> loose = Drawn(text);
        NativeCanvas(canvas).m_PixelPerfect = true;
        std::vector<ZuvevEngine::UIVertex> snapped = Drawn(text);
        ASSERT_EQ(8u, loose.size());
        ASSERT_EQ(loose.size(), snapped.size());
        for (size_t i = 0; i < loose.size(); ++i)
        {
            EXPECT_NEAR(-0.3F, snapped[i].position.x - loose[i].position.x, 1e-4F) << i << ": the centre at 10.3 px snaps to 10";
            EXPECT_NEAR(0.0F, snapped[i].position.y - loose[i].position.y, 1e-4F) << i;
        }
    }

    TEST_F(TextTests, AGlyphRebuild_DuringACanvasPass_UpdatesTheGeometryAtOnce)
    {
        ZuvevEngine::Canvas* canvas = MakeCanvas();
        ZuvevEngine::Font* font = MakeFont();
        Text* text = MakeText("T", font, canvas->get_gameObject());
        Place(text->get_rectTransform(), 0.0F, 0.0F, 200.0F, 200.0F);
        text->set_text(Vu2Rid::NewString("ab"));
        UIFrame();
        EXPECT_EQ(8u, UITest::ReadRendererMesh(Native(text)).positions.size());
        // The text changes without a mark; a rebuild heard inside the graphic
        // pass regenerates it there and then.
        text->m_Text = Vu2Rid::NewString("abcd");
        Record(text);
        CanvasUpdateRegistry* registry = CanvasUpdateRegistry::get_instance();
        registry->m_PerformingGraphicUpdate = true;
        ZuvevEngine::Font::InvokeTextureRebuilt_Internal(font);
        registry->m_PerformingGraphicUpdate = false;
        EXPECT_EQ("", DirtyRecorder::s_Log);
        EXPECT_EQ(16u, UITest::ReadRendererMesh(Native(text)).positions.size());
    }
}
