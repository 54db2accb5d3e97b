#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"

#include <cmath>
#include <limits>
#include <thread>

#include "Platform/Device/ShellKeyboard.h"
#include "Platform/Device/Testing/TestShellKeyboard.h"
#include "Platform/Device/Testing/TestShell.h"
#include "PlatformDependent/iPhonePlayer/KeyboardOnScreen.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/SimulateInputEvents.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/Input/GUIEventManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
// A 320 x 568-point engine view on a 640 x 1136-pixel portrait screen.
class TouchInputTest : public ManagerContextTest
{
public:
    void SetUp() override
    {
        ManagerContextTest::SetUp();
        static const bool classesInitialized = (Object::CallInitializeClass(), true);
        (void)classesInitialized;
        input = MakeManager<InputManager>(ManagerContext::kInputManager);
        g_ViewInfo = ViewInfo();
        InitScreenManager();
        ViewInfo_OnViewResized(640, 1136, 1);
        ResetTestShellView();
        display::View& view = TestShellView();
        view.SetFrame({ 0.0, 0.0, double(320.0F), double(568.0F) });
        SetPlayerPauseState(kPlayerRunning);
        InputInit();
        ResetSimulatedMouseState();
        GetGUIEventManager().ClearEvents();
    }
    void TearDown() override
    {
        InputShutdown();
        ReleaseScreenManager();
        GetGUIEventManager().ClearEvents();
        ManagerContextTest::TearDown();
    }

    static ZuvevTouchRef MakeTouch(float x, float y, double timestamp = 1.0, display::View* view = ZuvevGetGLView())
    {
        ZuvevTouchRef touch = std::make_shared<ZuvevTouch>();
        touch->view = view;
        touch->x = touch->previousX = x;
        touch->y = touch->previousY = y;
        touch->timestamp = timestamp;
        return touch;
    }
    // The platform moves the touch to (x, y) and reports it.
    void Move(const ZuvevTouchRef& touch, float x, float y, int phase = ZuvevTouch::kMoved, double dt = 0.01)
    {
        touch->previousX = touch->x;
        touch->previousY = touch->y;
        touch->x = x;
        touch->y = y;
        touch->phase = phase;
        touch->timestamp += dt;
        Report({ touch });
    }
    // One event with these changed touches; every touch still down is in the event.
    void Report(const std::vector<ZuvevTouchRef>& changed)
    {
        for (const ZuvevTouchRef& touch : changed)
        {
            if (std::find(down.begin(), down.end(), touch) == down.end())
                down.push_back(touch);
        }
        iphone::OnProcessTouchEvents(changed, down);
        for (const ZuvevTouchRef& touch : changed)
        {
            if (touch->phase == ZuvevTouch::kEnded || touch->phase == ZuvevTouch::kCancelled)
                down.erase(std::find(down.begin(), down.end(), touch));
        }
    }
    static Touch TouchAt(unsigned index)
    {
        Touch touch;
        EXPECT_TRUE(GetTouch(index, touch));
        return touch;
    }
    static std::vector<InputEvent> TakeEvents()
    {
        std::vector<InputEvent> events;
        InputEvent event;
        while (GetGUIEventManager().PopEvent(event))
            events.push_back(event);
        return events;
    }
    // The pixel position (x, y) of the 640 x 1136 screen as a view point.
    static ZuvevTouchRef MakeTouchAtPixel(float x, float y) { return MakeTouch(x / 2.0F, (1136.0F - y) / 2.0F); }

    InputManager* input = nullptr;
    std::vector<ZuvevTouchRef> down;
};

// View points to pixels goes through a division: positions agree to a float's rounding.
void ExpectNear(const Vector2f& expected, const Vector2f& actual)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-3F);
    EXPECT_NEAR(expected.y, actual.y, 1e-3F);
}

