#include "PlatformDependent/iPhonePlayer/iPhoneInputScriptedTouches.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "PlatformDependent/iPhonePlayer/iPhoneInputEntryPoints.h"

namespace
{
    bool ParsePhase(const char* text, ScriptedTouches::Phase& phase)
    {
        static const struct
        {
            const char* name;
            ScriptedTouches::Phase phase;
        } kPhases[] = {{"down", ScriptedTouches::kDown}, {"move", ScriptedTouches::kMove}, {"up", ScriptedTouches::kUp},
                       {"cancel", ScriptedTouches::kCancel}};
        for (const auto& entry : kPhases)
            if (std::strcmp(entry.name, text) == 0)
            {
                phase = entry.phase;
                return true;
            }
        return false;
    }
}

bool ScriptedTouches::Add(const std::string& text)
{
    int frame = 0, finger = 0, consumed = 0;
    char phaseName[8] = {};
    float x = 0.0F, y = 0.0F;
    if (std::sscanf(text.c_str(), "%d:%d:%7[a-z]:%f:%f%n", &frame, &finger, phaseName, &x, &y, &consumed) != 5 ||
        size_t(consumed) != text.size() || frame < 0)
        return false;
    Phase phase;
    if (!ParsePhase(phaseName, phase))
        return false;
    Add(frame, finger, phase, x, y);
    return true;
}

void ScriptedTouches::Add(int frame, int finger, Phase phase, float x, float y)
{
    m_Events.push_back(Event{frame, finger, phase, x, y});
}

void ScriptedTouches::Deliver(int frame, double timestamp)
{
    for (const Event& event : m_Events)
        if (event.frame == frame)
            Send(event, timestamp);
}

void ScriptedTouches::Send(const Event& event, double timestamp)
{
    display::View* view = ZuvevGetGLView();
    if (view == nullptr)
        return;
    const auto found = std::find_if(m_Down.begin(), m_Down.end(), [&](const Finger& down) { return down.finger == event.finger; });
    if ((event.phase == kDown) == (found != m_Down.end()))
        return;
    ZuvevTouchRef touch;
    if (event.phase == kDown)
    {
        const bool anotherDelivered = std::any_of(m_Down.begin(), m_Down.end(), [](const Finger& down) { return down.touch != nullptr; });
        if (view->MultipleTouchEnabled() || !anotherDelivered)
        {
            touch = std::make_shared<ZuvevTouch>();
            touch->view = view;
            touch->x = touch->previousX = event.x;
            touch->y = touch->previousY = event.y;
            touch->timestamp = timestamp;
            touch->phase = ZuvevTouch::kBegan;
        }
        m_Down.push_back(Finger{event.finger, touch});
    }
    else
    {
        touch = found->touch;
        if (event.phase != kMove)
            m_Down.erase(found);
        if (touch != nullptr)
        {
            touch->previousX = touch->x;
            touch->previousY = touch->y;
            touch->x = event.x;
            touch->y = event.y;
            touch->timestamp = timestamp;
            touch->phase = event.phase == kMove ? ZuvevTouch::kMoved : event.phase == kUp ? ZuvevTouch::kEnded : ZuvevTouch::kCancelled;
        }
    }
    if (touch == nullptr)
        return;

    ZuvevTouchEvent platformEvent;
    for (const Finger& down : m_Down)
        if (down.touch != nullptr)
            platformEvent.allTouches.push_back(down.touch);
    if (event.phase == kUp || event.phase == kCancel)
        platformEvent.allTouches.push_back(touch);
    const ZuvevTouchSet changed{touch};
    switch (event.phase)
    {
        case kDown: ZuvevSendTouchesBegin(&changed, &platformEvent); break;
        case kMove: ZuvevSendTouchesMoved(&changed, &platformEvent); break;
        case kUp: ZuvevSendTouchesEnded(&changed, &platformEvent); break;
        case kCancel: ZuvevSendTouchesCancelled(&changed, &platformEvent); break;
    }
}

ScriptedTouches& GetDriverTouches()
{
    static ScriptedTouches touches;
    return touches;
}
