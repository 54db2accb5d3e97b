#include "EngineScriptingAPI/IMGUI/Event.h"

#include <string>
#include <vector>

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Math/NativeOwnerSupport.h"
#include "Platform/ManagedRuntime/Vu2RidObjectMethods.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"

struct InputEvent;

VU2RID_DESCRIBE(ZuvevEngine::Event)
{
    VU2RID_FIELD(m_Ptr);
    VU2RID_STATIC_FIELD(s_Current);
    VU2RID_STATIC_FIELD(s_MasterEvent);
    c.Method<static_cast<void (Self::*)()>(&Self::Ctor)>(".ctor");
    c.Method<static_cast<void (Self::*)(int32_t)>(&Self::Ctor)>(".ctor");
    VU2RID_VIRTUAL(Finalize);
    VU2RID_VIRTUAL(Equals);
    VU2RID_VIRTUAL(GetHashCode);
    VU2RID_VIRTUAL(ToString);
    VU2RID_METHOD(get_current);
    VU2RID_METHOD(get_rawType);
    VU2RID_METHOD(get_type);
    VU2RID_METHOD(GetTypeForControl);
    VU2RID_METHOD(get_mousePosition);
    VU2RID_METHOD(get_delta);
    VU2RID_METHOD(get_modifiers);
    VU2RID_METHOD(get_character);
    VU2RID_METHOD(get_keyCode);
    VU2RID_METHOD(get_commandName);
    VU2RID_METHOD(set_displayIndex);
    VU2RID_METHOD(get_isKey);
    VU2RID_METHOD(get_isMouse);
    VU2RID_METHOD(Use);
    VU2RID_METHOD(PopEvent);
    VU2RID_PRIVATE_METHOD(Internal_MakeMasterEventCurrent);
    VU2RID_PRIVATE_METHOD(Internal_SetNativeEvent);
}

namespace ZuvevEngine
{
    Event* Event::s_Current = nullptr;
    Event* Event::s_MasterEvent = nullptr;

    namespace
    {
        typedef ScriptingObjectWithIntPtrField<InputEvent> EventArgument;

        EventArgument Argument(Event* event) { return EventArgument(reinterpret_cast<ScriptingObjectPtr>(event)); }

        auto CleanupCall() { return ZUVEV_INTERNAL_CALL(void (*)(EventArgument), "ZuvevEngine.Event::Cleanup()"); }

        int32_t TypeOf(Event* event)
        {
            return ZUVEV_INTERNAL_CALL(int (*)(EventArgument), "ZuvevEngine.Event::get_type()")(Argument(event));
        }

        bool IsKeyType(int32_t type) { return type == 4 || type == 5; }
        bool IsMouseType(int32_t type) { return static_cast<uint32_t>(type) <= 3u; }

        // The modifier bit equality ignores (caps lock).
        const int32_t kIgnoredModifier = 32;
    }

    void Event::Ctor() { Ctor(0); }

    void Event::Ctor(int32_t displayIndex)
    {
        ZUVEV_INTERNAL_CALL(void (*)(EventArgument, int), "ZuvevEngine.Event::Init(System.Int32)")(Argument(this), displayIndex);
        // Looked up here, so that the finalizer thread only reads the kept pointer.
        (void)CleanupCall();
    }

    void Event::Finalize()
    {
        Detail::FinalizeAfterRelease(*this, [this] { CleanupCall()(Argument(this)); });
    }

    Event* Event::get_current() { return s_Current; }

    EventType Event::get_rawType()
    {
        return static_cast<EventType>(ZUVEV_INTERNAL_CALL(int (*)(EventArgument), "ZuvevEngine.Event::get_rawType()")(Argument(this)));
    }

    EventType Event::get_type() { return static_cast<EventType>(TypeOf(this)); }

    EventType Event::GetTypeForControl(int32_t controlID)
    {
        return static_cast<EventType>(ZUVEV_INTERNAL_CALL(int (*)(EventArgument, int), "ZuvevEngine.Event::GetTypeForControl(System.Int32)")(
            Argument(this), controlID));
    }

    Vector2 Event::get_mousePosition()
    {
        Vector2 value(0.0F, 0.0F);
        ZUVEV_INTERNAL_CALL(void (*)(EventArgument, Vector2fIcall*), "ZuvevEngine.Event::Internal_GetMousePosition(ZuvevEngine.Vector2&)")(
            Argument(this), reinterpret_cast<Vector2fIcall*>(&value));
        return value;
    }

    Vector2 Event::get_delta()
    {
        Vector2 value(0.0F, 0.0F);
        ZUVEV_INTERNAL_CALL(void (*)(EventArgument, Vector2fIcall*), "ZuvevEngine.Event::Internal_GetMouseDelta(ZuvevEngine.Vector2&)")(
            Argument(this), reinterpret_cast<Vector2fIcall*>(&value));
        return value;
    }

    EventModifiers Event::get_modifiers()
    {
        return static_cast<EventModifiers>(ZUVEV_INTERNAL_CALL(int (*)(EventArgument), "ZuvevEngine.Event::get_modifiers()")(Argument(this)));
    }