TEST_F(TouchInputTest, Positions_MapViewPointsToBottomLeftPixels)
{
    Report({ MakeTouch(160.0F, 284.0F), MakeTouch(10.0F, 0.0F) });
    InputProcess();
    ASSERT_EQ(2u, GetTouchCount());
    EXPECT_EQ(Vector2f(320.0F, 568.0F), TouchAt(0).position);
    EXPECT_EQ(Vector2f(160.0F, 284.0F), TouchAt(0).rawPosition);
    EXPECT_EQ(1136.0F, TouchAt(1).position.y) << "the top edge is the screen height";
    EXPECT_EQ(1, TouchAt(1).fingerId);
    EXPECT_EQ(1.0F, TouchAt(0).pressure) << "no force touch on this host";
    EXPECT_EQ(0, TouchAt(0).type);
}

TEST_F(TouchInputTest, TwoMovesInOneFrame_SumIntoOneDelta)
{
    ZuvevTouchRef touch = MakeTouch(100.0F, 100.0F);
    Report({ touch });
    InputProcess();
    Move(touch, 110.0F, 100.0F);
    Move(touch, 130.0F, 90.0F);
    InputProcess();
    const Touch moved = TouchAt(0);
    EXPECT_EQ(ZuvevTouch::kMoved, moved.phase);
    EXPECT_EQ(Vector2f(60.0F, 20.0F), moved.deltaPosition);
    EXPECT_NEAR(0.02F, moved.deltaTime, 1e-6F);
}

TEST_F(TouchInputTest, BeganAndEndedInOneFrame_ArePublishedInTwoFrames)
{
    ZuvevTouchRef first = MakeTouch(5.0F, 5.0F);
    Report({ first });  // takes slot 0
    ZuvevTouchRef touch = MakeTouch(50.0F, 50.0F);
    Report({ touch });
    Move(touch, 60.0F, 50.0F, ZuvevTouch::kEnded);
    InputProcess();
    ASSERT_EQ(2u, GetTouchCount());
    EXPECT_EQ(ZuvevTouch::kBegan, TouchAt(1).phase);
    EXPECT_EQ(1, TouchAt(1).fingerId);
    InputProcess();
    ASSERT_EQ(2u, GetTouchCount());
    EXPECT_EQ(ZuvevTouch::kEnded, TouchAt(1).phase);
    EXPECT_EQ(Vector2f::zero, TouchAt(1).deltaPosition);
    EXPECT_EQ(1, TouchAt(1).fingerId);
    InputProcess();
    ASSERT_EQ(1u, GetTouchCount());
    EXPECT_EQ(ZuvevTouch::kStationary, TouchAt(0).phase);
}

TEST_F(TouchInputTest, StillFinger_IsStationaryWithZeroDelta)
{
    ZuvevTouchRef touch = MakeTouch(100.0F, 100.0F);
    Report({ touch });
    InputProcess();
    Move(touch, 120.0F, 100.0F);
    InputProcess();
    InputProcess();
    const Touch still = TouchAt(0);
    EXPECT_EQ(ZuvevTouch::kStationary, still.phase);
    EXPECT_EQ(Vector2f::zero, still.deltaPosition);
    EXPECT_NEAR(0.01F, still.deltaTime, 1e-6F) << "the delta time of its last event";
}

TEST_F(TouchInputTest, IgnoredViewsAndViewsBeforeLayout_AreNeverPublished)
{
    display::View overlay({ 0.0, 0.0, 100.0, 100.0 });
    iphone::SetTouchPolicy(&overlay, 0);
    Report({ MakeTouch(10.0F, 10.0F, 1.0, &overlay) });
    InputProcess();
    EXPECT_EQ(0u, GetTouchCount());

    // Mapped through the engine's view: its origin in the window moves the point.
    overlay.SetFrame({ 20.0, 0.0, 100.0, 100.0 });
    iphone::SetTouchPolicy(&overlay, 1);
    Report({ MakeTouch(10.0F, 284.0F, 1.0, &overlay) });
    InputProcess();
    ASSERT_EQ(1u, GetTouchCount());
    EXPECT_EQ(Vector2f(30.0F, 284.0F), TouchAt(0).rawPosition);
    iphone::DropTouchPolicy(&overlay);

    display::View unlaid({});  // bounds 0 x 0 before the first layout
    Report({ MakeTouch(10.0F, 10.0F, 1.0, &unlaid) });
    InputProcess();
    EXPECT_EQ(1u, GetTouchCount());
}

