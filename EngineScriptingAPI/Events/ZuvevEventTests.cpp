// Invokable calls and typed events: the argument tests of each entry, the
// liveness of the listener's target, cached arguments, adding and removing
// typed listeners, and what one invocation allocates.
#include "EngineScriptingAPI/Events/ZuvevEvent.h"

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "EngineScriptingAPI/Events/EventTestClasses.h"

using namespace ZuvevEngine::Events;
using EventTests::Calls;
using EventTests::Listener;
using EventTests::NewListener;
using EngineScriptingAPITest::MessageRaisedBy;
using EngineScriptingAPITest::U8;
using Strings = std::vector<std::string>;
using Objects = Vu2Rid::ArrayOf<System::Object*>;

namespace
{
    class TypedEvents : public EngineScriptingAPITest::ScriptSide
    {
    protected:
        void SetUp() override
        {
            ScriptSide::SetUp();
            EventTests::RegisterTestClasses();
            Calls().clear();
        }

        static Objects Array(std::initializer_list<System::Object*> elements)
        {
            Objects array = Objects::New(elements.size());
            uintptr_t i = 0;
            for (System::Object* element : elements)
                array[i++] = element;
            return array;
        }
    };
}

TEST_F(TypedEvents, AnElementOfTheWrongType_RaisesNamingPositionAndBothTypes_AndTheListenerIsNotCalled)
{
    auto* call = Vu2Rid::New<InvokableCall<float>>(Vu2Rid::NewDelegate<ZuvevAction<float>, &Listener::OnFloat>(NewListener("l")));
    std::string message = MessageRaisedBy([&] { call->Invoke(Array({Vu2Rid::Box(int32_t{3})})); });
    EXPECT_EQ(0u, message.find("ArgumentException: ")) << message;
    EXPECT_NE(std::string::npos, message.find("args[0]")) << message;
    EXPECT_NE(std::string::npos, message.find("System.Int32")) << message;
    EXPECT_NE(std::string::npos, message.find("System.Single")) << message;

    // Of several arguments, the position of the first wrong one.
    auto* pair = Vu2Rid::New<InvokableCall<System::String*, ZuvevEngine::Object*>>(
        Vu2Rid::NewDelegate<ZuvevAction<System::String*, ZuvevEngine::Object*>, &Listener::OnPair>(NewListener("l")));
    message = MessageRaisedBy([&] { pair->Invoke(Array({Vu2Rid::NewString("x"), Vu2Rid::NewString("y")})); });
    EXPECT_NE(std::string::npos, message.find("args[1]")) << message;
    EXPECT_NE(std::string::npos, message.find("System.String")) << message;
    EXPECT_NE(std::string::npos, message.find("ZuvevEngine.Object")) << message;
    EXPECT_TRUE(Calls().empty());

    pair->Invoke(Array({Vu2Rid::NewString("x"), EventTests::NewGameObject(5)}));
    EXPECT_EQ((Strings{"l.OnPair(x, object 5)"}), Calls());
}

TEST_F(TypedEvents, AnArrayOfAnotherSize_RaisesStatingTheExpectedSize_BeforeAnyTypeTest)
{
    auto* call = Vu2Rid::New<InvokableCall<float>>(Vu2Rid::NewDelegate<ZuvevAction<float>, &Listener::OnFloat>(NewListener("l")));
    for (Objects array : {Objects::New(0), Array({Vu2Rid::NewString("a"), Vu2Rid::NewString("b")})})
    {
        std::string message = MessageRaisedBy([&] { call->Invoke(array); });
        EXPECT_EQ(0u, message.find("ArgumentException: ")) << message;
        EXPECT_NE(std::string::npos, message.find("expected size is 1")) << message;
    }
    // The parameterless entry does not look at the array at all.
    auto* none = Vu2Rid::New<InvokableCall<>>(Vu2Rid::NewDelegate<ZuvevAction<>, &Listener::OnVoid>(NewListener("l")));
    none->Invoke(Objects{});
    none->Invoke(Array({Vu2Rid::NewString("ignored")}));
    EXPECT_EQ((Strings{"l.OnVoid()", "l.OnVoid()"}), Calls());
}

