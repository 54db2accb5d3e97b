#include "EngineScriptingAPI/Playables/Playable.h"

#include <string>
#include <vector>

#include "EngineScriptingAPI/Objects/ScriptObjectsTestSupport.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Director/Core/DirectorManager.h"

using EngineScriptingAPITest::MessageRaisedBy;
typedef ZuvevEngine::Experimental::Director::FrameData ScriptFrame;
typedef ZuvevEngine::Experimental::Director::PlayState ScriptPlayState;
typedef ZuvevEngine::Experimental::Director::Playable ScriptPlayable;

namespace PlayableTests
{
    std::vector<std::string> s_Calls;

    // Overrides two of the frame callbacks.
    class Mixer : public ScriptPlayable
    {
        VU2RID_CLASS(Mixer, ScriptPlayable)
    public:
        void PrepareFrame(ScriptFrame info) override
        {
            s_Calls.push_back("PrepareFrame " + std::to_string(info.get_updateId()) + " " + std::to_string((int)info.m_TimeScale));
        }
        void OnSetTime(float localTime) override { s_Calls.push_back("OnSetTime " + std::to_string((int)localTime)); }
    };
    // Overrides PrepareFrame only.
    class PrepareOnly : public ScriptPlayable
    {
        VU2RID_CLASS(PrepareOnly, ScriptPlayable)
    public:
        void PrepareFrame(ScriptFrame) override { s_Calls.push_back("PrepareOnly.PrepareFrame"); }
    };
    // Overrides none.
    class Plain : public ScriptPlayable
    {
        VU2RID_CLASS(Plain, ScriptPlayable)
    };
}
VU2RID_DESCRIBE(PlayableTests::Mixer)
{
    VU2RID_VIRTUAL(PrepareFrame);
    VU2RID_VIRTUAL(OnSetTime);
}
VU2RID_DESCRIBE(PlayableTests::PrepareOnly)
{
    VU2RID_VIRTUAL(PrepareFrame);
}
VU2RID_DESCRIBE(PlayableTests::Plain) {}

namespace
{
    void RegisterPlayableTestClasses()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("PlayableTests.dll");
        Vu2Rid::RegisterClass<PlayableTests::Mixer>(image, "PlayableTests", "Mixer");
        Vu2Rid::RegisterClass<PlayableTests::Plain>(image, "PlayableTests", "Plain");
        Vu2Rid::RegisterClass<PlayableTests::PrepareOnly>(image, "PlayableTests", "PrepareOnly");
    }

    class Playables : public EngineScriptingAPITest::ScriptObjects
    {
    protected:
        void SetUp() override
        {
            ScriptObjects::SetUp();
            static const bool s_Registered = (Vu2Rid::QueueImageRegistration(&RegisterPlayableTestClasses), true);
            (void)s_Registered;
            PlayableTests::s_Calls.clear();
        }
        void TearDown() override
        {
            for (ScriptPlayable* playable : m_Made)
                playable->Dispose();
            m_Made.clear();
            GetDirectorManager().InsertAndDestroyPendingPlayables();
            ScriptObjects::TearDown();
        }

        template<class T = ScriptPlayable>
        T* Make()
        {
            T* playable = Vu2Rid::New<T>();
            m_Made.push_back(playable);
            return playable;
        }

        std::vector<ScriptPlayable*> m_Made;
    };

    const char kIndexOutOfRange[] = "IndexOutOfRangeException";
}

