// The event core: invocation order and snapshot, list changes during an
// invocation, persistent records and their rebuild, the method search and
// the type names.
#include "EngineScriptingAPI/Events/ZuvevEventBase.h"

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "EngineScriptingAPI/Events/EventAttributes.h"
#include "EngineScriptingAPI/Events/EventTestClasses.h"

using namespace ZuvevEngine::Events;
using EventTests::Calls;
using EventTests::Listener;
using EventTests::NewListener;
using EngineScriptingAPITest::MessageRaisedBy;
using EngineScriptingAPITest::U8;
using Strings = std::vector<std::string>;

namespace
{
    class EventCore : public EngineScriptingAPITest::ScriptSide
    {
    protected:
        void SetUp() override
        {
            ScriptSide::SetUp();
            EventTests::RegisterTestClasses();
            Calls().clear();
        }

        // A record as the field serializer leaves it, appended to the event's group.
        static PersistentCall* AddRecord(ZuvevEventBase* event, ZuvevEngine::Object* target, const char* method, PersistentListenerMode mode,
                                         ZuvevEventCallState state = ZuvevEventCallState::RuntimeOnly)
        {
            PersistentCall* call = Vu2Rid::New<PersistentCall>();
            call->m_Target = target;
            call->m_MethodName = method != nullptr ? Vu2Rid::NewString(method) : nullptr;
            call->m_Mode = mode;
            call->m_CallState = state;
            event->m_PersistentCalls->m_Calls->Add(call);
            return call;
        }

        static int32_t PersistentEntries(ZuvevEventBase* event) { return event->m_InvokableCallList->m_PersistentInvokables->get_Count(); }

        template<auto M>
        static ZuvevAction<float>* FloatListener(Listener* listener) { return Vu2Rid::NewDelegate<ZuvevAction<float>, M>(listener); }
    };
}

TEST_F(EventCore, AnEmptyEvent_InvokesNothingAndRaisesNothing)
{
    EXPECT_EQ("nothing", MessageRaisedBy([] { Vu2Rid::New<ZuvevEvent<>>()->Invoke(); }));
    EXPECT_EQ("nothing", MessageRaisedBy([] { Vu2Rid::New<ZuvevEvent<float>>()->Invoke(1.0f); }));
    EXPECT_TRUE(Calls().empty());
}

TEST_F(EventCore, CallState_ZeroIsNeverCalled_OneAndTwoAre)
{
    auto* event = Vu2Rid::New<ZuvevEvent<>>();
    AddRecord(event, NewListener("off"), "OnVoid", PersistentListenerMode::NoArgument, ZuvevEventCallState::Off);
    AddRecord(event, NewListener("one"), "OnVoid", PersistentListenerMode::NoArgument, ZuvevEventCallState::EditorAndRuntime);
    AddRecord(event, NewListener("two"), "OnVoid", PersistentListenerMode::NoArgument, ZuvevEventCallState::RuntimeOnly);
    event->Invoke();
    event->Invoke();
    EXPECT_EQ((Strings{"one.OnVoid()", "two.OnVoid()", "one.OnVoid()", "two.OnVoid()"}), Calls());
}

TEST_F(EventCore, PersistentRecordsRunFirstInRecordOrder_ThenRuntimeListenersInTheOrderAdded)
{
    auto* event = Vu2Rid::New<ZuvevEvent<float>>();
    event->AddListener(FloatListener<&Listener::OnFloat>(NewListener("runtime1")));
    event->AddListener(FloatListener<&Listener::OnFloat>(NewListener("runtime2")));
    AddRecord(event, NewListener("record1"), "OnFloat", PersistentListenerMode::FromEvent);
    AddRecord(event, NewListener("record2"), "OnFloat", PersistentListenerMode::FromEvent);
    event->Invoke(2.5f);
    EXPECT_EQ((Strings{"record1.OnFloat(2.5)", "record2.OnFloat(2.5)", "runtime1.OnFloat(2.5)", "runtime2.OnFloat(2.5)"}), Calls());
}

