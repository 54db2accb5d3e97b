// Reflection, creation and casts, attributes, frames and exceptions, value-type methods.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Platform/ManagedRuntime/ManagedRuntimeTestSupport.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidRuntime.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/Testing/LogCapture.h"

namespace ZuvevEngine
{
    class Object : public System::Object
    {
        VU2RID_CLASS(Object, System::Object)
    };
}

namespace Refl
{
    class RequireComponent : public System::Attribute
    {
        VU2RID_CLASS(RequireComponent, System::Attribute)
    public:
        System::Type* m_Type;
        void Ctor(System::Type* type) { m_Type = type; }
    };
    class Sealing : public System::Attribute
    {
        VU2RID_CLASS(Sealing, System::Attribute)
    };
    class Renamed : public System::Attribute
    {
        VU2RID_CLASS(Renamed, System::Attribute)
    public:
        System::String* m_OldName;
        void Ctor(System::String* oldName) { m_OldName = oldName; }
    };

    class Base : public System::Object
    {
        VU2RID_CLASS(Base, System::Object)
    public:
        int32_t m_Value;
        void Hidden() {}
        virtual void Marked() {}
    };

    class Probe : public Base
    {
        VU2RID_CLASS(Probe, Base)
    public:
        float m_Got;
        System::Object* m_GotObject;
        int32_t m_Renamed;

        void Secret() {}
        void M(float value) { m_Got = value; }
        void M(System::Object* value) { m_GotObject = value; }
        void N(int32_t, System::Object*) {}
        void N(System::Object*, int32_t) {}
        void Marked() override {}
    };

    class Later : public System::Object
    {
        VU2RID_CLASS(Later, System::Object)
    };

    // Gives a class-and-method attribute to a field.
    class Misplaced : public System::Object
    {
        VU2RID_CLASS(Misplaced, System::Object)
    public:
        int32_t m_Value;
    };

    // Gives a single-use attribute twice.
    class Twice : public System::Object
    {
        VU2RID_CLASS(Twice, System::Object)
    };

    class NoDefault : public System::Object
    {
        VU2RID_CLASS(NoDefault, System::Object)
    public:
        int32_t m_Value;
        void Ctor(int32_t value) { m_Value = value; }
    };

    // Two invocations with a C++ call between them; the inner one throws.
    class Deep : public System::Object
    {
        VU2RID_CLASS(Deep, System::Object)
    public:
        static void Fail(int32_t) { Vu2Rid::RaiseException("System", "InvalidOperationException", "deep"); }
        static void Middle();
        static void Run() { Middle(); }
    };

    struct Vec
    {
        VU2RID_STRUCT(Vec);
        float x, y;
        void Scale(float factor)
        {
            x *= factor;
            y *= factor;
        }
        bool IsWiderThan(float limit) { return x > limit; }
        void Flip(bool& flag) { flag = !flag; }
        bool Equals(System::Object* other)
        {
            return Vu2Rid::Is<Vec>(other) && Vu2Rid::Unbox<Vec>(other).x == x;
        }
        int32_t GetHashCode() { return 77; }
    };

    // A finalizer that throws, and one that counts.
    class Thrower : public System::Object
    {
        VU2RID_CLASS(Thrower, System::Object)
    public:
        int64_t m_Padding;
        static std::atomic<int> s_Ran;
        void Finalize() override
        {
            s_Ran.fetch_add(1);
            Vu2Rid::RaiseException("System", "InvalidOperationException", "from a finalizer");
        }
    };
    std::atomic<int> Thrower::s_Ran;
    class Quiet : public System::Object
    {
        VU2RID_CLASS(Quiet, System::Object)
    public:
        int64_t m_Padding;
        static std::atomic<int> s_Ran;
        void Finalize() override { s_Ran.fetch_add(1); }
    };
    std::atomic<int> Quiet::s_Ran;

    class Handlers : public System::Object
    {
        VU2RID_CLASS(Handlers, System::Object)
    public:
        static std::atomic<int> s_Unhandled;
        // The handler runs on the thread concerned: a test counting its own
        // thread's exceptions is not disturbed by finalizers of earlier tests.
        static thread_local int t_UnhandledHere;
        static void OnUnhandled(System::Object*, System::UnhandledExceptionEventArgs* args)
        {
            if (Vu2Rid::Is<System::InvalidOperationException>(args->get_ExceptionObject()))
            {
                s_Unhandled.fetch_add(1);
                ++t_UnhandledHere;
            }
        }
        static void Throwing(System::Object*, System::UnhandledExceptionEventArgs*)
        {
            Vu2Rid::RaiseException("System", "NotSupportedException", "the handler failed");
        }
    };
    std::atomic<int> Handlers::s_Unhandled;
    thread_local int Handlers::t_UnhandledHere;
}

