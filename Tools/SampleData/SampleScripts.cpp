#include "Tools/SampleData/SampleScripts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include "EngineScriptingAPI/Application/Application.h"
#include "EngineScriptingAPI/Coroutines/YieldInstruction.h"
#include "EngineScriptingAPI/IMGUI/Event.h"
#include "EngineScriptingAPI/IMGUI/GUI.h"
#include "EngineScriptingAPI/IMGUI/GUILayout.h"
#include "EngineScriptingAPI/IMGUI/GUILayoutUtility.h"
#include "EngineScriptingAPI/IMGUI/GUISkin.h"
#include "EngineScriptingAPI/IMGUI/GUIStyle.h"
#include "EngineScriptingAPI/IMGUI/GUIUtility.h"
#include "EngineScriptingAPI/Input/Input.h"
#include "EngineScriptingAPI/Logging/Debug.h"
#include "EngineScriptingAPI/Objects/Transform.h"
#include "EngineScriptingAPI/Time.h"
#include "PlatformDependent/CommonWebPlugin/WebScripting.h"
#include "Platform/ManagedRuntime/Vu2RidRuntime.h"

using System::Collections::IEnumerator;
using SampleScripts::Stored;

namespace
{
    SampleScripts::Counts& C() { return SampleScripts::GetCounts(); }

    std::string Text(System::String* text)
    {
        return text != nullptr ? text->ToUTF8() : std::string("<null>");
    }

    void Log(const std::string& line)
    {
        ZuvevEngine::Debug::Log(Vu2Rid::NewString(line.c_str()));
    }

    void MoveBy(ZuvevEngine::Component& component, const ZuvevEngine::Vector3& heading, float step)
    {
        ZuvevEngine::Transform* transform = component.get_transform();
        ZuvevEngine::Vector3 position = transform->get_position();
        position.x += heading.x * step;
        position.y += heading.y * step;
        position.z += heading.z * step;
        transform->set_position(position);
    }

    // Names the first field that differs from the stored value; empty when all match.
    std::string FirstMismatch(const SampleGame::Car& car)
    {
        if (car.m_Laps != Stored::kLaps)
            return "m_Laps";
        if (car.m_Speed != Stored::kSpeed)
            return "m_Speed";
        if (Text(car.m_Driver) != Stored::kDriver)
            return "m_Driver";
        if (!car.m_Settings || car.m_Settings->m_Rounds != Stored::kRounds || Text(car.m_Settings->m_Title) != Stored::kTitle)
            return "m_Settings";
        if (car.m_Tuning == nullptr || car.m_Tuning->m_Gears != Stored::kGears || car.m_Tuning->m_Grip != Stored::kGrip)
            return "m_Tuning";
        if (car.m_Checkpoints == nullptr || car.m_Checkpoints->get_Count() != 3)
            return "m_Checkpoints";
        for (int32_t i = 0; i < 3; ++i)
            if (car.m_Checkpoints->get_Item(i) != Stored::kCheckpoints[i])
                return "m_Checkpoints";
        if (car.m_Heading.x != Stored::kHeading[0] || car.m_Heading.y != Stored::kHeading[1] || car.m_Heading.z != Stored::kHeading[2])
            return "m_Heading";
        if (car.m_Gear != Stored::kGear)
            return "m_Gear";
        return std::string();
    }
}

namespace SampleGame
{
    void Car::Awake()
    {
        ++C().awake;
        // The rate the driver already paces at: the count model stays at 30 frames a second.
        ZuvevEngine::Application::set_targetFrameRate(30);
    }

    void Car::OnEnable() { ++C().enable; }

    void Car::Start()
    {
        ++C().start;
        const std::string mismatch = FirstMismatch(*this);
        if (mismatch.empty())
            Log("Car: every field holds its stored value");
        else
        {
            ++C().fieldMismatches;
            Log("Car: field " + mismatch + " differs from the stored value");
        }
        StartCoroutine(EveryFrame());
        StartCoroutine(EveryHalfSecond());
        StartCoroutine(EveryFixedStep());
        StartCoroutine(AtEndOfFrame());
        StartCoroutine(Laps());
        InvokeRepeating(Vu2Rid::NewString("Tick"), SampleScripts::kTickSeconds, SampleScripts::kTickSeconds);
        // Queued from another thread, all before the next frame's delivery.
        std::thread sender([] {
            for (int i = 0; i < SampleScripts::kThreadMessages; ++i)
                ZuvevSendMessage("Car", "OnNativeMessage", "lap");
        });
        sender.join();
    }

    void Car::Update()
    {
        ++C().update;
        MoveBy(*this, m_Heading, m_Speed * ZuvevEngine::Time::get_deltaTime());
    }

