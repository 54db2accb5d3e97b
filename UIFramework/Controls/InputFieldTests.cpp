// The input field: its presets and validation, the in-place editor under a
// desktop platform code, the label, caret and highlight, and focus through
// the shell's keyboard over the headless text input on the player's code 8.
#include <SDL2/SDL.h>

#include <cmath>
#include <vector>

#include "EngineScriptingAPI/Time.h"
#include "Platform/ManagedRuntime/Vu2RidChar.h"
#include "Platform/TextInput/WindowKeyboard.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "EngineScriptingAPI/Events/PersistentCall.h"
#include "UIFramework/Controls/InputFieldTestSupport.h"
#include "UIFramework/StoredSceneTestSupport.h"
#include "UIFramework/Layout/LayoutElement.h"

namespace InputFieldTestDoubles
{
    // A validation callback that takes every character in upper case.
    class UpperCaser : public System::Object
    {
        VU2RID_CLASS(UpperCaser, System::Object)
    public:
        char16_t Check(System::String* text, int32_t pos, char16_t ch) { return System::Char::ToUpper(ch); }
    };

    void RegisterInputFieldTestImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("InputFieldTests.dll");
        Vu2Rid::RegisterClass<UpperCaser>(image, "InputFieldTests", "UpperCaser");
    }
}
VU2RID_DESCRIBE(InputFieldTestDoubles::UpperCaser) { VU2RID_METHOD(Check); }

namespace GraphicsTests
{
    namespace CT = ZuvevEngine::UI;
    using ZuvevEngine::GameObject;
    using ZuvevEngine::RectTransform;
    using ZuvevEngine::Vector2;
    typedef CT::InputField Field;

    namespace
    {
        constexpr uint32_t kShift = 1, kControl = 2, kCommand = 8;
        enum : int
        {
            kBackspace = 8,
            kReturn = 13,
            kEscape = 27,
            kA = 97,
            kC = 99,
            kUp = 273,
            kRight = 275,
            kLeft = 276,
            kHome = 278,
            kEnd = 279,
        };
    }

    class InputFieldTests : public InputFieldTest
    {
    protected:
        void SetUp() override
        {
            RegisterTestImageOnce(InputFieldTestDoubles::RegisterInputFieldTestImage);
            InputFieldTest::SetUp();
        }
        // In-place editing: a desktop platform, the field focused with all selected.
        Field* EditedField(const char* text, Field::LineType lineType = Field::LineType::SingleLine, float w = 100.0F, float h = 30.0F)
        {
            systeminfo::SetRuntimePlatformForTests(2);
            Field* field = MakeField("Field", w, h, lineType, text);
            Focus(field);
            return field;
        }
        // The queued events reach the focused field, as the event system's update does.
        static void Deliver(Field* field) { field->OnUpdateSelected(nullptr); }
        static void Select(Field* field, int32_t anchor, int32_t focus)
        {
            field->m_CaretPosition = anchor;
            field->m_CaretSelectPosition = focus;
        }
        static ::Mesh& CaretMesh(Field* field) { return *static_cast<::Mesh*>(::Object::IDToPointer(field->m_Mesh->GetInstanceID())); }
    };

    // ---- Data model, presets and validation ----