VU2RID_DESCRIBE(ZuvevEngine::Object) {}
VU2RID_DESCRIBE(Refl::RequireComponent)
{
    VU2RID_FIELD(m_Type);
    VU2RID_CONSTRUCTOR(Ctor);
    c.AttributeUsage(Vu2Rid::kAttributeTargetClass, true, true);
}
VU2RID_DESCRIBE(Refl::Sealing) { c.AttributeUsage(Vu2Rid::kAttributeTargetClass | Vu2Rid::kAttributeTargetMethod, false, false); }
VU2RID_DESCRIBE(Refl::Renamed)
{
    VU2RID_FIELD(m_OldName);
    VU2RID_CONSTRUCTOR(Ctor);
    c.AttributeUsage(Vu2Rid::kAttributeTargetField | Vu2Rid::kAttributeTargetParameter, true, false);
}
VU2RID_DESCRIBE(Refl::Base)
{
    VU2RID_FIELD(m_Value);
    VU2RID_PRIVATE_METHOD(Hidden);
    VU2RID_VIRTUAL(Marked).Attribute<Sealing>();
    c.Attribute<Sealing>();
    c.Attribute<RequireComponent>(Vu2Rid::TypeArg<Later>);
}
VU2RID_DESCRIBE(Refl::Probe)
{
    VU2RID_FIELD(m_Got);
    VU2RID_FIELD(m_GotObject);
    VU2RID_FIELD(m_Renamed).Attribute<Renamed>("m_OldName");
    VU2RID_PRIVATE_METHOD(Secret);
    c.Method<static_cast<void (Self::*)(float)>(&Self::M)>("M").ParameterAttribute<Renamed>(0, "value");
    c.Method<static_cast<void (Self::*)(System::Object*)>(&Self::M)>("M");
    c.Method<static_cast<void (Self::*)(int32_t, System::Object*)>(&Self::N)>("N");
    c.Method<static_cast<void (Self::*)(System::Object*, int32_t)>(&Self::N)>("N");
    VU2RID_VIRTUAL(Marked);
    c.Attribute<RequireComponent>(Vu2Rid::TypeArg<Later>);
    c.Attribute<RequireComponent>(Vu2Rid::TypeArg<Base>);
}
VU2RID_DESCRIBE(Refl::Later) {}
VU2RID_DESCRIBE(Refl::Misplaced) { VU2RID_FIELD(m_Value).Attribute<Sealing>(); }
VU2RID_DESCRIBE(Refl::Twice)
{
    c.Attribute<Sealing>();
    c.Attribute<Sealing>();
}
VU2RID_DESCRIBE(Refl::NoDefault)
{
    VU2RID_FIELD(m_Value);
    VU2RID_CONSTRUCTOR(Ctor);
}
VU2RID_DESCRIBE(Refl::Deep)
{
    VU2RID_METHOD(Fail);
    VU2RID_METHOD(Run);
}
VU2RID_DESCRIBE(Refl::Vec)
{
    VU2RID_FIELD(x);
    VU2RID_FIELD(y);
    VU2RID_METHOD(Scale);
    VU2RID_METHOD(IsWiderThan);
    VU2RID_METHOD(Flip);
}
VU2RID_DESCRIBE(Refl::Thrower)
{
    VU2RID_FIELD(m_Padding);
    VU2RID_VIRTUAL(Finalize);
}
VU2RID_DESCRIBE(Refl::Quiet)
{
    VU2RID_FIELD(m_Padding);
    VU2RID_VIRTUAL(Finalize);
}
VU2RID_DESCRIBE(Refl::Handlers)
{
    VU2RID_METHOD(OnUnhandled);
    VU2RID_METHOD(Throwing);
}

namespace
{
    using namespace Refl;
    using namespace ManagedRuntimeTest;