TEST_F(Playables, Equality_ANewPlayableEqualsItselfOnly_AndDisposedOnesEqualNullAndEachOther)
{
    ScriptPlayable* a = Make();
    ScriptPlayable* b = Make();
    EXPECT_TRUE(ScriptPlayable::op_Equality(a, a));
    EXPECT_FALSE(ScriptPlayable::op_Equality(a, b));
    EXPECT_TRUE(ScriptPlayable::op_Inequality(a, b));
    EXPECT_TRUE(a->Equals(a));
    EXPECT_FALSE(a->Equals(b));
    EXPECT_FALSE(a->Equals(Vu2Rid::NewString("a")));
    EXPECT_TRUE(ScriptPlayable::op_Implicit(a));
    EXPECT_NE(a->GetHashCode(), b->GetHashCode());

    a->Dispose();
    EXPECT_TRUE(ScriptPlayable::op_Equality(a, nullptr));
    EXPECT_FALSE(ScriptPlayable::op_Implicit(a));
    EXPECT_FALSE(ScriptPlayable::op_Equality(a, b));
    b->Dispose();
    EXPECT_TRUE(ScriptPlayable::op_Equality(a, b));
    EXPECT_TRUE(a->Equals(nullptr));
    EXPECT_EQ("NullReferenceException: GetRef", MessageRaisedBy([&] { a->get_inputCount(); }));

    // Without an engine playable from the start.
    ScriptPlayable* detached = Vu2Rid::New<ScriptPlayable>(false);
    EXPECT_TRUE(ScriptPlayable::op_Equality(detached, nullptr));
}

TEST_F(Playables, Connect_ChecksTheSourceFirst_AppendsOnMinusOne_AndKeepsTheSourcePortCheck)
{
    ScriptPlayable* source = Make();
    ScriptPlayable* target = Make();
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([&] { ScriptPlayable::Connect(nullptr, target); }).substr(0, 22));
    EXPECT_EQ(0, target->get_inputCount());

    EXPECT_TRUE(ScriptPlayable::Connect(source, target));
    EXPECT_EQ(1, target->get_inputCount());
    EXPECT_EQ(1, source->get_outputCount());
    EXPECT_TRUE(ScriptPlayable::op_Equality(target->GetInput(0), source));
    EXPECT_TRUE(ScriptPlayable::op_Equality(source->GetOutput(0), target));

    // The source has no inputs, so an explicit output port fails the check before anything connects.
    ScriptPlayable* other = Make();
    EXPECT_EQ(kIndexOutOfRange, MessageRaisedBy([&] { ScriptPlayable::Connect(source, other, 0, -1); }).substr(0, 24));
    EXPECT_EQ(0, other->get_inputCount());
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([&] { ScriptPlayable::Connect(source, nullptr); }).substr(0, 22));

    ScriptPlayable::Disconnect(target, 0);
    EXPECT_TRUE(target->GetInput(0) == nullptr);
    EXPECT_EQ(kIndexOutOfRange, MessageRaisedBy([&] { ScriptPlayable::Disconnect(target, -1); }).substr(0, 24));
}

TEST_F(Playables, PortChecks_RaiseForMinusOneAndForTheCount_AndGetInputOutOfRangeIsNull)
{
    ScriptPlayable* mixer = Make();
    ScriptPlayable::Connect(Make(), mixer);
    ScriptPlayable::Connect(Make(), mixer);
    mixer->SetInputWeight(1, 0.75F);
    EXPECT_EQ(0.75F, mixer->GetInputWeight(1));
    EXPECT_EQ(kIndexOutOfRange, MessageRaisedBy([&] { mixer->GetInputWeight(-1); }).substr(0, 24));
    const std::string atCount = MessageRaisedBy([&] { mixer->GetInputWeight(2); });
    EXPECT_EQ(0u, atCount.find(kIndexOutOfRange)) << atCount;
    EXPECT_NE(std::string::npos, atCount.find("inputIndex 2 ")) << atCount;
    EXPECT_NE(std::string::npos, atCount.find("(2)")) << atCount;
    EXPECT_TRUE(mixer->GetInput(5) == nullptr);
    EXPECT_EQ(2u, mixer->GetInputs().Length());

    auto* list = Vu2Rid::New<System::Collections::Generic::List<ScriptPlayable*>>();
    mixer->GetInputs(list);
    EXPECT_EQ(2, list->get_Count());
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([&] { mixer->GetOutputs(nullptr); }).substr(0, 22));

    mixer->set_time(2.5);
    EXPECT_EQ(0.0, mixer->get_time()) << "a node of the base class keeps no time";
    mixer->set_state(ScriptPlayState::Paused);
    EXPECT_EQ(ScriptPlayState::Paused, mixer->get_state());
    mixer->ClearInputs();
    EXPECT_TRUE(mixer->GetInput(0) == nullptr);
}