TEST_F(EventCore, ListChangesDuringAnInvocation_TakeEffectAtTheNextInvocation)
{
    auto* event = Vu2Rid::New<ZuvevEvent<float>>();
    auto* meddler = Vu2Rid::New<EventTests::Meddler>();
    meddler->m_Event = event;
    ZuvevAction<float>* later = FloatListener<&Listener::OnFloat>(NewListener("later"));
    meddler->m_Add = FloatListener<&Listener::OnFloat>(NewListener("added"));
    meddler->m_Remove = later;
    event->AddListener(Vu2Rid::NewDelegate<ZuvevAction<float>, &EventTests::Meddler::OnFloat>(meddler));
    event->AddListener(later);

    event->Invoke(1.0f);
    EXPECT_EQ((Strings{"meddler(1)", "later.OnFloat(1)"}), Calls()) << "the removed listener still runs, the added one not yet";
    Calls().clear();
    event->Invoke(2.0f);
    EXPECT_EQ((Strings{"meddler(2)", "added.OnFloat(2)"}), Calls());
}

// A listener that invokes its own event again: the nested invocation has
// arguments and a snapshot of its own, and the outer one goes on with its
// own arguments over the entries it started with.
TEST_F(EventCore, ANestedInvocation_LeavesTheOuterInvocationsArgumentsAndEntriesAlone)
{
    auto* event = Vu2Rid::New<ZuvevEvent<float>>();
    auto* meddler = Vu2Rid::New<EventTests::Meddler>();
    meddler->m_Event = event;
    meddler->m_Reinvoke = 9.0f;
    meddler->m_Add = FloatListener<&Listener::OnFloat>(NewListener("added"));
    event->AddListener(FloatListener<&Listener::OnFloat>(NewListener("first")));
    event->AddListener(Vu2Rid::NewDelegate<ZuvevAction<float>, &EventTests::Meddler::OnFloat>(meddler));
    event->AddListener(FloatListener<&Listener::OnFloat>(NewListener("last")));

    event->Invoke(1.0f);
    EXPECT_EQ((Strings{"first.OnFloat(1)", "meddler(1)", "first.OnFloat(9)", "meddler(9)", "last.OnFloat(9)", "added.OnFloat(9)",
                       "last.OnFloat(1)"}),
              Calls());
    Calls().clear();
    event->Invoke(3.0f);
    EXPECT_EQ((Strings{"first.OnFloat(3)", "meddler(3)", "last.OnFloat(3)", "added.OnFloat(3)"}), Calls());
}

TEST_F(EventCore, AListenersException_EndsTheInvocation_AndTheNextOneRunsEveryEntryAgain)
{
    auto* event = Vu2Rid::New<ZuvevEvent<float>>();
    Listener* listener = NewListener("l");
    event->AddListener(FloatListener<&Listener::Throw>(listener));
    event->AddListener(FloatListener<&Listener::OnFloat>(listener));
    EXPECT_EQ("InvalidOperationException: listener failed", MessageRaisedBy([&] { event->Invoke(1.0f); }));
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(event->m_InvokableCallList->IsInvoking());
    EXPECT_EQ("InvalidOperationException: listener failed", MessageRaisedBy([&] { event->Invoke(1.0f); }));
}

TEST_F(EventCore, RemoveListener_RemovesEveryDuplicate_ButNeverAPersistentListener)
{
    auto* event = Vu2Rid::New<ZuvevEvent<float>>();
    Listener* listener = NewListener("l");
    AddRecord(event, listener, "OnFloat", PersistentListenerMode::FromEvent);
    ZuvevAction<float>* action = FloatListener<&Listener::OnFloat>(listener);
    for (int i = 0; i < 3; ++i)
        event->AddListener(action);
    event->AddListener(FloatListener<&Listener::OnFloat>(NewListener("other")));
    event->Invoke(1.0f);
    EXPECT_EQ(5u, Calls().size());

    Calls().clear();
    event->RemoveListener(FloatListener<&Listener::OnFloat>(listener));
    event->Invoke(2.0f);
    EXPECT_EQ((Strings{"l.OnFloat(2)", "other.OnFloat(2)"}), Calls());
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([&] { event->RemoveListener(static_cast<ZuvevAction<float>*>(nullptr)); }).substr(0, 22));
}