    TEST_F(InputFieldTests, ContentTypes_EnforceTheirPresets_AndAChangedSettingMakesTheFieldCustom)
    {
        Field* field = MakeField("Field", 100.0F, 30.0F, Field::LineType::MultiLineNewline);
        field->set_contentType(Field::ContentType::Pin);
        EXPECT_EQ(Field::LineType::SingleLine, field->get_lineType());
        EXPECT_EQ(Field::InputType::Password, field->get_inputType());
        EXPECT_EQ(ZuvevEngine::TouchScreenKeyboardType::NumberPad, field->get_keyboardType());
        EXPECT_EQ(Field::CharacterValidation::Integer, field->get_characterValidation());

        field->set_contentType(Field::ContentType::DecimalNumber);
        field->set_keyboardType(ZuvevEngine::TouchScreenKeyboardType::URL);
        EXPECT_EQ(Field::ContentType::Custom, field->get_contentType());
        EXPECT_EQ(Field::CharacterValidation::Decimal, field->get_characterValidation()) << "the rest is kept";
        EXPECT_EQ(Field::InputType::Standard, field->get_inputType());
        EXPECT_EQ(ZuvevEngine::TouchScreenKeyboardType::URL, field->get_keyboardType());

        field->set_contentType(Field::ContentType::Autocorrected);
        field->set_lineType(Field::LineType::MultiLineSubmit);
        EXPECT_EQ(Field::ContentType::Autocorrected, field->get_contentType());
        EXPECT_EQ(Field::InputType::AutoCorrect, field->get_inputType());
        field->set_contentType(Field::ContentType::Alphanumeric);
        EXPECT_EQ(Field::LineType::SingleLine, field->get_lineType());
        field->set_lineType(Field::LineType::MultiLineSubmit);
        EXPECT_EQ(Field::ContentType::Custom, field->get_contentType());

        field->set_characterLimit(-5);
        EXPECT_EQ(0, field->get_characterLimit());
        field->set_text(Vu2Rid::NewString("abc"));
        EXPECT_EQ("Changed:string abc", TakeCalls());
        field->set_text(Vu2Rid::NewString("abc"));
        EXPECT_EQ("", TakeCalls()) << "the current value fires nothing";
    }

    TEST_F(InputFieldTests, Validate_ByValidation_AcceptsChangesOrRefusesTheCharacter)
    {
        using V = Field::CharacterValidation;
        struct Case
        {
            V validation;
            const char16_t* text;
            int32_t pos;
            char16_t ch;
            char16_t expected;
        };
        const Case cases[] = {
            {V::Integer, u"12", 0, u'-', u'-'},   {V::Integer, u"-12", 0, u'5', 0},     {V::Integer, u"12", 2, u'.', 0},
            {V::Decimal, u"1.5", 3, u'.', 0},     {V::Decimal, u"15", 1, u'.', u'.'},   {V::Name, u"a ", 2, u'j', u'J'},
            {V::Name, u"a", 1, u'B', u'b'},       {V::Name, u"O'", 2, u'\'', 0},        {V::Name, u"O'", 2, u' ', 0},
            {V::EmailAddress, u"a@b", 3, u'@', 0}, {V::EmailAddress, u"a.", 2, u'.', 0}, {V::EmailAddress, u"a", 1, u'#', u'#'},
            {V::Alphanumeric, u"", 0, u'\u00e9', 0}, {V::Alphanumeric, u"", 0, u'7', u'7'}, {V::None, u"", 0, u'\u00e9', u'\u00e9'},
        };
        Field* field = MakeField();
        for (const Case& c : cases)
        {
            field->set_characterValidation(c.validation);
            EXPECT_EQ(static_cast<int>(c.expected), static_cast<int>(field->Validate(System::String::New(c.text), c.pos, c.ch)))
                << static_cast<int>(c.validation) << " " << std::u16string_view(c.text).size() << " " << static_cast<int>(c.ch);
        }
        field->set_enabled(false);
        field->set_characterValidation(V::Integer);
        EXPECT_EQ(u'x', field->Validate(System::String::New(u"1"), 1, u'x')) << "a disabled field takes every character";
    }

    TEST_F(InputFieldTests, TextSetter_KeepsBothSelectionEndsInsideTheNewText)
    {
        systeminfo::SetRuntimePlatformForTests(2);
        Field* field = MakeField("Field", 100.0F, 30.0F, Field::LineType::SingleLine, "abcdef");
        Select(field, 2, 6);
        field->set_text(Vu2Rid::NewString("abc"));
        EXPECT_EQ(2, field->m_CaretPosition);
        EXPECT_EQ(3, field->m_CaretSelectPosition) << "the focus beyond the text is clamped too";
        Focus(field);
        Select(field, 1, 3);
        Key(kC, kControl);
        Deliver(field);
        EXPECT_EQ("bc", U8(Field::get_clipboard()));
    }

