// Script code reading touches, the simulated mouse, the touch keyboard and
// the cursor over the platform input, fed through the shell's touch entry
// points and ticked as the headless driver ticks.
#include "EngineScriptingAPI/Input/Input.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "EngineScriptingAPI/Application/Application.h"
#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "EngineScriptingAPI/Input/Cursor.h"
#include "EngineScriptingAPI/Input/SendMouseEvents.h"
#include "EngineScriptingAPI/Camera/Camera.h"
#include "EngineScriptingAPI/Input/TouchScreenKeyboard.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/ZuvevEngineAssembly.h"
#include "Platform/Clock/PlatformClock.h"
#include "Platform/Device/PlatformDevice.h"
#include "Platform/Device/ShellKeyboard.h"
#include "Platform/Device/Testing/TestShellKeyboard.h"
#include "Platform/Device/Testing/TestShell.h"
#include "PlatformDependent/iPhonePlayer/KeyboardOnScreen.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/SimulateInputEvents.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInputEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/HeadlessInputTestSupport.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/Camera/GUILayerTestSupport.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Interfaces/IPhysics2D.h"
#include "Runtime/Interfaces/Physics2DQueryModuleTestSupport.h"
#include "Runtime/Interfaces/RaycastModuleTestSupport.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/Input/GUIEventManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Mono/ScriptFrameTestSupport.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingManager.h"

using EngineScriptingAPITest::FindMethod;
using EngineScriptingAPITest::MessageRaisedBy;
using EngineScriptingAPITest::U8;
namespace Script = ZuvevEngine;

namespace InputScripts
{
    // What a reader's Update saw in one frame.
    struct FrameRecord
    {
        int count = 0;
        std::vector<::Touch> touches;   // Input.touches
        std::vector<::Touch> indexed;   // GetTouch(i), i below count
        std::string pastTheEnd;         // what GetTouch(count) raised
        bool down[2] = {}, held[2] = {}, up[2] = {};
        Vector3f mouse;
    };
    std::vector<FrameRecord>& Records()
    {
        static std::vector<FrameRecord> records;
        return records;
    }

    // The test's internal call: a touch's whole record, as the engine wrote it.
    void KeepTouch(const ::Touch* touch, int32_t indexed)
    {
        FrameRecord& record = Records().back();
        (indexed != 0 ? record.indexed : record.touches).push_back(*touch);
    }

    class TouchReader : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(TouchReader, ZuvevEngine::MonoBehaviour)
    public:
        void Update()
        {
            static auto* const keep = Vu2Rid::InternalCall<void (*)(const ::Touch*, int32_t)>(
                "InputScripts.TouchReader::KeepTouch(ZuvevEngine.Touch&,System.Int32)");
            Records().emplace_back();
            const int32_t count = Script::Input::get_touchCount();
            Records().back().count = count;
            Vu2Rid::ArrayOf<Script::Touch> touches = Script::Input::get_touches();
            for (uintptr_t i = 0; i < touches.Length(); ++i)
                keep(reinterpret_cast<const ::Touch*>(&touches[i]), 0);
            for (int32_t i = 0; i < count; ++i)
            {
                const Script::Touch touch = Script::Input::GetTouch(i);
                keep(reinterpret_cast<const ::Touch*>(&touch), 1);
            }
            FrameRecord& record = Records().back();
            record.pastTheEnd = MessageRaisedBy([count] { Script::Input::GetTouch(count); });
            for (int button = 0; button < 2; ++button)
            {
                record.down[button] = Script::Input::GetMouseButtonDown(button);
                record.held[button] = Script::Input::GetMouseButton(button);
                record.up[button] = Script::Input::GetMouseButtonUp(button);
            }
            const Script::Vector3 mouse = Script::Input::get_mousePosition();
            record.mouse = Vector3f(mouse.x, mouse.y, mouse.z);
        }
    };

    // Messages heard, "<game object>.<message without OnMouse>"; one message
    // name may destroy the receiver's game object at once.
    std::vector<std::string>& Heard()
    {
        static std::vector<std::string> heard;
        return heard;
    }
    std::string& DestroyOn()
    {
        static std::string message;
        return message;
    }

    class MouseReceiver : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(MouseReceiver, ZuvevEngine::MonoBehaviour)
    public:
        void Hear(const char* message)
        {
            Heard().push_back(get_gameObject()->get_name()->ToUTF8() + "." + message);
            if (DestroyOn() == message)
                ZuvevEngine::Object::DestroyImmediate(get_gameObject());
        }
        void OnMouseDown() { Hear("Down"); }
        void OnMouseDrag() { Hear("Drag"); }
        void OnMouseUp() { Hear("Up"); }
        void OnMouseUpAsButton() { Hear("UpAsButton"); }
        void OnMouseEnter() { Hear("Enter"); }
        void OnMouseOver() { Hear("Over"); }
        void OnMouseExit() { Hear("Exit"); }
    };

    void RegisterImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("InputScripts.dll");
        Vu2Rid::RegisterClass<TouchReader>(image, "InputScripts", "TouchReader");
        Vu2Rid::RegisterClass<MouseReceiver>(image, "InputScripts", "MouseReceiver");
        Vu2Rid::RegisterInternalCall("InputScripts.TouchReader::KeepTouch", &KeepTouch);
    }
}

VU2RID_DESCRIBE(InputScripts::TouchReader)
{
    VU2RID_METHOD(Update);
}
VU2RID_DESCRIBE(InputScripts::MouseReceiver)
{
    VU2RID_METHOD(OnMouseDown);
    VU2RID_METHOD(OnMouseDrag);
    VU2RID_METHOD(OnMouseUp);
    VU2RID_METHOD(OnMouseUpAsButton);
    VU2RID_METHOD(OnMouseEnter);
    VU2RID_METHOD(OnMouseOver);
    VU2RID_METHOD(OnMouseExit);
}

namespace
{
    using InputScripts::FrameRecord;
    using InputScripts::Records;

