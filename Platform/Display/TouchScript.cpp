#include "Platform/Display/TouchScript.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace display
{
    namespace
    {
        bool ParseAction(const char* text, TouchScript::Action& action)
        {
            static const struct
            {
                const char* name;
                TouchScript::Action action;
            } kActions[] = { { "down", TouchScript::kDown }, { "move", TouchScript::kMove }, { "up", TouchScript::kUp }, { "cancel", TouchScript::kCancel } };
            for (const auto& entry : kActions)
                if (std::strcmp(entry.name, text) == 0)
                {
                    action = entry.action;
                    return true;
                }
            return false;
        }
    }

    bool TouchScript::Add(const std::string& text)
    {
        int frame = 0, finger = 0, consumed = 0;
        char actionName[8] = {};
        float x = 0.0F, y = 0.0F;
        if (std::sscanf(text.c_str(), "%d:%d:%7[a-z]:%f:%f%n", &frame, &finger, actionName, &x, &y, &consumed) != 5 ||
            size_t(consumed) != text.size() || frame < 0)
            return false;
        Action action;
        if (!ParseAction(actionName, action))
            return false;
        Add(frame, finger, action, x, y);
        return true;
    }

    void TouchScript::Add(int frame, int finger, Action action, float x, float y) { m_Actions.push_back(ScriptedAction{ frame, finger, action, x, y }); }

    void TouchScript::Deliver(int frame, double timestamp, View* view, const TouchMethod& touchMethod)
    {
        if (view == nullptr)
            return;
        for (const ScriptedAction& action : m_Actions)
            if (action.frame == frame)
                Play(action, timestamp, *view, touchMethod);
    }

    void TouchScript::Play(const ScriptedAction& action, double timestamp, View& view, const TouchMethod& touchMethod)
    {
        const auto found = std::find_if(m_Down.begin(), m_Down.end(), [&](const Finger& down) { return down.finger == action.finger; });
        if ((action.action == kDown) == (found != m_Down.end()))
            return;
        ZuvevTouchRef touch;
        int phase = ZuvevTouch::kBegan;
        if (action.action == kDown)
        {
            const bool anotherDelivered = std::any_of(m_Down.begin(), m_Down.end(), [](const Finger& down) { return down.touch != nullptr; });
            if (view.MultipleTouchEnabled() || !anotherDelivered)
            {
                touch = std::make_shared<ZuvevTouch>();
                touch->view = &view;
                touch->x = touch->previousX = action.x;
                touch->y = touch->previousY = action.y;
                touch->timestamp = timestamp;
                touch->phase = phase;
            }
            m_Down.push_back(Finger{ action.finger, touch });
        }
        else
        {
            touch = found->touch;
            if (action.action != kMove)
                m_Down.erase(found);
            phase = action.action == kMove ? ZuvevTouch::kMoved : action.action == kUp ? ZuvevTouch::kEnded : ZuvevTouch::kCancelled;
            if (touch != nullptr)
            {
                touch->previousX = touch->x;
                touch->previousY = touch->y;
                touch->x = action.x;
                touch->y = action.y;
                touch->timestamp = timestamp;
                touch->phase = phase;
            }
        }
        if (touch == nullptr)
            return;

        ZuvevTouchEvent event;
        for (const Finger& down : m_Down)
            if (down.touch != nullptr)
                event.allTouches.push_back(down.touch);
        if (action.action == kUp || action.action == kCancel)
            event.allTouches.push_back(touch);
        touchMethod(phase, ZuvevTouchSet{ touch }, event);
    }
}
