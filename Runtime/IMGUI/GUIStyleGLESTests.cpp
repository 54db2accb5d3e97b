// GUI styles drawn on the OpenGL ES device over the machine's driver, with
// the built-in GUI clip shaders as the player loads them.
#include "Runtime/Graphics/RenderersGLESTestFixture.h"

#include <functional>

#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/ScreenClearShaderTestSupport.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/IMGUIUtils.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Runtime/TextRendering/TextRenderingModule.h"
#include "Runtime/TextRendering/Testing/FontTestSupport.h"

namespace
{
    const int kSize = 64;
    const char* const kGUIShaders[] = { "Internal-GUITextureClip.shader", "Internal-GUITextureClipText.shader" };

    class GUIStyleGLESTest : public RenderersGLESTest
    {
    protected:
        GUIStyleGLESTest() : RenderersGLESTest(kSize, true) {}

        void SetUp() override
        {
            RenderersGLESTest::SetUp();
            m_Screen.SetSize(kSize, kSize);
            m_Resources.reset(new ScopedScreenClearShader(false));
            for (const char* name : kGUIShaders)
            {
                const int id = GetBuiltinResourceManager().GetResourceInstanceID(Shader::GetClassIDStatic(), name);
                ASSERT_NE(0, id) << name;
                Shader* shader = static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), id, kMemBaseObject, kCreateObjectDefault));
                m_Shaders.push_back(id);
                LoadShader(*shader, ReadSourceFile(std::string("Tools/BuiltinResources/Shaders/") + name));
            }
            // Cursors and selections are white texture tinted.
            builtintex::GenerateBuiltinTextures();
            InitGUIState(0);
            m_Background = MakeBackground();
            m_Style.m_Normal.m_Background = m_Background;
            m_Style.m_Border = RectOffset{ 1, 1, 1, 1 };
        }
        void TearDown() override
        {
            ReleaseGUIMaterials();
            TextRenderingPrivate::TextMeshGenerator::Flush();
            if (m_Font != nullptr)
                FontTest::DestroyFont(*m_Font);
            TextRenderingPrivate::CleanupTextRenderingModule();
            for (int id : m_Shaders)
                if (Object* shader = Object::IDToPointer(id))
                    DestroySingleObject(shader);
            m_Resources.reset();
            CleanupGUIState(0);
            CleanupGlobalGUIState();
            builtintex::ForgetBuiltinTexturesForTests();
            RenderersGLESTest::TearDown();
        }

        // A 4 x 4 texture with red corner texels and blue elsewhere.
        Texture2D* MakeBackground()
        {
            Texture2D* texture = Track(CreateObjectFromCode<Texture2D>());
            EXPECT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 1, 0));
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                {
                    const bool corner = (x == 0 || x == 3) && (y == 0 || y == 3);
                    texture->SetPixel(0, x, y, corner ? ColorRGBAf(1, 0, 0, 1) : ColorRGBAf(0, 0, 1, 1));
                }
            texture->SetFilterMode(kTexFilterNearest);
            texture->Apply(false, false);
            return texture;
        }

        // One repaint of an OnGUI inside a 64 x 64 group at the origin: the
        // target cleared to green, then draw; the draw calls it made.
        int Repaint(const std::function<void(GUIState&)>& draw)
        {
            GUIState& state = GetSpecificGUIState(0);
            InputEvent& event = state.GetCurrentEvent();
            event.type = IMGUI::kRepaint;
            event.mousePosition = Vector2f(-100, -100);
            device->Clear(1, ColorRGBAf(0, 1, 0, 1), 1.0F, 0);
            state.BeginOnGUI(m_Object);
            state.m_GUIClipState.BeginOnGUI(event);
            state.m_GUIClipState.Push(event, Rectf(0, 0, kSize, kSize), Vector2f(0, 0), Vector2f(0, 0), false);
            const int before = device->GetFrameStats().m_Draw.calls;
            draw(state);
            const int calls = device->GetFrameStats().m_Draw.calls - before;
            state.m_GUIClipState.Pop(event);
            state.m_GUIClipState.EndOnGUI(event);
            state.EndOnGUI();
            return calls;
        }

        // (x, y) from the top left, as the GUI counts.
        std::vector<int> GUIPixel(const std::vector<unsigned char>& pixels, int x, int y) { return At(pixels, x, kSize - 1 - y); }

        // Pixels that differ from the green clear colour, as a rectangle (x, y from the top left).
        RectT<int> Drawn(const std::vector<unsigned char>& pixels)
        {
            int left = kSize, top = kSize, right = -1, bottom = -1;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                {
                    const std::vector<int> p = GUIPixel(pixels, x, y);
                    if (p[0] != 0 || p[1] != 255 || p[2] != 0)
                    {
                        left = std::min(left, x), right = std::max(right, x);
                        top = std::min(top, y), bottom = std::max(bottom, y);
                    }
                }
            return right < 0 ? RectT<int>(0, 0, 0, 0) : RectT<int>(left, top, right - left + 1, bottom - top + 1);
        }

        ScopedTestScreenManager m_Screen;
        std::unique_ptr<ScopedScreenClearShader> m_Resources;
        std::vector<int> m_Shaders;
        ObjectGUIState m_Object;
        GUIStyle m_Style;
        GUIContent m_Content;
        Texture2D* m_Background = nullptr;
        TextRenderingPrivate::Font* m_Font = nullptr;
    };

    const std::vector<int> kRed = { 255, 0, 0, 255 };
    const std::vector<int> kBlue = { 0, 0, 255, 255 };
}