    // A 320 x 568-point engine view on a 640 x 1136-pixel portrait screen,
    // OS version "9.3", a reader script on a game object, and the driver's
    // tick: UI events, input processing, one frame of scripts.
    class ScriptInput : public EngineScriptingAPITest::OverTheEngine
    {
    protected:
        void SetUp() override
        {
            OverTheEngine::SetUp();
            static const bool s_Registered = (Vu2Rid::QueueImageRegistration(InputScripts::RegisterImage), true);
            (void)s_Registered;
            EnsureObjectLifecycleInitialized();
            MonoManager* manager = MakeManager<MonoManager>(ManagerContext::kMonoManager);
            manager->SetAssemblyNames({ZuvevEngine::kAssemblyName, "InputScripts.dll"});
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
            MakeManager<TimeManager>(ManagerContext::kTimeManager);
            MakeManager<DelayedCallManager>(ManagerContext::kDelayedCallManager);
            StartTimeManagerAtZero(GetTimeManager());
            while (GetTimeManager().StepFixedTime())
            {
            }
            m_Input = MakeManager<InputManager>(ManagerContext::kInputManager);
            SetDeviceSystemVersion("9.3");
            g_ViewInfo = ViewInfo();
            InitScreenManager();
            ViewInfo_OnViewResized(640, 1136, 1);
            ResetTestShellView();
            display::View& view = TestShellView();
            view.SetFrame({ 0.0, 0.0, double(320.0F), double(568.0F) });
            view.SetMultipleTouchEnabled(true);
            SetPlayerPauseState(kPlayerRunning);
            InputInit();
            ResetSimulatedMouseState();
            GetGUIEventManager().ClearEvents();
            ResetShellKeyboard();
            Records().clear();
        }
        void TearDown() override
        {
            if (::Object* object = m_Reader != 0 ? ::Object::IDToPointer(m_Reader) : nullptr)
                DestroyObjectHighLevel(object, true);
            GetDelayedCallManager().ClearAll();
            InputShutdown();
            ReleaseScreenManager();
            GetGUIEventManager().ClearEvents();
            ResetShellKeyboard();
            SetDeviceSystemVersion(nullptr);
            ResetTestShellView();
            Records().clear();
            OverTheEngine::TearDown();
        }

        void AddReader()
        {
            ZuvevEngine::GameObject* gameObject = Vu2Rid::New<ZuvevEngine::GameObject>(Vu2Rid::NewString("Reader"));
            m_Reader = gameObject->GetInstanceID();
            ASSERT_NE(nullptr, gameObject->AddComponent<InputScripts::TouchReader>());
        }

        // The driver's tick after the shell's events.
        void Tick()
        {
            iphone::DeliverZuvevUIEvents();
            ZuvevInputProcess();
            m_Input->ProcessInput();
            RunScriptFrame(*m_Clock, 0.02);
            m_Input->InputEndFrame();
        }

        static ZuvevTouchRef Finger(float x, float y, double timestamp)
        {
            ZuvevTouchRef touch = std::make_shared<ZuvevTouch>();
            touch->view = ZuvevGetGLView();
            touch->x = touch->previousX = x;
            touch->y = touch->previousY = y;
            touch->timestamp = timestamp;
            return touch;
        }
        // One platform event through the entry point of the touch's new phase;
        // every touch still down rides along.
        void Send(const ZuvevTouchRef& touch, int phase, float x, float y, double timestamp)
        {
            touch->previousX = touch->x;
            touch->previousY = touch->y;
            touch->x = x;
            touch->y = y;
            touch->phase = phase;
            touch->timestamp = timestamp;
            if (std::find(m_Down.begin(), m_Down.end(), touch) == m_Down.end())
                m_Down.push_back(touch);
            const ZuvevTouchSet changed{touch};
            const ZuvevTouchEvent event{m_Down};
            switch (phase)
            {
                case ZuvevTouch::kBegan: ZuvevSendTouchesBegin(&changed, &event); break;
                case ZuvevTouch::kMoved: ZuvevSendTouchesMoved(&changed, &event); break;
                case ZuvevTouch::kEnded: ZuvevSendTouchesEnded(&changed, &event); break;
                default: ZuvevSendTouchesCancelled(&changed, &event); break;
            }
            if (phase == ZuvevTouch::kEnded || phase == ZuvevTouch::kCancelled)
                m_Down.erase(std::find(m_Down.begin(), m_Down.end(), touch));
        }
        ZuvevTouchRef Begin(float x, float y, double timestamp = 0.0)
        {
            ZuvevTouchRef touch = Finger(x, y, timestamp);
            Send(touch, ZuvevTouch::kBegan, x, y, timestamp);
            return touch;
        }

        InputManager* m_Input = nullptr;
        int m_Reader = 0;
        std::vector<ZuvevTouchRef> m_Down;
        ScopedManualTimeSource m_Clock;
    };

    struct ExpectedTouch
    {
        int fingerId;
        int phase;
        float x, y, dx, dy;
    };
    // -1: not checked.
    struct ExpectedMouse
    {
        int down0, held0, up0, down1, held1, up1;
    };

    void ExpectTouches(const std::vector<ExpectedTouch>& expected, const FrameRecord& record, int frame)
    {
        ASSERT_EQ(int(expected.size()), record.count) << "frame " << frame;
        ASSERT_EQ(expected.size(), record.touches.size()) << "frame " << frame;
        ASSERT_EQ(expected.size(), record.indexed.size()) << "frame " << frame;
        for (size_t i = 0; i < expected.size(); ++i)
        {
            const ::Touch& touch = record.indexed[i];
            EXPECT_EQ(0, std::memcmp(&touch, &record.touches[i], sizeof(::Touch))) << "frame " << frame << ": touches equals GetTouch";
            EXPECT_EQ(expected[i].fingerId, touch.fingerId) << "frame " << frame << " index " << i;
            EXPECT_EQ(expected[i].phase, touch.phase) << "frame " << frame << " index " << i;
            EXPECT_NEAR(expected[i].x, touch.position.x, 1e-3F) << "frame " << frame << " index " << i;
            EXPECT_NEAR(expected[i].y, touch.position.y, 1e-3F) << "frame " << frame << " index " << i;
            EXPECT_NEAR(expected[i].dx, touch.deltaPosition.x, 1e-3F) << "frame " << frame << " index " << i;
            EXPECT_NEAR(expected[i].dy, touch.deltaPosition.y, 1e-3F) << "frame " << frame << " index " << i;
            EXPECT_EQ(1.0F, touch.pressure);
            EXPECT_EQ(1.0F, touch.maximumPossiblePressure);
            EXPECT_EQ(0, touch.type);
        }
        EXPECT_EQ("ArgumentException: Index out of bounds.", record.pastTheEnd) << "frame " << frame;
    }

    void ExpectMouse(const ExpectedMouse& expected, const FrameRecord& record, int frame)
    {
        const int values[6] = {expected.down0, expected.held0, expected.up0, expected.down1, expected.held1, expected.up1};
        const bool actual[6] = {record.down[0], record.held[0], record.up[0], record.down[1], record.held[1], record.up[1]};
        const char* names[6] = {"down 0", "held 0", "up 0", "down 1", "held 1", "up 1"};
        for (int i = 0; i < 6; ++i)
        {
            if (values[i] >= 0)
            {
                EXPECT_EQ(values[i] != 0, actual[i]) << "frame " << frame << ": " << names[i];
            }
        }
        EXPECT_EQ(0.0F, record.mouse.z);
    }
}