TEST_F(TouchInputTest, TooManyTouches_AndStaleTouches_AreLogged)
{
    LogCapture log;
    std::vector<ZuvevTouchRef> touches;
    for (int i = 0; i < kMaxTouchSlots + 1; ++i)
        touches.push_back(MakeTouch(1.0F, 1.0F));
    Report(touches);
    EXPECT_EQ(1u, log.Count("Out of free touches!"));
    InputProcess();
    EXPECT_EQ((size_t)kMaxTouchSlots, GetTouchCount());

    ResetTouches();
    down.clear();
    ZuvevTouchRef lost = MakeTouch(1.0F, 1.0F);
    Report({ lost });
    down.clear();  // the platform forgot it
    Report({ MakeTouch(2.0F, 2.0F) });
    EXPECT_EQ(1u, log.Count("Stale touch detected!"));
    InputProcess();
    EXPECT_EQ(ZuvevTouch::kCancelled, TouchAt(0).phase);
    EXPECT_EQ(1u, GetActiveTouchCount());
}

TEST_F(TouchInputTest, Queries_CountOnlyActiveDirectTouches)
{
    ZuvevTouchRef ending = MakeTouch(1.0F, 1.0F);
    ZuvevTouchRef indirect = MakeTouch(2.0F, 2.0F);
    indirect->type = ZuvevTouch::kIndirect;
    Report({ ending, indirect, MakeTouch(3.0F, 3.0F) });
    InputProcess();
    Move(ending, 1.0F, 1.0F, ZuvevTouch::kEnded);
    InputProcess();
    EXPECT_EQ(3u, GetTouchCount());
    EXPECT_EQ(1u, GetActiveTouchCount());
    Touch touch;
    EXPECT_FALSE(GetTouch(3, touch));
    EXPECT_FALSE(GetMousePresent());
}

TEST_F(TouchInputTest, WhilePaused_NoSnapshotIsTaken)
{
    ZuvevTouchRef touch = MakeTouch(1.0F, 1.0F);
    Report({ touch });
    ZuvevInputProcess();
    ASSERT_EQ(ZuvevTouch::kBegan, TouchAt(0).phase);
    SetPlayerPauseState(kPlayerPaused);
    const uint32_t frame = iphone::GetEventFrame();
    ZuvevInputProcess();
    EXPECT_EQ(ZuvevTouch::kBegan, TouchAt(0).phase);
    EXPECT_EQ(frame, iphone::GetEventFrame());
}

TEST_F(TouchInputTest, ControllerAndMotionReports_ReachTheInputManager)
{
    QueueShellJoystickPosition(2, 5, 0.75F);
    QueueShellKeyState(kKeyJoystickButton0 + 3, true);
    QueueShellMotionReport(kShellGravity, 0.0F, -1.0F, 0.0F);
    QueueShellMotionReport(kShellAttitude, 0.0F, 0.0F, 1.0F, 0.0F);
    ZuvevInputProcess();
    EXPECT_EQ(0.75F, input->GetJoystickPosition(2, 5));
    EXPECT_TRUE(input->GetKey(kKeyJoystickButton0 + 3));
    EXPECT_EQ(-1.0F, GetGravity().y);
    EXPECT_EQ(1.0F, GetAttitude().z);
}

// ---------------------------------------------------------------- simulated mouse

