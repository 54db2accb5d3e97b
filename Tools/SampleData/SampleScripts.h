#pragma once
// The sample game's scripts: script classes of the image "Assembly-Sample.dll",
// linked into the player and into WriteSampleData (which writes components
// of them into the sample scene and the stored values below).
//
// Every car counts its life-cycle calls, coroutine resumptions per kind,
// invokes and delivered messages into SampleScripts::Counts (all cars
// together), checks its fields against the stored values at Start, moves its
// transform by Time.deltaTime, and logs the counts with Debug.Log when the
// application quits. Main thread, except the sender thread a car starts.
// A touch counter notes the touches and mouse presses it sees, by frame; a
// GUI counter the immediate-mode GUI events its OnGUI runs for.

#include <atomic>
#include <cstdint>
#include <vector>

#include "EngineScriptingAPI/Math/Rect.h"
#include "EngineScriptingAPI/Math/Vector3.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/ScriptableObject.h"
#include "Platform/ManagedRuntime/Vu2RidList.h"

namespace SampleGame
{
    enum class Gear : int32_t
    {
        Park = 0,
        Drive = 3,
    };

    // A nested serializable class of the car's fields.
    class Tuning : public System::Object
    {
        VU2RID_CLASS(Tuning, System::Object)
    public:
        int32_t m_Gears;
        float m_Grip;
    };

    // The shared settings asset ("sharedassets0.assets").
    class RaceSettings : public ZuvevEngine::ScriptableObject
    {
        VU2RID_CLASS(RaceSettings, ZuvevEngine::ScriptableObject)
    public:
        int32_t m_Rounds;
        System::String* m_Title;
    };

    class Car : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Car, ZuvevEngine::MonoBehaviour)
    public:
        int32_t m_Laps;
        float m_Speed;
        System::String* m_Driver;
        ZuvevEngine::ObjectRef<RaceSettings> m_Settings;
        Tuning* m_Tuning;
        System::Collections::Generic::List<int32_t>* m_Checkpoints;
        ZuvevEngine::Vector3 m_Heading;
        Gear m_Gear;

        void Awake();
        void OnEnable();
        void Start();
        void Update();
        void FixedUpdate();
        void LateUpdate();
        void OnDisable();
        void OnDestroy();
        void OnApplicationQuit();
        void Tick();
        void OnNativeMessage(System::String* text);

        System::Collections::IEnumerator* EveryFrame();
        System::Collections::IEnumerator* EveryHalfSecond();
        System::Collections::IEnumerator* EveryFixedStep();
        System::Collections::IEnumerator* AtEndOfFrame();
        System::Collections::IEnumerator* Laps();
        System::Collections::IEnumerator* OneLap();
    };

    // The headless-frame benchmark's script: moves its transform by
    // Time.deltaTime each frame; from Start, runs m_Routines routines that
    // yield null forever.
    class Drifter : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Drifter, ZuvevEngine::MonoBehaviour)
    public:
        int32_t m_Routines;

        void Start();
        void Update();
        System::Collections::IEnumerator* Idle();
    };

    // The interface's input script: each Update it notes the frame (counted
    // from its first Update) of every touch by phase and of every press and
    // release of mouse button 0 into SampleScripts::TouchLog, and logs them
    // with Debug.Log when the application quits.
    class TouchCounter : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(TouchCounter, ZuvevEngine::MonoBehaviour)
    public:
        void Update();
        void OnApplicationQuit();

    private:
        int32_t m_Frame;
    };

    // The interface's GUI script: its OnGUI counts the layout, repaint and
    // mouse events it sees (and mouse events that did not come right after a
    // layout pass) into SampleScripts::GUILog, asks for one control ID per
    // pass, and logs them with Debug.Log when the application quits. It opens
    // a laid-out window (GUILayout.Window, SampleScripts::GUICounterLayout)
    // with the current skin: a button, a horizontal scrollbar in a rectangle
    // the layout hands out (GUILayoutUtility.GetRect) and a label with its
    // click and repaint counts. Each click of the button is logged at once,
    // each new scrollbar value too; the first repaint logs where the layout
    // put the button and the scrollbar.
    class GUICounter : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(GUICounter, ZuvevEngine::MonoBehaviour)
    public:
        void OnGUI();
        void CounterWindow(int32_t id);
        void OnApplicationQuit();

    private:
        ZuvevEngine::Rect m_Window;
        float m_Scroll;
        bool m_Placed;
        bool m_Logged;
    };
}

namespace SampleScripts
{
    // The values WriteSampleData stores and the cars check.
    struct Stored
    {
        static constexpr int32_t kLaps = 3;
        static constexpr float kSpeed = 2.5F;
        static constexpr const char* kDriver = "Ada";
        static constexpr int32_t kRounds = 5;
        static constexpr const char* kTitle = "Coast Cup";
        static constexpr int32_t kGears = 6;
        static constexpr float kGrip = 0.75F;
        static constexpr int32_t kCheckpoints[3] = { 10, 20, 30 };
        static constexpr float kHeading[3] = { 1.0F, 0.0F, 0.5F };
        static constexpr SampleGame::Gear kGear = SampleGame::Gear::Drive;
    };

    // Messages the running car's sender thread queues at Start.
    constexpr int kThreadMessages = 50;
    // The repeat rate of the car's invoke, and of its WaitForSeconds routine.
    constexpr float kTickSeconds = 1.0F;
    constexpr float kHalfSecond = 0.5F;

    struct Counts
    {
        std::atomic<int> awake{ 0 }, enable{ 0 }, start{ 0 }, update{ 0 }, fixedUpdate{ 0 }, lateUpdate{ 0 }, disable{ 0 },
            destroy{ 0 }, quit{ 0 }, nullResumes{ 0 }, secondsResumes{ 0 }, fixedResumes{ 0 }, endOfFrameResumes{ 0 },
            nestedResumes{ 0 }, invokes{ 0 }, messages{ 0 }, fieldMismatches{ 0 };
    };
    Counts& GetCounts();

    // What the touch counters saw: frames per touch phase (0 began to 4
    // cancelled) and of mouse button 0's presses and releases, and the
    // position of the first touch that began. Main thread.
    struct TouchLog
    {
        std::vector<int> phases[5];
        std::vector<int> mouseDown, mouseUp;
        float firstX = 0.0F, firstY = 0.0F;
    };
    TouchLog& GetTouchLog();

    // What the GUI counters saw: events by kind (a release far away is the
    // simulated mouse's own), mouse events that did not follow a layout pass, and the distinct control IDs asked for. Main thread.
    struct GUILog
    {
        int layout = 0, repaint = 0, mouseDown = 0, mouseDrag = 0, mouseUp = 0, mouseUpAway = 0, withoutLayout = 0;
        int lastType = -1;
        std::vector<int> controlIDs;
        int clicks = 0;
    };
    GUILog& GetGUILog();

    // The GUI counter's window in screen pixels from the top-left (x, y,
    // width, height): it fits the smallest screen the tests run, 150 x 250.
    // The scrollbar runs from 0 to 100 with a thumb of 10.
    struct GUICounterLayout
    {
        static constexpr float kWindow[4] = { 10, 10, 130, 150 };
        static constexpr float kScrollSize = 10;
        static constexpr float kScrollEnd = 100;
    };

    // The script classes' image name, as the script manager lists it.
    constexpr const char* kImageName = "Assembly-Sample.dll";
    // Queues the image's registration (after the engine assembly's); once.
    void QueueRegistration();
}