    void RegisterReflection()
    {
        Vu2RidImage* engine = Vu2Rid::RegisterImage("ZuvevEngine.dll");
        Vu2Rid::RegisterClass<ZuvevEngine::Object>(engine, "ZuvevEngine", "Object");
        Vu2RidImage* image = Vu2Rid::RegisterImage("Refl.dll");
        Vu2Rid::RegisterClass<RequireComponent>(image, "Refl", "RequireComponent");
        Vu2Rid::RegisterClass<Sealing>(image, "Refl", "Sealing");
        Vu2Rid::RegisterClass<Renamed>(image, "Refl", "Renamed");
        Vu2Rid::RegisterClass<Base>(image, "Refl", "Base");
        Vu2Rid::RegisterClass<Probe>(image, "Refl", "Probe");
        Vu2Rid::RegisterClass<Later>(image, "Refl", "Later");
        Vu2Rid::RegisterClass<NoDefault>(image, "Refl", "NoDefault");
        Vu2Rid::RegisterClass<Deep>(image, "Refl", "Deep");
        Vu2Rid::RegisterValueType<Vec>(image, "Refl", "Vec");
        Vu2Rid::RegisterClass<Thrower>(image, "Refl", "Thrower");
        Vu2Rid::RegisterClass<Quiet>(image, "Refl", "Quiet");
        Vu2Rid::RegisterClass<Handlers>(image, "Refl", "Handlers");
    }

    class ManagedRuntimeReflection : public ManagedRuntimeTest::RuntimeWithImage<RegisterReflection>
    {
    protected:
        static System::Type* TypeOf(Vu2RidClass* klass) { return Vu2Rid::TypeOfClass(klass); }
        template<class T> static System::Type* TypeOf() { return Vu2Rid::TypeOfClass(Vu2Rid::ClassOf<T>()); }
        static System::String* Text(const char* utf8) { return Vu2Rid::NewString(utf8); }
        static Vu2Rid::ArrayOf<System::Type*> Types(std::initializer_list<System::Type*> types)
        {
            auto array = Vu2Rid::ArrayOf<System::Type*>::New(types.size());
            uintptr_t i = 0;
            for (System::Type* t : types)
                array[i++] = t;
            return array;
        }
        static Vu2Rid::ArrayOf<System::Object*> Objects(std::initializer_list<System::Object*> objects)
        {
            auto array = Vu2Rid::ArrayOf<System::Object*>::New(objects.size());
            uintptr_t i = 0;
            for (System::Object* o : objects)
                array[i++] = o;
            return array;
        }
    };

    const int32_t kMethodLookup = System::Reflection::kBindingInstance | System::Reflection::kBindingPublic |
                                  System::Reflection::kBindingNonPublic;   // 52
}

void Refl::Deep::Middle()
{
    // A C++ call between the two invocations: it adds no frame.
    int32_t argument = 7;
    void* args[] = {&argument};
    Vu2RidException* exception = nullptr;
    vu2rid_runtime_invoke(FindMethod(Vu2Rid::ClassOf<Deep>(), "Fail"), nullptr, args, &exception);
    if (exception != nullptr)
        vu2rid_raise_exception(exception);
}

TEST_F(ManagedRuntimeReflection, TypeNames_AndLookupByName)
{
    System::Type* probe = TypeOf<Probe>();
    EXPECT_EQ("Probe", Vu2Rid::ToUTF8(probe->get_Name()));
    EXPECT_EQ("Refl.Probe", Vu2Rid::ToUTF8(probe->get_FullName()));
    EXPECT_EQ("Refl.Probe, Refl, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
              Vu2Rid::ToUTF8(probe->get_AssemblyQualifiedName()));
    EXPECT_EQ(TypeOf<Base>(), probe->get_BaseType());
    EXPECT_TRUE(TypeOf<int32_t>()->get_IsPrimitive());
    EXPECT_FALSE(TypeOf<Vec>()->get_IsPrimitive());
    EXPECT_TRUE(TypeOf<Base>()->IsAssignableFrom(probe));
    EXPECT_FALSE(probe->IsAssignableFrom(TypeOf<Base>()));
    EXPECT_EQ(probe, Vu2Rid::New<Probe>()->GetType());

    EXPECT_EQ(TypeOf<ZuvevEngine::Object>(), System::Type::GetType(Text("ZuvevEngine.Object")));
    EXPECT_EQ(TypeOf<int32_t>(), System::Type::GetType(Text("System.Int32")));
    EXPECT_EQ(probe, System::Type::GetType(probe->get_AssemblyQualifiedName()));
    EXPECT_EQ(nullptr, System::Type::GetType(Text("Foo, Missing")));
    EXPECT_EQ(nullptr, System::Type::GetType(Text("Refl.Probe, ZuvevEngine")));
}