TEST_F(Playables, FrameCallbacks_RunOnlyOnClassesThatOverrideThem_AndSetTimeStopsAtAClassWithoutOnSetTime)
{
    DirectorManager& director = GetDirectorManager();
    PlayableTests::Mixer* mixer = Make<PlayableTests::Mixer>();
    PlayableTests::Plain* plain = Make<PlayableTests::Plain>();
    PlayableTests::PrepareOnly* prepareOnly = Make<PlayableTests::PrepareOnly>();
    Playable& mixerNode = *static_cast<Playable*>(mixer->m_Ptr);
    Playable& plainNode = *static_cast<Playable*>(plain->m_Ptr);
    Playable& prepareOnlyNode = *static_cast<Playable*>(prepareOnly->m_Ptr);
    EXPECT_GT(mixerNode.GetScriptMethodsIndex(), 0);
    EXPECT_EQ(-1, plainNode.GetScriptMethodsIndex());
    EXPECT_FALSE(mixerNode.IsMultithreadable());
    EXPECT_TRUE(plainNode.IsMultithreadable()) << "prepared on job threads";
    EXPECT_EQ(-1, director.CacheScriptingMethodsForClass(Vu2Rid::ClassOf<ScriptPlayable>()));
    EXPECT_EQ(mixerNode.GetScriptMethodsIndex(), director.CacheScriptingMethodsForClass(Vu2Rid::ClassOf<PlayableTests::Mixer>()));

    FrameData frame;
    frame.frameId = 7;
    frame.timeScale = 2.0F;
    for (Playable* node : {&mixerNode, &plainNode})
    {
        node->PrepareFrame(frame, nullptr);
        node->Process(0, frame, nullptr, nullptr);
        node->SetTime(3.75);
        node->SetPlayState(kPlayStatePaused);
    }
    EXPECT_EQ((std::vector<std::string>{"PrepareFrame 7 2", "OnSetTime 3"}), PlayableTests::s_Calls);

    // SetTime reaches neither the script nor the inputs of a class that overrides only PrepareFrame.
    PlayableTests::s_Calls.clear();
    ASSERT_TRUE(ScriptPlayable::Connect(mixer, prepareOnly));
    prepareOnlyNode.SetTime(1.0);
    EXPECT_EQ(std::vector<std::string>(), PlayableTests::s_Calls);
    mixerNode.SetTime(1.0);
    EXPECT_EQ((std::vector<std::string>{"OnSetTime 1"}), PlayableTests::s_Calls);
}

TEST_F(Playables, TheWorldsDestruction_ReleasesEveryScriptPlayable_AndTheClassCache)
{
    DirectorManager& director = GetDirectorManager();
    director.InsertAndDestroyPendingPlayables();
    const size_t before = director.GetLiveScriptPlayableCount();
    ScriptPlayable* live = Make<PlayableTests::Mixer>();
    director.InsertAndDestroyPendingPlayables();
    ScriptPlayable* pending = Make<PlayableTests::Plain>();
    ScriptPlayable* disposed = Make<PlayableTests::Plain>();
    disposed->Dispose();
    EXPECT_EQ(before + 1, director.GetLiveScriptPlayableCount());
    EXPECT_LT(0u, director.GetScriptClassCount());
    GlobalCallbacks::Get().didDestroyWorld.Invoke();
    EXPECT_EQ(0u, director.GetLiveScriptPlayableCount());
    EXPECT_EQ(0u, director.GetScriptClassCount());
    for (ScriptPlayable* playable : {live, pending, disposed})
        EXPECT_EQ(nullptr, playable->m_Ptr) << "the script side no longer reaches the node";
}