TEST_F(ScriptInput, TouchesFrameByFrame_ReadThroughTheFacade_FollowTheSnapshotAndTheSimulatedMouse)
{
    AddReader();
    enum { B = ZuvevTouch::kBegan, M = ZuvevTouch::kMoved, S = ZuvevTouch::kStationary, E = ZuvevTouch::kEnded, C = ZuvevTouch::kCancelled };
    ZuvevTouchRef a, b, c, d;

    a = Begin(100.0F, 100.0F, 0.0);
    Tick();
    ExpectTouches({{0, B, 200, 936, 0, 0}}, Records().back(), 1);
    ExpectMouse({1, 1, -1, -1, -1, -1}, Records().back(), 1);

    Tick();
    ExpectTouches({{0, S, 200, 936, 0, 0}}, Records().back(), 2);
    ExpectMouse({0, 1, -1, -1, -1, -1}, Records().back(), 2);

    Send(a, ZuvevTouch::kMoved, 110.0F, 100.0F, 0.040);
    Send(a, ZuvevTouch::kMoved, 120.0F, 100.0F, 0.045);
    b = Begin(200.0F, 400.0F, 0.045);
    Tick();
    ExpectTouches({{0, M, 240, 936, 40, 0}, {1, B, 400, 336, 0, 0}}, Records().back(), 3);
    ExpectMouse({-1, -1, -1, 1, -1, -1}, Records().back(), 3);
    EXPECT_EQ(Vector3f(320.0F, 636.0F, 0.0F), Records().back().mouse);
    {
        // A's whole record: raw position in points, its delta time over both moves.
        const ::Touch& touch = Records().back().indexed[0];
        EXPECT_EQ(Vector2f(120.0F, 100.0F), touch.rawPosition);
        EXPECT_NEAR(0.045F, touch.deltaTime, 1e-6F);
        EXPECT_EQ(1, touch.tapCount);
        EXPECT_EQ(0.0F, touch.radius);
        EXPECT_EQ(0.0F, touch.radiusVariance);
        EXPECT_EQ(0.0F, touch.altitudeAngle);
        EXPECT_EQ(0.0F, touch.azimuthAngle);
    }

    Send(a, ZuvevTouch::kEnded, 120.0F, 100.0F, 0.1);
    Tick();
    ExpectTouches({{0, E, 240, 936, 0, 0}, {1, S, 400, 336, 0, 0}}, Records().back(), 4);
    ExpectMouse({-1, 1, -1, -1, -1, 1}, Records().back(), 4);

    c = Begin(50.0F, 50.0F, 0.2);
    Tick();
    ExpectTouches({{0, B, 100, 1036, 0, 0}, {1, S, 400, 336, 0, 0}}, Records().back(), 5);
    ExpectMouse({-1, -1, -1, 1, -1, -1}, Records().back(), 5);

    Send(b, ZuvevTouch::kCancelled, 200.0F, 400.0F, 0.3);
    Tick();
    ExpectTouches({{0, S, 100, 1036, 0, 0}, {1, C, 400, 336, 0, 0}}, Records().back(), 6);
    ExpectMouse({-1, -1, -1, -1, -1, 1}, Records().back(), 6);

    Send(c, ZuvevTouch::kEnded, 50.0F, 50.0F, 0.4);
    Tick();
    ExpectTouches({{0, E, 100, 1036, 0, 0}}, Records().back(), 7);
    ExpectMouse({-1, 0, 1, -1, -1, -1}, Records().back(), 7);

    Tick();
    ExpectTouches({}, Records().back(), 8);
    EXPECT_EQ(Vector3f(100.0F, 1036.0F, 0.0F), Records().back().mouse) << "the mouse stays where the last finger left";

    d = Begin(160.0F, 284.0F, 0.5);
    Send(d, ZuvevTouch::kEnded, 160.0F, 284.0F, 0.55);
    Tick();
    ExpectTouches({{0, B, 320, 568, 0, 0}}, Records().back(), 9);
    ExpectMouse({1, -1, -1, -1, -1, -1}, Records().back(), 9);

    Tick();
    ExpectTouches({{0, E, 320, 568, 0, 0}}, Records().back(), 10);
    ExpectMouse({-1, -1, 1, -1, -1, -1}, Records().back(), 10);
}

TEST_F(ScriptInput, MultiTouchOff_TheDriverKeepsASecondFingerToItself)
{
    AddReader();
    Script::Input::set_multiTouchEnabled(false);
    EXPECT_FALSE(ZuvevGetGLView()->MultipleTouchEnabled());
    Script::Input::set_multiTouchEnabled(true);
    EXPECT_TRUE(ZuvevGetGLView()->MultipleTouchEnabled());
    Script::Input::set_multiTouchEnabled(false);

    // Frames 1 to 4 of the touch table, scripted for the driver.
    display::TouchScript touches;
    touches.Add(1, 1, display::TouchScript::kDown, 100.0F, 100.0F);
    touches.Add(3, 1, display::TouchScript::kMove, 110.0F, 100.0F);
    touches.Add(3, 1, display::TouchScript::kMove, 120.0F, 100.0F);
    touches.Add(3, 2, display::TouchScript::kDown, 200.0F, 400.0F);
    touches.Add(4, 1, display::TouchScript::kUp, 120.0F, 100.0F);
    touches.Add(5, 2, display::TouchScript::kMove, 210.0F, 400.0F);
    touches.Add(6, 2, display::TouchScript::kUp, 210.0F, 400.0F);
    for (int frame = 1; frame <= 6; ++frame)
    {
        touches.Deliver(frame, 0.1 * frame, ZuvevGetGLView(), SendTouchesToEngine);
        Tick();
    }
    ASSERT_EQ(6u, Records().size());
    for (int frame = 1; frame <= 4; ++frame)
    {
        const FrameRecord& record = Records()[size_t(frame - 1)];
        EXPECT_EQ(1, record.count) << "frame " << frame;
        EXPECT_FALSE(record.held[1]) << "frame " << frame;
        EXPECT_FALSE(record.down[1]) << "frame " << frame;
    }
    EXPECT_TRUE(Records()[3].up[0]) << "A ends while B is down";
    EXPECT_EQ(3, Records()[3].indexed[0].phase);
    EXPECT_EQ(0, Records()[4].count) << "B's moves and end are never delivered";
    EXPECT_EQ(0, Records()[5].count);
}

TEST_F(ScriptInput, TouchEntryPoints_NullSetOrEvent_DeliverNothing)
{
    ZuvevTouchRef touch = Finger(10.0F, 10.0F, 0.0);
    const ZuvevTouchSet changed{touch};
    const ZuvevTouchEvent event{changed};
    ZuvevSendTouchesBegin(nullptr, &event);
    ZuvevSendTouchesBegin(&changed, nullptr);
    ZuvevInputProcess();
    EXPECT_EQ(0u, GetTouchCount());
    ZuvevSendTouchesBegin(&changed, &event);
    ZuvevInputProcess();
    EXPECT_EQ(1u, GetTouchCount());
}