TEST_F(TouchInputTest, FirstTouch_MovesThenPressesTheMouse)
{
    ZuvevTouchRef touch = MakeTouchAtPixel(100.0F, 200.0F);
    Report({ touch });
    InputProcess();
    ExpectNear(Vector2f(100.0F, 200.0F), input->GetMousePosition());
    ExpectNear(Vector2f(100.0F, 200.0F), input->GetMouseDelta());
    EXPECT_TRUE(input->GetKey(kKeyMouse0));
    std::vector<InputEvent> events = TakeEvents();
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(InputEvent::kMouseMove, events[0].type);
    EXPECT_EQ(0, events[0].button);
    ExpectNear(Vector2f(100.0F, 936.0F), events[0].mousePosition);
    ExpectNear(Vector2f(100.0F, 200.0F), events[0].delta);
    EXPECT_EQ(InputEvent::kMouseDown, events[1].type);
    ExpectNear(Vector2f(100.0F, 936.0F), events[1].mousePosition);
    EXPECT_EQ(1.0F, events[1].pressure);
    EXPECT_EQ(1, events[1].clickCount);

    input->InputEndFrame();
    InputProcess();
    EXPECT_TRUE(TakeEvents().empty()) << "a still finger";
    EXPECT_TRUE(input->GetKey(kKeyMouse0));

    for (int frame = 0; frame < 2; ++frame)
    {
        Move(touch, touch->x + 5.0F, touch->y);
        InputProcess();
        events = TakeEvents();
        ASSERT_EQ(1u, events.size());
        EXPECT_EQ(InputEvent::kMouseDrag, events[0].type);
        EXPECT_EQ(0, events[0].button);
        ExpectNear(Vector2f(10.0F, 0.0F), events[0].delta);
    }

    input->InputEndFrame();
    Move(touch, touch->x + 5.0F, touch->y, ZuvevTouch::kEnded);
    InputProcess();
    EXPECT_FALSE(input->GetKey(kKeyMouse0));
    EXPECT_TRUE(input->GetKeyUp(kKeyMouse0));
    events = TakeEvents();
    ASSERT_EQ(3u, events.size());
    EXPECT_EQ(InputEvent::kMouseMove, events[0].type) << "the button is up now";
    EXPECT_EQ(InputEvent::kMouseUp, events[1].type);
    ExpectNear(Vector2f(130.0F, 936.0F), events[1].mousePosition);
    EXPECT_EQ(InputEvent::kMouseUp, events[2].type);
    const float far = std::numeric_limits<float>::max();
    EXPECT_EQ(Vector2f(far, far), events[2].mousePosition);
    EXPECT_EQ(0, events[2].clickCount);
}

TEST_F(TouchInputTest, TwoAndThreeFingers_HoldButtonsAtTheirAverage)
{
    ZuvevTouchRef a = MakeTouchAtPixel(100.0F, 100.0F);
    ZuvevTouchRef b = MakeTouchAtPixel(300.0F, 500.0F);
    Report({ a, b });
    InputProcess();
    EXPECT_TRUE(input->GetKey(kKeyMouse0));
    EXPECT_TRUE(input->GetKey(kKeyMouse0 + 1));
    ExpectNear(Vector2f(200.0F, 300.0F), input->GetMousePosition());
    TakeEvents();

    Move(a, a->x + 10.0F, a->y);
    Move(b, b->x + 10.0F, b->y);
    InputProcess();
    std::vector<InputEvent> events = TakeEvents();
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(InputEvent::kMouseDrag, events[0].type);
    EXPECT_EQ(1, events[0].button);

    Report({ MakeTouchAtPixel(220.0F, 300.0F) });  // at the average, so the mouse does not move
    InputProcess();
    EXPECT_EQ(3u, GetActiveTouchCount());
    EXPECT_TRUE(input->GetKey(kKeyMouse0 + 2));
    EXPECT_TRUE(TakeEvents().empty()) << "a third finger holds a key only";
}

TEST_F(TouchInputTest, WithoutMouseFromTouches_KeysStayButEventsCome)
{
    input->SetSimulateMouseWithTouches(false);
    Report({ MakeTouchAtPixel(100.0F, 200.0F) });
    InputProcess();
    EXPECT_FALSE(input->GetKey(kKeyMouse0));
    ExpectNear(Vector2f(100.0F, 200.0F), input->GetMousePosition());
    EXPECT_EQ(2u, TakeEvents().size());
}

