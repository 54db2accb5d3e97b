#include "PlatformDependent/iPhonePlayer/SimulateInputEvents.h"

#include <algorithm>
#include <limits>

#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/GUIEventManager.h"
#include "Runtime/Input/InputManager.h"

namespace
{
    size_t s_PreviousActiveTouchCount = 0;
    Vector2f s_PreviousMousePosition;
    bool s_PreviousDown[2] = { false, false };
}

void SimulateMouseInput(int displayIndex)
{
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr)
        return;
    const size_t active = GetActiveTouchCount();
    bool down[3];
    for (size_t i = 0; i < 3; ++i)
    {
        down[i] = i < active;
        if (!input->GetSimulateMouseWithTouches())
            continue;
        if (i < active)
            input->SetKeyState(kKeyMouse0 + (int)i, true);
        else if (i < s_PreviousActiveTouchCount)
            input->SetKeyState(kKeyMouse0 + (int)i, false);
    }
    s_PreviousActiveTouchCount = active;

    const size_t count = GetTouchCount();
    float sumX = 0.0F, sumY = 0.0F;
    for (unsigned i = 0; i < count; ++i)
    {
        const Touch& touch = GetSnapshotTouch(i);
        if (touch.type != ZuvevTouch::kIndirect)
        {
            sumX += touch.position.x;
            sumY += touch.position.y;
        }
    }
    if (count > 0)
    {
        const Vector2f position(sumX / (float)count, sumY / (float)count);
        input->SetMousePosition(position);
        input->SetMouseDelta(position - s_PreviousMousePosition);
        input->SetMouseScrollDelta(Vector2f::zero);
        s_PreviousMousePosition = position;
    }
    SimulateInputEvents(displayIndex, down);
}

void SimulateInputEvents(int displayIndex, const bool down[3])
{
    const InputManager& input = GetInputManager();
    const Vector2f& delta = input.GetMouseDelta();
    const Vector2f& scroll = input.GetMouseScrollDelta();
    if (delta.x * delta.x + delta.y * delta.y + scroll.x * scroll.x + scroll.y * scroll.y > 0.000001F)
    {
        InputEvent event;
        CaptureEventMousePosition(displayIndex, event);
        event.type = InputEvent::kMouseMove;
        event.button = InputEvent::kLeftButton;
        if (down[0] && s_PreviousDown[0])
            event.type = InputEvent::kMouseDrag;
        if (down[1] && s_PreviousDown[1])
        {
            event.type = InputEvent::kMouseDrag;
            event.button = InputEvent::kRightButton;
        }
        GetGUIEventManager().QueueEvent(event);
    }
    for (int button = 0; button < 2; ++button)
    {
        if (down[button] != s_PreviousDown[button])
        {
            GenerateAndSendInputDownUpEvent(displayIndex, button, down[button]);
            s_PreviousDown[button] = down[button];
        }
    }
}

void GenerateAndSendInputDownUpEvent(int displayIndex, int button, bool down)
{
    InputEvent event;
    CaptureEventMousePosition(displayIndex, event);
    event.button = button;
    event.type = down ? InputEvent::kMouseDown : InputEvent::kMouseUp;
    GetGUIEventManager().QueueEvent(event);
    if (down)
        return;
    // Moves the GUI's idea of the mouse far away after every release.
    InputEvent away;
    away.Init(displayIndex);
    away.type = InputEvent::kMouseUp;
    away.button = 0;
    const float far = std::numeric_limits<float>::max();
    away.mousePosition = Vector2f(far, far);
    GetGUIEventManager().QueueEvent(away);
}

void CaptureEventMousePosition(int displayIndex, InputEvent& event)
{
    const InputManager& input = GetInputManager();
    event.Init(displayIndex);
    const ScreenManager* screen = GetScreenManagerPtr();
    const float height = screen != nullptr ? (float)screen->GetHeight() : 0.0F;
    event.mousePosition = Vector2f(input.GetMousePosition().x, height - input.GetMousePosition().y);
    event.delta = input.GetMouseDelta();
    event.pressure = 1.0F;
    event.clickCount = 1;
    const size_t active = std::min(GetActiveTouchCount(), GetTouchCount());
    for (unsigned i = 0; i < active; ++i)
        event.clickCount = std::max(event.clickCount, (int)GetSnapshotTouch(i).tapCount);
}

void ResetSimulatedMouseState()
{
    s_PreviousActiveTouchCount = 0;
    s_PreviousMousePosition = Vector2f::zero;
    s_PreviousDown[0] = s_PreviousDown[1] = false;
}