    void Car::FixedUpdate() { ++C().fixedUpdate; }
    void Car::LateUpdate() { ++C().lateUpdate; }
    void Car::OnDisable() { ++C().disable; }
    void Car::OnDestroy() { ++C().destroy; }
    void Car::Tick() { ++C().invokes; }

    void Car::OnNativeMessage(System::String* text)
    {
        if (Text(text) == "lap")
            ++C().messages;
    }

    void Car::OnApplicationQuit()
    {
        ++C().quit;
        const SampleScripts::Counts& c = C();
        Log("Car counts: awake " + std::to_string(c.awake) + ", enable " + std::to_string(c.enable) + ", start " + std::to_string(c.start) +
            ", update " + std::to_string(c.update) + ", fixed update " + std::to_string(c.fixedUpdate) + ", late update " +
            std::to_string(c.lateUpdate) + ", null " + std::to_string(c.nullResumes) + ", seconds " + std::to_string(c.secondsResumes) +
            ", fixed " + std::to_string(c.fixedResumes) + ", end of frame " + std::to_string(c.endOfFrameResumes) + ", nested " +
            std::to_string(c.nestedResumes) + ", invokes " + std::to_string(c.invokes) + ", messages " + std::to_string(c.messages) +
            ", quit " + std::to_string(c.quit) + ", field mismatches " + std::to_string(c.fieldMismatches));
    }

    IEnumerator* Car::EveryFrame()
    {
        for (;;)
        {
            co_yield nullptr;
            ++C().nullResumes;
        }
    }

    IEnumerator* Car::EveryHalfSecond()
    {
        for (;;)
        {
            co_yield Vu2Rid::New<ZuvevEngine::WaitForSeconds>(SampleScripts::kHalfSecond);
            ++C().secondsResumes;
        }
    }

    IEnumerator* Car::EveryFixedStep()
    {
        for (;;)
        {
            co_yield Vu2Rid::New<ZuvevEngine::WaitForFixedUpdate>();
            ++C().fixedResumes;
        }
    }

    IEnumerator* Car::AtEndOfFrame()
    {
        for (;;)
        {
            co_yield Vu2Rid::New<ZuvevEngine::WaitForEndOfFrame>();
            ++C().endOfFrameResumes;
        }
    }

    // Each lap is a nested routine of two frames.
    IEnumerator* Car::Laps()
    {
        for (;;)
        {
            co_yield OneLap();
            ++C().nestedResumes;
        }
    }

    IEnumerator* Car::OneLap()
    {
        co_yield nullptr;
        co_yield nullptr;
    }
}

VU2RID_DESCRIBE(SampleGame::Tuning)
{
    VU2RID_FIELD(m_Gears);
    VU2RID_FIELD(m_Grip);
    c.Flags(kVu2RidTypeSerializable);
}
VU2RID_DESCRIBE(SampleGame::RaceSettings)
{
    VU2RID_FIELD(m_Rounds);
    VU2RID_FIELD(m_Title);
}
VU2RID_DESCRIBE(SampleGame::Car)
{
    VU2RID_FIELD(m_Laps);
    VU2RID_FIELD(m_Speed);
    VU2RID_FIELD(m_Driver);
    VU2RID_FIELD(m_Settings);
    VU2RID_FIELD(m_Tuning);
    VU2RID_FIELD(m_Checkpoints);
    VU2RID_FIELD(m_Heading);
    VU2RID_FIELD(m_Gear);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(OnEnable);
    VU2RID_METHOD(Start);
    VU2RID_METHOD(Update);
    VU2RID_METHOD(FixedUpdate);
    VU2RID_METHOD(LateUpdate);
    VU2RID_METHOD(OnDisable);
    VU2RID_METHOD(OnDestroy);
    VU2RID_METHOD(OnApplicationQuit);
    VU2RID_METHOD(Tick);
    VU2RID_METHOD(OnNativeMessage);
    VU2RID_METHOD(EveryFrame);
    VU2RID_METHOD(EveryHalfSecond);
    VU2RID_METHOD(EveryFixedStep);
    VU2RID_METHOD(AtEndOfFrame);
    VU2RID_METHOD(Laps);
    VU2RID_METHOD(OneLap);
}

namespace SampleGame
{
    void Drifter::Start()
    {
        for (int32_t i = 0; i < m_Routines; ++i)
            StartCoroutine(Idle());
    }

    void Drifter::Update() { MoveBy(*this, ZuvevEngine::Vector3(1.0F, 0.0F, 0.0F), ZuvevEngine::Time::get_deltaTime()); }

    IEnumerator* Drifter::Idle()
    {
        for (;;)
            co_yield nullptr;
    }
}

VU2RID_DESCRIBE(SampleGame::Drifter)
{
    VU2RID_FIELD(m_Routines);
    VU2RID_METHOD(Start);
    VU2RID_METHOD(Update);
    VU2RID_METHOD(Idle);
}

