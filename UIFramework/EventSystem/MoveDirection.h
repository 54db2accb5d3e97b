#pragma once
// The small enumerations of the event data.

#include <cstdint>

namespace ZuvevEngine::EventSystems
{
    enum class MoveDirection : int32_t
    {
        Left = 0,
        Up = 1,
        Right = 2,
        Down = 3,
        None = 4,
    };

    // The mouse button a pointer's data belongs to (PointerEventData.button).
    enum class InputButton : int32_t
    {
        Left = 0,
        Right = 1,
        Middle = 2,
    };

    // What a mouse button did this frame.
    enum class FramePressState : int32_t
    {
        Pressed = 0,
        Released = 1,
        PressedAndReleased = 2,
        NotChanged = 3,
    };
}
