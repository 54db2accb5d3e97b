#include "EngineScriptingAPI/Camera/CullingGroup.h"
#include "EngineScriptingAPI/Camera/Display.h"

#include <string>
#include <vector>

#include "EngineScriptingAPI/PhysicsTestSupport.h"
#include "Platform/Display/PlatformDisplay.h"
#include "Platform/ManagedRuntime/Vu2RidRuntime.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "PlatformDependent/iPhonePlayer/Screenshot/DisplayAndCaptureEntryPoints.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/Camera/CullingGroup.h"
#include "Runtime/Camera/Culling/CullingParameters.h"
#include "Runtime/Camera/Culling/CullingTestSupport.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Jobs/MessageLoop.h"
#include "Runtime/Testing/LogCapture.h"

namespace Script = ZuvevEngine;

namespace CullingTests
{
    std::vector<std::string> s_Heard;

    // Notes each event as "index:previous>current"; clearOn clears the
    // group's listener when that index arrives.
    class Listener : public System::Object
    {
        VU2RID_CLASS(Listener, System::Object)
    public:
        Script::CullingGroup* m_Group;
        int32_t m_ClearOn;
        void OnStateChanged(Script::CullingGroupEvent e)
        {
            s_Heard.push_back(std::to_string(e.get_index()) + ":" + std::to_string(e.m_PrevState) + ">" + std::to_string(e.m_ThisState));
            if (m_Group != nullptr && e.get_index() == m_ClearOn)
                m_Group->set_onStateChanged(nullptr);
        }
        static void OnDisplaysUpdated() { s_Heard.push_back("displays"); }
    };
}
VU2RID_DESCRIBE(CullingTests::Listener)
{
    VU2RID_FIELD(m_Group);
    VU2RID_FIELD(m_ClearOn);
    VU2RID_METHOD(OnStateChanged);
    VU2RID_METHOD(OnDisplaysUpdated);
}

namespace
{
    void RegisterCullingTestClasses()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("CullingTests.dll");
        Vu2Rid::RegisterClass<CullingTests::Listener>(image, "CullingTests", "Listener");
    }

    class DisplaysAndCullingGroups : public EngineScriptingAPITest::ComponentWrappers
    {
    protected:
        void SetUp() override
        {
            ComponentWrappers::SetUp();
            static const bool s_Registered = (Vu2Rid::QueueImageRegistration(&RegisterCullingTestClasses), true);
            (void)s_Registered;
            Reset();
        }
        void TearDown() override
        {
            Reset();
            ComponentWrappers::TearDown();
        }
        static void Reset()
        {
            CullingTests::s_Heard.clear();
            Script::Display::displays = Vu2Rid::ArrayOf<Script::Display*>();
            Script::Display::_mainDisplay = nullptr;
            Script::Display::onDisplaysUpdated = nullptr;
            iphone::GetPlatformEventFlags() = iphone::PlatformEventFlags();
        }

        // A script group owning a new engine group.
        static Script::CullingGroup* MakeGroup()
        {
            Script::CullingGroup* group = Vu2Rid::New<Script::CullingGroup>();
            group->m_Ptr = ZUVEV_NEW(::CullingGroup, kMemCulling)();
            return group;
        }
        static Script::CullingGroup::StateChanged* Listen(Script::CullingGroup* clearing = nullptr, int32_t clearOn = -1)
        {
            CullingTests::Listener* listener = Vu2Rid::New<CullingTests::Listener>();
            listener->m_Group = clearing;
            listener->m_ClearOn = clearOn;
            return Vu2Rid::NewDelegate<Script::CullingGroup::StateChanged, &CullingTests::Listener::OnStateChanged>(listener);
        }
        static Vu2Rid::ArrayOf<void*> Handles(std::vector<uintptr_t> values)
        {
            Vu2Rid::ArrayOf<void*> handles = Vu2Rid::ArrayOf<void*>::New(values.size());
            for (size_t i = 0; i < values.size(); ++i)
                handles[i] = reinterpret_cast<void*>(values[i]);
            return handles;
        }
    };
}