// Each argument mode finds its method by the stored parameter type and
// calls it with the stored argument; an object of another type than the
// stored type name arrives as null.
TEST_F(EventCore, StoredArguments_ReachTheListener_AndAnObjectOfTheWrongTypeArrivesAsNull)
{
    auto* event = Vu2Rid::New<ZuvevEvent<>>();
    Listener* listener = NewListener("l");
    ZuvevEngine::GameObject* gameObject = EventTests::NewGameObject(77);
    AddRecord(event, listener, "OnInt", PersistentListenerMode::IntArgument)->m_Arguments->m_IntArgument = 7;
    AddRecord(event, listener, "OnFloat", PersistentListenerMode::FloatArgument)->m_Arguments->m_FloatArgument = 0.5f;
    AddRecord(event, listener, "OnString", PersistentListenerMode::StringArgument)->m_Arguments->m_StringArgument = Vu2Rid::NewString("hi");
    AddRecord(event, listener, "OnBool", PersistentListenerMode::BoolArgument)->m_Arguments->m_BoolArgument = true;
    AddRecord(event, listener, "OnObject", PersistentListenerMode::ObjectArgument)->m_Arguments->m_ObjectArgument = gameObject;
    const char* const gameObjectNames[] = {"ZuvevEngine.GameObject", "ZuvevEngine.GameObject, ZuvevEngine",
                                           "ZuvevEngine.GameObject, ZuvevEngine, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"};
    for (const char* name : gameObjectNames)
    {
        ArgumentCache* arguments = AddRecord(event, listener, "OnGameObject", PersistentListenerMode::ObjectArgument)->m_Arguments;
        arguments->m_ObjectArgument = gameObject;
        arguments->m_ObjectArgumentAssemblyTypeName = Vu2Rid::NewString(name);
    }
    ArgumentCache* wrong = AddRecord(event, listener, "OnGameObject", PersistentListenerMode::ObjectArgument)->m_Arguments;
    wrong->m_ObjectArgument = NewListener("not a game object");
    wrong->m_ObjectArgumentAssemblyTypeName = Vu2Rid::NewString("ZuvevEngine.GameObject, ZuvevEngine");
    ArgumentCache* ownType = AddRecord(event, listener, "OnObject", PersistentListenerMode::ObjectArgument)->m_Arguments;
    ownType->m_ObjectArgument = listener;
    ownType->m_ObjectArgumentAssemblyTypeName = Vu2Rid::NewString("Game.Listener, Assembly-EventTests");
    AddRecord(event, listener, "OnVoid", static_cast<PersistentListenerMode>(7));

    event->Invoke();
    EXPECT_EQ((Strings{"l.OnInt(7)", "l.OnFloat(0.5)", "l.OnString(hi)", "l.OnBool(true)", "l.OnObject(object 77)",
                       "l.OnGameObject(object 77)", "l.OnGameObject(object 77)", "l.OnGameObject(object 77)", "l.OnGameObject(null)",
                       "l.OnObject(l)"}),
              Calls());
}

// A game class named in data has no entry type of its own: the entry takes
// the nearest registered class above it (Listener, in the test assembly),
// unless the method's parameter is narrower than that.
TEST_F(EventCore, AnObjectArgumentOfAGameClass_IsTypedByTheNearestRegisteredClassThatTheMethodTakes)
{
    auto* event = Vu2Rid::New<ZuvevEvent<>>();
    Listener* listener = NewListener("l");
    auto* holder = static_cast<EventTests::Holder*>(vu2rid_object_new(vu2rid_domain_get(), Vu2Rid::ClassOf<EventTests::Holder>()));
    holder->m_CachedPtr = listener->m_CachedPtr;
    holder->m_Name = Vu2Rid::NewString("holder");
    for (const char* method : {"OnObject", "OnHolder"})
    {
        ArgumentCache* arguments = AddRecord(event, listener, method, PersistentListenerMode::ObjectArgument)->m_Arguments;
        arguments->m_ObjectArgument = holder;
        arguments->m_ObjectArgumentAssemblyTypeName = Vu2Rid::NewString("Game.Holder");
    }
    event->Invoke();
    EXPECT_EQ((Strings{"l.OnObject(holder)"}), Calls());
    ASSERT_EQ(1, PersistentEntries(event));
    EXPECT_TRUE(Vu2Rid::Is<CachedInvokableCall<Listener*>>(event->m_InvokableCallList->m_PersistentInvokables->get_Item(0)));
}

