#include <gtest/gtest.h>

#include <thread>

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Platform/ManagedRuntime/Vu2RidList.h"
#include "Runtime/Director/Core/DirectorManager.h"
#include "Runtime/Jobs/MessageLoop.h"
#include "Runtime/Scripting/Bindings/AssetAndSceneBindingsTestClasses.h"
#include "Runtime/Scripting/Bindings/BindingsTestSupport.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Testing/LogCapture.h"

using AssetAndSceneBindingsTest::NativeOf;

namespace
{
    typedef ScriptingObjectWithIntPtrField<Playable> PlayableArgument;
    typedef ZuvevEngine::Experimental::Director::Playable ScriptPlayable;

    template<class Fn>
    Fn Call(const char* member)
    {
        return Vu2Rid::InternalCall<Fn>((std::string("ZuvevEngine.Experimental.Director.Playable::") + member).c_str());
    }

    class PlayableBindings : public ScriptComponentBindingsTest
    {
    protected:
        void SetUp() override
        {
            AssetAndSceneBindingsTest::Queue();
            ScriptComponentBindingsTest::SetUp();
        }
        void TearDown() override
        {
            for (ScriptingObjectPtr playable : m_Made)
                Call<void (*)(PlayableArgument)>("ReleaseEnginePlayable")(playable);
            GetDirectorManager().InsertAndDestroyPendingPlayables();
            ScriptComponentBindingsTest::TearDown();
        }

        // A script playable with its engine playable, released when the test ends.
        ScriptingObjectPtr MakePlayable()
        {
            ScriptingObjectPtr playable = scripting_object_new(Vu2Rid::ClassOf<ScriptPlayable>());
            Call<void (*)(PlayableArgument)>("InstantiateEnginePlayable")(playable);
            m_Made.push_back(playable);
            return playable;
        }
        static ScriptingObjectPtr WithoutEnginePlayable() { return scripting_object_new(Vu2Rid::ClassOf<ScriptPlayable>()); }

        std::vector<ScriptingObjectPtr> m_Made;
    };

    struct PlayableBindingsListView
    {
        void* header[2];
        ScriptingArrayPtr items;
        int32_t size;
        int32_t version;
    };
}

TEST_F(PlayableBindings, Connections_AnswerTheirScriptObjects_AndNullOutsideTheList)
{
    auto connect = Call<bool (*)(PlayableArgument, PlayableArgument, int, int)>(
        "ConnectInternal(ZuvevEngine.Experimental.Director.Playable,ZuvevEngine.Experimental.Director.Playable,System.Int32,System.Int32)");
    auto getInput = Call<ScriptingObjectPtr (*)(PlayableArgument, int)>("GetInput(System.Int32)");
    auto getOutput = Call<ScriptingObjectPtr (*)(PlayableArgument, int)>("GetOutput(System.Int32)");
    auto inputCount = Call<int (*)(PlayableArgument)>("get_inputCount()");
    auto getInputs = Call<ScriptingArrayPtr (*)(PlayableArgument)>("GetInputs()");
    auto disconnect = Call<void (*)(PlayableArgument, int)>("DisconnectInternal(ZuvevEngine.Experimental.Director.Playable,System.Int32)");
    ScriptingObjectPtr a = MakePlayable(), b = MakePlayable(), mixer = MakePlayable();

    EXPECT_TRUE(connect(a, mixer, -1, -1));
    EXPECT_TRUE(connect(b, mixer, -1, -1));
    EXPECT_FALSE(connect(b, mixer, 0, 5)) << "a port past the count";
    EXPECT_EQ(2, inputCount(mixer));
    EXPECT_EQ(1, static_cast<Playable*>(NativeOf(b))->GetOutputCount()) << "a refusal changes neither side";
    EXPECT_EQ(a, getInput(mixer, 0));
    EXPECT_EQ(b, getInput(mixer, 1));
    EXPECT_EQ(mixer, getOutput(a, 0));
    for (int index : {2, -1})
        EXPECT_EQ(nullptr, getInput(mixer, index)) << index;

    ScriptingArrayPtr inputs = getInputs(mixer);
    ASSERT_EQ(2u, scripting_array_length(inputs));
    EXPECT_EQ(scripting_array_class_get(Vu2Rid::ClassOf<ScriptPlayable>(), 1), scripting_object_get_class((ScriptingObjectPtr)inputs));
    EXPECT_EQ(b, *Scripting::GetScriptingArrayObjectElementImpl(inputs, 1));

    disconnect(mixer, 0);
    EXPECT_EQ(nullptr, getInput(mixer, 0)) << "an empty entry";
    EXPECT_EQ(nullptr, getOutput(a, 0));
    EXPECT_EQ(2, inputCount(mixer));
    {
        LogCapture log;
        disconnect(mixer, 2);
        EXPECT_EQ(1u, log.Count("Attempt to disconnect invalid input (2)"));
    }
    Call<void (*)(PlayableArgument)>("ClearInputs()")(mixer);
    EXPECT_EQ(0, inputCount(mixer));
    EXPECT_EQ(nullptr, getOutput(b, 0));
    EXPECT_EQ(0, Call<int (*)(PlayableArgument)>("get_outputCount()")(mixer)) << "the fresh list has no outputs either";

    // Without an engine playable: "GetRef", except where no playable is needed.
    ScriptingObjectPtr bare = WithoutEnginePlayable();
    EXPECT_EQ("NullReferenceException: GetRef", Raised([&] { getInput(bare, 0); }));
    EXPECT_EQ("NullReferenceException: GetRef", Raised([&] { inputCount(bare); }));
    EXPECT_TRUE(connect(bare, nullptr, 0, 0)) << "nothing to connect";
    EXPECT_EQ("", Raised([&] { disconnect(bare, 0); }));
    EXPECT_EQ("", Raised([&] { Call<void (*)(PlayableArgument)>("ReleaseEnginePlayable()")(bare); }));
}