    TEST_F(InputFieldTests, DataStoredUnderTheFormerNames_Loads)
    {
        GameObject* canvas = MakeCanvas("Stored")->get_gameObject();
        // The handler before the field: a reference to a script component read after the referring one reads as null.
        ValueListener* handler = Make("Stored handler", canvas)->AddComponent<ValueListener>();
        GameObject* go = Make("Stored field", canvas);
        go->AddComponent<RectTransform>();
        Field* field = go->AddComponent<Field>();
        RectTransform* textRect = Make("Text", go)->AddComponent<RectTransform>();
        Stretch(textRect);
        CT::Text* label = textRect->get_gameObject()->AddComponent<CT::Text>();
        field->m_TextComponent = label;
        field->m_Text = Vu2Rid::NewString("42");
        field->m_CharacterLimit = 5;
        field->m_CharacterValidation = Field::CharacterValidation::Decimal;
        field->m_InputType = Field::InputType::Password;
        field->m_AsteriskChar = u'#';
        field->m_CaretWidth = 3;
        field->m_SelectionColor = ZuvevEngine::Color(0.25F, 0.5F, 0.75F, 1.0F);
        auto* call = Vu2Rid::New<ZuvevEngine::Events::PersistentCall>();
        call->m_Target = handler;
        call->m_MethodName = Vu2Rid::NewString("OnString");
        call->m_Mode = ZuvevEngine::Events::PersistentListenerMode::FromEvent;
        call->m_CallState = ZuvevEngine::Events::ZuvevEventCallState::RuntimeOnly;
        field->get_onValueChanged()->m_PersistentCalls->m_Calls->Add(call);

        std::vector<::Object*> objects;
        UIFrameworkTest::StoredScene::Collect(*static_cast<Zuvev::GameObject*>(::Object::IDToPointer(canvas->GetInstanceID())), objects);
        UIFrameworkTest::StoredScene stored;
        ASSERT_TRUE(stored.Write(objects)) << stored.Error();
        for (const auto& [from, to] : std::vector<std::pair<const char*, const char*>>{
                 {"m_TextComponent", "text"}, {"m_Text", "mValue"}, {"m_CharacterLimit", "characterLimit"},
                 {"m_CharacterValidation", "validation"}, {"m_InputType", "inputType"}, {"m_AsteriskChar", "asteriskChar"},
                 {"m_SelectionColor", "selectionColor"}, {"m_OnValueChanged", "onValueChange"}})
            ASSERT_TRUE(stored.RenameStoredField(from, to)) << from;
        ZuvevEngine::Object::DestroyImmediate(canvas);

        std::vector<::Object*> loaded;
        ASSERT_TRUE(stored.Read(loaded)) << stored.Error();
        Field* read = nullptr;
        for (::Object* object : loaded)
        {
            if (auto* loadedGo = dynamic_cast<Zuvev::GameObject*>(object); loadedGo != nullptr && loadedGo->GetComponentTransform().GetParent() == nullptr)
                m_Made.push_back(object->GetInstanceID());
            if (auto* found = Vu2Rid::As<Field>(static_cast<System::Object*>(Scripting::ScriptingWrapperFor(object))))
                read = found;
        }
        ASSERT_NE(nullptr, read);
        EXPECT_EQ(3, read->get_caretWidth()) << "a field under its own name";
        EXPECT_EQ("42", U8(read->m_Text));
        EXPECT_EQ(5, read->get_characterLimit());
        EXPECT_EQ(Field::CharacterValidation::Decimal, read->get_characterValidation());
        EXPECT_EQ(Field::InputType::Password, read->get_inputType());
        EXPECT_EQ(u'#', read->get_asteriskChar());
        EXPECT_EQ(0.5F, read->get_selectionColor().g);
        ASSERT_TRUE(read->get_textComponent() != nullptr);
        EXPECT_EQ("Text", U8(read->get_textComponent()->get_gameObject()->get_name()));
        Calls().clear();
        read->set_text(Vu2Rid::NewString("7"));
        EXPECT_EQ("Stored handler:string 7", TakeCalls());
    }