TEST_F(EventCore, ADestroyedTarget_IsSkipped_ThenDroppedAtTheNextDeserialization)
{
    auto* event = Vu2Rid::New<ZuvevEvent<>>();
    Listener* doomed = NewListener("doomed");
    AddRecord(event, doomed, "OnVoid", PersistentListenerMode::NoArgument);
    AddRecord(event, NewListener("kept", 2), "OnVoid", PersistentListenerMode::NoArgument);
    event->Invoke();
    doomed->m_CachedPtr = nullptr;
    event->Invoke();
    EXPECT_EQ((Strings{"doomed.OnVoid()", "kept.OnVoid()", "kept.OnVoid()"}), Calls());
    EXPECT_EQ(2, PersistentEntries(event));

    event->OnAfterDeserialize();
    EXPECT_EQ(0, PersistentEntries(event)) << "emptied until the next invocation";
    event->Invoke();
    EXPECT_EQ(1, PersistentEntries(event));
}

TEST_F(EventCore, RecordsWithoutAMethodThatFits_YieldNoEntry_ButAPrivateMethodOfABaseIsFound)
{
    auto* event = Vu2Rid::New<ZuvevEvent<>>();
    Listener* listener = NewListener("l");
    AddRecord(event, listener, "Secret", PersistentListenerMode::NoArgument);
    AddRecord(event, listener, "Take", PersistentListenerMode::FloatArgument);   // only Take(object)
    AddRecord(event, listener, "Missing", PersistentListenerMode::NoArgument);
    AddRecord(event, listener, "", PersistentListenerMode::NoArgument);
    AddRecord(event, nullptr, "OnVoid", PersistentListenerMode::NoArgument);
    AddRecord(event, NewListener("dead", 3, false), "OnVoid", PersistentListenerMode::NoArgument);
    event->Invoke();
    EXPECT_EQ((Strings{"l.Secret()"}), Calls());
    EXPECT_EQ(1, PersistentEntries(event));

    System::Reflection::MethodInfo* take = ZuvevEventBase::GetValidMethodInfo(
        listener, Vu2Rid::NewString("Take"), Detail::ArgumentTypes<System::String*>());
    ASSERT_NE(nullptr, take) << "a reference argument may reach an object parameter";
    EXPECT_EQ("Take", U8(take->get_Name()));
    EXPECT_EQ("NullReferenceException",
              MessageRaisedBy([] { ZuvevEventBase::GetValidMethodInfo(nullptr, Vu2Rid::NewString("Take"), Detail::ArgumentTypes<>()); })
                  .substr(0, 22));
}

TEST_F(EventCore, ARecordWithoutItsArgumentCache_RaisesNullReferenceAtTheRebuild)
{
    auto* event = Vu2Rid::New<ZuvevEvent<>>();
    AddRecord(event, NewListener("l"), "OnInt", PersistentListenerMode::IntArgument)->m_Arguments = nullptr;
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([&] { event->Invoke(); }).substr(0, 22));
}

TEST_F(EventCore, ToString_IsTheFullNameTwice_AndTheTypeNameIsTheAssemblyQualifiedOne)
{
    auto* event = Vu2Rid::New<ZuvevEvent<float>>();
    EXPECT_EQ("ZuvevEngine.Events.ZuvevEvent`1<System.Single> ZuvevEngine.Events.ZuvevEvent`1<System.Single>", U8(event->ToString()));
    EXPECT_EQ(U8(event->GetType()->get_AssemblyQualifiedName()), U8(event->m_TypeName));
    EXPECT_EQ("ZuvevEngine.Events.ZuvevEvent ZuvevEngine.Events.ZuvevEvent", U8(Vu2Rid::New<ZuvevEvent<>>()->ToString()));
}

