#pragma once
// The input field's fixture, over the controls' fixture: the input manager
// (composition string), the shell's keyboard over the headless text input of
// Platform/TextInput, a baked font whose every glyph advances 16 pixels, and
// fields built under the canvas with a text and a placeholder child. A
// frame is a UI frame and then the start of the next engine frame, where an
// opened keyboard comes up. The platform code is the player's (8) unless a
// test sets another; TearDown restores it.

#include <string>

#include "Classes/UI/KeyboardTestSupport.h"
#include "EngineScriptingAPI/Text/Font.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Platform/Application/RunLoop.h"
#include "Platform/Device/Testing/TestShell.h"
#include "Platform/Device/Testing/TestShellKeyboard.h"
#include "Platform/TextInput/TextInput.h"
#include "Runtime/Input/GUIEventManager.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/TextRendering/Testing/FontTestSupport.h"
#include "UIFramework/Controls/ControlsTestSupport.h"
#include "UIFramework/Controls/InputField.h"
#include "UIFramework/Graphics/Image.h"

namespace GraphicsTests
{
    class InputFieldTest : public ControlsTest
    {
    protected:
        typedef ZuvevEngine::UI::InputField Field;

        void SetUp() override
        {
            ControlsTest::SetUp();
            MakeManager<InputManager>(ManagerContext::kInputManager);
            KeyboardTestSupport::Install(m_GLView);
            TextRenderingPrivate::Font& font =
                FontTest::MakeBakedFont(u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 *.,'@-#", 16);
            m_FontID = font.GetInstanceID();
            m_Font = reinterpret_cast<ZuvevEngine::Font*>(Scripting::ScriptingWrapperFor(&font));
        }
        void TearDown() override
        {
            ControlsTest::TearDown();
            KeyboardTestSupport::Remove();
            InstallTestShell();
            InstallTestShellKeyboard();
            systeminfo::SetRuntimePlatformForTests(-1);
            GetGUIEventManager().ClearEvents();
            if (auto* font = dynamic_cast<TextRenderingPrivate::Font*>(::Object::IDToPointer(m_FontID)))
                FontTest::DestroyFont(*font);
        }

        // A field named name over w x h canvas pixels at (100, 500), its text
        // and placeholder stretched over it (the text not wrapping), with
        // recorders "Changed" and "EndEdit" on its two events; one frame run.
        Field* MakeField(const char* name = "Field", float w = 100.0F, float h = 30.0F, Field::LineType lineType = Field::LineType::SingleLine,
                         const char* text = "")
        {
            ZuvevEngine::GameObject* go = MakeRect(name, m_Canvas, 100.0F, 500.0F, w, h)->get_gameObject();
            go->AddComponent<ZuvevEngine::UI::Image>();
            // The texts get their font while active: a font set on an inactive
            // text tracks it, and one never enabled would never untrack.
            ZuvevEngine::UI::Text* placeholder = MakeLabel("Placeholder", go);
            placeholder->set_text(Vu2Rid::NewString("Type here"));
            ZuvevEngine::UI::Text* label = MakeLabel("Text", go);
            label->set_horizontalOverflow(lineType == Field::LineType::SingleLine ? ZuvevEngine::HorizontalWrapMode::Overflow
                                                                                  : ZuvevEngine::HorizontalWrapMode::Wrap);
            // The field enables with its text component set, as a loaded one does.
            go->SetActive(false);
            Field* field = go->AddComponent<Field>();
            field->m_TextComponent = label;
            field->m_Placeholder = placeholder;
            field->m_LineType = lineType;
            field->m_Text = Vu2Rid::NewString(text);
            go->SetActive(true);
            field->get_onValueChanged()->AddListener(OnString(Listener("Changed")));
            field->get_onEndEdit()->AddListener(OnString(Listener("EndEdit")));
            Frame();
            Calls().clear();
            return field;
        }
        ZuvevEngine::UI::Text* MakeLabel(const char* name, ZuvevEngine::GameObject* parent)
        {
            ZuvevEngine::RectTransform* rect = Make(name, parent)->AddComponent<ZuvevEngine::RectTransform>();
            Stretch(rect);
            ZuvevEngine::UI::Text* text = rect->get_gameObject()->AddComponent<ZuvevEngine::UI::Text>();
            text->set_font(m_Font);
            text->set_fontSize(16);  // the baked font's own size: no scaling of the rect
            text->set_supportRichText(false);
            return text;
        }

        // The UI frame, then the start of the next frame (a keyboard opened
        // in it comes up) and the system keyboard's pass.
        void Frame(double seconds = kFrameSeconds)
        {
            UIFrame(seconds);
            iphone::DeliverZuvevUIEvents();
            app::RunLoop::Main().RunOnce();
        }
        // A tap on the field: press, then click, as the input module sends them.
        void Tap(Field* field)
        {
            ZuvevEngine::EventSystems::PointerEventData* pointer = Pointer(150.0F, 515.0F);
            field->OnPointerDown(pointer);
            field->OnPointerClick(pointer);
        }
        // A tap and the frames until the keyboard is up.
        void Focus(Field* field)
        {
            Tap(field);
            Frame();
            Calls().clear();
        }

        // GUI events into the engine's queue, for the in-place editor.
        static void Key(int keyCode, uint32_t modifiers = 0, char16_t character = 0)
        {
            InputEvent event;
            event.type = 4;
            event.keycode = static_cast<uint16_t>(keyCode);
            event.modifiers = modifiers;
            event.character = character;
            GetGUIEventManager().QueueEvent(event);
        }
        static void Command(const char* name)
        {
            InputEvent event;
            event.type = 14;
            event.SetCommandString(name);
            GetGUIEventManager().QueueEvent(event);
        }

        static std::string U8(System::String* text) { return text != nullptr ? text->ToUTF8() : "null"; }
        // The text of the keyboard's input view, "none" without a first responder.
        static std::string KeyboardText()
        {
            textinput::TextInputView* view = textinput::FirstResponder();
            return view != nullptr ? view->Text() : "none";
        }

        display::View m_GLView{{0, 0, 320, 568}, display::View::kRendering};
        ZuvevEngine::Font* m_Font = nullptr;
        int m_FontID = 0;
    };
}