TEST_F(DisplaysAndCullingGroups, DisplayList_StartsWithThePlaceholder_RebuildsInOrder_AndKeepsItWhenNoScreenIsReported)
{
    Vu2Rid::ArrayOf<Script::Display*> start = Script::Display::get_displays();
    ASSERT_EQ(1u, start.Length());
    EXPECT_EQ(nullptr, start[0]->nativeDisplay);
    EXPECT_EQ(start[0], Script::Display::get_main());

    Script::Display::RecreateDisplayList(Handles({0x10, 0x20, 0x30}));
    Vu2Rid::ArrayOf<Script::Display*> three = Script::Display::get_displays();
    ASSERT_EQ(3u, three.Length());
    for (uintptr_t i = 0; i < 3; ++i)
        EXPECT_EQ(reinterpret_cast<void*>(0x10 * (i + 1)), three[i]->nativeDisplay);
    EXPECT_EQ(three[0], Script::Display::get_main());
    EXPECT_EQ(nullptr, start[0]->nativeDisplay);   // an old display stays as it was

    // No screen reported: the previous list and main display stay, and nothing is raised.
    EXPECT_EQ("nothing", EngineScriptingAPITest::MessageRaisedBy([] { Script::Display::RecreateDisplayList(Handles({})); }));
    EXPECT_EQ("nothing", EngineScriptingAPITest::MessageRaisedBy([] { Script::Display::RecreateDisplayList(Vu2Rid::ArrayOf<void*>()); }));
    EXPECT_EQ(three.array, Script::Display::get_displays().array);
    EXPECT_EQ(three[0], Script::Display::get_main());
}

TEST_F(DisplaysAndCullingGroups, UpdateDisplayList_RebuildsAtOnce_AndFiresDisplaysUpdatedOnceInTheNextFramesPlatformEvents)
{
    Script::Display::FireDisplaysUpdated();   // no listener: nothing
    Script::Display::onDisplaysUpdated =
        Vu2Rid::Combine(Script::Display::onDisplaysUpdated,
                        Vu2Rid::NewDelegate<Script::Display::DisplaysUpdatedDelegate, &CullingTests::Listener::OnDisplaysUpdated>());

    // Two system screens; the tests' shell has a display only for the main one.
    display::ScreenDesc desc;
    desc.widthPoints = 64;
    desc.heightPoints = 96;
    display::Screen* main = display::SetMainScreen(desc);
    display::Screen* second = display::ConnectScreen(desc);
    ZuvevUpdateDisplayList();
    ZuvevUpdateDisplayList();
    Vu2Rid::ArrayOf<Script::Display*> displays = Script::Display::get_displays();
    display::DisconnectScreen(second);
    ASSERT_EQ(1u, displays.Length());
    EXPECT_EQ(static_cast<void*>(main), displays[0]->nativeDisplay) << "the screen itself";
    EXPECT_TRUE(CullingTests::s_Heard.empty());

    iphone::DeliverPlatformEvents();
    iphone::DeliverPlatformEvents();
    EXPECT_EQ((std::vector<std::string>{"displays"}), CullingTests::s_Heard);
}

TEST_F(DisplaysAndCullingGroups, SendEvents_InvokesTheListenerPerRecordInOrder_OrNothing)
{
    Script::CullingGroup* group = MakeGroup();
    const CullingGroupEvent records[3] = {{7, 0x00, 0x83, {0, 0}}, {2, 0x81, 0x01, {0, 0}}, {5, 0x02, 0x03, {0, 0}}};
    void* address = const_cast<CullingGroupEvent*>(records);

    Script::CullingGroup::SendEvents(group, address, 3);   // no listener
    group->set_onStateChanged(Listen());
    Script::CullingGroup::SendEvents(group, address, 0);
    Script::CullingGroup::SendEvents(group, address, -1);
    EXPECT_TRUE(CullingTests::s_Heard.empty());

    Script::CullingGroup::SendEvents(group, address, 3);
    EXPECT_EQ((std::vector<std::string>{"7:0>131", "2:129>1", "5:2>3"}), CullingTests::s_Heard);

    // A listener that clears itself: the next record finds no listener.
    CullingTests::s_Heard.clear();
    group->set_onStateChanged(Listen(group, 7));
    EXPECT_EQ("NullReferenceException", EngineScriptingAPITest::MessageRaisedBy([&] { Script::CullingGroup::SendEvents(group, address, 3); }).substr(0, 22));
    EXPECT_EQ((std::vector<std::string>{"7:0>131"}), CullingTests::s_Heard);
    EXPECT_EQ("NullReferenceException", EngineScriptingAPITest::MessageRaisedBy([&] { Script::CullingGroup::SendEvents(nullptr, address, 3); }).substr(0, 22));
    group->Dispose();
}