    char16_t Event::get_character()
    {
        return static_cast<char16_t>(ZUVEV_INTERNAL_CALL(uint16_t (*)(EventArgument), "ZuvevEngine.Event::get_character()")(Argument(this)));
    }

    KeyCode Event::get_keyCode()
    {
        return static_cast<KeyCode>(ZUVEV_INTERNAL_CALL(int (*)(EventArgument), "ZuvevEngine.Event::get_keyCode()")(Argument(this)));
    }

    System::String* Event::get_commandName()
    {
        return reinterpret_cast<System::String*>(
            ZUVEV_INTERNAL_CALL(ScriptingStringPtr (*)(EventArgument), "ZuvevEngine.Event::get_commandName()")(Argument(this)));
    }

    void Event::set_displayIndex(int32_t displayIndex)
    {
        ZUVEV_INTERNAL_CALL(void (*)(EventArgument, int), "ZuvevEngine.Event::set_displayIndex(System.Int32)")(Argument(this), displayIndex);
    }

    bool Event::get_isKey() { return IsKeyType(TypeOf(this)); }
    bool Event::get_isMouse() { return IsMouseType(TypeOf(this)); }

    void Event::Use() { ZUVEV_INTERNAL_CALL(void (*)(EventArgument), "ZuvevEngine.Event::Use()")(Argument(this)); }