TEST_F(ScriptInput, FacadeErrors_IndexAndButtonRangesRaiseInTheScript)
{
    Begin(10.0F, 10.0F);
    ZuvevInputProcess();
    ASSERT_EQ(1, Script::Input::get_touchCount());
    for (int index : {-1, 1})
        EXPECT_EQ("ArgumentException: Index out of bounds.", MessageRaisedBy([index] { Script::Input::GetTouch(index); })) << index;
    for (int button : {7, -1})
    {
        EXPECT_EQ("ArgumentException: Invalid mouse button index.", MessageRaisedBy([button] { Script::Input::GetMouseButton(button); }));
        EXPECT_EQ("ArgumentException: Invalid mouse button index.", MessageRaisedBy([button] { Script::Input::GetMouseButtonDown(button); }));
        EXPECT_EQ("ArgumentException: Invalid mouse button index.", MessageRaisedBy([button] { Script::Input::GetMouseButtonUp(button); }));
    }
}

TEST_F(ScriptInput, TouchCountAndGetTouch_AllocateNothing_TouchesMakesANewArrayEachRead)
{
    Script::Input::get_touches();
    const Vu2Rid::ArrayOf<Script::Touch> none = Script::Input::get_touches();
    EXPECT_EQ(0u, none.Length());
    EXPECT_TRUE(none) << "an empty array, not null";

    Begin(10.0F, 10.0F);
    Begin(20.0F, 20.0F);
    ZuvevInputProcess();
    const uint64_t before = vu2rid_gc_allocation_count();
    float sum = 0.0F;
    for (int32_t i = 0; i < Script::Input::get_touchCount(); ++i)
        sum += Script::Input::GetTouch(i).get_position().x;
    EXPECT_EQ(before, vu2rid_gc_allocation_count());
    EXPECT_EQ(60.0F, sum);

    const Vu2Rid::ArrayOf<Script::Touch> first = Script::Input::get_touches();
    const Vu2Rid::ArrayOf<Script::Touch> second = Script::Input::get_touches();
    EXPECT_NE(first.array, second.array);
    ASSERT_EQ(2u, first.Length());
    EXPECT_EQ(1, first[1].get_fingerId());
    EXPECT_EQ(Script::TouchPhase::Began, first[1].get_phase());
    EXPECT_EQ(Script::TouchType::Direct, first[1].get_type());
}

TEST_F(ScriptInput, FacadeValues_AreThePlatformsAndTheInputManagers)
{
    EXPECT_FALSE(Script::Input::get_mousePresent());
    EXPECT_TRUE(Script::Input::get_touchSupported());

    ZuvevDidAccelerate(0.1F, -0.2F, -0.9F, 1.0);
    ZuvevDidAccelerate(0.3F, 0.4F, -0.5F, 1.1);
    const Script::Vector3 acceleration = Script::Input::get_acceleration();
    EXPECT_EQ(Vector3f(0.3F, 0.4F, -0.5F), Vector3f(acceleration.x, acceleration.y, acceleration.z));

    Script::Input::set_imeCompositionMode(Script::IMECompositionMode::On);
    EXPECT_EQ(1, m_Input->GetIMEMode());
    m_Input->SetCompositionString("kan");
    EXPECT_EQ("kan", U8(Script::Input::get_compositionString()));
    Script::Input::set_compositionCursorPos(Script::Vector2(12.0F, 34.0F));
    EXPECT_EQ(Vector2f(12.0F, 34.0F), m_Input->GetTextFieldCursorPos());

    ScopedTestScreenManager cursorKeeping;
    Script::Cursor::set_visible(false);
    EXPECT_FALSE(GetScreenManager().GetShowCursor());
    Script::Cursor::set_lockState(Script::CursorLockMode::Locked);
    EXPECT_EQ(1, GetScreenManager().GetLockCursor());
}

TEST_F(ScriptInput, EveryMemberNamed_IsRegisteredOnItsClass)
{
    const struct
    {
        const char* className;
        std::vector<const char*> members;
    } kClasses[] = {
        {"Input", {"GetAxis", "GetAxisRaw", "GetButton", "GetButtonDown", "GetButtonUp", "GetMouseButton", "GetMouseButtonDown",
                   "GetMouseButtonUp", "get_mousePosition", "get_mouseScrollDelta", "get_mousePresent", "get_acceleration",
                   "get_touchCount", "GetTouch", "get_touches", "get_touchSupported", "set_multiTouchEnabled",
                   "set_imeCompositionMode", "get_compositionString", "set_compositionCursorPos"}},
        {"Touch", {"get_fingerId", "get_position", "get_phase", "get_type"}},
        {"TouchScreenKeyboard", {".ctor", "Open", "get_text", "set_text", "get_active", "set_active", "get_done", "get_wasCanceled",
                                 "set_hideInput", "get_isSupported", "Destroy", "Finalize"}},
        {"Cursor", {"set_visible", "set_lockState"}},
    };
    for (const auto& entry : kClasses)
    {
        Vu2RidClass* klass = vu2rid_class_from_name(vu2rid_assembly_get_image(vu2rid_domain_assembly_open(vu2rid_domain_get(), ZuvevEngine::kAssemblyName)),
                                                   "ZuvevEngine", entry.className);
        ASSERT_NE(nullptr, klass) << entry.className;
        for (const char* member : entry.members)
            EXPECT_NE(nullptr, FindMethod(klass, member)) << entry.className << "." << member;
    }
    // Unknown axes are the input manager's error, not a crash.
    EXPECT_EQ(0.0F, Script::Input::GetAxis(Vu2Rid::NewString("no such axis")));
    EXPECT_FALSE(Script::Input::GetButton(Vu2Rid::NewString("no such button")));
}

namespace
{
    // The application's platform code as a test registration answers it:
    // this build's 8 until a test changes it.
    int32_t s_Platform = 8;
    int TestPlatform() { return s_Platform; }

    // The engine's Destroy, counted, raising when the test asks.
    bool s_DestroyRaises = false;
    int s_DestroyCalls = 0;
    void CountedDestroy(ScriptingObjectWithIntPtrField<KeyboardOnScreen> self)
    {
        ++s_DestroyCalls;
        if (s_DestroyRaises)
            Scripting::RaiseMonoException("refused for the test");
        KeyboardOnScreen* keyboard = self.GetPtr();
        self.SetPtr(nullptr);
        delete keyboard;
    }
}

