#pragma once
// How script code declares its classes. A script class is a C++ class that
// derives (singly, non-virtually) from System::Object or another script
// class and names itself and its base with VU2RID_CLASS; its C++ vtable
// pointer is the object's class word, its fields follow the 16-byte header.
// A separate description (VU2RID_DESCRIBE) registers its fields and methods
// for reflection, the engine's calls by name and the liveness walk; the
// assembly's registration function registers each class, bases first.
//
//   class Enemy : public ZuvevEngine::MonoBehaviour
//   {
//       VU2RID_CLASS(Enemy, ZuvevEngine::MonoBehaviour)
//   public:
//       int32_t m_Health;
//       void Update() override;          // overrides in one line
//   };
//   VU2RID_DESCRIBE(Enemy) { VU2RID_FIELD(m_Health); }
//   ...  Vu2Rid::RegisterClass<Enemy>(image, "Game", "Enemy");
//
// Rules a script class must keep (checked at registration, logged):
// - no C++ member initialisers and no C++ constructor of its own: objects
//   are made zeroed without running C++ code; initialisation belongs to its
//   ".ctor" method (VU2RID_CONSTRUCTOR);
// - every instance field holding a managed reference is registered (the
//   collector treats instances with only registered non-reference fields as
//   pointer-free, and the liveness walk follows registered fields only);
// - no multiple inheritance: interfaces are declared in metadata
//   (Implements<I>()) and called through the runtime.
// Managed references in engine (non-script) memory need a GC handle.

#include <cstring>
#include <initializer_list>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Platform/ManagedRuntime/Vu2RidMetadata.h"

namespace System
{
    // The root of every managed class. Finalize runs on the finalizer thread
    // for classes whose description registers a "Finalize" method.
    class Object
    {
    public:
        typedef Object Self;
        Object() = default;
        virtual void Finalize() {}
        void Ctor() {}

        void* m_Monitor;
    };

    // Base of boxed value types; the value follows the header.
    class ValueType : public Object
    {
    public:
        typedef ValueType Self;
        ValueType() = default;
    };

    class Enum : public ValueType
    {
    public:
        typedef Enum Self;
        Enum() = default;
    };

    // Every array: its class at byte 16, its length at byte 24, elements from 32.
    class Array : public Object
    {
    public:
        typedef Array Self;
        Array() = default;
        uintptr_t GetLength() const { return m_Length; }
        template<class T> T* Data() { return reinterpret_cast<T*>(reinterpret_cast<char*>(this) + kVu2RidArrayDataOffset); }
        Vu2RidClass* m_ArrayClass;
        uintptr_t m_Length;
    };
}

namespace Vu2Rid
{
    Vu2RidClass* NewClassRecord();

    // The record of a C++ type: script classes, value structs, enums and the
    // primitive C++ types of the core library (int32_t is System.Int32, void*
    // is System.IntPtr). Made on first use, filled by its registration.
    template<class T>
    Vu2RidClass* ClassOf()
    {
        static Vu2RidClass* const s_Record = NewClassRecord();
        return s_Record;
    }

    // A typed reference to a managed array of T, as a field, parameter or
    // local of script code. One pointer wide; null by default.
    template<class T>
    struct ArrayOf
    {
        System::Array* array = nullptr;

        explicit operator bool() const { return array != nullptr; }
        uintptr_t Length() const { return array != nullptr ? array->GetLength() : 0; }
        T& operator[](uintptr_t i) const { return array->Data<T>()[i]; }
        static ArrayOf New(uintptr_t length);
    };

    template<class T> struct IsArrayOf : std::false_type {};
    template<class T> struct IsArrayOf<ArrayOf<T>> : std::true_type {};

    template<class T> Vu2RidType* TypeOf();

    // The class of the elements of ArrayOf<T>: for T = Foo* the class Foo.
    template<class T>
    Vu2RidClass* ElementClassOf() { return vu2rid_class_from_type(TypeOf<T>()); }

