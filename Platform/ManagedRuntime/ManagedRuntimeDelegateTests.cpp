// Delegates, interface tables and iterator methods.

#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/ManagedRuntimeTestSupport.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/Testing/LogCapture.h"

namespace Calls
{
    struct Color
    {
        VU2RID_STRUCT(Color);
        float r, g, b, a;
    };
    struct Pair
    {
        VU2RID_STRUCT(Pair);
        int32_t first, second;
    };

    class OnFloat : public Vu2Rid::DelegateOf<void(float)>
    {
        VU2RID_CLASS(OnFloat, Vu2Rid::DelegateOf<void(float)>)
    };
    class OnColor : public Vu2Rid::DelegateOf<void(Color)>
    {
        VU2RID_CLASS(OnColor, Vu2Rid::DelegateOf<void(Color)>)
    };
    class OnPair : public Vu2Rid::DelegateOf<void(Pair)>
    {
        VU2RID_CLASS(OnPair, Vu2Rid::DelegateOf<void(Pair)>)
    };

    class ITicker : public System::Object
    {
        VU2RID_CLASS(ITicker, System::Object)
    public:
        static constexpr Vu2Rid::InterfaceMethod<void(float)> Tick{"Tick", 0};
        static constexpr Vu2Rid::InterfaceMethod<int32_t()> Calls{"get_Calls", 1};
    };

    class Counter : public System::Object
    {
        VU2RID_CLASS(Counter, System::Object)
    public:
        float m_Total;
        int32_t m_Calls;

        void Add(float x)
        {
            m_Total += x;
            ++m_Calls;
        }
        void Fail(float) { Vu2Rid::RaiseException("System", "InvalidOperationException", "the listener failed"); }
        void TakeInt(int32_t) {}
        void TakeColor(Color c) { m_Total += c.r + c.a; }
        void TakePair(Pair p) { m_Total += static_cast<float>(p.first + p.second); }
        virtual void Tick(float x) { m_Total += x; }
        int32_t get_Calls() { return m_Calls; }
        static void Record(float x) { s_Last = x; }
        static float s_Last;
    };
    float Counter::s_Last;

    // Overrides Tick and registers the override.
    class Doubler : public Counter
    {
        VU2RID_CLASS(Doubler, Counter)
    public:
        void Tick(float x) override { m_Total += 2 * x; }
    };
    // Overrides Tick without registering it.
    class Tripler : public Doubler
    {
        VU2RID_CLASS(Tripler, Doubler)
    public:
        void Tick(float x) override { m_Total += 3 * x; }
    };
    // Claims ITicker without get_Calls.
    class Partial : public System::Object
    {
        VU2RID_CLASS(Partial, System::Object)
    public:
        void Tick(float) {}
    };

    class Payload : public System::Object
    {
        VU2RID_CLASS(Payload, System::Object)
    public:
        int64_t m_Stamp;
        Payload* m_Self;
    };

    class Listeners : public System::Object
    {
        VU2RID_CLASS(Listeners, System::Object)
    public:
        OnFloat* m_OnFloat;
    };

    // An iterator method of an object, as scripts' coroutines are.
    class Runner : public System::Object
    {
        VU2RID_CLASS(Runner, System::Object)
    public:
        int32_t m_Steps;
        System::Collections::IEnumerator* Steps(int32_t count)
        {
            for (int32_t i = 0; i < count; ++i)
            {
                ++m_Steps;
                co_yield this;
            }
        }
    };

    // What the iterator below saw of its payloads after each resumption.
    int g_PayloadFailures;

    System::Collections::IEnumerator* CountToThree()
    {
        for (int32_t i = 1; i <= 3; ++i)
        {
            auto* held = Vu2Rid::New<Payload>();
            held->m_Stamp = 1000 + i;
            held->m_Self = held;
            co_yield i;
            g_PayloadFailures += held->m_Stamp != 1000 + i || held->m_Self != held ||
                                 vu2rid_object_get_class(held) != Vu2Rid::ClassOf<Payload>();
        }
    }

    System::Collections::IEnumerator* FailAfterOne()
    {
        co_yield Vu2Rid::New<Payload>();
        Vu2Rid::RaiseException("System", "InvalidOperationException", "the body failed");
    }
}