TEST_F(ScriptInput, KeyboardOpen_FillsTheOpeningRecord_ForEachOverload)
{
    using Type = Script::TouchScreenKeyboardType;
    struct Case
    {
        Script::TouchScreenKeyboard* (*open)();
        ShellKeyboardState expected;
    };
    auto state = [](unsigned type, bool autocorrection, bool multiline, bool secure, bool alert, const char* text, const char* placeholder) {
        ShellKeyboardState s;
        s.keyboardType = type;
        s.autocorrection = autocorrection;
        s.multiline = multiline;
        s.secure = secure;
        s.alert = alert;
        s.text = text;
        s.placeholder = placeholder;
        return s;
    };
    const Case cases[] = {
        {[] { return Script::TouchScreenKeyboard::Open(Vu2Rid::NewString("abc"), Type(3), true, false); }, state(3, 1, 0, 0, 0, "abc", "")},
        {[] { return Script::TouchScreenKeyboard::Open(Vu2Rid::NewString("abc"), Type(7), false, true, true); }, state(7, 0, 1, 1, 0, "abc", "")},
        {[] { return Script::TouchScreenKeyboard::Open(Vu2Rid::NewString(""), Type(4), true, true, false, true, Vu2Rid::NewString("Name")); },
         state(4, 1, 1, 0, 1, "", "Name")},
    };
    for (const Case& c : cases)
    {
        ResetShellKeyboard();
        Script::TouchScreenKeyboard* keyboard = c.open();
        ASSERT_NE(nullptr, keyboard);
        const ShellKeyboardState& shell = GetShellKeyboardState();
        EXPECT_EQ(1, shell.createCount);
        EXPECT_EQ(c.expected.keyboardType, shell.keyboardType);
        EXPECT_EQ(c.expected.autocorrection, shell.autocorrection);
        EXPECT_EQ(c.expected.multiline, shell.multiline);
        EXPECT_EQ(c.expected.secure, shell.secure);
        EXPECT_EQ(c.expected.alert, shell.alert);
        EXPECT_EQ(c.expected.text, shell.text);
        EXPECT_EQ(c.expected.placeholder, shell.placeholder);
        keyboard->Destroy();
    }
}

TEST_F(ScriptInput, Keyboard_ShowsAtTheNextTick_AndReadsAndWritesTheShellsOneKeyboard)
{
    Script::TouchScreenKeyboard* first = Script::TouchScreenKeyboard::Open(Vu2Rid::NewString("abc"), Script::TouchScreenKeyboardType::Default, true, false);
    EXPECT_EQ(0, GetShellKeyboardState().showCount) << "not inside Open";
    EXPECT_FALSE(first->get_active());
    Tick();
    Tick();
    EXPECT_EQ(1, GetShellKeyboardState().showCount) << "once, at the next tick";
    EXPECT_TRUE(first->get_active());

    ZuvevKeyboard_SetText("typed");
    EXPECT_EQ("typed", U8(first->get_text()));
    first->set_text(Vu2Rid::NewString("set by script"));
    EXPECT_EQ("set by script", GetShellKeyboardState().text);

    Script::TouchScreenKeyboard* second = Script::TouchScreenKeyboard::Open(Vu2Rid::NewString("other"), Script::TouchScreenKeyboardType::URL, false, false);
    EXPECT_EQ("other", U8(first->get_text())) << "two objects, one shell keyboard";
    EXPECT_FALSE(first->get_done());
    ShellKeyboardFinish(true);
    EXPECT_TRUE(second->get_done());
    EXPECT_TRUE(first->get_wasCanceled());
    ShellKeyboardFinish(false);
    EXPECT_FALSE(second->get_wasCanceled());

    second->set_active(true);
    EXPECT_TRUE(GetShellKeyboardState().active);
    second->set_active(false);
    EXPECT_FALSE(GetShellKeyboardState().active);
    first->Destroy();
    second->Destroy();
}

TEST_F(ScriptInput, KeyboardAfterDestroy_AnswersEmptyAndFalse_AndChangesNothing)
{
    Script::TouchScreenKeyboard* keyboard = Script::TouchScreenKeyboard::Open(Vu2Rid::NewString("abc"), Script::TouchScreenKeyboardType::Default, true, false);
    Tick();
    keyboard->Destroy();
    EXPECT_EQ(nullptr, keyboard->m_Ptr);
    EXPECT_EQ("", U8(keyboard->get_text()));
    EXPECT_FALSE(keyboard->get_active());
    EXPECT_FALSE(keyboard->get_done());
    EXPECT_FALSE(keyboard->get_wasCanceled());
    keyboard->set_text(Vu2Rid::NewString("ignored"));
    keyboard->set_active(false);
    EXPECT_EQ("abc", GetShellKeyboardState().text);
    EXPECT_TRUE(GetShellKeyboardState().active) << "destroying does not hide the keyboard";
    EXPECT_EQ("nothing", MessageRaisedBy([keyboard] { keyboard->Destroy(); }));

    Script::TouchScreenKeyboard::set_hideInput(true);
    EXPECT_TRUE(GetShellKeyboardState().inputHidden) << "no keyboard needed";
    Script::TouchScreenKeyboard::set_hideInput(false);
    EXPECT_FALSE(GetShellKeyboardState().inputHidden);
}

TEST_F(ScriptInput, KeyboardIsSupported_OnThePlatformsWithAnOnScreenKeyboard)
{
    // Made before the process's first resolution, which keeps the function it finds.
    ASSERT_TRUE(Vu2Rid::RegisterInternalCall("ZuvevEngine.Application::get_platform", &TestPlatform));
    EXPECT_TRUE(Script::TouchScreenKeyboard::get_isSupported()) << "this build's platform 8";
    s_Platform = 0;
    if (Script::Application::get_platform() != 0)
    {
        s_Platform = 8;
        GTEST_SKIP() << "the engine's registration was resolved earlier in this process";
    }
    for (int32_t code : {8, 11, 21, 22, 23, 26, 30, 31})
    {
        s_Platform = code;
        EXPECT_TRUE(Script::TouchScreenKeyboard::get_isSupported()) << code;
    }
    for (int32_t code : {0, 7, 9, 10, 12, 20, 24, 25, 27, 29, 32})
    {
        s_Platform = code;
        EXPECT_FALSE(Script::TouchScreenKeyboard::get_isSupported()) << code;
    }
    s_Platform = 8;
}

TEST_F(ScriptInput, KeyboardFinalizer_DestroysThenRunsTheBaseFinalizer_AlsoWhenDestroyRaises)
{
    // Made before the process's first resolution, which keeps the function it finds.
    ASSERT_TRUE(Vu2Rid::RegisterInternalCall("ZuvevEngine.TouchScreenKeyboard::Destroy", &CountedDestroy));
    Script::TouchScreenKeyboard* keyboard = Script::TouchScreenKeyboard::Open(Vu2Rid::NewString("abc"), Script::TouchScreenKeyboardType::Default, true, false);
    s_DestroyCalls = 0;
    s_DestroyRaises = true;
    const std::string raised = MessageRaisedBy([keyboard] { keyboard->Finalize(); });
    s_DestroyRaises = false;
    if (s_DestroyCalls == 0)
    {
        keyboard->Destroy();
        GTEST_SKIP() << "the engine's registration was resolved earlier in this process";
    }
    EXPECT_EQ(1, s_DestroyCalls);
    EXPECT_EQ("ZuvevException: refused for the test", raised) << "raised again after the root finalizer";
    EXPECT_NE(nullptr, keyboard->m_Ptr);
    EXPECT_EQ("nothing", MessageRaisedBy([keyboard] { keyboard->Finalize(); }));
    EXPECT_EQ(2, s_DestroyCalls);
    EXPECT_EQ(nullptr, keyboard->m_Ptr);
}

