#pragma once
// One GUI input event (mouse down, up, move, drag and the GUI's own kinds), as
// queued in the GUIEventManager and read by the immediate-mode GUI and the
// script-side event class. Positions use the top-left origin (y grows
// downward). The record owns its command name: copies duplicate it.
//
// Threads: main thread.

#include <cstdint>

#include "Runtime/Math/Vector2.h"

struct InputEvent
{
    enum Type : int64_t
    {
        kMouseDown = 0,
        kMouseUp = 1,
        kMouseMove = 2,
        kMouseDrag = 3,
        kIgnore = 11,   // a freshly initialised event; never queued
        kUsed = 12,     // consumed by a handler
        kNeverQueued = 16,
    };
    enum MouseButton
    {
        kLeftButton = 0,
        kRightButton = 1,
    };

    InputEvent() { Init(0); }
    InputEvent(const InputEvent& other);
    InputEvent& operator=(const InputEvent& other);
    ~InputEvent();

    // Type 11, every value 0, no command name, the given display.
    void Init(int displayIndex);
    // Replaces the command name with a copy of name (null clears it).
    void SetCommandString(const char* name);
    const char* GetCommandString() const { return commandString; }

    int64_t type;
    Vector2f mousePosition;
    Vector2f delta;
    int button;
    uint32_t modifiers;
    float pressure;
    int clickCount;
    uint16_t character;
    uint16_t keycode;
    int displayIndex;

private:
    char* commandString = nullptr;
};