    template<class T>
    struct TypeOfHelper
    {
        static Vu2RidType* Get() { return vu2rid_class_get_type(ClassOf<T>()); }
    };
    template<class T>
    struct TypeOfHelper<ArrayOf<T>>
    {
        static Vu2RidType* Get() { return vu2rid_class_get_type(vu2rid_array_class_get(ElementClassOf<T>(), 1)); }
    };
    template<class T>
    struct TypeOfHelper<T*>
    {
        // Pointers to script classes are references; any other pointer is System.IntPtr.
        static Vu2RidType* Get()
        {
            if constexpr (std::is_base_of_v<System::Object, std::remove_cv_t<T>>)
                return vu2rid_class_get_type(ClassOf<std::remove_cv_t<T>>());
            else
                return vu2rid_class_get_type(ClassOf<void*>());
        }
    };

    // The metadata type of a C++ field, parameter or result type.
    template<class T>
    Vu2RidType* TypeOf() { return TypeOfHelper<std::remove_cv_t<std::remove_reference_t<T>>>::Get(); }

    // A managed exception travelling through C++ frames: raised by
    // vu2rid_raise_exception, caught by the invoking call or by script code
    // (catch (const Vu2Rid::ManagedException& e)). Holds the exception through
    // a GC handle because the C++ exception object lives in unscanned memory.
    class ManagedException
    {
    public:
        explicit ManagedException(Vu2RidException* exception);
        ManagedException(const ManagedException& other);
        ManagedException& operator=(const ManagedException& other) = delete;
        ~ManagedException();
        Vu2RidException* Get() const;

    private:
        uint32_t m_Handle;
    };

    [[noreturn]] void RaiseNullReference();
    [[noreturn]] void RaiseException(const char* nameSpace, const char* name, const char* message);

    // Script code finds an internal call once and keeps it:
    //   static auto* const fn = Vu2Rid::InternalCall<int (*)(Object*)>("NS.C::M(ZuvevEngine.Object)");
    // An unknown name raises System.MissingMethodException at the call site.
    template<class Fn>
    Fn InternalCall(const char* name)
    {
        const void* function = vu2rid_resolve_icall(name);
        if (function == nullptr)
            RaiseException("System", "MissingMethodException", name);
        return reinterpret_cast<Fn>(function);
    }

    // ---- registration ----------------------------------------------------

    // The image of an assembly, made on first request.
    Vu2RidImage* RegisterImage(const char* assemblyName);
    // Registration functions queued before vu2rid_init run, in order, after
    // the core library; after vu2rid_init they run at once.
    void QueueImageRegistration(void (*registerImage)());

    namespace Detail
    {
        enum ClassKind { kReferenceClass, kValueClass, kEnumClass, kInterfaceClass };
        bool BeginClass(Vu2RidClass* klass, Vu2RidImage* image, const char* nameSpace, const char* name,
                        Vu2RidClass* parent, ClassKind kind, int32_t instanceSize, int32_t valueSize,
                        const void* classWord, bool isAbstract);
        void FinishClass(Vu2RidClass* klass);
        Vu2RidField* AddField(Vu2RidClass* klass, const char* name, Vu2RidType* type, uint32_t flags,
                              int32_t offset, void* staticAddress);
        Vu2RidMethod* AddMethod(Vu2RidClass* klass, const char* name, Vu2RidType* returnType,
                                const std::vector<Vu2RidType*>& parameters, bool isStatic, bool isVirtual,
                                Vu2RidInvoker invoker);
        void LogRegistrationError(const char* format, const char* className);
        Vu2RidObject* Box(Vu2RidClass* klass, const void* value);

        template<class C, class F>
        int32_t MemberOffset(F C::*member)
        {
            // A data member pointer is the member's byte offset (Itanium C++ ABI).
            static_assert(sizeof(member) == sizeof(ptrdiff_t));
            ptrdiff_t offset;
            std::memcpy(&offset, &member, sizeof(offset));
            return static_cast<int32_t>(offset);
        }