namespace
{
    using InputScripts::Heard;

    // A 3D or 2D physics module for the mouse: it answers a game object for
    // rays whose origin lies in a region (world x and y), and records every
    // query's ray, distance and mask.
    struct TestModuleRecord
    {
        struct Region
        {
            float minX, maxX, minY, maxY;
            int target;
            float minZ = -1e9F, maxZ = 1e9F;  // tells cameras of different near planes apart
        };
        std::vector<Region> regions;
        std::vector<Ray> rays;
        std::vector<float> distances;
        std::vector<int> masks;

        int Answer(const Ray& ray, float distance, int mask)
        {
            rays.push_back(ray);
            distances.push_back(distance);
            masks.push_back(mask);
            const Vector3f origin = ray.GetOrigin();
            for (const Region& region : regions)
                if (origin.x >= region.minX && origin.x < region.maxX && origin.y >= region.minY && origin.y < region.maxY &&
                    origin.z >= region.minZ && origin.z < region.maxZ)
                    return region.target;
            return 0;
        }
        static Zuvev::GameObject* Target(void* collider)
        {
            return dynamic_cast<Zuvev::GameObject*>(::Object::IDToPointer(int(reinterpret_cast<intptr_t>(collider))));
        }
    };
    class TestRaycast : public RayQueryRaycast, public TestModuleRecord
    {
    public:
        bool Raycast(const Ray& ray, float distance, int mask, int, RaycastHit& hit) override
        {
            hit.collider = reinterpret_cast<Collider*>(intptr_t(Answer(ray, distance, mask)));
            return hit.collider != nullptr;
        }
        Zuvev::GameObject* GetGameObjectForRaycastHit(const RaycastHit& hit) override { return Target(hit.collider); }
    };
    class TestPhysics2D : public RayQueryPhysics2D, public TestModuleRecord
    {
    public:
        bool Raycast(const Ray& ray, float distance, int mask, RaycastHit2D& hit) override
        {
            hit.collider = reinterpret_cast<Collider2D*>(intptr_t(Answer(ray, distance, mask)));
            return hit.collider != nullptr;
        }
        Zuvev::GameObject* GetGameObjectForRaycastHit(const RaycastHit2D& hit) override { return Target(hit.collider); }
    };

    // Cameras over the render manager's lists on the 640 x 1136 screen,
    // receivers on game objects, the test modules registered, and ticks that
    // end with the player loop's DoSendMouseEvents(1).
    class ScriptMouse : public ScriptInput
    {
    protected:
        void SetUp() override
        {
            ScriptInput::SetUp();
            // After the class start-up of the set-up, which registers the table's classes.
            RegisterTestGUIElementClass();
            GetScriptingManager().RebuildClassIDToScriptingClass();  // the script side wraps the test element as a behaviour
            RenderManager::InitializeClass();
            SetRaycastInterface(&m_Raycast);
            SetIPhysics2D(&m_Physics2D);
            Heard().clear();
            InputScripts::DestroyOn().clear();
            ResetMouseEventState();
        }
        void TearDown() override
        {
            ResetMouseEventState();
            for (int id : m_Made)
                if (::Object* object = ::Object::IDToPointer(id))
                    DestroyObjectHighLevel(object, true);
            SetRaycastInterface(nullptr);
            SetIPhysics2D(nullptr);
            RenderManager::CleanupClass();
            Heard().clear();
            InputScripts::DestroyOn().clear();
            ScriptInput::TearDown();
        }
        // The state lives for the run: each test starts from nothing hit.
        static void ResetMouseEventState()
        {
            Script::SendMouseEvents::s_MouseUsed = false;
            for (auto* hits : {&Script::SendMouseEvents::s_LastHit, &Script::SendMouseEvents::s_MouseDownHit, &Script::SendMouseEvents::s_CurrentHit})
                for (uintptr_t i = 0; i < hits->Length(); ++i)
                    (*hits)[i] = Script::SendMouseEvents::HitInfo();
        }

        ::Camera& MakeCamera(const char* name, bool withLayer = false)
        {
            Zuvev::GameObject& made = withLayer ? CreateGameObject(name, "Transform", "Camera", "GUILayer", nullptr)
                                                : CreateGameObject(name, "Transform", "Camera", nullptr);
            m_Made.push_back(made.GetInstanceID());
            return *made.QueryComponent<::Camera>();
        }
        // A game object with a receiver; its instance ID is what the modules answer.
        int MakeTarget(const char* name)
        {
            ZuvevEngine::GameObject* gameObject = Vu2Rid::New<ZuvevEngine::GameObject>(Vu2Rid::NewString(name));
            m_Made.push_back(gameObject->GetInstanceID());
            EXPECT_NE(nullptr, gameObject->AddComponent<InputScripts::MouseReceiver>());
            return gameObject->GetInstanceID();
        }
        // A GUI element on the target covering the screen rectangle.
        static void AddGUIElement(int target, const Rectf& screenRect)
        {
            Zuvev::GameObject* gameObject = dynamic_cast<Zuvev::GameObject*>(::Object::IDToPointer(target));
            ASSERT_NE(nullptr, gameObject);
            auto* element = static_cast<TestGUIElement*>(AddComponentUnchecked(*gameObject, TestGUIElement::kClassID, nullptr, nullptr, nullptr));
            ASSERT_NE(nullptr, element);
            element->m_ScreenRect = screenRect;
        }
        // Regions of the ray origins of an unturned camera at the origin: the
        // screen's left half (view x below 160 points) and its right half.
        static TestModuleRecord::Region Left(int target) { return {-1e9F, 0.0F, -1e9F, 1e9F, target}; }
        static TestModuleRecord::Region Right(int target) { return {0.0F, 1e9F, -1e9F, 1e9F, target}; }
        // Everywhere for rays that start between the depths.
        static TestModuleRecord::Region Depths(int target, float minZ, float maxZ) { return {-1e9F, 1e9F, -1e9F, 1e9F, target, minZ, maxZ}; }

        void MouseTick()
        {
            ZuvevInputProcess();
            m_Input->ProcessInput();
            ScriptingInvocation invocation(GetCoreScriptingClasses().doSendMouseEvents);
            invocation.Arguments().AddInt(1);
            invocation.Invoke();
            m_Input->InputEndFrame();
        }
        // The messages of one tick, joined with ", ".
        std::string Frame()
        {
            Heard().clear();
            MouseTick();
            std::string joined;
            for (const std::string& message : Heard())
                joined += (joined.empty() ? "" : ", ") + message;
            return joined;
        }