TEST_F(ManagedRuntimeReflection, MakeGenericType_AnswersRegisteredInstancesOnly)
{
    typedef System::Action<float> ActionOfFloat;
    static Vu2RidClass* s_Registered = Vu2Rid::RegisterGenericInstance<ActionOfFloat>(
        vu2rid_class_from_name(vu2rid_get_corlib(), "System", "Action`1"), {Vu2Rid::ClassOf<float>()});
    ASSERT_NE(nullptr, s_Registered);
    System::Type* definition = TypeOf(vu2rid_class_from_name(vu2rid_get_corlib(), "System", "Action`1"));
    EXPECT_EQ(TypeOf(s_Registered), definition->MakeGenericType(Types({TypeOf<float>()})));
    EXPECT_EQ("System.Action`1<System.Single>", Vu2Rid::ToUTF8(TypeOf(s_Registered)->get_FullName()));
    EXPECT_EQ("NotSupportedException", RaisedBy([&] { definition->MakeGenericType(Types({TypeOf<double>()})); }));
}

TEST_F(ManagedRuntimeReflection, GetMethod52_SeesPrivateMethodsOfTheClass_NotOfItsBase)
{
    System::Type* probe = TypeOf<Probe>();
    System::Reflection::MethodInfo* secret = probe->GetMethod(Text("Secret"), kMethodLookup, nullptr, Types({}), nullptr);
    ASSERT_NE(nullptr, secret);
    EXPECT_TRUE(secret->get_IsPrivate());
    EXPECT_EQ(kVu2RidMethodPrivate, vu2rid_method_get_flags(secret->m_Method) & kVu2RidMethodAccessMask);
    EXPECT_EQ(nullptr, probe->GetMethod(Text("Hidden"), kMethodLookup, nullptr, Types({}), nullptr));
    EXPECT_NE(nullptr, TypeOf<Base>()->GetMethod(Text("Hidden"), kMethodLookup, nullptr, Types({}), nullptr));
    // An override hides its base's method: one answer, the override.
    System::Reflection::MethodInfo* marked = probe->GetMethod(Text("Marked"), kMethodLookup, nullptr, Types({}), nullptr);
    ASSERT_NE(nullptr, marked);
    EXPECT_EQ(probe, marked->get_DeclaringType());
}

TEST_F(ManagedRuntimeReflection, GetMethod_PicksTheMostSpecificFit_AndATieIsAmbiguous)
{
    System::Type* probe = TypeOf<Probe>();
    System::Reflection::MethodInfo* m = probe->GetMethod(Text("M"), kMethodLookup, nullptr, Types({TypeOf<int32_t>()}), nullptr);
    ASSERT_NE(nullptr, m);
    Vu2Rid::ArrayOf<System::Reflection::ParameterInfo*> parameters = m->GetParameters();
    ASSERT_EQ(1u, parameters.Length());
    EXPECT_EQ(TypeOf<float>(), parameters[0]->get_ParameterType());
    System::Reflection::MethodInfo* byObject = probe->GetMethod(Text("M"), kMethodLookup, nullptr, Types({TypeOf<Later>()}), nullptr);
    ASSERT_NE(nullptr, byObject);
    EXPECT_EQ(TypeOf<System::Object>(), byObject->GetParameters()[0]->get_ParameterType());
    EXPECT_EQ("AmbiguousMatchException", RaisedBy([&] {
                  probe->GetMethod(Text("N"), kMethodLookup, nullptr, Types({TypeOf<int32_t>(), TypeOf<int32_t>()}), nullptr);
              }));
    EXPECT_EQ(nullptr, probe->GetMethod(Text("M"), kMethodLookup, nullptr, Types({TypeOf<int32_t>(), TypeOf<int32_t>()}), nullptr));
}

TEST_F(ManagedRuntimeReflection, InvokeMember308_WidensItsArguments_AndInvokeChecksTheTarget)
{
    auto* probe = Vu2Rid::New<Probe>();
    const int32_t kInvoke = System::Reflection::kBindingInvokeMethod | kMethodLookup;   // 308
    TypeOf<Probe>()->InvokeMember(Text("M"), kInvoke, nullptr, probe, Objects({Vu2Rid::Box<int32_t>(3)}));
    EXPECT_EQ(3.0f, probe->m_Got);
    EXPECT_EQ("MissingMethodException",
              RaisedBy([&] { TypeOf<Probe>()->InvokeMember(Text("Nothing"), kInvoke, nullptr, probe, Objects({})); }));

    System::Reflection::MethodInfo* m = TypeOf<Probe>()->GetMethod(Text("M"), kMethodLookup, nullptr, Types({TypeOf<float>()}), nullptr);
    EXPECT_EQ("TargetException", RaisedBy([&] { m->Invoke(Vu2Rid::New<Later>(), Objects({Vu2Rid::Box(1.0f)})); }));
    EXPECT_EQ("TargetException", RaisedBy([&] { m->Invoke(nullptr, Objects({Vu2Rid::Box(1.0f)})); }));
    // The engine's invoker checks the target too.
    float value = 2.0f;
    void* args[] = {&value};
    Vu2RidException* exception = nullptr;
    vu2rid_runtime_invoke(m->m_Method, Vu2Rid::New<Later>(), args, &exception);
    ASSERT_NE(nullptr, exception);
    EXPECT_STREQ("TargetException", vu2rid_class_get_name(vu2rid_object_get_class(exception)));
    // A method's own exception passes unwrapped.
    System::Reflection::MethodInfo* fail = TypeOf<Deep>()->GetMethod(Text("Fail"), System::Reflection::kBindingStatic | System::Reflection::kBindingPublic,
                                                                     nullptr, Types({TypeOf<int32_t>()}), nullptr);
    ASSERT_NE(nullptr, fail);
    EXPECT_EQ("InvalidOperationException", RaisedBy([&] { fail->Invoke(nullptr, Objects({Vu2Rid::Box<int32_t>(1)})); }));
}