TEST_F(GUIStyleGLESTest, ABox_KeepsItsCornerTexels_AndAPushedClipCutsItAtTheClipEdge)
{
    EXPECT_EQ(1, Repaint([&](GUIState& state) { m_Style.Draw(state, Rectf(16, 16, 32, 32), m_Content, false, false, false, false); }));
    std::vector<unsigned char> pixels = Pixels();
    EXPECT_EQ(RectT<int>(16, 16, 32, 32), Drawn(pixels));
    for (int x : { 16, 47 })
        for (int y : { 16, 47 })
            EXPECT_EQ(kRed, GUIPixel(pixels, x, y)) << x << ", " << y;
    EXPECT_EQ(kBlue, GUIPixel(pixels, 17, 17));
    EXPECT_EQ(kBlue, GUIPixel(pixels, 46, 30));

    // Inside a group at (20, 24) of 10 x 12 the same box is cut exactly there.
    Repaint([&](GUIState& state) {
        InputEvent& event = state.GetCurrentEvent();
        state.m_GUIClipState.Push(event, Rectf(20, 24, 10, 12), Vector2f(0, 0), Vector2f(0, 0), false);
        m_Style.Draw(state, Rectf(-4, -8, 32, 32), m_Content, false, false, false, false);
        state.m_GUIClipState.Pop(event);
    });
    EXPECT_EQ(RectT<int>(20, 24, 10, 12), Drawn(Pixels()));
}

TEST_F(GUIStyleGLESTest, FixedWidth_AndVerticalCulling_ButNoHorizontalCulling)
{
    m_Style.m_FixedWidth = 40;
    Repaint([&](GUIState& state) { m_Style.Draw(state, Rectf(4, 4, 10, 10), m_Content, false, false, false, false); });
    EXPECT_EQ(RectT<int>(4, 4, 40, 10), Drawn(Pixels())) << "the fixed width, whatever the rectangle's";
    m_Style.m_FixedWidth = 0;

    struct Case
    {
        const char* name;
        Rectf rect;
        int calls;
        RectT<int> drawn;
    };
    const Case cases[] = {
        { "entirely above the visible area: not drawn", Rectf(10, -30, 20, 20), 0, RectT<int>(0, 0, 0, 0) },
        { "entirely below it: not drawn", Rectf(10, 70, 20, 20), 0, RectT<int>(0, 0, 0, 0) },
        { "entirely left of it: drawn, all cut", Rectf(-40, 10, 20, 20), 1, RectT<int>(0, 0, 0, 0) },
        { "across its left edge: drawn and cut", Rectf(-10, 10, 20, 20), 1, RectT<int>(0, 10, 10, 20) },
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(test.calls, Repaint([&](GUIState& state) { m_Style.Draw(state, test.rect, m_Content, false, false, false, false); }));
        EXPECT_EQ(test.drawn, Drawn(Pixels()));
    }
}

TEST_F(GUIStyleGLESTest, ADisabledGUIHalvesTheAlpha_AndTheGUIColourTints)
{
    struct Case
    {
        const char* name;
        bool enabled;
        ColorRGBAf color, backgroundColor;
        std::vector<int> expected;  // the blue texel over the green clear colour
    };
    const Case cases[] = {
        { "enabled, white", true, ColorRGBAf(1, 1, 1, 1), ColorRGBAf(1, 1, 1, 1), { 0, 0, 255, 255 } },
        { "disabled: half over the green", false, ColorRGBAf(1, 1, 1, 1), ColorRGBAf(1, 1, 1, 1), { 0, 128, 127, 255 } },
        { "a grey GUI colour", true, ColorRGBAf(0.5f, 0.5f, 0.5f, 1), ColorRGBAf(1, 1, 1, 1), { 0, 0, 128, 255 } },
        { "a grey background colour", true, ColorRGBAf(1, 1, 1, 1), ColorRGBAf(0.5f, 0.5f, 0.5f, 1), { 0, 0, 128, 255 } },
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Repaint([&](GUIState& state) {
            state.m_OnGUIState.m_Enabled = test.enabled ? 1 : 0;
            state.m_OnGUIState.m_Color = test.color;
            state.m_OnGUIState.m_BackgroundColor = test.backgroundColor;
            m_Style.Draw(state, Rectf(8, 8, 16, 16), m_Content, false, false, false, false);
        });
        const std::vector<int> pixel = GUIPixel(Pixels(), 12, 12);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(test.expected[c], pixel[c], 2) << "channel " << c;
    }
}