VU2RID_DESCRIBE(Calls::Color)
{
    VU2RID_FIELD(r);
    VU2RID_FIELD(g);
    VU2RID_FIELD(b);
    VU2RID_FIELD(a);
}
VU2RID_DESCRIBE(Calls::Pair)
{
    VU2RID_FIELD(first);
    VU2RID_FIELD(second);
}
VU2RID_DESCRIBE(Calls::OnFloat) {}
VU2RID_DESCRIBE(Calls::OnColor) {}
VU2RID_DESCRIBE(Calls::OnPair) {}
VU2RID_DESCRIBE(Calls::ITicker)
{
    c.Abstract(Tick);
    c.Abstract(Calls);
}
VU2RID_DESCRIBE(Calls::Counter)
{
    VU2RID_FIELD(m_Total);
    VU2RID_FIELD(m_Calls);
    VU2RID_METHOD(Add);
    VU2RID_METHOD(Fail);
    VU2RID_METHOD(TakeInt);
    VU2RID_METHOD(TakeColor);
    VU2RID_METHOD(TakePair);
    VU2RID_VIRTUAL(Tick);
    VU2RID_METHOD(get_Calls);
    VU2RID_METHOD(Record);
    c.Implements<ITicker>();
}
VU2RID_DESCRIBE(Calls::Doubler) { VU2RID_VIRTUAL(Tick); }
VU2RID_DESCRIBE(Calls::Tripler) {}
VU2RID_DESCRIBE(Calls::Partial)
{
    VU2RID_METHOD(Tick);
    c.Implements<ITicker>();
}
VU2RID_DESCRIBE(Calls::Listeners) { VU2RID_FIELD(m_OnFloat); }
VU2RID_DESCRIBE(Calls::Runner)
{
    VU2RID_FIELD(m_Steps);
    VU2RID_METHOD(Steps);
}
VU2RID_DESCRIBE(Calls::Payload)
{
    VU2RID_FIELD(m_Stamp);
    VU2RID_FIELD(m_Self);
}

namespace
{
    using namespace Calls;
    using namespace ManagedRuntimeTest;

    void RegisterCalls()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("Calls.dll");
        Vu2Rid::RegisterValueType<Color>(image, "Calls", "Color");
        Vu2Rid::RegisterValueType<Pair>(image, "Calls", "Pair");
        Vu2Rid::RegisterClass<OnFloat>(image, "Calls", "OnFloat");
        Vu2Rid::RegisterClass<OnColor>(image, "Calls", "OnColor");
        Vu2Rid::RegisterClass<OnPair>(image, "Calls", "OnPair");
        Vu2Rid::RegisterInterface<ITicker>(image, "Calls", "ITicker");
        Vu2Rid::RegisterClass<Counter>(image, "Calls", "Counter");
        Vu2Rid::RegisterClass<Doubler>(image, "Calls", "Doubler");
        Vu2Rid::RegisterClass<Tripler>(image, "Calls", "Tripler");
        Vu2Rid::RegisterClass<Payload>(image, "Calls", "Payload");
        Vu2Rid::RegisterClass<Listeners>(image, "Calls", "Listeners");
        Vu2Rid::RegisterClass<Runner>(image, "Calls", "Runner");
    }

    class ManagedRuntimeCalls : public ManagedRuntimeTest::RuntimeWithImage<RegisterCalls>
    {
    };
}

TEST_F(ManagedRuntimeCalls, CombineAndRemove_FollowTheInvocationList_AndEmptyIsNull)
{
    auto* first = Vu2Rid::New<Counter>();
    auto* second = Vu2Rid::New<Counter>();
    OnFloat* a = Vu2Rid::NewDelegate<OnFloat, &Counter::Add>(first);
    OnFloat* b = Vu2Rid::NewDelegate<OnFloat, &Counter::Add>(second);

    OnFloat* aba = Vu2Rid::Combine(Vu2Rid::Combine(a, b), a);
    aba->Invoke(1.0f);
    EXPECT_EQ(2, first->m_Calls);
    EXPECT_EQ(1, second->m_Calls);

    // The last a goes: a, b remain, in that order.
    OnFloat* ab = Vu2Rid::Remove(aba, a);
    Vu2Rid::ArrayOf<System::Delegate*> list = ab->GetInvocationList();
    ASSERT_EQ(2u, list.Length());
    EXPECT_TRUE(list[0]->Equals(a));
    EXPECT_TRUE(list[1]->Equals(b));

    OnFloat* absent = Vu2Rid::NewDelegate<OnFloat, &Counter::Add>(Vu2Rid::New<Counter>());
    EXPECT_EQ(ab, Vu2Rid::Remove(ab, absent));
    EXPECT_EQ(nullptr, Vu2Rid::Remove(ab, ab));
    EXPECT_EQ(nullptr, Vu2Rid::Remove(Vu2Rid::Remove(ab, a), b));
    EXPECT_EQ(a, Vu2Rid::Combine<OnFloat>(nullptr, a));
    EXPECT_EQ(a, Vu2Rid::Combine<OnFloat>(a, nullptr));
}