TEST_F(ManagedRuntimeReflection, CreationAndCasts)
{
    EXPECT_EQ("MissingMethodException", RaisedBy([&] { System::Activator::CreateInstance(TypeOf<NoDefault>()); }));
    System::Object* later = System::Activator::CreateInstance(TypeOf<Later>());
    EXPECT_EQ(Vu2Rid::ClassOf<Later>(), vu2rid_object_get_class(later));
    System::Reflection::ConstructorInfo* constructor = TypeOf<NoDefault>()->GetConstructor(Types({TypeOf<int32_t>()}));
    ASSERT_NE(nullptr, constructor);
    auto* made = Vu2Rid::Cast<NoDefault>(constructor->Invoke(Objects({Vu2Rid::Box<int32_t>(9)})));
    EXPECT_EQ(9, made->m_Value);
    EXPECT_EQ(5, Vu2Rid::New<NoDefault>(5)->m_Value);

    EXPECT_EQ("InvalidCastException", RaisedBy([&] { Vu2Rid::Unbox<float>(Vu2Rid::Box<int32_t>(1)); }));
    EXPECT_EQ(4, Vu2Rid::Unbox<int32_t>(Vu2Rid::Box<int32_t>(4)));
    EXPECT_TRUE(Vu2Rid::Is<Base>(Vu2Rid::New<Probe>()));
    EXPECT_EQ(nullptr, Vu2Rid::As<Probe>(Vu2Rid::New<Base>()));
    try
    {
        Vu2Rid::Cast<Probe>(Vu2Rid::New<Later>());
        ADD_FAILURE() << "no exception";
    }
    catch (const Vu2Rid::ManagedException& e)
    {
        EXPECT_EQ("Unable to cast object of type 'Refl.Later' to type 'Refl.Probe'.", Vu2Rid::ToUTF8(e.Get()->get_Message()));
    }
    EXPECT_EQ(nullptr, Vu2Rid::Cast<Probe>(nullptr));

    uint64_t before = vu2rid_gc_allocation_count();
    Vu2Rid::New<Later>();
    EXPECT_EQ(before + 1, vu2rid_gc_allocation_count());
}

TEST_F(ManagedRuntimeReflection, ValueTypeMethods_TakeTheValueByReference_AndBoxesReachTheirEquality)
{
    Vec v{1.0f, 2.0f};
    float factor = 3.0f;
    void* args[] = {&factor};
    Vu2RidException* exception = nullptr;
    uint64_t before = vu2rid_gc_allocation_count();
    vu2rid_runtime_invoke(FindMethod(Vu2Rid::ClassOf<Vec>(), "Scale"), &v, args, &exception);
    EXPECT_EQ(before, vu2rid_gc_allocation_count());
    EXPECT_EQ(nullptr, exception);
    EXPECT_EQ(3.0f, v.x);
    EXPECT_EQ(6.0f, v.y);

    System::Object* box = Vu2Rid::Box(v);
    EXPECT_TRUE(box->Equals(Vu2Rid::Box(Vec{3.0f, 0.0f})));
    EXPECT_FALSE(box->Equals(Vu2Rid::Box(Vec{4.0f, 6.0f})));
    EXPECT_EQ(77, box->GetHashCode());
}

