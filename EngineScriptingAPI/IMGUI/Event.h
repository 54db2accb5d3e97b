#pragma once
// ZuvevEngine.Event: one immediate-mode GUI input event, a thin handle on a
// native record (InputEvent) that the object owns through its first field.
// Event.current is the master event, the one object the engine re-targets at
// the start of every GUI pass of any display; scripts also make their own
// events to poll the engine's GUI event queue (PopEvent).
// EventType, EventModifiers and KeyCode are the script-side enumerations.

#include <cstdint>

#include "EngineScriptingAPI/Math/Vector2.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    enum class EventType : int32_t
    {
        MouseDown = 0,
        MouseUp = 1,
        MouseMove = 2,
        MouseDrag = 3,
        KeyDown = 4,
        KeyUp = 5,
        ScrollWheel = 6,
        Repaint = 7,
        Layout = 8,
        DragUpdated = 9,
        DragPerform = 10,
        Ignore = 11,
        Used = 12,
        ValidateCommand = 13,
        ExecuteCommand = 14,
        DragExited = 15,
        ContextClick = 16,
    };

    enum class EventModifiers : int32_t
    {
        None = 0,
        Shift = 1,
        Control = 2,
        Alt = 4,
        Command = 8,
        Numeric = 16,
        CapsLock = 32,
        FunctionKey = 64,
    };

    // The input manager's key codes (Runtime/Input/InputManager.h); the value
    // names are registered from a table (RegisterKeyCode).
    enum class KeyCode : int32_t
    {
        None = 0,
        Backspace = 8,
        Tab = 9,
        Return = 13,
        Escape = 27,
        Space = 32,
        A = 97,
        Z = 122,
        Mouse0 = 323,
    };

    class Event : public System::Object
    {
        VU2RID_CLASS(Event, System::Object)
    public:
        void Ctor();
        // The display index must be 0 to 7 (ArgumentException otherwise).
        void Ctor(int32_t displayIndex);
        // Frees the record, then the base finalizer, whatever the cleanup raised.
        void Finalize() override;

        // Null until the engine's first GUI pass; the master event afterwards.
        static Event* get_current();

        EventType get_rawType();
        // Filtered by the GUI state of the record's display.
        EventType get_type();
        EventType GetTypeForControl(int32_t controlID);
        Vector2 get_mousePosition();
        Vector2 get_delta();
        EventModifiers get_modifiers();
        char16_t get_character();
        KeyCode get_keyCode();
        // Empty (not null) without a command.
        System::String* get_commandName();
        // 0 to 7 (ArgumentException otherwise).
        void set_displayIndex(int32_t displayIndex);
        bool get_isKey();
        bool get_isMouse();
        void Use();

        // The oldest queued GUI event into outEvent; false, outEvent untouched, when none.
        static bool PopEvent(Event* outEvent);
        // Called by the engine at the start of every GUI event of a display.
        static void Internal_MakeMasterEventCurrent(int32_t displayIndex);
        // Only the record of a live Event (ArgumentException otherwise).
        static void Internal_SetNativeEvent(void* ptr);

        bool Equals(System::Object* other) override;
        int32_t GetHashCode() override;
        System::String* ToString() override;

        void* m_Ptr;
        static Event* s_Current;
        static Event* s_MasterEvent;
    };

    // Registers EventType, EventModifiers, KeyCode and Event.
    void RegisterEventClasses(Vu2RidImage* image, const char* nameSpace);
}