TEST_F(TypedEvents, ANullElement_ReachesAReferenceListener_AndRaisesNullReferenceForAValueListener)
{
    auto* text = Vu2Rid::New<InvokableCall<System::String*>>(Vu2Rid::NewDelegate<ZuvevAction<System::String*>, &Listener::OnString>(NewListener("l")));
    text->Invoke(Array({nullptr}));
    EXPECT_EQ((Strings{"l.OnString(null)"}), Calls());

    auto* number = Vu2Rid::New<InvokableCall<float>>(Vu2Rid::NewDelegate<ZuvevAction<float>, &Listener::OnFloat>(NewListener("l")));
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([&] { number->Invoke(Array({nullptr})); }).substr(0, 22));
    // A destroyed target is tested before the conversion: nothing is raised.
    auto* dead = Vu2Rid::New<InvokableCall<float>>(Vu2Rid::NewDelegate<ZuvevAction<float>, &Listener::OnFloat>(NewListener("d", 2, false)));
    EXPECT_EQ("nothing", MessageRaisedBy([&] { dead->Invoke(Array({nullptr})); }));
    EXPECT_EQ(1u, Calls().size());
}

TEST_F(TypedEvents, ADestroyedEngineObjectTarget_IsSilentlyNotCalled_OtherTargetsAndStaticsAlwaysAre)
{
    auto* event = Vu2Rid::New<ZuvevEvent<float>>();
    Listener* doomed = NewListener("doomed");
    event->AddListener(Vu2Rid::NewDelegate<ZuvevAction<float>, &Listener::OnFloat>(doomed));
    event->AddListener(Vu2Rid::NewDelegate<ZuvevAction<float>, &EventTests::Plain::OnFloat>(Vu2Rid::New<EventTests::Plain>()));
    event->AddListener(Vu2Rid::NewDelegate<ZuvevAction<float>, &EventTests::Plain::StaticFloat>());
    event->Invoke(1.0f);
    doomed->m_CachedPtr = nullptr;
    event->Invoke(2.0f);
    EXPECT_EQ((Strings{"doomed.OnFloat(1)", "static.Plain.OnFloat(1)", "static.StaticFloat(1)", "static.Plain.OnFloat(2)",
                       "static.StaticFloat(2)"}),
              Calls());
    // The type test still comes first for the destroyed one.
    auto* dead = Vu2Rid::New<InvokableCall<float>>(Vu2Rid::NewDelegate<ZuvevAction<float>, &Listener::OnFloat>(doomed));
    EXPECT_EQ(0u, MessageRaisedBy([&] { dead->Invoke(Array({Vu2Rid::NewString("x")})); }).find("ArgumentException"));
}

TEST_F(TypedEvents, ACachedArgument_ArrivesWhateverArrayIsPassed)
{
    Listener* listener = NewListener("l");
    System::Reflection::MethodInfo* onInt = Vu2Rid::GetMethod(listener->GetType(), "OnInt", 52, {Vu2Rid::ClassOf<int32_t>()});
    ASSERT_NE(nullptr, onInt);
    auto* cached = Vu2Rid::New<CachedInvokableCall<int32_t>>(listener, onInt, 7);
    for (Objects array : {Objects{}, Objects::New(0), Array({Vu2Rid::NewString("x"), nullptr})})
        cached->Invoke(array);
    EXPECT_EQ((Strings{"l.OnInt(7)", "l.OnInt(7)", "l.OnInt(7)"}), Calls());
}

TEST_F(TypedEvents, TheSameDelegateAddedTwice_RunsTwice_AndOneRemovalRemovesBoth)
{
    auto* event = Vu2Rid::New<ZuvevEvent<int32_t>>();
    ZuvevAction<int32_t>* action = Vu2Rid::NewDelegate<ZuvevAction<int32_t>, &Listener::OnInt>(NewListener("l"));
    event->AddListener(action);
    event->AddListener(action);
    event->Invoke(4);
    event->RemoveListener(action);
    event->Invoke(5);
    EXPECT_EQ((Strings{"l.OnInt(4)", "l.OnInt(4)"}), Calls());
}

