#include "EngineScriptingAPI/Text/TextGenerator.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "EngineScriptingAPI/PhysicsTestSupport.h"
#include "EngineScriptingAPI/Rendering/Material.h"
#include "EngineScriptingAPI/Text/Font.h"
#include "Runtime/Scripting/Bindings/TextRenderingBindingsStandIn.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/TextRendering/Testing/FontTestSupport.h"
#include "Runtime/TextRendering/TextFormatting.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Testing/LogCapture.h"

namespace Script = ZuvevEngine;

namespace TextTests
{
    std::vector<std::string> s_Heard;

    // Records the rebuilds it hears under its tag; a thrower raises after recording.
    class Listener : public System::Object
    {
        VU2RID_CLASS(Listener, System::Object)
    public:
        int32_t m_Tag;
        bool m_Throws;
        void OnRebuilt(Script::Font* font)
        {
            s_Heard.push_back(std::to_string(m_Tag) + (font != nullptr ? ":font" : ":null"));
            if (m_Throws)
                Vu2Rid::RaiseException("System", "InvalidOperationException", "listener failed");
        }
        void OnOwnRebuilt() { s_Heard.push_back(std::to_string(m_Tag) + ":own"); }
    };
}
VU2RID_DESCRIBE(TextTests::Listener)
{
    VU2RID_FIELD(m_Tag);
    VU2RID_FIELD(m_Throws);
    VU2RID_METHOD(OnRebuilt);
    VU2RID_METHOD(OnOwnRebuilt);
}

namespace
{
    using TextTests::Listener;
    using TextTests::s_Heard;
    typedef TextRenderingPrivate::Font EngineFont;
    typedef TextRenderingPrivate::TextGenerator EngineGenerator;

    void RegisterTextTestClasses()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("TextTests.dll");
        Vu2Rid::RegisterClass<Listener>(image, "TextTests", "Listener");
    }

    class TextWrappers : public EngineScriptingAPITest::ComponentWrappers
    {
    protected:
        void SetUp() override
        {
            RegisterTextRenderingStandIn();
            ComponentWrappers::SetUp();
            static const bool s_Registered = (Vu2Rid::QueueImageRegistration(&RegisterTextTestClasses), true);
            (void)s_Registered;
            s_Heard.clear();
            Script::Font::textureRebuilt = nullptr;
        }
        void TearDown() override
        {
            Script::Font::textureRebuilt = nullptr;
            TextRenderingPrivate::SetApplyToMeshFunction(nullptr);
            for (int id : m_Fonts)
                if (auto* font = dynamic_cast<EngineFont*>(Object::IDToPointer(id)))
                    FontTest::DestroyFont(*font);
            GetGraphicsCaps().maxTextureSize = m_MaxTextureSize;
            ComponentWrappers::TearDown();
        }

        // A font of size 10: dynamic over DejaVu Sans, or baked with the glyphs given.
        EngineFont& MakeFont(bool dynamic, const std::u16string& glyphs = u"abc")
        {
            EngineFont& font = dynamic ? FontTest::MakeDynamicFont(10) : FontTest::MakeBakedFont(glyphs, 10);
            m_Fonts.push_back(font.GetInstanceID());
            return font;
        }

        // Caches 26 glyphs of 100 pixels into the font's 256 x 256 cache
        // (pages of 128): it is rebuilt, growing, within the one call.
        static void OverflowTheCache(EngineFont& font)
        {
            GetGraphicsCaps().maxTextureSize = 4096;
            const std::u16string letters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
            EXPECT_TRUE(font.CacheFontForText(reinterpret_cast<const uint16_t*>(letters.data()), (int)letters.size(), 100, 1.0F, 0,
                                              std::vector<TextRenderingPrivate::TextFormatChange>()));
        }

        // Line spacing 1, and extents of 100 x 100 with the pivot at the
        // lower left corner: lines start at x 0, the first one's top at y 100.
        Script::TextGenerationSettings Settings(EngineFont& font)
        {
            Script::TextGenerationSettings settings = {};
            settings.font = ScriptFor<Script::Font>(&font);
            settings.color = Script::Color(0.5F, 0.5F, 0.5F, 1.0F);
            settings.lineSpacing = 1.0F;
            settings.scaleFactor = 1.0F;
            settings.generationExtents = Script::Vector2(100.0F, 100.0F);
            settings.pivot = Script::Vector2(0.0F, 0.0F);
            return settings;
        }

        static EngineGenerator& Engine(Script::TextGenerator* generator) { return *static_cast<EngineGenerator*>(generator->m_Ptr); }

        static System::String* Text(const char* utf8) { return Vu2Rid::NewString(utf8); }

        Script::Font::RebuiltListener* Listen(int32_t tag, bool throws = false)
        {
            Listener* listener = Vu2Rid::New<Listener>();
            listener->m_Tag = tag;
            listener->m_Throws = throws;
            return Vu2Rid::NewDelegate<Script::Font::RebuiltListener, &Listener::OnRebuilt>(listener);
        }

        std::vector<int> m_Fonts;
        int m_MaxTextureSize = GetGraphicsCaps().maxTextureSize;
    };
}

