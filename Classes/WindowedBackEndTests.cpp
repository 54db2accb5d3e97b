// The windowed back-end's touches: which SDL events are touches, and the
// touches by device and finger through the rendering view.
#include "Classes/WindowedBackEnd.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/UI/ViewEngine.h"
#include "Classes/UI/ZuvevView.h"

namespace
{
    SDL_Event Mouse(Uint32 type, Uint8 button, Uint32 which, int x, int y)
    {
        SDL_Event event;
        SDL_zero(event);
        event.type = type;
        if (type == SDL_MOUSEMOTION)
        {
            event.motion.which = which;
            event.motion.state = button;  // a button mask here
            event.motion.x = x;
            event.motion.y = y;
        }
        else
        {
            event.button.which = which;
            event.button.button = button;
            event.button.x = x;
            event.button.y = y;
        }
        return event;
    }

    SDL_Event Finger(Uint32 type, SDL_TouchID device, SDL_FingerID finger, float x, float y)
    {
        SDL_Event event;
        SDL_zero(event);
        event.type = type;
        event.tfinger.touchId = device;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        return event;
    }

    // "PHASE changed/all at X,Y (from PX,PY)" for each call the view makes.
    class RecordingTouches : public ViewEngine
    {
    public:
        std::vector<std::string> log;
        void SendTouches(TouchPhase phase, const ZuvevTouchSet* touches, const ZuvevTouchEvent* event) override
        {
            static const char* const kNames[] = { "began", "moved", "ended", "cancelled" };
            const ZuvevTouch& touch = *touches->front();
            char line[128];
            std::snprintf(line, sizeof(line), "%s %zu/%zu at %g,%g from %g,%g", kNames[phase], touches->size(), event->allTouches.size(), touch.x, touch.y,
                          touch.previousX, touch.previousY);
            log.push_back(line);
        }
    };

    WindowedBackEnd::TouchChange Change(int64_t finger, int phase, float x, float y)
    {
        WindowedBackEnd::TouchChange change;
        change.device = 1;
        change.finger = finger;
        change.phase = phase;
        change.x = x;
        change.y = y;
        return change;
    }
}

TEST(WindowedBackEnd, TouchFromEvent_LeftButtonAndFingersAreTouches_MouseEventsMadeFromFingersAreNot)
{
    struct Case
    {
        const char* name;
        SDL_Event event;
        bool touch;
        int64_t device, finger;
        int phase;
        float x, y;
    };
    const Case cases[] = {
        { "left down", Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 10, 20), true, SDL_MOUSE_TOUCHID, 0, ZuvevTouch::kBegan, 10, 20 },
        { "left up", Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 11, 21), true, SDL_MOUSE_TOUCHID, 0, ZuvevTouch::kEnded, 11, 21 },
        { "right down", Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 10, 20), false, 0, 0, 0, 0, 0 },
        { "left down from a finger", Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID, 10, 20), false, 0, 0, 0, 0, 0 },
        { "drag", Mouse(SDL_MOUSEMOTION, SDL_BUTTON_LMASK, 0, 12, 22), true, SDL_MOUSE_TOUCHID, 0, ZuvevTouch::kMoved, 12, 22 },
        { "hover", Mouse(SDL_MOUSEMOTION, 0, 0, 12, 22), false, 0, 0, 0, 0, 0 },
        { "drag from a finger", Mouse(SDL_MOUSEMOTION, SDL_BUTTON_LMASK, SDL_TOUCH_MOUSEID, 12, 22), false, 0, 0, 0, 0, 0 },
        { "finger down", Finger(SDL_FINGERDOWN, 3, 7, 0.25F, 0.5F), true, 3, 7, ZuvevTouch::kBegan, 80, 284 },
        { "finger motion", Finger(SDL_FINGERMOTION, 3, 7, 0.5F, 0.25F), true, 3, 7, ZuvevTouch::kMoved, 160, 142 },
        { "finger up", Finger(SDL_FINGERUP, 3, 9, 1.0F, 1.0F), true, 3, 9, ZuvevTouch::kEnded, 320, 568 },
        { "key", [] { SDL_Event e; SDL_zero(e); e.type = SDL_KEYDOWN; return e; }(), false, 0, 0, 0, 0, 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WindowedBackEnd::TouchChange change;
        ASSERT_EQ(WindowedBackEnd::TouchFromEvent(c.event, 320, 568, change), c.touch);
        if (!c.touch)
            continue;
        EXPECT_EQ(change.device, c.device);
        EXPECT_EQ(change.finger, c.finger);
        EXPECT_EQ(change.phase, c.phase);
        EXPECT_FLOAT_EQ(change.x, c.x);
        EXPECT_FLOAT_EQ(change.y, c.y);
    }
}