    // ---- In-place editing (desktop platform code) ----

    TEST_F(InputFieldTests, Composition_CountsAtTheCaret_AndBlocksSelectionWrites)
    {
        systeminfo::SetRuntimePlatformForTests(2);
        Field* field = MakeField("Field", 100.0F, 30.0F, Field::LineType::SingleLine, "abcdef");
        GetInputManager().SetCompositionString("xy");
        Select(field, 1, 3);
        EXPECT_EQ(5, field->get_caretPosition());
        EXPECT_EQ(3, field->get_selectionAnchorPosition());
        field->set_selectionAnchorPosition(4);
        EXPECT_EQ(1, field->m_CaretPosition) << "ignored while composing";
        GetInputManager().SetCompositionString("");
        field->set_selectionAnchorPosition(40);
        EXPECT_EQ(6, field->m_CaretPosition) << "clamped to the text";
    }

    TEST_F(InputFieldTests, BackspaceAtTheStart_FiresNothing_AndTypingAtTheLimitOnlyDeletesTheSelection)
    {
        Field* field = EditedField("abcd");
        field->set_caretPosition(0);
        Key(kBackspace);
        Deliver(field);
        EXPECT_EQ("", TakeCalls());
        EXPECT_EQ("abcd", U8(field->get_text()));

        field->set_characterLimit(3);
        Select(field, 0, 1);
        Key(0, 0, u'x');
        Deliver(field);
        EXPECT_EQ("bcd", U8(field->get_text())) << "still at the limit: nothing inserted";
        Key(127);  // Delete
        Key(0, 0, u'x');
        Deliver(field);
        EXPECT_EQ("xcd", U8(field->get_text()));
        EXPECT_EQ(1, field->get_caretPosition());
    }

    TEST_F(InputFieldTests, CommandKeys_ClipboardAndSelectAll_FollowThePlatformsCommandModifier)
    {
        Field* field = EditedField("secret");
        Field::set_clipboard(Vu2Rid::NewString("before"));
        field->set_inputType(Field::InputType::Password);
        Key(kC, kControl);
        Deliver(field);
        EXPECT_EQ("", U8(Field::get_clipboard())) << "a password is never copied";

        for (int platform : {0, 1, 3})
        {
            systeminfo::SetRuntimePlatformForTests(platform);
            Select(field, 2, 2);
            Key(kA, kControl);
            Deliver(field);
            EXPECT_EQ(2, field->m_CaretSelectPosition) << platform;
            Key(kA, kCommand);
            Deliver(field);
            EXPECT_EQ(6, field->m_CaretPosition) << platform;
            EXPECT_EQ(0, field->m_CaretSelectPosition) << platform;
        }
        systeminfo::SetRuntimePlatformForTests(2);
        Select(field, 2, 2);
        Key(kA, kControl | kShift);
        Deliver(field);
        EXPECT_EQ(2, field->m_CaretSelectPosition) << "command only means without Shift";
    }

    TEST_F(InputFieldTests, ReturnAndEscape_ByLineType)
    {
        struct Case
        {
            Field::LineType lineType;
            bool finishes;
        };
        for (Case c : {Case{Field::LineType::SingleLine, true}, Case{Field::LineType::MultiLineSubmit, true},
                       Case{Field::LineType::MultiLineNewline, false}})
        {
            Field* field = EditedField("ab", c.lineType, 100.0F, 100.0F);
            field->MoveTextEnd(false);
            Key(kReturn, 0, u'\n');
            Deliver(field);
            EXPECT_EQ(!c.finishes, field->get_isFocused()) << static_cast<int>(c.lineType);
            EXPECT_EQ(c.finishes ? "EndEdit:string ab" : "Changed:string ab\n", TakeCalls()) << static_cast<int>(c.lineType);
            ZuvevEngine::Object::DestroyImmediate(field->get_gameObject(), false);
        }

        Field* field = EditedField("ab");
        field->MoveTextEnd(false);
        Key(0, 0, u'x');
        Key(kEscape);
        Deliver(field);
        EXPECT_FALSE(field->get_isFocused());
        EXPECT_TRUE(field->get_wasCanceled());
        EXPECT_EQ("Changed:string abx, Changed:string ab, EndEdit:string ab", TakeCalls()) << "the text at activation comes back";
    }