TEST_F(TextWrappers, Populate_RegeneratesOnlyForADifferentTextOrSettings_BeyondTheTolerances)
{
    EngineFont& font = MakeFont(true);
    struct Case
    {
        const char* change;
        std::function<void(Script::TextGenerationSettings&)> apply;
        bool regenerates;
    };
    const Case cases[] = {
        {"nothing", [](Script::TextGenerationSettings&) {}, false},
        {"generateOutOfBounds", [](Script::TextGenerationSettings& s) { s.generateOutOfBounds = true; }, false},
        {"red within the tolerance", [](Script::TextGenerationSettings& s) { s.color.r += 1e-7F; }, false},
        {"red beyond the tolerance", [](Script::TextGenerationSettings& s) { s.color.r += 1e-3F; }, true},
        {"fontSize by 1", [](Script::TextGenerationSettings& s) { s.fontSize += 1; }, true},
        {"pivot y", [](Script::TextGenerationSettings& s) { s.pivot.y = 0.5F; }, true},
        {"line spacing", [](Script::TextGenerationSettings& s) { s.lineSpacing = 2.0F; }, true},
    };
    for (const Case& c : cases)
    {
        Script::TextGenerator* generator = Vu2Rid::New<Script::TextGenerator>();
        Script::TextGenerationSettings settings = Settings(font);
        System::String* text = Text("abc");
        ASSERT_TRUE(generator->Populate(text, settings));
        c.apply(settings);
        // An equal text in another string object is the same text.
        EXPECT_TRUE(generator->Populate(Text("abc"), settings)) << c.change;
        EXPECT_EQ(c.regenerates ? 2 : 1, Engine(generator).m_PopulateCalls) << c.change;
        generator->Dispose();
    }

    Script::TextGenerator* generator = Vu2Rid::New<Script::TextGenerator>();
    const Script::TextGenerationSettings settings = Settings(font);
    generator->Populate(nullptr, settings);
    generator->Populate(nullptr, settings);
    EXPECT_EQ(1, Engine(generator).m_PopulateCalls) << "two null texts are the same text";
    generator->Populate(Text(""), settings);
    EXPECT_EQ(2, Engine(generator).m_PopulateCalls) << "an empty text is not a null one";
    generator->Invalidate();
    generator->Populate(Text(""), settings);
    EXPECT_EQ(3, Engine(generator).m_PopulateCalls) << "Invalidate forces the next generation";

    // A failed generation is cached like any result.
    Script::TextGenerationSettings fontless = settings;
    fontless.font = nullptr;
    EXPECT_FALSE(generator->Populate(Text("abc"), fontless));
    EXPECT_FALSE(generator->Populate(Text("abc"), fontless));
    EXPECT_EQ(4, Engine(generator).m_PopulateCalls);
    EXPECT_EQ(0, generator->get_vertexCount());
}