TEST_F(DisplaysAndCullingGroups, CullingGroupEvent_ReadsVisibilityFromBitSevenAndTheBandFromTheRest)
{
    struct Case
    {
        uint8_t previous, current;
        bool visible, wasVisible, becameVisible, becameInvisible;
        int distance, previousDistance;
    };
    const Case cases[] = {
        {0x00, 0x83, true, false, true, false, 3, 0},
        {0x81, 0x01, false, true, false, true, 1, 1},
        {0x85, 0xFF, true, true, false, false, 127, 5},
        {0x00, 0x02, false, false, false, false, 2, 0},
    };
    for (const Case& c : cases)
    {
        Script::CullingGroupEvent e{};
        e.m_Index = 4;
        e.m_PrevState = c.previous;
        e.m_ThisState = c.current;
        EXPECT_EQ(c.visible, e.get_isVisible()) << (int)c.current;
        EXPECT_EQ(c.wasVisible, e.get_wasVisible()) << (int)c.current;
        EXPECT_EQ(c.becameVisible, e.get_hasBecomeVisible()) << (int)c.current;
        EXPECT_EQ(c.becameInvisible, e.get_hasBecomeInvisible()) << (int)c.current;
        EXPECT_EQ(c.distance, e.get_currentDistance()) << (int)c.current;
        EXPECT_EQ(c.previousDistance, e.get_previousDistance()) << (int)c.current;
    }
}

TEST_F(DisplaysAndCullingGroups, Dispose_ReleasesOnce_AndOnlyAnUndisposedGroupsFinalizerLogs)
{
    const int alive = ::CullingGroup::GetAliveCount();
    Script::CullingGroup* disposed = MakeGroup();
    Script::CullingGroup* forgotten = MakeGroup();
    EXPECT_EQ(alive + 2, ::CullingGroup::GetAliveCount());

    disposed->Dispose();
    EXPECT_EQ(nullptr, disposed->m_Ptr);
    EXPECT_EQ(alive + 1, ::CullingGroup::GetAliveCount());
    disposed->Dispose();
    EXPECT_EQ(alive + 1, ::CullingGroup::GetAliveCount());

    LogCapture log;
    disposed->Finalize();
    EXPECT_TRUE(log.Entries().empty());
    forgotten->Finalize();
    EXPECT_EQ(1u, log.Count("Culling group was not disposed. You have to call Dispose explicitly from the main thread."));
    EXPECT_EQ(nullptr, forgotten->m_Ptr);
    // The engine group goes on the main thread's next message-loop pass.
    if (MessageLoop* loop = GetMessageLoop())
        loop->ExecuteQueuedJobs();
    EXPECT_EQ(alive, ::CullingGroup::GetAliveCount());
}

namespace
{
    // Script groups bound to their engine groups, then forgotten by script
    // code; out of line so that no pointer to them stays in the test's frame.
    // Answers weak handles of them, for the test to dispose the survivors.
    __attribute__((noinline)) std::vector<ScriptingGCHandle> MakeForgottenGroups(int count)
    {
        std::vector<ScriptingGCHandle> handles;
        for (int i = 0; i < count; ++i)
        {
            Script::CullingGroup* group = Vu2Rid::New<Script::CullingGroup>();
            auto* native = ZUVEV_NEW(::CullingGroup, kMemCulling)();
            group->m_Ptr = native;
            native->SetScriptObject(reinterpret_cast<ScriptingObjectPtr>(group));
            handles.push_back(scripting_gchandle_weak_new(reinterpret_cast<ScriptingObjectPtr>(group)));
        }
        return handles;
    }
}

