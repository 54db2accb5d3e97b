#pragma once
// Scripted fingers in place of a person on the screen: finger actions given
// per frame ("FRAME:FINGER:PHASE:X:Y"), turned into the platform's touches
// the way the system does it, and handed to a view's touch methods: one call
// per action in the order given, with the one touch it changed and the event
// of every touch down at that moment. While the view's multiple-touch flag is
// off, a finger that goes down while a delivered one is down is kept from the
// view, as are its moves and its end.
//
// Threads: main thread.

#include <functional>
#include <string>
#include <vector>

#include "Platform/Display/Touch.h"

namespace display
{
    class TouchScript
    {
    public:
        enum Action { kDown, kMove, kUp, kCancel };
        // A view's touch method: the phase of the changed touch
        // (ZuvevTouch::kBegan, kMoved, kEnded or kCancelled), the set of
        // that touch and the event of all touches.
        typedef std::function<void(int phase, const ZuvevTouchSet& touches, const ZuvevTouchEvent& event)> TouchMethod;

        // "FRAME:FINGER:PHASE:X:Y": the frame, a finger number of the
        // script's choosing, "down", "move", "up" or "cancel", and the
        // location in view points (top-left origin). False for anything else.
        bool Add(const std::string& text);
        void Add(int frame, int finger, Action action, float x, float y);

        // The frame's actions on the view, each touch stamped with the given
        // time (seconds). An action the finger's state does not allow is
        // dropped: a second down, or a move or end without a down. Without a
        // view nothing is delivered (the actions stay unplayed).
        void Deliver(int frame, double timestamp, View* view, const TouchMethod& touchMethod);

        bool Empty() const { return m_Actions.empty(); }

    private:
        struct ScriptedAction
        {
            int frame;
            int finger;
            Action action;
            float x, y;
        };
        struct Finger
        {
            int finger;
            ZuvevTouchRef touch;  // null for a finger the view does not get
        };

        void Play(const ScriptedAction& action, double timestamp, View& view, const TouchMethod& touchMethod);

        std::vector<ScriptedAction> m_Actions;
        std::vector<Finger> m_Down;
    };
}