TEST_F(GUIStyleGLESTest, ALabelsGlyphs_LieInsideTheTextRectangleOfItsAnchor)
{
    TextRenderingPrivate::InitializeTextRenderingModule();
    m_Font = &FontTest::MakeDynamicFont(16);
    GUIStyle label;
    label.m_Font = m_Font;
    label.m_Normal.m_TextColor = ColorRGBAf(1, 1, 1, 1);
    label.m_Padding = RectOffset{ 2, 2, 2, 2 };
    m_Content.m_Text = UTF16String("Hi");
    for (int anchor : { 0, 4, 8 })
    {
        SCOPED_TRACE(anchor);
        label.m_Alignment = anchor;
        const Rectf rect(4, 4, 56, 56);
        Rectf textRect;
        Repaint([&](GUIState& state) {
            IMGUI::GUILabel(state, rect, m_Content, label);
            TextRenderingPrivate::TextMeshGenerator* generator = label.GetGenerator(state, rect, m_Content);
            ASSERT_NE(nullptr, generator);
            Rectf image;
            Vector2f size;
            GUIStyle::CalcContentRects(label.GetContentRect(rect), Vector2f(0, 0),
                                       Vector2f(generator->GetBounds().width, generator->GetBounds().height), label.m_ImagePosition,
                                       anchor, label.m_ContentOffset, image, textRect, size);
        });
        const RectT<int> drawn = Drawn(Pixels());
        ASSERT_GT(drawn.width, 4) << "the glyphs were drawn";
        EXPECT_GE(drawn.x, (int)textRect.x);
        EXPECT_GE(drawn.y, (int)textRect.y);
        EXPECT_LE(drawn.x + drawn.width, (int)std::ceil(textRect.x + textRect.width));
        EXPECT_LE(drawn.y + drawn.height, (int)std::ceil(textRect.y + textRect.height));
    }
}

TEST_F(GUIStyleGLESTest, SelectionCursorAtTheRightEdge_IsDrawnOneUnitIn_DrawCursorsIsNot_AndThreeLinesDrawThreeRectangles)
{
    TextRenderingPrivate::InitializeTextRenderingModule();
    m_Font = &FontTest::MakeDynamicFont(16);
    GUIStyle field;
    field.m_Font = m_Font;
    field.m_Alignment = 2;  // upper right: the text ends at the rectangle's right edge
    m_Content.m_Text = UTF16String("Hi");
    const Rectf rect(8, 8, 32, 20);
    const ColorRGBAf red(1, 0, 0, 1);
    RectT<int> cursor;
    Repaint([&](GUIState& state) {
        ASSERT_FLOAT_EQ(40, field.GetCursorPixelPosition(state, rect, m_Content, 2).x);
        field.DrawTextSelection(state, rect, m_Content, 2, 2, red, red);
    });
    cursor = Drawn(Pixels());
    EXPECT_EQ(39, cursor.x);
    EXPECT_EQ(1, cursor.width);
    Repaint([&](GUIState& state) { field.DrawCursor(state, rect, m_Content, 2, red); });
    EXPECT_EQ(40, Drawn(Pixels()).x);

    field.m_Alignment = 0;
    m_Content.m_Text = UTF16String("ab\ncd\nef");
    EXPECT_EQ(3, Repaint([&](GUIState& state) { field.DrawTextSelection(state, Rectf(4, 4, 56, 56), m_Content, 1, 7, red, red); }));
    EXPECT_EQ(1, Repaint([&](GUIState& state) { field.DrawTextSelection(state, Rectf(4, 4, 56, 56), m_Content, 0, 2, red, red); }));
    EXPECT_EQ(0, Repaint([&](GUIState& state) {
        state.m_OnGUIState.m_Enabled = 0;
        field.DrawTextSelection(state, Rectf(4, 4, 56, 56), m_Content, 1, 7, red, red);
    })) << "nothing while the GUI is disabled";
}
