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

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Display/Touch.h"

namespace display
{
    // The touches down, by device and finger, as the platform's touches on a
    // view: each change goes to a touch method with the one touch it changed
    // and the event of every touch down at that moment (and the one that just
    // ended). While the view's multiple-touch flag is off, a finger that goes
    // down while a delivered one is down is kept from the view, as are its
    // moves and its end. A finger that goes down on a subview that takes
    // touches (View::HitTest) goes to that subview's TouchChanged instead,
    // with its moves and its end, and never to the view's touch method.
    class TouchTracker
    {
    public:
        // A view's touch method: the phase of the changed touch
        // (ZuvevTouch::kBegan, kMoved, kEnded or kCancelled), the set of
        // that touch and the event of all touches.
        typedef std::function<void(int phase, const ZuvevTouchSet& touches, const ZuvevTouchEvent& event)> TouchMethod;

        // True when the view's touch method was called. A second down, or a
        // move or end of nothing down, changes nothing.
        bool Change(int64_t device, int64_t finger, int phase, float x, float y, double timestamp, View& view, const TouchMethod& touchMethod);
        // Every delivered touch down is cancelled, last first; the kept ones
        // are forgotten.
        void CancelAll(double timestamp, View& view, const TouchMethod& touchMethod);
        // Forgets the touches down without sending anything.
        void Clear() { m_Down.clear(); }

    private:
        struct Down
        {
            int64_t device;
            int64_t finger;
            ZuvevTouchRef touch;  // null for a finger the view does not get
            View* subview = nullptr;  // the subview that took the finger
            std::weak_ptr<const void> subviewAlive;
        };
        static void DeliverToSubview(View& subview, const View& view, int phase, float x, float y);
        std::vector<Down> m_Down;
    };

    class TouchScript
    {
    public:
        enum Action { kDown, kMove, kUp, kCancel };
        typedef TouchTracker::TouchMethod TouchMethod;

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
        // The earliest frame of an action; -1 without any.
        int FirstFrame() const;

    private:
        struct ScriptedAction
        {
            int frame;
            int finger;
            Action action;
            float x, y;
        };

        std::vector<ScriptedAction> m_Actions;
        TouchTracker m_Fingers;
    };
}