        // The class word of T: its vtable pointer, read from an instance built
        // once in zeroed storage. Reports whether that left non-zero bytes
        // (C++ member initialisers the runtime would never run).
        template<class T>
        const void* CaptureClassWord(bool& hasInitialisers)
        {
            alignas(T) unsigned char storage[sizeof(T)];
            std::memset(storage, 0, sizeof(storage));
            ::new (static_cast<void*>(storage)) T;
            const void* word;
            std::memcpy(&word, storage, sizeof(word));
            hasInitialisers = false;
            for (size_t i = sizeof(void*); i < sizeof(T); ++i)
                hasInitialisers |= storage[i] != 0;
            return word;
        }

        template<class T> struct IsManagedPointer : std::false_type {};
        template<class T> struct IsManagedPointer<T*> : std::is_base_of<System::Object, std::remove_cv_t<T>> {};

        template<class A>
        A ArgumentFrom(void* slot)
        {
            typedef std::remove_cv_t<std::remove_reference_t<A>> U;
            if constexpr (std::is_reference_v<A>)
                return *static_cast<U*>(slot);
            else if constexpr (IsManagedPointer<U>::value)
                return static_cast<U>(static_cast<System::Object*>(slot));
            else if constexpr (IsArrayOf<U>::value)
                return U{static_cast<System::Array*>(static_cast<System::Object*>(slot))};
            else
                return *static_cast<U*>(slot);
        }

        template<class R>
        Vu2RidObject* ResultOf(R&& result)
        {
            typedef std::remove_cv_t<std::remove_reference_t<R>> U;
            if constexpr (IsManagedPointer<U>::value)
                return result;
            else if constexpr (IsArrayOf<U>::value)
                return result.array;
            else
                return Box(ClassOf<U>(), &result);
        }

        template<class Sig> struct Function;

        template<class C, class R, class... A>
        struct Function<R (C::*)(A...)>
        {
            typedef C Class;
            static constexpr bool kStatic = false;
            static Vu2RidType* Return() { return TypeOf<R>(); }
            static std::vector<Vu2RidType*> Parameters() { return std::vector<Vu2RidType*>{TypeOf<A>()...}; }
            template<auto F, size_t... I>
            static Vu2RidObject* Call(void* target, void** args, std::index_sequence<I...>)
            {
                if (target == nullptr)
                    RaiseNullReference();
                C* self = static_cast<C*>(static_cast<System::Object*>(target));
                if constexpr (std::is_void_v<R>)
                {
                    (self->*F)(ArgumentFrom<A>(args[I])...);
                    return nullptr;
                }
                else
                    return ResultOf<R>((self->*F)(ArgumentFrom<A>(args[I])...));
            }
            template<auto F>
            static Vu2RidObject* Invoke(const Vu2RidMethod*, void* target, void** args)
            {
                return Call<F>(target, args, std::index_sequence_for<A...>{});
            }
        };

        template<class C, class R, class... A>
        struct Function<R (C::*)(A...) const> : Function<R (C::*)(A...)>
        {
            template<auto F, size_t... I>
            static Vu2RidObject* Call(void* target, void** args, std::index_sequence<I...>)
            {
                if (target == nullptr)
                    RaiseNullReference();
                const C* self = static_cast<const C*>(static_cast<System::Object*>(target));
                if constexpr (std::is_void_v<R>)
                {
                    (self->*F)(ArgumentFrom<A>(args[I])...);
                    return nullptr;
                }
                else
                    return ResultOf<R>((self->*F)(ArgumentFrom<A>(args[I])...));
            }
            template<auto F>
            static Vu2RidObject* Invoke(const Vu2RidMethod*, void* target, void** args)
            {
                return Call<F>(target, args, std::index_sequence_for<A...>{});
            }
        };