TEST_F(TextWrappers, SettingsEquals_ComparesEveryFieldButGenerateOutOfBounds_AndADestroyedFontEqualsNull)
{
    EngineFont& font = MakeFont(true);
    EngineFont& other = MakeFont(true);
    const Script::TextGenerationSettings base = Settings(font);
    typedef std::function<void(Script::TextGenerationSettings&)> Change;
    const std::vector<std::pair<const char*, Change>> differences = {
        {"font", [&](auto& s) { s.font = ScriptFor<Script::Font>(&other); }},
        {"color.a", [](auto& s) { s.color.a = 0.0F; }},
        {"fontSize", [](auto& s) { s.fontSize = 12; }},
        {"lineSpacing", [](auto& s) { s.lineSpacing = 1.5F; }},
        {"richText", [](auto& s) { s.richText = true; }},
        {"scaleFactor", [](auto& s) { s.scaleFactor = 2.0F; }},
        {"fontStyle", [](auto& s) { s.fontStyle = Script::FontStyle::Italic; }},
        {"textAnchor", [](auto& s) { s.textAnchor = Script::TextAnchor::LowerRight; }},
        {"alignByGeometry", [](auto& s) { s.alignByGeometry = true; }},
        {"resizeTextForBestFit", [](auto& s) { s.resizeTextForBestFit = true; }},
        {"resizeTextMinSize", [](auto& s) { s.resizeTextMinSize = 2; }},
        {"resizeTextMaxSize", [](auto& s) { s.resizeTextMaxSize = 40; }},
        {"updateBounds", [](auto& s) { s.updateBounds = true; }},
        {"verticalOverflow", [](auto& s) { s.verticalOverflow = Script::VerticalWrapMode::Overflow; }},
        {"horizontalOverflow", [](auto& s) { s.horizontalOverflow = Script::HorizontalWrapMode::Overflow; }},
        {"generationExtents.y", [](auto& s) { s.generationExtents.y = 99.0F; }},
        {"pivot.x", [](auto& s) { s.pivot.x = 0.5F; }},
    };
    for (const auto& [field, change] : differences)
    {
        Script::TextGenerationSettings changed = base;
        change(changed);
        EXPECT_FALSE(changed.Equals(base)) << field;
        EXPECT_FALSE(base.Equals(changed)) << field;
    }
    Script::TextGenerationSettings outOfBounds = base;
    outOfBounds.generateOutOfBounds = true;
    EXPECT_TRUE(outOfBounds.Equals(base));

    Script::TextGenerationSettings withOther = base;
    withOther.font = ScriptFor<Script::Font>(&other);
    Script::TextGenerationSettings withNull = base;
    withNull.font = nullptr;
    FontTest::DestroyFont(other);
    EXPECT_TRUE(withOther.Equals(withNull));
}