TEST_F(ManagedRuntimeCalls, ThrowingListener_StopsTheInvocation_AndReachesTheCaller)
{
    auto* first = Vu2Rid::New<Counter>();
    auto* third = Vu2Rid::New<Counter>();
    OnFloat* all = Vu2Rid::Combine(Vu2Rid::Combine(Vu2Rid::NewDelegate<OnFloat, &Counter::Add>(first),
                                                   Vu2Rid::NewDelegate<OnFloat, &Counter::Fail>(Vu2Rid::New<Counter>())),
                                   Vu2Rid::NewDelegate<OnFloat, &Counter::Add>(third));
    EXPECT_EQ("InvalidOperationException", RaisedBy([&] { all->Invoke(1.0f); }));
    EXPECT_EQ(1, first->m_Calls);
    EXPECT_EQ(0, third->m_Calls);
}

TEST_F(ManagedRuntimeCalls, CreateDelegate_ChecksTheSignature_AndEqualDelegatesShareOneMethodInfo)
{
    auto* counter = Vu2Rid::New<Counter>();
    System::Type* onFloat = Vu2Rid::TypeOfClass(Vu2Rid::ClassOf<OnFloat>());
    auto* takeInt = static_cast<System::Reflection::MethodInfo*>(Vu2Rid::MethodInfoOf(FindMethod(Vu2Rid::ClassOf<Counter>(), "TakeInt")));
    EXPECT_EQ("ArgumentException", RaisedBy([&] { System::Delegate::CreateDelegate(onFloat, counter, takeInt); }));
    auto* add = static_cast<System::Reflection::MethodInfo*>(Vu2Rid::MethodInfoOf(FindMethod(Vu2Rid::ClassOf<Counter>(), "Add")));
    EXPECT_EQ("ArgumentException", RaisedBy([&] { System::Delegate::CreateDelegate(onFloat, nullptr, add); }));
    EXPECT_EQ("ArgumentException", RaisedBy([&] { System::Delegate::CreateDelegate(onFloat, Vu2Rid::New<Payload>(), add); }));

    System::Delegate* made = System::Delegate::CreateDelegate(onFloat, counter, add);
    OnFloat* bound = Vu2Rid::NewDelegate<OnFloat, &Counter::Add>(counter);
    EXPECT_TRUE(made->Equals(bound));
    EXPECT_TRUE(bound->Equals(made));
    EXPECT_EQ(made->get_Method(), bound->get_Method());
    EXPECT_EQ(add, bound->get_Method());
    EXPECT_EQ(counter, bound->get_Target());
    EXPECT_FALSE(bound->Equals(Vu2Rid::NewDelegate<OnFloat, &Counter::Add>(Vu2Rid::New<Counter>())));
    static_cast<OnFloat*>(made)->Invoke(2.5f);
    EXPECT_EQ(2.5f, counter->m_Total);

    // A static method has no target.
    Vu2Rid::NewDelegate<OnFloat, &Counter::Record>()->Invoke(4.0f);
    EXPECT_EQ(4.0f, Counter::s_Last);
}

TEST_F(ManagedRuntimeCalls, InvokingWithAFloatAColorAndAnEightByteStruct_AllocatesNothing)
{
    auto* counter = Vu2Rid::New<Counter>();
    OnFloat* onFloat = Vu2Rid::NewDelegate<OnFloat, &Counter::Add>(counter);
    OnColor* onColor = Vu2Rid::NewDelegate<OnColor, &Counter::TakeColor>(counter);
    OnPair* onPair = Vu2Rid::NewDelegate<OnPair, &Counter::TakePair>(counter);
    uint64_t before = vu2rid_gc_allocation_count();
    onFloat->Invoke(1.0f);
    onColor->Invoke(Color{2.0f, 0.0f, 0.0f, 3.0f});
    onPair->Invoke(Pair{4, 5});
    EXPECT_EQ(before, vu2rid_gc_allocation_count());
    EXPECT_EQ(15.0f, counter->m_Total);
}