        TestRaycast m_Raycast;
        TestPhysics2D m_Physics2D;
        std::vector<int> m_Made;
    };
}

TEST_F(ScriptMouse, PressScenarios_SendPressMessagesBeforeHoverMessages)
{
    MakeCamera("Camera");
    m_Raycast.regions = {Left(MakeTarget("X")), Right(MakeTarget("Y"))};

    // Press, hold, release on X, then nothing.
    ZuvevTouchRef finger = Begin(80.0F, 300.0F);
    EXPECT_EQ("X.Down, X.Enter, X.Over", Frame());
    EXPECT_EQ("X.Drag, X.Over", Frame());
    Send(finger, ZuvevTouch::kEnded, 80.0F, 300.0F, 1.0);
    EXPECT_EQ("X.UpAsButton, X.Up, X.Over", Frame());
    EXPECT_EQ("X.Over", Frame()) << "the mouse stays put";
    EXPECT_EQ("X.Over", Frame());

    // Press on X, move onto Y, release.
    finger = Begin(80.0F, 300.0F, 2.0);
    EXPECT_EQ("X.Down, X.Over", Frame());
    Send(finger, ZuvevTouch::kMoved, 240.0F, 300.0F, 2.1);
    EXPECT_EQ("X.Drag, X.Exit, Y.Enter, Y.Over", Frame());
    Send(finger, ZuvevTouch::kEnded, 240.0F, 300.0F, 2.2);
    EXPECT_EQ("X.Up, Y.Over", Frame());
}

TEST_F(ScriptMouse, DragOffTheTarget_DragsOnEveryHeldFrame_AndReleasesWithoutUpAsButton)
{
    MakeCamera("Camera");
    m_Raycast.regions = {Left(MakeTarget("X"))};
    ZuvevTouchRef finger = Begin(80.0F, 300.0F);
    EXPECT_EQ("X.Down, X.Enter, X.Over", Frame());
    Send(finger, ZuvevTouch::kMoved, 240.0F, 300.0F, 0.1);
    EXPECT_EQ("X.Drag, X.Exit", Frame());
    EXPECT_EQ("X.Drag", Frame());
    Send(finger, ZuvevTouch::kEnded, 240.0F, 300.0F, 0.2);
    EXPECT_EQ("X.Up", Frame());
}

TEST_F(ScriptMouse, Slots_GUILayerThen3DThen2D_AndWithoutModulesOnlyTheLayerHits)
{
    ::Camera& camera = MakeCamera("Camera", true);
    const int x = MakeTarget("X");
    AddGUIElement(x, Rectf(0.0F, 0.0F, 320.0F, 1136.0F));
    m_Raycast.regions = {Left(x)};
    m_Physics2D.regions = {Left(x)};
    Begin(80.0F, 300.0F);
    EXPECT_EQ("X.Down, X.Enter, X.Over, X.Down, X.Enter, X.Over, X.Down, X.Enter, X.Over", Frame());

    SetRaycastInterface(nullptr);
    SetIPhysics2D(nullptr);
    EXPECT_EQ("X.Drag, X.Over, X.Drag, X.Exit, X.Drag, X.Exit", Frame()) << "the modules' slots lose X; the layer keeps it";
}

TEST_F(ScriptMouse, LaterCameras_OverrideEarlierOnes_ClearingTheBackgroundErasesAMiss)
{
    const int x = MakeTarget("X");
    MakeCamera("A");
    ::Camera& b = MakeCamera("B");
    b.SetNear(0.5F);  // the module answers only A's rays, which start at z 0.3
    b.SetDepth(1.0F);
    m_Raycast.regions = {Depths(x, 0.0F, 0.4F)};
    for (int clearFlags : {1, 2, 3, 4})
    {
        b.SetClearFlags(clearFlags);
        ZuvevTouchRef finger = Begin(80.0F, 300.0F);
        EXPECT_EQ(clearFlags <= 2 ? "" : "X.Down, X.Enter, X.Over", Frame()) << "clear flags " << clearFlags;
        Send(finger, ZuvevTouch::kEnded, 80.0F, 300.0F, 1.0);
        Frame();
        ResetMouseEventState();
    }
}

TEST_F(ScriptMouse, HitsIncludeTheCamera_TheSameObjectUnderAnotherCameraIsANewHit)
{
    const int x = MakeTarget("X");
    MakeCamera("A").SetClearFlags(3);
    ::Camera& b = MakeCamera("B");
    b.SetNear(0.5F);
    b.SetDepth(1.0F);
    b.SetClearFlags(3);
    m_Raycast.regions = {Depths(x, 0.0F, 0.4F)};
    ZuvevTouchRef finger = Begin(80.0F, 300.0F);
    EXPECT_EQ("X.Down, X.Enter, X.Over", Frame());
    m_Raycast.regions = {Depths(x, 0.4F, 1.0F)};
    EXPECT_EQ("X.Drag, X.Exit, X.Enter, X.Over", Frame());
    Send(finger, ZuvevTouch::kEnded, 80.0F, 300.0F, 1.0);
    EXPECT_EQ("X.Up, X.Over", Frame()) << "pressed under A, released under B";
}

TEST_F(ScriptMouse, SkippedCameras_TargetTextureAndPixelRect_AskNothing_EventMaskZeroAsksOnlyItsLayer)
{
    const int x = MakeTarget("X");
    RenderTexture* texture = CreateObjectFromCode<RenderTexture>();
    texture->SetWidth(640);
    texture->SetHeight(1136);
    MakeCamera("Textured").SetTargetTexture(texture);
    MakeCamera("Left half").SetNormalizedViewportRect(Rectf(0.0F, 0.0F, 0.5F, 1.0F));
    ::Camera& masked = MakeCamera("Masked", true);
    masked.SetEventMask(0);
    AddGUIElement(x, Rectf(0.0F, 0.0F, 640.0F, 1136.0F));
    m_Raycast.regions = {Right(x)};
    Begin(160.0F, 300.0F);  // pixel x 320: the left-half camera's xMax
    EXPECT_EQ("X.Down, X.Enter, X.Over", Frame()) << "the layer's hit only";
    EXPECT_TRUE(m_Raycast.rays.empty());
    EXPECT_TRUE(m_Physics2D.rays.empty());
    DestroySingleObject(texture);
}