TEST_F(PlayableBindings, GetInputsInternal_KeepsTheTailOfALongerList_AndRefusesNoList)
{
    auto fill = Call<void (*)(PlayableArgument, ScriptingObjectPtr)>("GetInputsInternal(System.Object)");
    auto connect = Call<bool (*)(PlayableArgument, PlayableArgument, int, int)>("ConnectInternal");
    ScriptingObjectPtr a = MakePlayable(), mixer = MakePlayable();
    connect(a, mixer, -1, -1);
    ScriptingObjectPtr sentinel = scripting_object_new(Vu2Rid::ClassOf<ScriptPlayable>());

    ScriptingObjectPtr list = scripting_object_new(Vu2Rid::ClassOf<System::Collections::Generic::List<System::Object*>>());
    PlayableBindingsListView* view = reinterpret_cast<PlayableBindingsListView*>(list);
    view->items = scripting_array_new(Vu2Rid::ClassOf<ScriptPlayable>(), sizeof(ScriptingObjectPtr), 3);
    for (int i = 0; i < 3; ++i)
        Scripting::SetScriptingArrayObjectElementImpl(view->items, i, sentinel);
    view->size = 3;
    fill(mixer, list);
    EXPECT_EQ(1, view->size);
    EXPECT_EQ(1, view->version);
    EXPECT_EQ(a, *Scripting::GetScriptingArrayObjectElementImpl(view->items, 0));
    EXPECT_EQ(sentinel, *Scripting::GetScriptingArrayObjectElementImpl(view->items, 2));

    // The list is checked before the engine playable is read.
    EXPECT_EQ("ArgumentException: The results list cannot be null", Raised([&] { fill(WithoutEnginePlayable(), nullptr); }));
    EXPECT_EQ("NullReferenceException: GetRef", Raised([&] { fill(WithoutEnginePlayable(), list); }));
}

TEST_F(PlayableBindings, WeightsTimeStateAndIDs_ReachTheEnginePlayable)
{
    ScriptingObjectPtr a = MakePlayable(), mixer = MakePlayable();
    Call<bool (*)(PlayableArgument, PlayableArgument, int, int)>("ConnectInternal")(a, mixer, -1, -1);
    EXPECT_TRUE(Call<bool (*)(PlayableArgument, int, float)>("SetInputWeightInternal")(mixer, 0, 0.75F));
    EXPECT_EQ(0.75F, Call<float (*)(PlayableArgument, int)>("GetInputWeightInternal")(mixer, 0));
    Call<void (*)(PlayableArgument, double)>("set_time")(mixer, 2.5);
    EXPECT_EQ(0.0, Call<double (*)(PlayableArgument)>("get_time")(mixer)) << "a node of the base class keeps no time";
    Call<void (*)(PlayableArgument, int)>("set_state")(mixer, kPlayStatePaused);
    EXPECT_EQ(kPlayStatePaused, Call<int (*)(PlayableArgument)>("get_state")(mixer));
    EXPECT_EQ(reinterpret_cast<intptr_t>(NativeOf(mixer)), Call<intptr_t (*)(PlayableArgument)>("GetUniqueIDInternal")(mixer));
    EXPECT_EQ(-1.0F, Call<float (*)(PlayableArgument, int)>("GetInputWeightInternal")(mixer, 3));
    auto generate = Call<int (*)()>("GenerateUniqueId()");
    const int first = generate();
    EXPECT_EQ(first + 1, generate());
    EXPECT_EQ(mixer, Playable::GetScriptInstance(static_cast<Playable*>(NativeOf(mixer))));
}

