#pragma once
// The headless driver's fingers, in place of the person and the operating
// system: touches scripted per tick ("--touch FRAME:FINGER:PHASE:X:Y"),
// delivered before the tick's input processing through the touch entry
// points, one event each in the order given, each event carrying every
// touch still down. Like the platform, while the engine view's
// multiple-touch flag is off a finger that goes down while a delivered one
// is down is never delivered, nor are its moves and its end.
//
// Threads: main thread.

#include <string>
#include <vector>

#include "Platform/Device/ShellView.h"

class ScriptedTouches
{
public:
    enum Phase { kDown, kMove, kUp, kCancel };

    // "FRAME:FINGER:PHASE:X:Y": the tick, a finger number of the script's
    // choosing, "down", "move", "up" or "cancel", and the location in view
    // points (top-left origin). False for anything else.
    bool Add(const std::string& text);
    void Add(int frame, int finger, Phase phase, float x, float y);

    // The tick's events, each stamped with the given time (seconds). An event
    // for a finger that is not down in the way it needs is dropped: a second
    // down, or a move or end without a down.
    void Deliver(int frame, double timestamp);

    bool Empty() const { return m_Events.empty(); }

private:
    struct Event
    {
        int frame;
        int finger;
        Phase phase;
        float x, y;
    };
    struct Finger
    {
        int finger;
        ZuvevTouchRef touch;   // null for a finger the platform keeps to itself
    };

    void Send(const Event& event, double timestamp);

    std::vector<Event> m_Events;
    std::vector<Finger> m_Down;
};

// The driver's one script.
ScriptedTouches& GetDriverTouches();