TEST_F(ManagedRuntimeReflection, BoolResults_AreBoxedWithoutAnAllocation)
{
    // A coroutine step is an invoke answering a bool: it must not allocate.
    // The boxes stay valid across collections, which precede the true rounds.
    Vu2RidMethod* method = FindMethod(Vu2Rid::ClassOf<Vec>(), "IsWiderThan");
    Vec v{2.0f, 0.0f};
    float first = 0.0f;
    void* firstArgs[] = {&first};
    vu2rid_runtime_invoke(method, &v, firstArgs, nullptr);  // the process's first bool result makes both boxes
    for (float limit : {1.0f, 3.0f, 1.0f, 3.0f})
    {
        if (limit == 1.0f && !Vu2Rid::RuntimeTestsUnsupported())
        {
            vu2rid_gc_collect(0);
            for (int i = 0; i < 1000; ++i)
                Vu2Rid::Box<int32_t>(i);
        }
        void* args[] = {&limit};
        Vu2RidException* exception = nullptr;
        const uint64_t before = vu2rid_gc_allocation_count();
        Vu2RidObject* result = vu2rid_runtime_invoke(method, &v, args, &exception);
        EXPECT_EQ(before, vu2rid_gc_allocation_count()) << limit;
        ASSERT_NE(nullptr, result);
        EXPECT_EQ(Vu2Rid::ClassOf<bool>(), vu2rid_object_get_class(result));
        EXPECT_EQ(limit < 2.0f, *static_cast<const bool*>(vu2rid_object_unbox(result))) << limit;
        EXPECT_EQ(limit < 2.0f, Vu2Rid::Unbox<bool>(result));
    }

    // A result handed on as the argument of a reference parameter must not
    // change what later results read.
    float limit = 1.0f;
    void* args[] = {&limit};
    Vu2RidObject* wider = vu2rid_runtime_invoke(method, &v, args, nullptr);
    Vu2RidObject* flipArgs[] = {wider};
    Vu2RidException* exception = nullptr;
    vu2rid_runtime_invoke_convert_args(FindMethod(Vu2Rid::ClassOf<Vec>(), "Flip"), &v, flipArgs, 1, &exception);
    EXPECT_EQ(nullptr, exception);
    EXPECT_TRUE(Vu2Rid::Unbox<bool>(vu2rid_runtime_invoke(method, &v, args, nullptr))) << "engine invoke";
    const int32_t kInvoke = System::Reflection::kBindingInvokeMethod | kMethodLookup;
    TypeOf<Vec>()->InvokeMember(Text("Flip"), kInvoke, nullptr, Vu2Rid::Box(v), Objects({wider}));
    EXPECT_TRUE(Vu2Rid::Unbox<bool>(vu2rid_runtime_invoke(method, &v, args, nullptr))) << "reflection";
}

TEST_F(ManagedRuntimeReflection, Attributes_InDeclarationOrder_WithInheritAndFieldRenames)
{
    Vu2Rid::ArrayOf<System::Object*> own = TypeOf<Probe>()->GetCustomAttributes(false);
    ASSERT_EQ(2u, own.Length());
    auto* first = Vu2Rid::Cast<RequireComponent>(own[0]);
    auto* second = Vu2Rid::Cast<RequireComponent>(own[1]);
    EXPECT_EQ(TypeOf<Later>(), first->m_Type);   // named before Later was registered
    EXPECT_EQ(TypeOf<Base>(), second->m_Type);

    // With inherit: Base's RequireComponent comes too, its Sealing (not inherited) does not.
    Vu2Rid::ArrayOf<System::Object*> inherited = TypeOf<Probe>()->GetCustomAttributes(true);
    ASSERT_EQ(3u, inherited.Length());
    for (uintptr_t i = 0; i < inherited.Length(); ++i)
        EXPECT_FALSE(Vu2Rid::Is<Sealing>(inherited[i]));
    EXPECT_EQ(2u, TypeOf<Base>()->GetCustomAttributes(false).Length());
    EXPECT_TRUE(vu2rid_class_has_attribute(Vu2Rid::ClassOf<Base>(), Vu2Rid::ClassOf<Sealing>()));

    System::Reflection::MethodInfo* marked = TypeOf<Probe>()->GetMethod(Text("Marked"), kMethodLookup, nullptr, Types({}), nullptr);
    EXPECT_EQ(0u, marked->GetCustomAttributes(true).Length());
    EXPECT_EQ(1u, TypeOf<Base>()->GetMethod(Text("Marked"), kMethodLookup, nullptr, Types({}), nullptr)->GetCustomAttributes(false).Length());

    System::Reflection::FieldInfo* field = TypeOf<Probe>()->GetField(Text("m_Renamed"), kMethodLookup);
    ASSERT_NE(nullptr, field);
    Vu2Rid::ArrayOf<System::Object*> renames = field->GetCustomAttributes(false);
    ASSERT_EQ(1u, renames.Length());
    EXPECT_EQ("m_OldName", Vu2Rid::ToUTF8(Vu2Rid::Cast<Renamed>(renames[0])->m_OldName));
    EXPECT_EQ(nullptr, TypeOf<Probe>()->GetField(Text("m_OldName"), kMethodLookup));

    System::Reflection::MethodInfo* m = TypeOf<Probe>()->GetMethod(Text("M"), kMethodLookup, nullptr, Types({TypeOf<float>()}), nullptr);
    Vu2Rid::ArrayOf<System::Object*> onParameter = m->GetParameters()[0]->GetCustomAttributes(false);
    ASSERT_EQ(1u, onParameter.Length());
    EXPECT_EQ("value", Vu2Rid::ToUTF8(Vu2Rid::Cast<Renamed>(onParameter[0])->m_OldName));
}