TEST_F(PlayableBindings, ReleaseEnginePlayable_FromTheFinalizerThread_SchedulesTheDestructionForTheNextStage)
{
    ScriptingObjectPtr a = MakePlayable(), mixer = MakePlayable();
    Call<bool (*)(PlayableArgument, PlayableArgument, int, int)>("ConnectInternal")(a, mixer, -1, -1);
    GetDirectorManager().InsertAndDestroyPendingPlayables();
    const size_t live = GetDirectorManager().GetLiveScriptPlayableCount();
    auto release = Call<void (*)(PlayableArgument)>("ReleaseEnginePlayable()");
    std::thread finalizer([&] { release(a); });
    finalizer.join();
    EXPECT_EQ(nullptr, NativeOf(a)) << "the field is cleared at once";
    EXPECT_EQ(live, GetDirectorManager().GetLiveScriptPlayableCount()) << "destroyed only where a stage begins";
    GetDirectorManager().InsertAndDestroyPendingPlayables();
    EXPECT_EQ(live - 1, GetDirectorManager().GetLiveScriptPlayableCount());
    EXPECT_EQ(nullptr, Call<ScriptingObjectPtr (*)(PlayableArgument, int)>("GetInput")(mixer, 0)) << "a destroyed source leaves an empty entry";
}

// Each case ends with a connection record that once named "a"; after a's
// destruction no entry of the others may still point to it.
TEST_F(PlayableBindings, ReplacedAndRemovedConnections_LeaveNoEntryToADestroyedPlayable)
{
    auto connect = Call<bool (*)(PlayableArgument, PlayableArgument, int, int)>("ConnectInternal");
    auto disconnect = Call<void (*)(PlayableArgument, int)>("DisconnectInternal");
    auto release = Call<void (*)(PlayableArgument)>("ReleaseEnginePlayable");
    auto getInput = Call<ScriptingObjectPtr (*)(PlayableArgument, int)>("GetInput");
    struct Case
    {
        const char* name;
        void (*build)(decltype(connect), decltype(disconnect), ScriptingObjectPtr a, ScriptingObjectPtr b, ScriptingObjectPtr target);
        int port;
        ScriptingObjectPtr (*expected)(ScriptingObjectPtr b);
    };
    const Case cases[] = {
        {"a's input port taken over by b", [](auto c, auto d, auto a, auto b, auto t) { c(a, t, -1, -1); d(t, 0); c(b, t, -1, 0); }, 0, [](auto b) { return b; }},
        {"a still connected", [](auto c, auto, auto a, auto, auto t) { c(a, t, -1, -1); }, 0, [](auto) { return ScriptingObjectPtr(); }},
        {"a feeding b, which feeds the target", [](auto c, auto, auto a, auto b, auto t) { c(a, b, -1, -1); c(b, t, -1, -1); }, 0, [](auto b) { return b; }},
        {"a's second connection refused", [](auto c, auto, auto a, auto, auto t) { c(a, t, -1, -1); c(a, t, -1, -1); }, 0, [](auto) { return ScriptingObjectPtr(); }},
    };
    for (const Case& test : cases)
    {
        ScriptingObjectPtr a = MakePlayable(), b = MakePlayable(), target = MakePlayable();
        {
            LogCapture log;
            test.build(connect, disconnect, a, b, target);
        }
        release(a);
        GetDirectorManager().InsertAndDestroyPendingPlayables();
        EXPECT_EQ(test.expected(b), getInput(target, test.port)) << test.name;
        for (ScriptingObjectPtr other : {b, target})
        {
            const ConnectionList& ports = static_cast<Playable*>(NativeOf(other))->GetConnections();
            for (const dynamic_array<PortConnection>* list : {&ports.inputs, &ports.outputs})
                for (const PortConnection& entry : *list)
                    EXPECT_TRUE(entry.playable == nullptr || Playable::GetScriptInstance(entry.playable) != a) << test.name;
        }
    }
}