    TEST_F(InputFieldTests, CaretMoves_UpOnTheFirstLineGoesToTheStart_AWordJumpLandsAfterTheSpace)
    {
        Field* multi = EditedField("abc\ndef", Field::LineType::MultiLineNewline, 100.0F, 100.0F);
        Select(multi, 2, 2);
        Key(kUp);
        Deliver(multi);
        EXPECT_EQ(0, multi->get_caretPosition());
        ZuvevEngine::Object::DestroyImmediate(multi->get_gameObject(), false);

        Field* field = EditedField("hello world", Field::LineType::SingleLine, 400.0F);
        Select(field, 2, 2);
        Key(kRight, kControl);
        Deliver(field);
        EXPECT_EQ(6, field->get_caretPosition());
        Key(kHome, kShift);
        Deliver(field);
        EXPECT_EQ(6, field->get_selectionAnchorPosition());
        EXPECT_EQ(0, field->get_selectionFocusPosition());
        Command("SelectAll");
        Deliver(field);
        EXPECT_EQ(11, field->get_selectionAnchorPosition()) << "the select-all command";
        EXPECT_EQ(0, field->get_selectionFocusPosition());
    }

    TEST_F(InputFieldTests, DraggingLeftOfASingleLineField_ExtendsTheSelectionOneCharacterEvery50Milliseconds)
    {
        Field* field = EditedField("abcdefghijklmnopqrst");
        Key(kEnd);
        Deliver(field);
        EXPECT_EQ(14, field->m_DrawStart) << "six characters of 16 fit into 100";
        ZuvevEngine::EventSystems::PointerEventData* pointer = Pointer(50.0F, 515.0F);
        field->OnBeginDrag(pointer);
        field->OnDrag(pointer);
        EXPECT_EQ(13, field->get_selectionFocusPosition()) << "the drag's first step";
        EXPECT_EQ(20, field->get_selectionAnchorPosition());
        // Frames of 0.03 s: a step every second frame, one character each.
        std::vector<int> stepFrames;
        int32_t last = 13;
        for (int i = 0; i < 12; ++i)
        {
            Frame(0.03);
            int32_t now = field->get_selectionFocusPosition();
            if (now != last)
            {
                EXPECT_EQ(last - 1, now) << "frame " << i;
                stepFrames.push_back(i);
            }
            last = now;
        }
        ASSERT_EQ(6U, stepFrames.size());
        for (size_t i = 1; i < stepFrames.size(); ++i)
            EXPECT_EQ(2, stepFrames[i] - stepFrames[i - 1]);
        field->OnEndDrag(pointer);
        Frame(0.03);
        Frame(0.03);
        Frame(0.03);
        EXPECT_EQ(last, field->get_selectionFocusPosition()) << "the drag ended";
        EXPECT_EQ(nullptr, field->m_DragCoroutine);
    }

    // ---- Label, caret and highlight ----

    TEST_F(InputFieldTests, Placeholder_ShowsWhileEmptyAndUnfocused_ThePasswordShowsAsterisks)
    {
        systeminfo::SetRuntimePlatformForTests(2);
        Field* field = MakeField();
        EXPECT_TRUE(field->get_placeholder()->get_enabled());
        ASSERT_TRUE(field->m_Mesh);
        EXPECT_EQ(0U, CaretMesh(field).GetVertexCount()) << "no caret while unfocused";
        Focus(field);
        EXPECT_FALSE(field->get_placeholder()->get_enabled());
        EXPECT_EQ(4U, CaretMesh(field).GetVertexCount()) << "the caret";

        field->set_inputType(Field::InputType::Password);
        field->set_text(Vu2Rid::NewString("abcde"));
        EXPECT_EQ("*****", U8(field->get_textComponent()->get_text()));
        field->set_asteriskChar(u'#');
        EXPECT_EQ("#####", U8(field->get_textComponent()->get_text()));
    }