TEST_F(EventCore, TidyAssemblyTypeName_KeepsTypeAndAssembly_AndLeavesShortAndEmptyNamesAlone)
{
    const struct { const char* stored; const char* tidied; } cases[] = {
        {"ZuvevEngine.GameObject, ZuvevEngine, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null", "ZuvevEngine.GameObject, ZuvevEngine"},
        {"Game.Listener, Assembly-EventTests, Version=1.2.3.4, Culture=en-US, PublicKeyToken=b77a5c561934e089", "Game.Listener, Assembly-EventTests"},
        {"ZuvevEngine.GameObject, ZuvevEngine", "ZuvevEngine.GameObject, ZuvevEngine"},
        {"ZuvevEngine.GameObject", "ZuvevEngine.GameObject"},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        auto* cache = Vu2Rid::New<ArgumentCache>();
        cache->m_ObjectArgumentAssemblyTypeName = Vu2Rid::NewString(c.stored);
        cache->OnAfterDeserialize();
        EXPECT_EQ(c.tidied, U8(cache->m_ObjectArgumentAssemblyTypeName)) << c.stored;
    }
    auto* empty = Vu2Rid::New<ArgumentCache>();
    empty->OnBeforeSerialize();
    EXPECT_EQ(nullptr, empty->m_ObjectArgumentAssemblyTypeName);
}

TEST_F(EventCore, FindType_TriesTheEngineAssemblyFirst_ThenEveryAssembly_AndFindsNothingQuietly)
{
    const struct { const char* name; Vu2RidClass* found; } cases[] = {
        {"ZuvevEngine.GameObject", Vu2Rid::ClassOf<ZuvevEngine::GameObject>()},
        {"System.Int32", Vu2Rid::ClassOf<int32_t>()},
        {"Game.Listener", Vu2Rid::ClassOf<Listener>()},
        {"Game.Listener, Assembly-EventTests", Vu2Rid::ClassOf<Listener>()},
        {"Game.Listener, ZuvevEngine", nullptr},
        {"No.Such.Type", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases)
    {
        System::Type* type = ZuvevEventBase::FindType(Vu2Rid::NewString(c.name));
        EXPECT_EQ(c.found, type != nullptr ? type->m_Class : nullptr) << c.name;
    }
}

// The former names are kept on the fields for reflection (the field
// serializer itself matches current names only).
TEST_F(EventCore, StoredFields_CarryTheirFormerNames)
{
    const struct { Vu2RidClass* klass; const char* field; Strings formerNames; } cases[] = {
        {Vu2Rid::ClassOf<ZuvevEventBase>(), "m_PersistentCalls", {"m_PersistentListeners"}},
        {Vu2Rid::ClassOf<ZuvevEventBase>(), "m_TypeName", {}},
        {Vu2Rid::ClassOf<PersistentCallGroup>(), "m_Calls", {"m_Listeners"}},
        {Vu2Rid::ClassOf<PersistentCall>(), "m_Target", {"instance"}},
        {Vu2Rid::ClassOf<PersistentCall>(), "m_CallState", {"m_Enabled", "enabled"}},
        {Vu2Rid::ClassOf<ArgumentCache>(), "m_ObjectArgument", {"objectArgument"}},
        {Vu2Rid::ClassOf<ArgumentCache>(), "m_BoolArgument", {}},
    };
    for (const auto& c : cases)
    {
        System::Reflection::FieldInfo* field = Vu2Rid::TypeOfClass(c.klass)->GetField(Vu2Rid::NewString(c.field), 52);
        ASSERT_NE(nullptr, field) << c.field;
        Strings names;
        bool serialized = false;
        Vu2Rid::ArrayOf<System::Object*> attributes = field->GetCustomAttributes(false);
        for (uintptr_t i = 0; i < attributes.Length(); ++i)
        {
            serialized |= Vu2Rid::Is<ZuvevEngine::SerializeField>(attributes[i]);
            if (auto* former = Vu2Rid::As<ZuvevEngine::Serialization::FormerlySerializedAsAttribute>(attributes[i]))
                names.push_back(U8(former->get_oldName()));
        }
        EXPECT_TRUE(serialized) << c.field;
        EXPECT_EQ(c.formerNames, names) << c.field;
    }
}