// ---------------------------------------------------------------- accelerometer

TEST_F(TouchInputTest, Accelerations_KeepAtMost120PerFrameAndTheLastSample)
{
    iphone::OnDidAccelerate(0.0F, 0.0F, -1.0F, 10.0);
    iphone::OnDidAccelerate(0.0F, 0.5F, -1.0F, 10.25);
    std::vector<Acceleration> samples = GetAccelerations();
    ASSERT_EQ(2u, samples.size());
    EXPECT_EQ(0.0F, samples[0].deltaTime) << "the first sample after start-up";
    EXPECT_EQ(0.25F, samples[1].deltaTime);

    InputProcess();  // a new event frame starts a new list
    for (int i = 0; i < 130; ++i)
        iphone::OnDidAccelerate((float)i, 0.0F, 0.0F, 11.0 + i);
    samples = GetAccelerations();
    EXPECT_EQ((size_t)kMaxQueuedAccelerationEvents, samples.size());
    EXPECT_EQ(119.0F, samples.back().acceleration.x);
    EXPECT_EQ(129.0F, GetAcceleration().x);
}

TEST_F(TouchInputTest, Accelerations_FromTheSensorThread_WhileTheMainThreadReads)
{
    std::thread sensor([] {
        for (int i = 0; i < 2000; ++i)
            iphone::OnDidAccelerate(1.0F, 2.0F, (float)i, 0.01 * i);
    });
    for (int i = 0; i < 200; ++i)
    {
        // Either a whole sample or the zero of a new frame's reset, never a mix.
        const Vector3f sample = GetAcceleration();
        const bool reset = sample.x == 0.0F && sample.y == 0.0F && sample.z == 0.0F;
        const bool whole = sample.x == 1.0F && sample.y == 2.0F && sample.z == std::floor(sample.z) && sample.z <= 1999.0F;
        EXPECT_TRUE(reset || whole) << sample.x << ", " << sample.y << ", " << sample.z;
        InputProcess();
    }
    sensor.join();
    EXPECT_EQ(1999.0F, GetAcceleration().z);
}

// ---------------------------------------------------------------- keyboard

TEST_F(TouchInputTest, Keyboard_IsShownAtTheNextDelivery_AndStaysWhenDestroyed)
{
    ResetShellKeyboard();
    iphone::ClearShowKeyboardPending();
    {
        KeyboardOnScreen keyboard("hello", 3, true, false, true, false, "name");
        EXPECT_TRUE(iphone::IsShowKeyboardPending());
        EXPECT_FALSE(keyboard.isActive()) << "not shown inside the constructor";
        EXPECT_EQ(0, GetShellKeyboardState().showCount);
        EXPECT_EQ(3u, GetShellKeyboardState().keyboardType);
        EXPECT_TRUE(GetShellKeyboardState().secure);
        EXPECT_EQ("name", GetShellKeyboardState().placeholder);
        EXPECT_TRUE(keyboard.GetAutocorrection() && keyboard.GetSecure());
        EXPECT_FALSE(keyboard.GetMultiline() || keyboard.GetAlert());
        EXPECT_EQ(3u, keyboard.GetKeyboardType());
        EXPECT_EQ("hello", keyboard.getText());
        keyboard.setActive(true);
        keyboard.setText("bye");
        EXPECT_TRUE(keyboard.isActive());
        ShellKeyboardFinish(true);
        EXPECT_TRUE(keyboard.isDone());
        EXPECT_TRUE(keyboard.wasCanceled());
        EXPECT_EQ("bye", keyboard.getText());
        keyboard.setActive(true);
    }
    EXPECT_EQ(0, GetShellKeyboardState().hideCount) << "destroying does not hide";
    EXPECT_TRUE(ZuvevKeyboard_IsActive());
    KeyboardOnScreen::Hide();
    EXPECT_FALSE(ZuvevKeyboard_IsActive());
}
} // namespace