    TEST_F(InputFieldTests, ANarrowSingleLineField_KeepsTheCaretsCharacterLastInView)
    {
        Field* field = EditedField("abcdefghijkl");
        Key(kHome);
        Deliver(field);
        EXPECT_EQ("abcdef", U8(field->get_textComponent()->get_text()));
        const char* shown[] = {"abcdef", "bcdefg", "cdefgh"};  // caret at 6, 7, 8
        for (int i = 0; i < 8; ++i)
            Key(kRight);
        Deliver(field);
        EXPECT_EQ(shown[2], U8(field->get_textComponent()->get_text()));
        Key(kLeft);
        Key(kLeft);
        Deliver(field);
        EXPECT_EQ("cdefgh", U8(field->get_textComponent()->get_text())) << "moving left inside the view keeps it";
        for (int i = 0; i < 6; ++i)
            Key(kLeft);
        Deliver(field);
        EXPECT_EQ("abcdef", U8(field->get_textComponent()->get_text()));
        Key(kRight);
        Deliver(field);
        EXPECT_EQ(shown[0], U8(field->get_textComponent()->get_text()));
    }

    TEST_F(InputFieldTests, Blink_RateZeroStaysOn_RateTwoIsOnForAQuarterSecondOfEachHalf)
    {
        Field* field = EditedField("ab");
        field->set_caretBlinkRate(0.0F);
        for (int i = 0; i < 10; ++i)
        {
            Frame(0.04);
            EXPECT_TRUE(field->m_CaretVisible) << i;
        }
        field->set_caretBlinkRate(2.0F);
        field->ForceLabelUpdate();  // restarts the blink at this time
        int on = 0, off = 0;
        for (int i = 0; i < 25; ++i)
        {
            Frame(0.04);
            float since = ZuvevEngine::Time::get_unscaledTime() - field->m_BlinkStartTime;
            bool expected = std::fmod(since, 0.5F) < 0.25F;
            EXPECT_EQ(expected, field->m_CaretVisible) << i << " at " << since;
            (expected ? on : off) += 1;
        }
        EXPECT_GT(on, 8);
        EXPECT_GT(off, 8);
    }

    TEST_F(InputFieldTests, ASelectionOverThreeLines_IsThreeQuadsInTheSelectionColour)
    {
        Field* field = EditedField("ab\ncd\nef", Field::LineType::MultiLineNewline, 100.0F, 100.0F);
        EXPECT_EQ(8, field->get_selectionAnchorPosition()) << "focusing selected all";
        Frame();
        ::Mesh& mesh = CaretMesh(field);
        ASSERT_EQ(12U, mesh.GetVertexCount());
        std::vector<ColorRGBA32> colors(12);
        mesh.ExtractColorArray(colors.data());
        for (const ColorRGBA32& c : colors)
            EXPECT_EQ((std::vector<int>{168, 206, 255, 192}), (std::vector<int>{c.r, c.g, c.b, c.a}));
    }