TEST_F(TextWrappers, NonDynamicFont_GeneratesWithoutSizeStyleOrBestFit_WarningAtEachGeneration_AndCachesTheSettingsAsGiven)
{
    EngineFont& font = MakeFont(false);
    Script::TextGenerator* generator = Vu2Rid::New<Script::TextGenerator>();
    Script::TextGenerationSettings settings = Settings(font);
    settings.fontSize = 14;
    settings.fontStyle = Script::FontStyle::Bold;
    LogCapture log;
    EXPECT_TRUE(generator->Populate(Text("abc"), settings));
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_TRUE(log.Contains("only supported for dynamic fonts"));
    EXPECT_EQ(0, Engine(generator).m_LastSettings.fontSize);
    EXPECT_EQ(0, Engine(generator).m_LastSettings.fontStyle);
    EXPECT_EQ(14, generator->m_LastSettings.fontSize) << "the settings as given";
    EXPECT_EQ(10.0F, generator->get_verts()->get_Item(2).position.x) << "laid out at the font's own size";

    generator->Populate(Text("abc"), settings);
    EXPECT_EQ(1u, log.Entries().size()) << "a cache hit generates nothing and warns about nothing";

    settings.fontSize = 0;
    settings.fontStyle = Script::FontStyle::Normal;
    settings.resizeTextForBestFit = true;
    generator->Populate(Text("abc"), settings);
    EXPECT_EQ(2u, log.Entries().size());
    EXPECT_TRUE(log.Contains("BestFit is only supported for dynamic fonts."));
    EXPECT_FALSE(Engine(generator).m_LastSettings.resizeTextForBestFit);

    settings.font = ScriptFor<Script::Font>(&MakeFont(true));
    settings.fontSize = 14;
    generator->Populate(Text("abc"), settings);
    EXPECT_EQ(2u, log.Entries().size()) << "a dynamic font takes the settings unchanged";
    EXPECT_EQ(14, Engine(generator).m_LastSettings.fontSize);
    EXPECT_TRUE(Engine(generator).m_LastSettings.resizeTextForBestFit);
}

TEST_F(TextWrappers, EveryCharacterOwnsAQuad_AndCharacterCountVisible_IsTheQuadsBeforeTheClosingOne)
{
    EngineFont& font = MakeFont(false);
    struct Case
    {
        const char* text;
        int32_t vertices;
        int32_t visible;
    };
    // Blanks and characters without a glyph get an empty quad; the closing
    // line break adds one more.
    const Case cases[] = {{"", 4, 0}, {"  ", 12, 2}, {"a", 8, 1}, {"a?", 12, 2}, {"abc", 16, 3}, {"ab ca", 24, 5}};
    Script::TextGenerator* generator = Vu2Rid::New<Script::TextGenerator>();
    for (const Case& c : cases)
    {
        generator->Populate(Text(c.text), Settings(font));
        EXPECT_EQ(c.vertices, generator->get_vertexCount()) << c.text;
        EXPECT_EQ(c.visible, generator->get_characterCountVisible()) << c.text;
    }
    EXPECT_EQ(0, Vu2Rid::New<Script::TextGenerator>()->get_characterCountVisible()) << "before any generation";
}