TEST_F(ManagedRuntimeReflection, RepeatedSingleUseAttribute_RefusesTheClass)
{
    LogCapture log;
    EXPECT_EQ(nullptr, Vu2Rid::RegisterClass<Twice>(Vu2Rid::RegisterImage("Refl.dll"), "Refl", "Twice"));
    EXPECT_TRUE(log.Contains("'Twice' is refused: member 'Twice' of type 'Refl::Sealing' is an attribute that may be given only once")) << log.Text();
}

namespace
{
    void ManagedRuntimeReflectionCollectFound(Vu2RidObject** objects, int count, void* user)
    {
        static_cast<std::vector<Vu2RidObject*>*>(user)->insert(static_cast<std::vector<Vu2RidObject*>*>(user)->end(), objects, objects + count);
    }
}

TEST_F(ManagedRuntimeReflection, WhatAnAttributeHolds_SurvivesACollection_AndTheWalkFromTheStaticsFindsIt)
{
    if (Vu2Rid::RuntimeTestsUnsupported())
        GTEST_SKIP() << "collects";
    for (int i = 0; i < 3; ++i)
        vu2rid_gc_collect(0);
    Vu2RidField* field = vu2rid_class_get_field_from_name(Vu2Rid::ClassOf<Probe>(), "m_Renamed");
    auto* renamed = Vu2Rid::Cast<Renamed>(Vu2Rid::AttributesOf(field, nullptr)[0]);
    EXPECT_EQ("m_OldName", Vu2Rid::ToUTF8(renamed->m_OldName));
    std::vector<Vu2RidObject*> found;
    Vu2RidLivenessState* state = vu2rid_zuvev_liveness_calculation_begin(Vu2Rid::ClassOf<System::String>(), 64, ManagedRuntimeReflectionCollectFound, &found, nullptr, nullptr);
    vu2rid_zuvev_liveness_calculation_from_statics(state);
    vu2rid_zuvev_liveness_calculation_end(state);
    EXPECT_NE(found.end(), std::find(found.begin(), found.end(), renamed->m_OldName));
}

TEST_F(ManagedRuntimeReflection, AttributeOutsideItsUsage_IsLoggedAndNotBuilt)
{
    LogCapture log;
    Vu2Rid::QueueImageRegistration([] { Vu2Rid::RegisterClass<Misplaced>(Vu2Rid::RegisterImage("Refl.dll"), "Refl", "Misplaced"); });
    EXPECT_TRUE(log.Contains("The attribute Sealing may not be given to m_Value: its usage excludes it")) << log.Text();
    Vu2RidField* field = vu2rid_class_get_field_from_name(Vu2Rid::ClassOf<Misplaced>(), "m_Value");
    ASSERT_NE(nullptr, field);
    EXPECT_EQ(0u, Vu2Rid::AttributesOf(field, nullptr).Length());
}

TEST_F(ManagedRuntimeReflection, ThrowTwoInvocationsDeep_GivesTwoFrameLinesInnermostFirst)
{
    Vu2RidException* exception = nullptr;
    vu2rid_runtime_invoke(FindMethod(Vu2Rid::ClassOf<Deep>(), "Run"), nullptr, nullptr, &exception);
    ASSERT_NE(nullptr, exception);
    EXPECT_EQ("  at Refl.Deep.Fail (System.Int32)\n  at Refl.Deep.Run ()", Vu2Rid::ToUTF8(exception->get_StackTrace()));
    EXPECT_EQ("System.InvalidOperationException: deep\n  at Refl.Deep.Fail (System.Int32)\n  at Refl.Deep.Run ()",
              Vu2Rid::ToUTF8(exception->ToString()));
    EXPECT_EQ(0, Vu2Rid::CurrentFrameCount());

    auto* trace = Vu2Rid::New<System::Diagnostics::StackTrace>();
    EXPECT_EQ(0, trace->get_FrameCount());
}