TEST_F(DisplaysAndCullingGroups, AForgottenUndisposedGroup_IsFinalizedByTheCollector_AndLogsOnce)
{
    if (Vu2Rid::RuntimeTestsUnsupported())
        GTEST_SKIP() << "collects and finalizes";
    // The engine group refers to its script object weakly: the script object
    // owns the group, and a strong reference back would keep both forever.
    const int alive = ::CullingGroup::GetAliveCount();
    const int kCount = 20;
    LogCapture log;
    const std::vector<ScriptingGCHandle> handles = MakeForgottenGroups(kCount);
    int released = 0;
    for (int round = 0; round < 50 && released < kCount / 2; ++round)
    {
        vu2rid_gc_collect(0);
        Vu2Rid::WaitForPendingFinalizers();
        if (MessageLoop* loop = GetMessageLoop())
            loop->ExecuteQueuedJobs();
        released = alive + kCount - ::CullingGroup::GetAliveCount();
    }
    // The collector is conservative: most, not all, must go.
    EXPECT_GE(released, kCount / 2);
    EXPECT_EQ((size_t)released, log.Count("Culling group was not disposed. You have to call Dispose explicitly from the main thread."))
        << "one message per finalized group";
    for (ScriptingGCHandle handle : handles)
    {
        if (ScriptingObjectPtr survivor = scripting_gchandle_get_target(handle))
            reinterpret_cast<Script::CullingGroup*>(survivor)->Dispose();
        scripting_gchandle_free(handle);
    }
}

TEST_F(DisplaysAndCullingGroups, CullAndSendEvents_SendsTheVisibleBatchThenTheRest_EachChangeOnce_ToTheCamerasGroupsOnly)
{
    Camera& eye = *Make("Eye", "Camera").QueryComponent<Camera>();
    Camera& other = *Make("Other", "Camera").QueryComponent<Camera>();
    // A view from the origin down -z, as a camera culls with it.
    SceneCullingParameters view;
    SetPerspectiveCullingPlanes(view, 60.0F, 1.0F, 0.3F, 100.0F);

    Script::CullingGroup* group = MakeGroup();
    ::CullingGroup& native = *static_cast<::CullingGroup*>(group->m_Ptr);
    native.SetScriptObject(reinterpret_cast<ScriptingObjectPtr>(group));
    native.SetTargetCamera(&eye);
    Vector4f spheres[4] = {
        Vector4f(0, 0, 7, 0.1F),     // behind, band 1: changed band while invisible
        Vector4f(0, 0, 2, 0.1F),     // behind, band 0: unchanged
        Vector4f(0, 0, -30, 0.1F),   // becomes visible, band 3
        Vector4f(0, 0, -3, 0.1F),    // becomes visible, band 0
    };
    native.SetBoundingSpheres(spheres, 4);
    const float bands[3] = { 5.0F, 10.0F, 20.0F };
    native.SetDistanceBands(bands, 3);
    native.SetKeepBeyondLastBand(true);
    group->set_onStateChanged(Listen());

    GetCullingGroupManagerPtr()->CullAndSendEvents(view, other, nullptr, JobFence());
    EXPECT_TRUE(CullingTests::s_Heard.empty());
    GetCullingGroupManagerPtr()->CullAndSendEvents(view, eye, nullptr, JobFence());
    EXPECT_EQ((std::vector<std::string>{"2:0>131", "3:0>128", "0:0>1"}), CullingTests::s_Heard);

    CullingTests::s_Heard.clear();
    GetCullingGroupManagerPtr()->CullAndSendEvents(view, eye, nullptr, JobFence());
    EXPECT_TRUE(CullingTests::s_Heard.empty());
    spheres[2] = Vector4f(0, 0, 30, 0.1F);   // becomes invisible, still band 3
    GetCullingGroupManagerPtr()->CullAndSendEvents(view, eye, nullptr, JobFence());
    EXPECT_EQ((std::vector<std::string>{"2:131>3"}), CullingTests::s_Heard);
    EXPECT_EQ(0x03, native.GetPreviousState(2));
    group->Dispose();
}