    TEST_F(InputFieldTests, TheCaretObject_IsTheTextsParentsFirstChild_NotSaved_OnTheFieldsLayer_AndFollowsTheText)
    {
        Field* hidden = MakeField("Shown Input");
        Focus(hidden);
        EXPECT_FALSE(hidden->m_CachedInputRenderer) << "the device shows its own input: no caret object";
        EXPECT_EQ(2, hidden->get_transform()->get_childCount());

        Field* field = MakeField("Field");
        field->get_gameObject()->set_layer(5);
        field->set_shouldHideMobileInput(true);
        Focus(field);
        ASSERT_TRUE(field->m_CachedInputRenderer);
        ZuvevEngine::Transform* first = field->get_transform()->GetChild(0);
        GameObject* caret = first->get_gameObject();
        EXPECT_EQ("Field Caret", U8(caret->get_name()));
        EXPECT_EQ(52, static_cast<int>(caret->get_hideFlags()));
        EXPECT_EQ(5, caret->get_layer());
        CT::LayoutElement* element = caret->GetComponent<CT::LayoutElement>();
        ASSERT_TRUE(ZuvevEngine::ObjectRef<CT::LayoutElement>(element));
        EXPECT_TRUE(element->get_ignoreLayout());

        RectTransform* text = field->get_textComponent()->get_rectTransform();
        text->set_anchoredPosition(Vector2(3.0F, -2.0F));
        text->set_sizeDelta(Vector2(-10.0F, -4.0F));
        Frame();
        RectTransform* caretRect = Vu2Rid::Cast<RectTransform>(first);
        EXPECT_EQ(Vector2(3.0F, -2.0F), caretRect->get_anchoredPosition());
        EXPECT_EQ(Vector2(-10.0F, -4.0F), caretRect->get_sizeDelta());
    }

    // ---- Focus and the on-screen keyboard (platform code 8) ----

    TEST_F(InputFieldTests, ATap_OpensTheKeyboardWithTheText_AtTheStartOfTheFrameAfterTheActivatingLateUpdate)
    {
        Field* field = MakeField("Field", 100.0F, 30.0F, Field::LineType::SingleLine, "abc");
        Tap(field);
        EXPECT_FALSE(field->get_isFocused()) << "activation waits for the late update";
        UIFrame();
        EXPECT_TRUE(field->get_isFocused());
        EXPECT_EQ("none", KeyboardText()) << "not before the next frame";
        iphone::DeliverZuvevUIEvents();
        EXPECT_EQ("abc", KeyboardText());
        EXPECT_EQ(3, field->get_caretPosition());
        EXPECT_EQ(3, field->get_selectionAnchorPosition()) << "the caret at the end, nothing selected";
    }

    TEST_F(InputFieldTests, KeyboardText_IsValidatedAndLimited_AndWrittenBack)
    {
        Field* integer = MakeField("Integer");
        integer->set_contentType(Field::ContentType::IntegerNumber);
        Focus(integer);
        textinput::TypeText("1a2");
        Frame();
        EXPECT_EQ("12", U8(integer->get_text()));
        EXPECT_EQ("12", KeyboardText());
        EXPECT_EQ("Changed:string 12", TakeCalls());
        integer->DeactivateInputField();
        Frame();
        Calls().clear();

        Field* limited = MakeField("Limited");
        limited->set_characterLimit(3);
        Focus(limited);
        textinput::TypeText("abcde");
        Frame();
        EXPECT_EQ("abc", U8(limited->get_text()));
        EXPECT_EQ("abc", KeyboardText());
        limited->DeactivateInputField();
        Frame();

        Field* upper = MakeField("Upper");
        upper->set_contentType(Field::ContentType::IntegerNumber);
        upper->set_onValidateInput(Vu2Rid::NewDelegate<Field::OnValidateInput, &InputFieldTestDoubles::UpperCaser::Check>(
            Vu2Rid::New<InputFieldTestDoubles::UpperCaser>()));
        Focus(upper);
        textinput::TypeText("a1");
        Frame();
        EXPECT_EQ("A1", U8(upper->get_text())) << "the callback alone decides";
    }