TEST_F(TypedEvents, ANullListener_IsAccepted_AndRaisesAtItsTurn_StoppingTheLaterEntries)
{
    auto* event = Vu2Rid::New<ZuvevEvent<bool>>();
    event->AddListener(Vu2Rid::NewDelegate<ZuvevAction<bool>, &Listener::OnBool>(NewListener("before")));
    event->AddListener(nullptr);
    event->AddListener(Vu2Rid::NewDelegate<ZuvevAction<bool>, &Listener::OnBool>(NewListener("after")));
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([&] { event->Invoke(true); }).substr(0, 22));
    EXPECT_EQ((Strings{"before.OnBool(true)"}), Calls());
    EXPECT_EQ("NullReferenceException",
              MessageRaisedBy([] { Vu2Rid::New<InvokableCall<bool>>(static_cast<ZuvevAction<bool>*>(nullptr))->Find(nullptr, nullptr); })
                  .substr(0, 22));
}

TEST_F(TypedEvents, AnEntryFromTargetAndMethod_RefusesNulls_AndAMethodOfOtherParameters)
{
    Listener* listener = NewListener("l");
    System::Reflection::MethodInfo* onInt = Vu2Rid::GetMethod(listener->GetType(), "OnInt", 52, {Vu2Rid::ClassOf<int32_t>()});
    auto paramName = [](auto make) {
        try
        {
            make();
        }
        catch (const Vu2Rid::ManagedException& e)
        {
            auto* argument = Vu2Rid::As<System::ArgumentNullException>(reinterpret_cast<System::Object*>(e.Get()));
            return argument != nullptr ? U8(argument->get_ParamName()) : std::string("another exception");
        }
        return std::string("nothing");
    };
    EXPECT_EQ("target", paramName([&] { Vu2Rid::New<InvokableCall<int32_t>>(nullptr, static_cast<System::Reflection::MethodInfo*>(nullptr)); }));
    EXPECT_EQ("function", paramName([&] { Vu2Rid::New<InvokableCall<int32_t>>(listener, static_cast<System::Reflection::MethodInfo*>(nullptr)); }));
    EXPECT_EQ(0u, MessageRaisedBy([&] { Vu2Rid::New<InvokableCall<float>>(listener, onInt); }).find("ArgumentException"));

    auto* call = Vu2Rid::New<InvokableCall<int32_t>>(listener, onInt);
    EXPECT_TRUE(call->Find(listener, onInt));
    EXPECT_FALSE(call->Find(NewListener("l"), onInt)) << "the target by identity";
}

// Listeners of two to four arguments come from data: the event finds the
// method with its own argument types and builds the entry of its arity.
TEST_F(TypedEvents, AnEventOfTwoArguments_CallsAStoredListenerOfItsOwnArgumentTypes)
{
    auto* event = Vu2Rid::New<ZuvevEvent<System::String*, ZuvevEngine::Object*>>();
    PersistentCall* record = Vu2Rid::New<PersistentCall>();
    record->m_Target = NewListener("l");
    record->m_MethodName = Vu2Rid::NewString("OnPair");
    event->m_PersistentCalls->m_Calls->Add(record);
    event->Invoke(Vu2Rid::NewString("two"), EventTests::NewGameObject(9));
    EXPECT_EQ((Strings{"l.OnPair(two, object 9)"}), Calls());
}

// One invocation of a float event with ten runtime listeners allocates one
// managed object: the float's box in the event's argument array.
TEST_F(TypedEvents, AFloatInvocation_AllocatesOnlyTheBoxOfItsArgument)
{
    auto* event = Vu2Rid::New<ZuvevEvent<float>>();
    for (int i = 0; i < 10; ++i)
        event->AddListener(Vu2Rid::NewDelegate<ZuvevAction<float>, &EventTests::Plain::Count>());
    event->Invoke(1.0f);
    EventTests::Plain::s_Count = 0;
    EventTests::Plain::s_Sum = 0.0f;
    uint64_t before = vu2rid_gc_allocation_count();
    event->Invoke(2.0f);
    EXPECT_EQ(1u, vu2rid_gc_allocation_count() - before);
    EXPECT_EQ(10, EventTests::Plain::s_Count);
    EXPECT_EQ(20.0f, EventTests::Plain::s_Sum);
}