        template<class R, class... A>
        struct Function<R (*)(A...)>
        {
            static constexpr bool kStatic = true;
            static Vu2RidType* Return() { return TypeOf<R>(); }
            static std::vector<Vu2RidType*> Parameters() { return std::vector<Vu2RidType*>{TypeOf<A>()...}; }
            template<auto F, size_t... I>
            static Vu2RidObject* Call(void** args, std::index_sequence<I...>)
            {
                if constexpr (std::is_void_v<R>)
                {
                    F(ArgumentFrom<A>(args[I])...);
                    return nullptr;
                }
                else
                    return ResultOf<R>(F(ArgumentFrom<A>(args[I])...));
            }
            template<auto F>
            static Vu2RidObject* Invoke(const Vu2RidMethod*, void*, void** args)
            {
                return Call<F>(args, std::index_sequence_for<A...>{});
            }
        };

        // Signature-only methods (interfaces, open generic definitions).
        template<class Sig> struct Signature;
        template<class R, class... A>
        struct Signature<R(A...)>
        {
            static Vu2RidType* Return() { return TypeOf<R>(); }
            static std::vector<Vu2RidType*> Parameters() { return std::vector<Vu2RidType*>{TypeOf<A>()...}; }
        };
    }

    // Adds attributes to the member just registered.
    template<class Record>
    class MemberBuilder
    {
    public:
        explicit MemberBuilder(Record* record) : m_Record(record) {}
        template<class A> MemberBuilder& Attribute() { if (m_Record) m_Record->attributes.push_back(ClassOf<A>()); return *this; }
        Record* Get() const { return m_Record; }

    private:
        Record* m_Record;
    };

    // What a description (VU2RID_DESCRIBE) writes to.
    template<class T>
    class ClassBuilder
    {
    public:
        explicit ClassBuilder(Vu2RidClass* klass) : m_Class(klass) {}
        Vu2RidClass* Get() const { return m_Class; }

        template<auto Member>
        MemberBuilder<Vu2RidField> Field(const char* name, uint32_t flags = kVu2RidFieldPublic)
        {
            typedef std::remove_reference_t<decltype(std::declval<T&>().*Member)> F;
            return MemberBuilder<Vu2RidField>(Detail::AddField(m_Class, name, TypeOf<F>(), flags & ~kVu2RidFieldStatic,
                                                               Detail::MemberOffset(Member), nullptr));
        }
        template<auto Address>
        MemberBuilder<Vu2RidField> StaticField(const char* name, uint32_t flags = kVu2RidFieldPublic)
        {
            typedef std::remove_pointer_t<decltype(Address)> F;
            return MemberBuilder<Vu2RidField>(Detail::AddField(m_Class, name, TypeOf<F>(), flags | kVu2RidFieldStatic, 0,
                                                               const_cast<std::remove_cv_t<F>*>(Address)));
        }
        template<auto F>
        MemberBuilder<Vu2RidMethod> Method(const char* name, bool isVirtual = false)
        {
            typedef Detail::Function<decltype(F)> Fn;
            return MemberBuilder<Vu2RidMethod>(Detail::AddMethod(m_Class, name, Fn::Return(), Fn::Parameters(), Fn::kStatic,
                                                                 isVirtual && !Fn::kStatic, &Fn::template Invoke<F>));
        }
        // A virtual method: a new slot, or the override of a base's virtual
        // method of the same name and parameters.
        template<auto F>
        MemberBuilder<Vu2RidMethod> Virtual(const char* name) { return Method<F>(name, true); }
        template<auto F>
        MemberBuilder<Vu2RidMethod> Constructor() { return Method<F>(".ctor"); }
        // A method without body: interface members, abstract methods.
        template<class Sig>
        MemberBuilder<Vu2RidMethod> Abstract(const char* name)
        {
            typedef Detail::Signature<Sig> S;
            return MemberBuilder<Vu2RidMethod>(Detail::AddMethod(m_Class, name, S::Return(), S::Parameters(), false, true, nullptr));
        }
        // An open generic method definition, which has no body; its closed
        // instances are registered with Method<&T::template M<X>>(...).InflatedFrom(def).
        template<class Sig>
        MemberBuilder<Vu2RidMethod> GenericDefinition(const char* name, bool isStatic = false)
        {
            typedef Detail::Signature<Sig> S;
            Vu2RidMethod* m = Detail::AddMethod(m_Class, name, S::Return(), S::Parameters(), isStatic, false, nullptr);
            if (m != nullptr)
                m->isGenericDefinition = true;
            return MemberBuilder<Vu2RidMethod>(m);
        }
        template<auto F>
        MemberBuilder<Vu2RidMethod> Inflated(const char* name, MemberBuilder<Vu2RidMethod> definition)
        {
            MemberBuilder<Vu2RidMethod> m = Method<F>(name);
            if (m.Get() != nullptr)
            {
                m.Get()->isInflated = true;
                m.Get()->genericDefinition = definition.Get();
            }
            return m;
        }
        template<class I> ClassBuilder& Implements() { m_Class->interfaces.push_back(ClassOf<I>()); return *this; }
        template<class O> ClassBuilder& NestedIn() { m_Class->declaringType = ClassOf<O>(); return *this; }
        template<class A> ClassBuilder& Attribute() { m_Class->attributes.push_back(ClassOf<A>()); return *this; }
        ClassBuilder& Flags(uint32_t set) { m_Class->flags |= set; return *this; }