TEST_F(ManagedRuntimeCalls, AsInterface_GivesNullWithoutTheInterface_AndTheOverrideWithIt)
{
    EXPECT_FALSE(Vu2Rid::AsInterface<ITicker>(Vu2Rid::New<Payload>()));
    EXPECT_FALSE(Vu2Rid::AsInterface<ITicker>(nullptr));

    Vu2RidMethod* tick = FindMethod(Vu2Rid::ClassOf<ITicker>(), "Tick");
    struct Case
    {
        Counter* object;
        float expected;
        Vu2RidClass* foundIn;
    } cases[] = {
        {Vu2Rid::New<Counter>(), 1.0f, Vu2Rid::ClassOf<Counter>()},
        {Vu2Rid::New<Doubler>(), 2.0f, Vu2Rid::ClassOf<Doubler>()},
        // The unregistered override runs; the nearest registered record is Doubler's.
        {Vu2Rid::New<Tripler>(), 3.0f, Vu2Rid::ClassOf<Doubler>()},
    };
    for (const Case& c : cases)
    {
        Vu2Rid::InterfaceRef<ITicker> ticker = Vu2Rid::AsInterface<ITicker>(c.object);
        ASSERT_TRUE(ticker);
        ticker.Call(ITicker::Tick, 1.0f);
        EXPECT_EQ(c.expected, c.object->m_Total);
        c.object->m_Calls = 7;
        EXPECT_EQ(7, ticker.Call(ITicker::Calls));
        Vu2RidMethod* found = vu2rid_object_get_virtual_method(c.object, tick);
        ASSERT_NE(nullptr, found);
        EXPECT_EQ(c.foundIn, vu2rid_method_get_class(found));
        Vu2RidException* exception = nullptr;
        float one = 1.0f;
        void* args[] = {&one};
        vu2rid_runtime_invoke(found, c.object, args, &exception);
        EXPECT_EQ(nullptr, exception);
        EXPECT_EQ(2 * c.expected, c.object->m_Total);
    }
}

TEST_F(ManagedRuntimeCalls, MissingInterfaceMethod_RefusesTheClassNamingTheMember)
{
    LogCapture log;
    EXPECT_EQ(nullptr, Vu2Rid::RegisterClass<Partial>(Vu2Rid::RegisterImage("Calls.dll"), "Calls", "Partial"));
    EXPECT_TRUE(log.Contains("'Partial' is refused: member 'ITicker.get_Calls' of type 'System.Int32 ()' is not implemented"));
}

TEST_F(ManagedRuntimeCalls, IteratorMethod_YieldsInOrder_AndKeepsWhatItHoldsAcrossACollection)
{
    if (Vu2Rid::RuntimeTestsUnsupported())
        GTEST_SKIP() << "collects";
    g_PayloadFailures = 0;
    System::Collections::IEnumerator* enumerator = CountToThree();
    Vu2Rid::InterfaceRef<System::Collections::IEnumerator> e = Vu2Rid::AsInterface<System::Collections::IEnumerator>(enumerator);
    ASSERT_TRUE(e);
    std::vector<int32_t> seen;
    while (e.Call(System::Collections::IEnumerator::MoveNext))
    {
        seen.push_back(Vu2Rid::Unbox<int32_t>(e.Call(System::Collections::IEnumerator::get_Current)));
        // Garbage of the payload's size, so a freed payload would be handed out and stamped.
        for (int i = 0; i < 20000; ++i)
            Vu2Rid::New<Payload>()->m_Stamp = -1;
        vu2rid_gc_collect(0);
        for (int i = 0; i < 20000; ++i)
            Vu2Rid::New<Payload>()->m_Stamp = -1;
    }
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), seen);
    EXPECT_EQ(0, g_PayloadFailures);
    EXPECT_FALSE(e.Call(System::Collections::IEnumerator::MoveNext));
}

TEST_F(ManagedRuntimeCalls, IteratorMethodOfAnObject_InvokedByTheEngine_StepsItsReceiver)
{
    auto* runner = Vu2Rid::New<Runner>();
    int32_t count = 2;
    void* args[] = {&count};
    Vu2RidException* exception = nullptr;
    Vu2RidObject* enumerator = vu2rid_runtime_invoke(FindMethod(Vu2Rid::ClassOf<Runner>(), "Steps"), runner, args, &exception);
    ASSERT_EQ(nullptr, exception);
    EXPECT_EQ(0, runner->m_Steps) << "the body starts at the first MoveNext";
    Vu2Rid::InterfaceRef<System::Collections::IEnumerator> e = Vu2Rid::AsInterface<System::Collections::IEnumerator>(enumerator);
    ASSERT_TRUE(e);
    EXPECT_TRUE(e.Call(System::Collections::IEnumerator::MoveNext));
    EXPECT_EQ(runner, e.Call(System::Collections::IEnumerator::get_Current));
    EXPECT_TRUE(e.Call(System::Collections::IEnumerator::MoveNext));
    EXPECT_FALSE(e.Call(System::Collections::IEnumerator::MoveNext));
    EXPECT_EQ(2, runner->m_Steps);
    EXPECT_EQ(nullptr, e.Call(System::Collections::IEnumerator::get_Current));
}