namespace SampleGame
{
    void TouchCounter::Update()
    {
        using ZuvevEngine::Input;
        SampleScripts::TouchLog& log = SampleScripts::GetTouchLog();
        for (int32_t i = 0; i < Input::get_touchCount(); ++i)
        {
            const ZuvevEngine::Touch touch = Input::GetTouch(i);
            const int phase = int(touch.get_phase());
            if (phase < 0 || phase >= 5)
                continue;
            if (phase == int(ZuvevEngine::TouchPhase::Began) && log.phases[phase].empty())
            {
                log.firstX = touch.get_position().x;
                log.firstY = touch.get_position().y;
            }
            log.phases[phase].push_back(m_Frame);
        }
        if (Input::GetMouseButtonDown(0))
            log.mouseDown.push_back(m_Frame);
        if (Input::GetMouseButtonUp(0))
            log.mouseUp.push_back(m_Frame);
        ++m_Frame;
    }

    void TouchCounter::OnApplicationQuit()
    {
        const SampleScripts::TouchLog& log = SampleScripts::GetTouchLog();
        auto frames = [](const std::vector<int>& list) {
            std::string text = "[";
            for (size_t i = 0; i < list.size(); ++i)
                text += (i == 0 ? "" : " ") + std::to_string(list[i]);
            return text + "]";
        };
        char first[64];
        snprintf(first, sizeof(first), "(%.1f, %.1f)", log.firstX, log.firstY);
        Log("Touch counts: began " + frames(log.phases[0]) + " at " + first + ", moved " + frames(log.phases[1]) + ", stationary " +
            frames(log.phases[2]) + ", ended " + frames(log.phases[3]) + ", cancelled " + frames(log.phases[4]) + "; mouse button 0 down " +
            frames(log.mouseDown) + ", up " + frames(log.mouseUp));
    }
}

VU2RID_DESCRIBE(SampleGame::TouchCounter)
{
    VU2RID_PRIVATE_FIELD(m_Frame);
    VU2RID_METHOD(Update);
    VU2RID_METHOD(OnApplicationQuit);
}

namespace SampleGame
{
    void GUICounter::OnGUI()
    {
        using ZuvevEngine::EventType;
        SampleScripts::GUILog& log = SampleScripts::GetGUILog();
        const int id = ZuvevEngine::GUIUtility::GetControlID(1, ZuvevEngine::FocusType::Passive);
        if (std::find(log.controlIDs.begin(), log.controlIDs.end(), id) == log.controlIDs.end())
            log.controlIDs.push_back(id);
        const EventType type = ZuvevEngine::Event::get_current()->get_rawType();
        switch (type)
        {
            case EventType::Layout: ++log.layout; break;
            case EventType::Repaint: ++log.repaint; break;
            case EventType::MouseDown: ++log.mouseDown; break;
            case EventType::MouseDrag: ++log.mouseDrag; break;
            // Every release is followed by the simulated mouse's own release far away.
            case EventType::MouseUp: ++(ZuvevEngine::Event::get_current()->get_mousePosition().x > 1e30F ? log.mouseUpAway : log.mouseUp); break;
            default: break;
        }
        if ((type == EventType::MouseDown || type == EventType::MouseDrag || type == EventType::MouseUp) && log.lastType != int(EventType::Layout))
            ++log.withoutLayout;
        log.lastType = int(type);

        // The counter's window, with the current (built-in) skin; its
        // controls ask for their IDs in the window's own list.
        using SampleScripts::GUICounterLayout;
        using ZuvevEngine::GUI;
        using ZuvevEngine::Rect;
        if (!m_Placed)
        {
            m_Window = Rect(GUICounterLayout::kWindow[0], GUICounterLayout::kWindow[1], GUICounterLayout::kWindow[2], GUICounterLayout::kWindow[3]);
            m_Placed = true;
        }
        m_Window = ZuvevEngine::GUILayout::Window(0, m_Window, Vu2Rid::NewDelegate<GUI::WindowFunction, &GUICounter::CounterWindow>(this),
                                                  Vu2Rid::NewString("Counter"), ZuvevEngine::GUILayoutOptions());
    }