TEST_F(ScriptMouse, ModulesReceive_BothMasksLessLayerTwo_AndTheDepthRangeAlongTheRay)
{
    ::Camera& camera = MakeCamera("Camera");
    camera.SetOrthographic(true);
    camera.SetCullingMask(7);
    camera.SetEventMask(14);
    Transform& transform = *camera.GetGameObject().QueryComponent<Transform>();
    Begin(80.0F, 300.0F);
    const struct
    {
        const char* degrees;
        Quaternionf rotation;
        float distance;
    } cases[] = {
        {"0", Quaternionf(0.0F, 0.0F, 0.0F, 1.0F), 999.7F},
        {"60", AxisAngleToQuaternion(Vector3f(0.0F, 1.0F, 0.0F), 60.0F * 3.14159265F / 180.0F), 2.0F * 999.7F},
    };
    for (const auto& c : cases)
    {
        transform.SetRotation(c.rotation);
        m_Raycast.distances.clear();
        m_Physics2D.distances.clear();
        MouseTick();
        ASSERT_EQ(1u, m_Raycast.distances.size()) << c.degrees;
        ASSERT_EQ(1u, m_Physics2D.distances.size()) << c.degrees;
        EXPECT_NEAR(c.distance, m_Raycast.distances[0], 0.05F) << c.degrees;
        EXPECT_NEAR(c.distance, m_Physics2D.distances[0], 0.05F) << c.degrees;
    }
    for (int mask : m_Raycast.masks)
        EXPECT_EQ(2, mask) << "7 & 14, less layer 2";
    for (int mask : m_Physics2D.masks)
        EXPECT_EQ(2, mask);
}

namespace
{
    // The camera's screen ray, or one along +x exactly (z 0) while asked:
    // the camera's own rotations always leave some z.
    bool s_RayAlongX = false;
    void TestScreenPointToRay(ReadOnlyScriptingObjectOfType<::Camera> self, const Vector3f* position, Ray* result)
    {
        *result = self->ScreenPointToRay(Vector2f(position->x, position->y));
        if (s_RayAlongX)
            *result = Ray(result->GetOrigin(), Vector3f(1.0F, 0.0F, 0.0F));
    }
}

TEST_F(ScriptMouse, ARayAcrossTheDepthAxis_IsCastWithoutALimit)
{
    // Made before the process's first resolution, which keeps the function it finds.
    ASSERT_TRUE(Vu2Rid::RegisterInternalCall("ZuvevEngine.Camera::INTERNAL_CALL_ScreenPointToRay", &TestScreenPointToRay));
    MakeCamera("Camera");
    Begin(80.0F, 300.0F);
    s_RayAlongX = true;
    MouseTick();
    s_RayAlongX = false;
    ASSERT_EQ(1u, m_Raycast.rays.size());
    if (m_Raycast.rays[0].GetDirection().z != 0.0F)
        GTEST_SKIP() << "the engine's registration was resolved earlier in this process";
    EXPECT_TRUE(std::isinf(m_Raycast.distances[0]));
    ASSERT_EQ(1u, m_Physics2D.distances.size());
    EXPECT_TRUE(std::isinf(m_Physics2D.distances[0]));
}

TEST_F(ScriptMouse, MouseUsedByTheGUI_HitsNothing_SoAPressEndsWithoutUpAsButton)
{
    MakeCamera("Camera");
    m_Raycast.regions = {Left(MakeTarget("X"))};
    ZuvevTouchRef finger = Begin(80.0F, 300.0F);
    EXPECT_EQ("X.Down, X.Enter, X.Over", Frame());
    Script::SendMouseEvents::SetMouseMoved();
    EXPECT_EQ("X.Drag, X.Exit", Frame());
    Send(finger, ZuvevTouch::kEnded, 80.0F, 300.0F, 1.0);
    Script::SendMouseEvents::SetMouseMoved();
    EXPECT_EQ("X.Up", Frame());
    EXPECT_EQ("X.Enter, X.Over", Frame());
}

TEST_F(ScriptMouse, AReceiverDestroyingItsObject_GetsNoFurtherMessage_AndLaterSlotsStillSend)
{
    MakeCamera("Camera");
    const int x = MakeTarget("X");
    const int y = MakeTarget("Y");
    m_Raycast.regions = {Left(x)};
    m_Physics2D.regions = {Left(y)};
    ZuvevTouchRef finger = Begin(80.0F, 300.0F);
    EXPECT_EQ("X.Down, X.Enter, X.Over, Y.Down, Y.Enter, Y.Over", Frame());
    InputScripts::DestroyOn() = "UpAsButton";
    m_Physics2D.regions.clear();
    Send(finger, ZuvevTouch::kEnded, 80.0F, 300.0F, 1.0);
    LogCapture log;
    EXPECT_EQ("X.UpAsButton, Y.Up, Y.Exit", Frame()) << "no Up to the destroyed X";
    EXPECT_TRUE(log.Entries().empty()) << log.Text();
    EXPECT_EQ(nullptr, ::Object::IDToPointer(x));

    InputScripts::DestroyOn() = "Enter";
    m_Raycast.regions = {Left(y)};
    m_Physics2D.regions = {Left(MakeTarget("Z"))};
    Begin(80.0F, 300.0F, 2.0);
    EXPECT_EQ("Y.Down, Y.Enter, Z.Down, Z.Enter", Frame()) << "no Over to a destroyed Enter receiver";
    EXPECT_TRUE(log.Entries().empty()) << log.Text();
}

TEST_F(ScriptMouse, AFrameWithoutReceivers_AllocatesNothing_OneMoreCameraMakesOneArray)
{
    MakeCamera("A");
    ZuvevEngine::GameObject* plain = Vu2Rid::New<ZuvevEngine::GameObject>(Vu2Rid::NewString("Plain"));
    m_Made.push_back(plain->GetInstanceID());
    m_Raycast.regions = {Left(plain->GetInstanceID())};
    m_Physics2D.regions = {Left(plain->GetInstanceID())};
    Begin(80.0F, 300.0F);
    ZuvevInputProcess();
    for (int frame = 0; frame < 3; ++frame)
        Script::SendMouseEvents::DoSendMouseEvents(1);
    uint64_t before = vu2rid_gc_allocation_count();
    Script::SendMouseEvents::DoSendMouseEvents(1);
    EXPECT_EQ(before, vu2rid_gc_allocation_count());

    MakeCamera("B");
    const Vu2Rid::ArrayOf<Script::Camera*> old = Script::SendMouseEvents::s_Cameras;
    before = vu2rid_gc_allocation_count();
    Script::SendMouseEvents::DoSendMouseEvents(1);
    EXPECT_NE(old.array, Script::SendMouseEvents::s_Cameras.array);
    EXPECT_EQ(2u, Script::SendMouseEvents::s_Cameras.Length());
    // The new array and the new camera's wrapper, met for the first time.
    EXPECT_LE(vu2rid_gc_allocation_count() - before, 2u);
    before = vu2rid_gc_allocation_count();
    Script::SendMouseEvents::DoSendMouseEvents(1);
    EXPECT_EQ(before, vu2rid_gc_allocation_count());
}