    private:
        Vu2RidClass* m_Class;
    };

    namespace Detail
    {
        template<class T>
        void Describe(Vu2RidClass* klass)
        {
            ClassBuilder<T> builder(klass);
            if constexpr (requires { T::Vu2RidDescribe(builder); })
                T::Vu2RidDescribe(builder);
        }
    }

    // A reference class with its C++ base (T::Super) registered already.
    template<class T>
    Vu2RidClass* RegisterClass(Vu2RidImage* image, const char* nameSpace, const char* name)
    {
        static_assert(std::is_polymorphic_v<T> && std::is_base_of_v<System::Object, T>, "a script class derives from System::Object");
        static_assert(std::is_same_v<typename T::Self, T>, "the class lacks its VU2RID_CLASS line");
        Vu2RidClass* klass = ClassOf<T>();
        const void* word = nullptr;
        bool hasInitialisers = false;
        if constexpr (!std::is_abstract_v<T>)
            word = Detail::CaptureClassWord<T>(hasInitialisers);
        if (hasInitialisers)
        {
            Detail::LogRegistrationError("Script class '%s' has C++ member initialisers, which never run: initialise in its constructor method", name);
            return nullptr;
        }
        if (!Detail::BeginClass(klass, image, nameSpace, name, ClassOf<typename T::Super>(), Detail::kReferenceClass,
                                sizeof(T), 0, word, std::is_abstract_v<T>))
            return nullptr;
        Detail::Describe<T>(klass);
        Detail::FinishClass(klass);
        return klass;
    }

    // Boxed form of a value type: the value at byte 16.
    template<class V>
    class Boxed : public System::ValueType
    {
    public:
        Boxed() = default;
        V m_Value;
    };

    // A struct, enum or primitive; kind kEnumClass adds the "value__" field.
    template<class V>
    Vu2RidClass* RegisterValueType(Vu2RidImage* image, const char* nameSpace, const char* name)
    {
        static_assert(std::is_trivially_copyable_v<V>, "value types are copied bytewise");
        Vu2RidClass* klass = ClassOf<V>();
        bool hasInitialisers = false;
        const void* word = Detail::CaptureClassWord<Boxed<V>>(hasInitialisers);
        const Detail::ClassKind kind = std::is_enum_v<V> ? Detail::kEnumClass : Detail::kValueClass;
        Vu2RidClass* parent = kind == Detail::kEnumClass ? ClassOf<System::Enum>()
                                                         : ClassOf<System::ValueType>();
        if (!Detail::BeginClass(klass, image, nameSpace, name, parent, kind, kVu2RidObjectHeaderSize + sizeof(V), sizeof(V), word, false))
            return nullptr;
        if constexpr (std::is_enum_v<V>)
        {
            klass->elementClass = ClassOf<std::underlying_type_t<V>>();
            Detail::AddField(klass, "value__", vu2rid_class_get_type(klass->elementClass), kVu2RidFieldPublic, kVu2RidObjectHeaderSize, nullptr);
        }
        else
            Detail::Describe<V>(klass);
        Detail::FinishClass(klass);
        return klass;
    }