    void GUICounter::CounterWindow(int32_t)
    {
        using SampleScripts::GUICounterLayout;
        using ZuvevEngine::GUI;
        using ZuvevEngine::GUIContent;
        using ZuvevEngine::GUILayoutUtility;
        using ZuvevEngine::Rect;
        SampleScripts::GUILog& log = SampleScripts::GetGUILog();
        ZuvevEngine::GUISkin* skin = GUI::get_skin();
        GUIContent* tap = Vu2Rid::New<GUIContent>(Vu2Rid::NewString("Tap"));
        const Rect button = GUILayoutUtility::GetRect(tap, skin->get_button(), ZuvevEngine::GUILayoutOptions());
        if (GUI::Button(button, tap, skin->get_button()))
        {
            ++log.clicks;
            Log("GUI counter: button clicked, " + std::to_string(log.clicks) + " in all");
        }
        GUIContent::Cctor();
        ZuvevEngine::GUIStyle* scrollbar = skin->get_horizontalScrollbar();
        const Rect bar = GUILayoutUtility::GetRect(GUIContent::none, scrollbar, ZuvevEngine::GUILayoutOptions());
        const float scroll = GUI::HorizontalScrollbar(bar, m_Scroll, GUICounterLayout::kScrollSize, 0, GUICounterLayout::kScrollEnd, scrollbar);
        if (scroll != m_Scroll)
        {
            m_Scroll = scroll;
            Log("GUI counter: scrollbar at " + std::to_string((int)std::lround(scroll)));
        }
        const std::string counts = "Clicks " + std::to_string(log.clicks) + ", repaints " + std::to_string(log.repaint);
        ZuvevEngine::GUILayout::Label(Vu2Rid::NewString(counts.c_str()), ZuvevEngine::GUILayoutOptions());
        if (!m_Logged && ZuvevEngine::Event::get_current()->get_type() == ZuvevEngine::EventType::Repaint)
        {
            m_Logged = true;
            auto text = [](const Rect& r) {
                return std::to_string((int)r.x) + " " + std::to_string((int)r.y) + " " + std::to_string((int)r.width) + " " + std::to_string((int)r.height);
            };
            Log("GUI counter: window " + text(m_Window) + ", button " + text(button) + ", scrollbar " + text(bar));
        }
    }

    void GUICounter::OnApplicationQuit()
    {
        const SampleScripts::GUILog& log = SampleScripts::GetGUILog();
        std::string ids;
        for (size_t i = 0; i < log.controlIDs.size(); ++i)
            ids += (i == 0 ? "" : " ") + std::to_string(log.controlIDs[i]);
        Log("GUI counts: layout " + std::to_string(log.layout) + ", repaint " + std::to_string(log.repaint) + ", mouse down " +
            std::to_string(log.mouseDown) + ", drag " + std::to_string(log.mouseDrag) + ", up " + std::to_string(log.mouseUp) + " (and " +
            std::to_string(log.mouseUpAway) + " far away), without a layout pass before " + std::to_string(log.withoutLayout) +
            "; control IDs [" + ids + "]; clicks " + std::to_string(log.clicks));
    }
}

VU2RID_DESCRIBE(SampleGame::GUICounter)
{
    VU2RID_PRIVATE_FIELD(m_Window);
    VU2RID_PRIVATE_FIELD(m_Scroll);
    VU2RID_PRIVATE_FIELD(m_Placed);
    VU2RID_PRIVATE_FIELD(m_Logged);
    VU2RID_METHOD(OnGUI);
    VU2RID_METHOD(CounterWindow);
    VU2RID_METHOD(OnApplicationQuit);
}

namespace SampleScripts
{
    Counts& GetCounts()
    {
        static Counts counts;
        return counts;
    }

    TouchLog& GetTouchLog()
    {
        static TouchLog log;
        return log;
    }

    GUILog& GetGUILog()
    {
        static GUILog log;
        return log;
    }

    namespace
    {
        void RegisterImage()
        {
            Vu2RidImage* image = Vu2Rid::RegisterImage(kImageName);
            const char* ns = "SampleGame";
            Vu2Rid::RegisterValueType<SampleGame::Gear>(image, ns, "Gear");
            Vu2Rid::RegisterClass<SampleGame::Tuning>(image, ns, "Tuning");
            // A closed type registers once per process, whoever needs it first.
            using IntList = System::Collections::Generic::List<int32_t>;
            if (!Vu2Rid::ClassOf<IntList>()->registered)
                Vu2Rid::RegisterGenericInstance<IntList>(Vu2Rid::ListDefinition(), { Vu2Rid::ClassOf<int32_t>() });
            Vu2Rid::RegisterClass<SampleGame::RaceSettings>(image, ns, "RaceSettings");
            Vu2Rid::RegisterClass<SampleGame::Car>(image, ns, "Car");
            Vu2Rid::RegisterClass<SampleGame::Drifter>(image, ns, "Drifter");
            Vu2Rid::RegisterClass<SampleGame::TouchCounter>(image, ns, "TouchCounter");
            Vu2Rid::RegisterClass<SampleGame::GUICounter>(image, ns, "GUICounter");
        }
    }

    void QueueRegistration()
    {
        static const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterImage), true);
        (void)s_Queued;
    }
}