TEST_F(ManagedRuntimeReflection, ExceptionText_WithInnerException_AndDefaults)
{
    auto* inner = Vu2Rid::New<System::ArgumentException>(Text("inner"));
    auto* outer = Vu2Rid::New<System::InvalidOperationException>(Text("outer"), inner);
    EXPECT_EQ("System.InvalidOperationException: outer ---> System.ArgumentException: inner", Vu2Rid::ToUTF8(outer->ToString()));
    EXPECT_EQ(inner, outer->get_InnerException());
    EXPECT_EQ(static_cast<int32_t>(0x80131500u), outer->get_HResult());
    Vu2RidException* named = vu2rid_exception_from_name_msg(vu2rid_get_corlib(), "System", "NotSupportedException", "m");
    EXPECT_EQ(static_cast<int32_t>(0x80131500u), named->get_HResult());
    EXPECT_EQ("Exception of type 'System.Exception' was thrown.", Vu2Rid::ToUTF8(Vu2Rid::New<System::Exception>()->get_Message()));
}

TEST_F(ManagedRuntimeReflection, OutermostInvocationWithoutAnOutSlot_RaisesUnhandledException_AndAThrowingHandlerIsLogged)
{
    auto* counting = Vu2Rid::NewDelegate<System::UnhandledExceptionEventHandler, &Handlers::OnUnhandled>();
    auto* throwing = Vu2Rid::NewDelegate<System::UnhandledExceptionEventHandler, &Handlers::Throwing>();
    System::AppDomain* domain = System::AppDomain::get_CurrentDomain();
    domain->add_UnhandledException(counting);
    int before = Handlers::t_UnhandledHere;
    int32_t argument = 1;
    void* args[] = {&argument};
    vu2rid_runtime_invoke(FindMethod(Vu2Rid::ClassOf<Deep>(), "Fail"), nullptr, args, nullptr);
    EXPECT_EQ(before + 1, Handlers::t_UnhandledHere);

    LogCapture log;
    domain->add_UnhandledException(throwing);
    vu2rid_runtime_invoke(FindMethod(Vu2Rid::ClassOf<Deep>(), "Fail"), nullptr, args, nullptr);
    EXPECT_EQ(before + 2, Handlers::t_UnhandledHere);
    EXPECT_TRUE(log.Contains("An UnhandledException handler threw: System.NotSupportedException: the handler failed")) << log.Text();
    domain->remove_UnhandledException(throwing);
    domain->remove_UnhandledException(counting);
    EXPECT_EQ(nullptr, domain->m_UnhandledException);
}

namespace
{
    __attribute__((noinline)) void ManagedRuntimeReflectionMakeFinalizable(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Vu2Rid::New<Thrower>();
            Vu2Rid::New<Quiet>();
        }
    }
}

TEST_F(ManagedRuntimeReflection, ThrowingFinalizer_RaisesUnhandledExceptionOnce_AndTheNextFinalizerRuns)
{
    if (Vu2Rid::RuntimeTestsUnsupported())
        GTEST_SKIP() << "collects and finalizes";
    auto* handler = Vu2Rid::NewDelegate<System::UnhandledExceptionEventHandler, &Handlers::OnUnhandled>();
    System::AppDomain::get_CurrentDomain()->add_UnhandledException(handler);
    const int unhandledBefore = Handlers::s_Unhandled.load();
    const int throwersBefore = Thrower::s_Ran.load();
    const int quietBefore = Quiet::s_Ran.load();
    auto throwers = [&] { return Thrower::s_Ran.load() - throwersBefore; };
    ManagedRuntimeReflectionMakeFinalizable(500);
    // Until (nearly) all have run: finalizers left pending would run, and
    // raise, during later tests.
    for (int round = 0; round < 50 && (throwers() < 490 || Quiet::s_Ran.load() - quietBefore < 490); ++round)
    {
        vu2rid_gc_collect(0);
        Vu2Rid::WaitForPendingFinalizers();
    }
    for (int i = 0; i < 200 && Handlers::s_Unhandled.load() - unhandledBefore != throwers(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    System::AppDomain::get_CurrentDomain()->remove_UnhandledException(handler);
    EXPECT_GE(throwers(), 100);
    EXPECT_GE(Quiet::s_Ran.load() - quietBefore, 100);
    EXPECT_EQ(throwers(), Handlers::s_Unhandled.load() - unhandledBefore);
}