    bool Event::PopEvent(Event* outEvent)
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(EventArgument), "ZuvevEngine.Event::PopEvent(ZuvevEngine.Event)")(Argument(outEvent));
    }

    void Event::Internal_MakeMasterEventCurrent(int32_t displayIndex)
    {
        if (s_MasterEvent == nullptr)
            s_MasterEvent = Vu2Rid::New<Event>(displayIndex);
        s_MasterEvent->set_displayIndex(displayIndex);
        s_Current = s_MasterEvent;
        Internal_SetNativeEvent(s_MasterEvent->m_Ptr);
    }

    void Event::Internal_SetNativeEvent(void* ptr)
    {
        ZUVEV_INTERNAL_CALL(void (*)(void*), "ZuvevEngine.Event::Internal_SetNativeEvent(System.IntPtr)")(ptr);
    }

    bool Event::Equals(System::Object* other)
    {
        if (other == nullptr)
            return false;
        if (other == this)
            return true;
        if (vu2rid_object_get_class(other) != vu2rid_object_get_class(this))
            return false;
        Event* event = static_cast<Event*>(other);
        const int32_t type = TypeOf(this);
        if (type != TypeOf(event))
            return false;
        if ((static_cast<int32_t>(get_modifiers()) & ~kIgnoredModifier) != (static_cast<int32_t>(event->get_modifiers()) & ~kIgnoredModifier))
            return false;
        if (IsKeyType(type))
            return get_keyCode() == event->get_keyCode();
        if (IsMouseType(type))
            return get_mousePosition() == event->get_mousePosition();
        return false;
    }

    int32_t Event::GetHashCode()
    {
        uint32_t value = 1;
        const int32_t type = TypeOf(this);
        if (IsKeyType(type))
            value = static_cast<uint16_t>(get_keyCode());
        else if (IsMouseType(type))
            value = static_cast<uint32_t>(get_mousePosition().GetHashCode());
        // Without the bit equality ignores: events that are equal hash alike.
        return static_cast<int32_t>((value * 37u) | (static_cast<uint32_t>(get_modifiers()) & ~static_cast<uint32_t>(kIgnoredModifier)));
    }

    System::String* Event::ToString()
    {
        const EventType type = get_type();
        const int32_t value = static_cast<int32_t>(type);
        if (IsKeyType(value))
        {
            const char16_t character = get_character();
            if (character != 0)
                return System::String::Concat(Vu2Rid::NewString("Event:"), type, Vu2Rid::NewString("   Character:"), static_cast<int32_t>(character),
                                              Vu2Rid::NewString("   Modifiers:"), get_modifiers(), Vu2Rid::NewString("   KeyCode:"), get_keyCode());
            return System::String::Format(Vu2Rid::NewString("Event:{0}   Modifiers:{1}   KeyCode:{2}"), type, get_modifiers(), get_keyCode());
        }
        if (IsMouseType(value))
            return System::String::Format(Vu2Rid::NewString("Event:{0}   Position:{1} Modifiers:{2}"), type, get_mousePosition(), get_modifiers());
        if (type == EventType::ValidateCommand || type == EventType::ExecuteCommand)
            return System::String::Format(Vu2Rid::NewString("Event:{0}  \"{1}\""), type, get_commandName());
        return Vu2Rid::ToString(type);
    }

    namespace
    {
        // The key codes' value names, from the input manager's key table.
        void RegisterKeyCode(Vu2RidImage* image, const char* nameSpace)
        {
            Vu2RidClass* klass = Vu2Rid::RegisterValueType<KeyCode>(image, nameSpace, "KeyCode");
            if (klass == nullptr)
                return;
            std::vector<std::string> names;
            std::vector<uint64_t> values;
            auto add = [&](int value, std::string name) {
                values.push_back(static_cast<uint64_t>(value));
                names.push_back(std::move(name));
            };
            const struct { int value; const char* name; } fixed[] = {
                { 0, "None" }, { 8, "Backspace" }, { 9, "Tab" }, { 12, "Clear" }, { 13, "Return" }, { 19, "Pause" }, { 27, "Escape" },
                { 32, "Space" }, { 33, "Exclaim" }, { 34, "DoubleQuote" }, { 35, "Hash" }, { 36, "Dollar" }, { 38, "Ampersand" },
                { 39, "Quote" }, { 40, "LeftParen" }, { 41, "RightParen" }, { 42, "Asterisk" }, { 43, "Plus" }, { 44, "Comma" },
                { 45, "Minus" }, { 46, "Period" }, { 47, "Slash" }, { 58, "Colon" }, { 59, "Semicolon" }, { 60, "Less" }, { 61, "Equals" },
                { 62, "Greater" }, { 63, "Question" }, { 64, "At" }, { 91, "LeftBracket" }, { 92, "Backslash" }, { 93, "RightBracket" },
                { 94, "Caret" }, { 95, "Underscore" }, { 96, "BackQuote" }, { 127, "Delete" }, { 266, "KeypadPeriod" },
                { 267, "KeypadDivide" }, { 268, "KeypadMultiply" }, { 269, "KeypadMinus" }, { 270, "KeypadPlus" }, { 271, "KeypadEnter" },
                { 272, "KeypadEquals" }, { 273, "UpArrow" }, { 274, "DownArrow" }, { 275, "RightArrow" }, { 276, "LeftArrow" },
                { 277, "Insert" }, { 278, "Home" }, { 279, "End" }, { 280, "PageUp" }, { 281, "PageDown" }, { 300, "Numlock" },
                { 301, "CapsLock" }, { 302, "ScrollLock" }, { 303, "RightShift" }, { 304, "LeftShift" }, { 305, "RightControl" },
                { 306, "LeftControl" }, { 307, "RightAlt" }, { 308, "LeftAlt" }, { 309, "RightCommand" }, { 310, "LeftCommand" },
                { 311, "LeftWindows" }, { 312, "RightWindows" }, { 313, "AltGr" }, { 315, "Help" }, { 316, "Print" }, { 317, "SysReq" },
                { 318, "Break" }, { 319, "Menu" },
            };
            for (const auto& entry : fixed)
                add(entry.value, entry.name);
            for (int digit = 0; digit <= 9; ++digit)
            {
                add(48 + digit, "Alpha" + std::to_string(digit));
                add(256 + digit, "Keypad" + std::to_string(digit));
            }
            for (char letter = 'A'; letter <= 'Z'; ++letter)
                add(97 + (letter - 'A'), std::string(1, letter));
            for (int f = 1; f <= 15; ++f)
                add(281 + f, "F" + std::to_string(f));
            for (int button = 0; button < 7; ++button)
                add(323 + button, "Mouse" + std::to_string(button));
            for (int button = 0; button < 20; ++button)
                add(330 + button, "JoystickButton" + std::to_string(button));
            for (int joystick = 1; joystick <= 11; ++joystick)
                for (int button = 0; button < 20; ++button)
                    add(350 + 20 * (joystick - 1) + button, "Joystick" + std::to_string(joystick) + "Button" + std::to_string(button));
            std::vector<const char*> texts;
            for (const std::string& name : names)
                texts.push_back(name.c_str());
            Vu2Rid::Detail::AddEnumNames(klass, texts.data(), values.data(), texts.size(), false);
        }
    }

    void RegisterEventClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterEnum<EventType>(image, nameSpace, "EventType",
                                        { { "MouseDown", EventType::MouseDown }, { "MouseUp", EventType::MouseUp },
                                          { "MouseMove", EventType::MouseMove }, { "MouseDrag", EventType::MouseDrag },
                                          { "KeyDown", EventType::KeyDown }, { "KeyUp", EventType::KeyUp },
                                          { "ScrollWheel", EventType::ScrollWheel }, { "Repaint", EventType::Repaint },
                                          { "Layout", EventType::Layout }, { "DragUpdated", EventType::DragUpdated },
                                          { "DragPerform", EventType::DragPerform }, { "Ignore", EventType::Ignore },
                                          { "Used", EventType::Used }, { "ValidateCommand", EventType::ValidateCommand },
                                          { "ExecuteCommand", EventType::ExecuteCommand }, { "DragExited", EventType::DragExited },
                                          { "ContextClick", EventType::ContextClick } });
        Vu2Rid::RegisterEnum<EventModifiers>(image, nameSpace, "EventModifiers",
                                             { { "None", EventModifiers::None }, { "Shift", EventModifiers::Shift },
                                               { "Control", EventModifiers::Control }, { "Alt", EventModifiers::Alt },
                                               { "Command", EventModifiers::Command }, { "Numeric", EventModifiers::Numeric },
                                               { "CapsLock", EventModifiers::CapsLock }, { "FunctionKey", EventModifiers::FunctionKey } },
                                             true);
        RegisterKeyCode(image, nameSpace);
        Vu2Rid::RegisterClass<Event>(image, nameSpace, "Event");
    }
}