TEST_F(TextWrappers, ResultLists_FillLazilyOncePerGeneration_InPlace_WithTheLayoutRecords)
{
    EngineFont& font = MakeFont(true);
    Script::TextGenerator* generator = Vu2Rid::New<Script::TextGenerator>(4);
    EXPECT_EQ(20, generator->m_Verts->get_Capacity());
    EXPECT_EQ(5, generator->m_Characters->get_Capacity());
    EXPECT_EQ(20, generator->m_Lines->get_Capacity());
    EXPECT_EQ(0, generator->get_vertexCount());
    EXPECT_EQ(0, generator->get_lineCount());

    Script::TextGenerationSettings settings = Settings(font);
    generator->Populate(Text("ab\nc"), settings);
    Script::TextGenerator::VertexList* verts = generator->get_verts();
    const int32_t version = verts->_version;
    EXPECT_EQ(verts, generator->get_verts());
    EXPECT_EQ(1, Engine(generator).m_ListFills) << "read twice, filled once";
    ASSERT_EQ(20, verts->get_Count());
    EXPECT_EQ(20, verts->get_Capacity());
    // "b" is the second quad of the first line; the line break's quad is
    // empty at the pen; "c" is the first of the second line, then the
    // closing line break's empty quad.
    EXPECT_EQ(Script::Vector3(10.0F, 90.0F, 0.0F), verts->get_Item(4).position);
    EXPECT_EQ(Script::Vector3(20.0F, 100.0F, 0.0F), verts->get_Item(6).position);
    for (int32_t i = 8; i < 12; ++i)
        EXPECT_EQ(Script::Vector3(20.0F, 100.0F, 0.0F), verts->get_Item(i).position) << i;
    EXPECT_EQ(Script::Vector3(0.0F, 80.0F, 0.0F), verts->get_Item(12).position);
    for (int32_t i = 16; i < 20; ++i)
        EXPECT_EQ(Script::Vector3(10.0F, 90.0F, 0.0F), verts->get_Item(i).position) << i;
    EXPECT_EQ(128, verts->get_Item(0).color.r);
    EXPECT_EQ(Script::Vector3(0.0F, 0.0F, -1.0F), verts->get_Item(0).normal);

    Script::TextGenerator::CharacterList* characters = generator->get_characters();
    ASSERT_EQ(5, characters->get_Count()) << "one per character and one past the last";
    EXPECT_EQ(Script::Vector2(10.0F, 100.0F), characters->get_Item(1).cursorPosition);
    EXPECT_EQ(0.0F, characters->get_Item(2).characterWidth) << "the line break";
    EXPECT_EQ(Script::Vector2(10.0F, 90.0F), characters->get_Item(4).cursorPosition);
    Script::TextGenerator::LineList* lines = generator->get_lines();
    ASSERT_EQ(2, lines->get_Count());
    EXPECT_EQ(3, lines->get_Item(1).startCharacterIndex);
    EXPECT_EQ(10, lines->get_Item(1).height);
    EXPECT_EQ(90.0F, lines->get_Item(1).top);
    EXPECT_EQ(3, Engine(generator).m_ListFills);

    // A longer text after a regeneration: the same list, refilled and grown.
    generator->Populate(Text("abcab"), settings);
    EXPECT_EQ(verts, generator->get_verts());
    EXPECT_EQ(4, Engine(generator).m_ListFills);
    EXPECT_EQ(24, verts->get_Count());
    EXPECT_GT(verts->_version, version);

    // Wrapping at the extents' width: two characters fit in 25.
    settings.generationExtents = Script::Vector2(25.0F, 100.0F);
    generator->Populate(Text("abcab"), settings);
    EXPECT_EQ(3, generator->get_lineCount());
    Script::TextGenerator::LineList* caller = Script::TextGenerator::LineList::New();
    generator->GetLines(caller);
    ASSERT_EQ(3, caller->get_Count());
    EXPECT_EQ(4, caller->get_Item(2).startCharacterIndex);
}

TEST_F(TextWrappers, NullListsAndDisposedGenerators_AreRefused_AndDisposingTwiceIsHarmless)
{
    EngineFont& font = MakeFont(true);
    Script::TextGenerator* generator = Vu2Rid::New<Script::TextGenerator>();
    generator->Populate(Text("abc"), Settings(font));
    EXPECT_EQ("ArgumentException: The results list cannot be null", EngineScriptingAPITest::MessageRaisedBy([&] { generator->GetVertices(nullptr); }));
    EXPECT_EQ("ArgumentException: The results list cannot be null", EngineScriptingAPITest::MessageRaisedBy([&] { generator->GetLines(nullptr); }));

    generator->Dispose();
    EXPECT_EQ(nullptr, generator->m_Ptr);
    generator->Dispose();
    EXPECT_TRUE(generator->Populate(Text("abc"), Settings(font))) << "a cache hit needs no engine generator";
    const char* const raised = "NullReferenceException: GetRef";
    EXPECT_EQ(raised, EngineScriptingAPITest::MessageRaisedBy([&] { generator->Populate(Text("abcd"), Settings(font)); }));
    EXPECT_EQ(raised, EngineScriptingAPITest::MessageRaisedBy([&] { generator->get_verts(); }));
    EXPECT_EQ(raised, EngineScriptingAPITest::MessageRaisedBy([&] { generator->get_rectExtents(); }));
    EXPECT_EQ(raised, EngineScriptingAPITest::MessageRaisedBy([&] { generator->GetVertices(nullptr); })) << "the generator first";
    generator->Finalize();
    EXPECT_EQ(nullptr, generator->m_Ptr);

    // A capacity whose vertex count would wrap around is refused before any list or engine generator is made.
    for (int32_t capacity : {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max() / 4})
        EXPECT_EQ("ArgumentOutOfRangeException",
                  EngineScriptingAPITest::MessageRaisedBy([&] { Vu2Rid::New<Script::TextGenerator>(capacity); }).substr(0, 27))
            << capacity;
    EXPECT_EQ(0, Vu2Rid::New<Script::TextGenerator>(-1)->m_Verts->get_Capacity());
}