TEST_F(ManagedRuntimeCalls, IteratorMethod_PassesTheBodysExceptionOutOfMoveNext_AndRefusesReset)
{
    Vu2Rid::InterfaceRef<System::Collections::IEnumerator> e =
        Vu2Rid::AsInterface<System::Collections::IEnumerator>(FailAfterOne());
    ASSERT_TRUE(e);
    EXPECT_EQ("NotSupportedException", RaisedBy([&] { e.Call(System::Collections::IEnumerator::Reset); }));
    EXPECT_TRUE(e.Call(System::Collections::IEnumerator::MoveNext));
    EXPECT_TRUE(Vu2Rid::Is<Payload>(e.Call(System::Collections::IEnumerator::get_Current)));
    EXPECT_EQ("InvalidOperationException", RaisedBy([&] { e.Call(System::Collections::IEnumerator::MoveNext); }));
    EXPECT_FALSE(e.Call(System::Collections::IEnumerator::MoveNext));

    // The engine's way: the interface record resolved on the object, then invoked.
    Vu2RidObject* enumerator = FailAfterOne();
    Vu2RidMethod* moveNext = vu2rid_object_get_virtual_method(
        enumerator, FindMethod(Vu2Rid::ClassOf<System::Collections::IEnumerator>(), "MoveNext"));
    Vu2RidException* exception = nullptr;
    Vu2RidObject* result = vu2rid_runtime_invoke(moveNext, enumerator, nullptr, &exception);
    ASSERT_NE(nullptr, result);
    EXPECT_TRUE(Vu2Rid::Unbox<bool>(result));
    vu2rid_runtime_invoke(moveNext, enumerator, nullptr, &exception);
    ASSERT_NE(nullptr, exception);
    EXPECT_STREQ("InvalidOperationException", vu2rid_class_get_name(vu2rid_object_get_class(exception)));
}

namespace
{
    // Only the invocation list refers to the counters.
    __attribute__((noinline)) uint32_t MakeListeners()
    {
        auto* listeners = Vu2Rid::New<Listeners>();
        for (int i = 0; i < 3; ++i)
            listeners->m_OnFloat = Vu2Rid::Combine(listeners->m_OnFloat, Vu2Rid::NewDelegate<OnFloat, &Counter::Add>(Vu2Rid::New<Counter>()));
        return vu2rid_gchandle_new(listeners, true);
    }

    void CollectFound(Vu2RidObject** objects, int count, void* user)
    {
        static_cast<std::vector<Vu2RidObject*>*>(user)->insert(static_cast<std::vector<Vu2RidObject*>*>(user)->end(), objects, objects + count);
    }
}

TEST_F(ManagedRuntimeCalls, ObjectsHeldOnlyByAnInvocationList_SurviveACollection_AndTheWalkFindsThem)
{
    if (Vu2Rid::RuntimeTestsUnsupported())
        GTEST_SKIP() << "collects";
    uint32_t handle = MakeListeners();
    for (int round = 0; round < 2; ++round)
    {
        for (int i = 0; i < 20000; ++i)
            Vu2Rid::New<Counter>()->m_Calls = -1;
        vu2rid_gc_collect(0);
    }
    auto* listeners = static_cast<Listeners*>(vu2rid_gchandle_get_target(handle));
    listeners->m_OnFloat->Invoke(1.0f);
    std::vector<Vu2RidObject*> found;
    Vu2RidLivenessState* state = vu2rid_zuvev_liveness_calculation_begin(Vu2Rid::ClassOf<Counter>(), 16, CollectFound, &found, nullptr, nullptr);
    vu2rid_zuvev_liveness_calculation_from_root(listeners, state);
    vu2rid_zuvev_liveness_calculation_end(state);
    ASSERT_EQ(3u, found.size());
    for (Vu2RidObject* counter : found)
        EXPECT_EQ(1, static_cast<Counter*>(counter)->m_Calls);
    vu2rid_gchandle_free(handle);
}