    // An interface: metadata and abstract methods only.
    template<class I>
    Vu2RidClass* RegisterInterface(Vu2RidImage* image, const char* nameSpace, const char* name)
    {
        Vu2RidClass* klass = ClassOf<I>();
        if (!Detail::BeginClass(klass, image, nameSpace, name, nullptr, Detail::kInterfaceClass, 0, 0, nullptr, true))
            return nullptr;
        Detail::Describe<I>(klass);
        Detail::FinishClass(klass);
        return klass;
    }

    // The open definition of a generic class ("List`1"); it has no instances.
    Vu2RidClass* RegisterGenericDefinition(Vu2RidImage* image, const char* nameSpace, const char* name, Vu2RidClass* parent);

    // A closed generic class (List<int32_t>): its own record, named as its definition.
    template<class T>
    Vu2RidClass* RegisterGenericInstance(Vu2RidClass* definition, std::initializer_list<Vu2RidClass*> arguments)
    {
        if (definition == nullptr)
            return nullptr;
        Vu2RidClass* klass = RegisterClass<T>(definition->image, definition->nameSpace.c_str(), definition->name.c_str());
        if (klass != nullptr)
        {
            klass->isInflated = true;
            klass->genericDefinition = definition;
            klass->genericArguments.assign(arguments.begin(), arguments.end());
            klass->byvalType.elementType = kVu2RidTypeGenericInst;
        }
        return klass;
    }

    template<class T>
    ArrayOf<T> ArrayOf<T>::New(uintptr_t length)
    {
        return ArrayOf{vu2rid_array_new(vu2rid_domain_get(), ElementClassOf<T>(), length)};
    }
}

#define VU2RID_CLASS(SelfType, BaseType)                                   \
public:                                                                    \
    typedef BaseType Super;                                                \
    typedef SelfType Self;                                                 \
    SelfType() = default;                                                  \
    static void Vu2RidDescribe(::Vu2Rid::ClassBuilder<SelfType>& c);       \
    static Vu2RidClass* StaticClass() { return ::Vu2Rid::ClassOf<SelfType>(); }

// For value structs: adds no data and no vtable.
#define VU2RID_STRUCT(SelfType)                                            \
    typedef SelfType Self;                                                 \
    static void Vu2RidDescribe(::Vu2Rid::ClassBuilder<SelfType>& c)

#define VU2RID_DESCRIBE(Type) void Type::Vu2RidDescribe(::Vu2Rid::ClassBuilder<Type>& c)

#define VU2RID_FIELD(name) c.template Field<&Self::name>(#name)
#define VU2RID_PRIVATE_FIELD(name) c.template Field<&Self::name>(#name, kVu2RidFieldPrivate)
#define VU2RID_READONLY_FIELD(name) c.template Field<&Self::name>(#name, kVu2RidFieldPublic | kVu2RidFieldInitOnly)
#define VU2RID_STATIC_FIELD(name) c.template StaticField<&Self::name>(#name)
#define VU2RID_METHOD(name) c.template Method<&Self::name>(#name)
#define VU2RID_VIRTUAL(name) c.template Virtual<&Self::name>(#name)
#define VU2RID_CONSTRUCTOR(name) c.template Constructor<&Self::name>()