    TEST_F(InputFieldTests, KeyboardEndings_ReturnInASubmittingField_Cancel_AndAHiddenKeyboardsLastCharacters)
    {
        Field* submitting = MakeField("Submitting", 100.0F, 100.0F, Field::LineType::MultiLineSubmit);
        Focus(submitting);
        textinput::TypeText("ab");
        textinput::PressReturn();
        Frame();
        EXPECT_FALSE(submitting->get_isFocused());
        EXPECT_EQ("EndEdit:string ab", TakeCalls()) << "the text before the return";
        Frame();

        Field* cancelled = MakeField("Cancelled", 100.0F, 30.0F, Field::LineType::SingleLine, "abc");
        Focus(cancelled);
        textinput::TypeText("d");
        Frame();
        EXPECT_EQ("Changed:string abcd", TakeCalls());
        ASSERT_TRUE(textinput::PressCancel());
        Frame();
        EXPECT_FALSE(cancelled->get_isFocused());
        EXPECT_TRUE(cancelled->get_wasCanceled());
        EXPECT_EQ("abc", U8(cancelled->get_text()));
        EXPECT_EQ("Changed:string abc, EndEdit:string abc", TakeCalls());
        Frame();

        Field* hidden = MakeField("Hidden");
        hidden->set_contentType(Field::ContentType::IntegerNumber);
        Focus(hidden);
        textinput::TypeText("1a2");
        textinput::HideKeyboard();
        Frame();
        EXPECT_FALSE(hidden->get_isFocused());
        EXPECT_EQ("12", U8(hidden->get_text())) << "typed in the keyboard's last frame, validated all the same";
        EXPECT_EQ("Changed:string 12, EndEdit:string 12", TakeCalls());
    }

    TEST_F(InputFieldTests, AReadOnlyField_WritesItsTextBackEveryFrame_AndDeactivatingAnUnfocusedFieldDoesNothing)
    {
        Field* field = MakeField("Field", 100.0F, 30.0F, Field::LineType::SingleLine, "abc");
        field->DeactivateInputField();
        EXPECT_EQ("", TakeCalls());

        field->set_readOnly(true);
        Focus(field);
        for (const char* typed : {"x", "y"})
        {
            textinput::TypeText(typed);
            EXPECT_EQ(std::string("abc") + typed, KeyboardText());
            Frame();
            EXPECT_EQ("abc", KeyboardText()) << typed;
            EXPECT_EQ("abc", U8(field->m_Text));
        }
        EXPECT_EQ("", TakeCalls());
    }

    TEST_F(InputFieldTests, OnPlatform31_SelectingDoesNotActivate_AClickOrASubmitDoes)
    {
        systeminfo::SetRuntimePlatformForTests(31);
        Field* field = MakeField();
        ZuvevEngine::EventSystems::EventSystem::get_current()->SetSelectedGameObject(field->get_gameObject());
        Frame();
        EXPECT_FALSE(field->get_isFocused());
        field->OnPointerClick(Pointer(150.0F, 515.0F));
        Frame();
        EXPECT_TRUE(field->get_isFocused());
        field->DeactivateInputField();
        field->OnSubmit(ZuvevEngine::EventSystems::EventSystem::get_current()->get_baseEventDataCache());
        Frame();
        EXPECT_TRUE(field->get_isFocused());
    }

    TEST_F(InputFieldTests, WindowTextEvents_ReachAFocusedFieldThroughTheShellsKeyboard)
    {
        Field* field = MakeField();
        field->set_contentType(Field::ContentType::IntegerNumber);
        Focus(field);
        for (const char* text : {"x", "1", "y", "2"})
        {
            SDL_Event event;
            SDL_zero(event);
            event.type = SDL_TEXTINPUT;
            SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
            EXPECT_TRUE(textinput::WindowKeyboard::HandleEvent(event)) << text;
        }
        Frame();
        EXPECT_EQ("12", U8(field->get_text()));
        EXPECT_EQ("12", U8(field->get_textComponent()->get_text()));
        EXPECT_EQ("12", U8(field->get_textComponent()->get_cachedTextGenerator()->m_LastString));
    }

    TEST_F(InputFieldTests, AFocusedFrameWithNothingTyped_AllocatesNoManagedMemory)
    {
        Field* field = MakeField("Field", 100.0F, 30.0F, Field::LineType::SingleLine, "abc");
        field->set_shouldHideMobileInput(true);
        Focus(field);
        for (int i = 0; i < 40; ++i)
            Frame();
        uint64_t before = vu2rid_gc_allocation_count();
        for (int i = 0; i < 40; ++i)  // two blinks: the caret's geometry too
            Frame();
        EXPECT_EQ(before, vu2rid_gc_allocation_count());
        EXPECT_TRUE(field->get_isFocused());
    }
}