TEST_F(TextWrappers, PreferredSizes_OverflowWithBounds_AndAlternatingWithPopulateRegeneratesEachTime)
{
    EngineFont& font = MakeFont(true);
    Script::TextGenerator* generator = Vu2Rid::New<Script::TextGenerator>();
    Script::TextGenerationSettings settings = Settings(font);
    settings.generationExtents = Script::Vector2(25.0F, 5.0F);
    System::String* text = Text("abcab");
    EXPECT_EQ(50.0F, generator->GetPreferredWidth(text, settings)) << "one line: the horizontal overflow";
    EXPECT_EQ(Script::HorizontalWrapMode::Wrap, settings.horizontalOverflow) << "the caller's settings are a copy";
    EXPECT_EQ(Script::HorizontalWrapMode::Overflow, generator->m_LastSettings.horizontalOverflow);
    EXPECT_EQ(30.0F, generator->GetPreferredHeight(text, settings)) << "wrapped into three lines of 10";
    EXPECT_EQ(2, Engine(generator).m_PopulateCalls);
    generator->Populate(text, settings);
    EXPECT_EQ(0.0F, generator->get_rectExtents().height) << "no bounds asked for";
    generator->GetPreferredHeight(text, settings);
    EXPECT_EQ(4, Engine(generator).m_PopulateCalls);
}

TEST_F(TextWrappers, TextureRebuilt_RunsTheListenersThenTheFontsCallback_AndANullFontRaisesAfterTheListeners)
{
    EngineFont& font = MakeFont(true);
    Script::Font* script = ScriptFor<Script::Font>(&font);
    Script::Font::InvokeTextureRebuilt_Internal(script);   // nothing listens

    Script::Font::RebuiltListener* first = Listen(1);
    Script::Font::add_textureRebuilt(first);
    Script::Font::add_textureRebuilt(Listen(2));
    Listener* own = Vu2Rid::New<Listener>();
    own->m_Tag = 3;
    script->m_FontTextureRebuildCallback = Vu2Rid::NewDelegate<Script::Font::FontTextureRebuildCallback, &Listener::OnOwnRebuilt>(own);
    Script::Font::InvokeTextureRebuilt_Internal(script);
    EXPECT_EQ((std::vector<std::string>{"1:font", "2:font", "3:own"}), s_Heard);

    s_Heard.clear();
    EXPECT_EQ("NullReferenceException", EngineScriptingAPITest::MessageRaisedBy([] { Script::Font::InvokeTextureRebuilt_Internal(nullptr); }).substr(0, 22));
    EXPECT_EQ((std::vector<std::string>{"1:null", "2:null"}), s_Heard);

    s_Heard.clear();
    Script::Font::remove_textureRebuilt(first);
    Script::Font::add_textureRebuilt(Listen(4, true));
    EXPECT_EQ("InvalidOperationException: listener failed",
              EngineScriptingAPITest::MessageRaisedBy([&] { Script::Font::InvokeTextureRebuilt_Internal(script); }));
    EXPECT_EQ((std::vector<std::string>{"2:font", "4:font"}), s_Heard) << "the throw ends the call: no own callback";
}

