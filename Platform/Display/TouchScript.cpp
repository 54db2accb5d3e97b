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

    int TouchScript::FirstFrame() const
    {
        int first = -1;
        for (const ScriptedAction& action : m_Actions)
            if (first < 0 || action.frame < first)
                first = action.frame;
        return first;
    }

    void TouchScript::Deliver(int frame, double timestamp, View* view, const TouchMethod& touchMethod)
    {
        if (view == nullptr)
            return;
        static const int kPhases[] = { ZuvevTouch::kBegan, ZuvevTouch::kMoved, ZuvevTouch::kEnded, ZuvevTouch::kCancelled };
        for (const ScriptedAction& action : m_Actions)
            if (action.frame == frame)
                m_Fingers.Change(0, action.finger, kPhases[action.action], action.x, action.y, timestamp, *view, touchMethod);
    }

    void TouchTracker::DeliverToSubview(View& subview, const View& view, int phase, float x, float y)
    {
        double localX = x, localY = y;
        view.ConvertPoint(localX, localY, subview);
        subview.TouchChanged(phase, localX, localY);
    }

    bool TouchTracker::Change(int64_t device, int64_t finger, int phase, float x, float y, double timestamp, View& view, const TouchMethod& touchMethod)
    {
        const auto found = std::find_if(m_Down.begin(), m_Down.end(), [&](const Down& down) { return down.device == device && down.finger == finger; });
        if ((phase == ZuvevTouch::kBegan) == (found != m_Down.end()))
            return false;
        ZuvevTouchRef touch;
        if (phase == ZuvevTouch::kBegan)
        {
            View* hit = view.HitTest(x, y);
            if (hit != nullptr && hit != &view)
            {
                m_Down.push_back(Down{ device, finger, nullptr, hit, hit->Lifetime() });
                DeliverToSubview(*hit, view, phase, x, y);
                return false;
            }
            const bool anotherDelivered = std::any_of(m_Down.begin(), m_Down.end(), [](const Down& down) { return down.touch != nullptr; });
            if (view.MultipleTouchEnabled() || !anotherDelivered)
            {
                touch = std::make_shared<ZuvevTouch>();
                touch->view = &view;
                touch->x = touch->previousX = x;
                touch->y = touch->previousY = y;
            }
            m_Down.push_back(Down{ device, finger, touch, nullptr, {} });
        }
        else
        {
            touch = found->touch;
            View* subview = found->subviewAlive.expired() ? nullptr : found->subview;
            const bool taken = found->subview != nullptr;
            if (phase != ZuvevTouch::kMoved)
                m_Down.erase(found);
            if (taken)
            {
                if (subview != nullptr)
                    DeliverToSubview(*subview, view, phase, x, y);
                return false;
            }
            if (touch != nullptr)
            {
                touch->previousX = touch->x;
                touch->previousY = touch->y;
                touch->x = x;
                touch->y = y;
            }
        }
        if (touch == nullptr)
            return false;
        touch->phase = phase;
        touch->timestamp = timestamp;

        ZuvevTouchEvent event;
        for (const Down& down : m_Down)
            if (down.touch != nullptr)
                event.allTouches.push_back(down.touch);
        if (phase == ZuvevTouch::kEnded || phase == ZuvevTouch::kCancelled)
            event.allTouches.push_back(touch);
        touchMethod(phase, ZuvevTouchSet{ touch }, event);
        return true;
    }

    void TouchTracker::CancelAll(double timestamp, View& view, const TouchMethod& touchMethod)
    {
        while (!m_Down.empty())
        {
            const Down down = m_Down.back();
            if (down.subview != nullptr && !down.subviewAlive.expired())
            {
                m_Down.pop_back();
                down.subview->TouchChanged(ZuvevTouch::kCancelled, -1.0, -1.0);
            }
            else if (down.touch == nullptr)
                m_Down.pop_back();
            else
                Change(down.device, down.finger, ZuvevTouch::kCancelled, down.touch->x, down.touch->y, timestamp, view, touchMethod);
        }
    }
}