TEST(WindowedBackEnd, WindowTouches_FingersByIdThroughTheView_WithEveryTouchDown)
{
    RecordingTouches engine;
    ZuvevView view({ 0, 0, 320, 568 }, 1.0, &engine);
    view.platformView()->SetMultipleTouchEnabled(true);
    WindowedBackEnd::WindowTouches touches;
    touches.Change(view, Change(7, ZuvevTouch::kBegan, 10, 10), 1.0);
    touches.Change(view, Change(7, ZuvevTouch::kBegan, 11, 11), 1.0);  // a repeat: ignored
    touches.Change(view, Change(9, ZuvevTouch::kBegan, 90, 90), 1.0);
    touches.Change(view, Change(7, ZuvevTouch::kMoved, 20, 20), 1.0);
    touches.Change(view, Change(9, ZuvevTouch::kEnded, 95, 95), 1.0);
    touches.Change(view, Change(9, ZuvevTouch::kEnded, 95, 95), 1.0);  // nothing down: ignored
    touches.Change(view, Change(7, ZuvevTouch::kEnded, 30, 30), 1.0);
    EXPECT_EQ(engine.log, (std::vector<std::string>{ "began 1/1 at 10,10 from 10,10", "began 1/2 at 90,90 from 90,90", "moved 1/2 at 20,20 from 10,10",
                                                     "ended 1/2 at 95,95 from 90,90", "ended 1/1 at 30,30 from 20,20" }));
    EXPECT_EQ(touches.Began(), 2);
    EXPECT_EQ(touches.Ended(), 2);
}

TEST(WindowedBackEnd, WindowTouches_OnASingleTouchView_ASecondFingerIsNeverDelivered_CancelAllEndsTheRest)
{
    RecordingTouches engine;
    ZuvevView view({ 0, 0, 320, 568 }, 1.0, &engine);
    view.platformView()->SetMultipleTouchEnabled(false);
    WindowedBackEnd::WindowTouches touches;
    touches.Change(view, Change(7, ZuvevTouch::kBegan, 10, 10), 1.0);
    touches.Change(view, Change(9, ZuvevTouch::kBegan, 90, 90), 1.0);
    touches.Change(view, Change(7, ZuvevTouch::kEnded, 12, 12), 1.0);
    touches.Change(view, Change(9, ZuvevTouch::kMoved, 91, 91), 1.0);  // still undelivered, though alone now
    touches.Change(view, Change(9, ZuvevTouch::kEnded, 92, 92), 1.0);
    touches.Change(view, Change(5, ZuvevTouch::kBegan, 50, 50), 1.0);
    touches.Change(view, Change(9, ZuvevTouch::kBegan, 60, 60), 1.0);  // beside 5: undelivered
    touches.CancelAll(view, 2.0);
    touches.Change(view, Change(5, ZuvevTouch::kEnded, 50, 50), 1.0);  // cancelled already: ignored
    EXPECT_EQ(engine.log, (std::vector<std::string>{ "began 1/1 at 10,10 from 10,10", "ended 1/1 at 12,12 from 10,10", "began 1/1 at 50,50 from 50,50",
                                                     "cancelled 1/1 at 50,50 from 50,50" }));
    EXPECT_EQ(touches.Began(), 2);
    EXPECT_EQ(touches.Ended(), 1);
    EXPECT_EQ(touches.Cancelled(), 1);
}