TEST_F(TextWrappers, DynamicFont_RebuildingItsCache_NotifiesThroughTheEngineEntryPoint_OncePerOutermostRequest)
{
    EngineFont& font = MakeFont(true);
    Script::Font* script = ScriptFor<Script::Font>(&font);
    Script::Font::add_textureRebuilt(Listen(1));
    Script::TextGenerator* generator = Vu2Rid::New<Script::TextGenerator>();
    generator->Populate(Text("a b"), Settings(font));
    EXPECT_TRUE(s_Heard.empty()) << "new glyphs that fit notify nothing";
    EXPECT_TRUE(script->HasCharacter(u'b'));
    EXPECT_TRUE(script->HasCharacter(u' ')) << "a dynamic font has every character from 32 up";
    EXPECT_FALSE(script->HasCharacter(u'\n'));
    EXPECT_EQ(16, generator->get_vertexCount());

    OverflowTheCache(font);
    EXPECT_EQ((std::vector<std::string>{"1:font"}), s_Heard) << "growing several times in one request notifies once";

    // Nested requests (a text mesh regenerating while a cache rebuilds)
    // notify nothing themselves: only the outermost one does, once.
    static EngineFont* s_Other;
    static int s_Nested;
    s_Other = &MakeFont(true);
    ScriptFor<Script::Font>(s_Other);
    EngineFont& fresh = MakeFont(true);
    ScriptFor<Script::Font>(&fresh);
    Make("Sign", "TextMesh");
    s_Nested = 0;
    TextRenderingPrivate::SetApplyToMeshFunction([](Object&) {
        if (s_Nested++ == 0)
            OverflowTheCache(*s_Other);
    });
    s_Heard.clear();
    OverflowTheCache(fresh);
    EXPECT_EQ(2, s_Nested) << "the outer rebuild and the nested one each regenerate the text meshes";
    EXPECT_EQ((std::vector<std::string>{"1:font"}), s_Heard);
    TextRenderingPrivate::SetApplyToMeshFunction(nullptr);

    // Loading a font reports its texture too.
    font.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(2u, s_Heard.size());

    // A listener that throws is logged, and the generation goes on.
    Script::Font::add_textureRebuilt(Listen(2, true));
    LogCapture log;
    font.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_TRUE(log.Contains("listener failed"));
    EXPECT_TRUE(generator->Populate(Text("cab"), Settings(font)));
    EXPECT_EQ(16, generator->get_vertexCount());
}

TEST_F(TextWrappers, FontAndTextMesh_ForwardToTheirEngineObjects)
{
    EngineFont& font = MakeFont(false, u"x\u00fc");
    Script::Font* script = ScriptFor<Script::Font>(&font);
    EXPECT_FALSE(script->get_dynamic());
    EXPECT_EQ(10, script->get_fontSize());
    EXPECT_TRUE(script->HasCharacter(u'\u00fc'));
    EXPECT_FALSE(script->HasCharacter(u'y'));
    const PPtr<Zuvev::Material> material = font.m_DefaultMaterial;
    EXPECT_EQ(ScriptFor<Script::Material>(static_cast<Zuvev::Material*>(material)), script->get_material());
    font.m_DefaultMaterial = PPtr<Zuvev::Material>();
    EXPECT_EQ(nullptr, script->get_material());
    font.m_DefaultMaterial = material;

    Zuvev::GameObject& sign = Make("Sign", "TextMesh");
    TextRenderingPrivate::TextMesh& mesh = *sign.QueryComponent<TextRenderingPrivate::TextMesh>();
    Script::TextMesh* text = ScriptFor<Script::TextMesh>(&mesh);
    text->set_text(Text("Gr\xc3\xbc\xc3\x9f" "e"));
    EXPECT_EQ("Gr\xc3\xbc\xc3\x9f" "e", mesh.m_Text);
    EXPECT_TRUE(System::String::Equals(Text("Gr\xc3\xbc\xc3\x9f" "e"), text->get_text()));
    text->set_text(nullptr);
    EXPECT_EQ("", mesh.m_Text);

    FontTest::DestroyFont(font);
    EXPECT_EQ("NullReferenceException", EngineScriptingAPITest::MessageRaisedBy([&] { script->get_fontSize(); }).substr(0, 22));
}
