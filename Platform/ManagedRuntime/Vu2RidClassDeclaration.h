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
//       void Update();                   // the engine finds only registered methods
//   };
//   VU2RID_DESCRIBE(Enemy) { VU2RID_FIELD(m_Health); VU2RID_METHOD(Update); }
//   ...  Vu2Rid::RegisterClass<Enemy>(image, "Game", "Enemy");
//
// Rules a script class must keep (checked at registration, logged):
// - no C++ member initialisers and no C++ constructor of its own: objects
//   are made zeroed without running C++ code; initialisation belongs to its
//   ".ctor" method (VU2RID_CONSTRUCTOR);
// - every instance field is registered and of a registered type (the
//   collector treats instances with only non-reference fields as
//   pointer-free, and the liveness walk follows registered fields only);
//   bytes no registered field covers refuse the class;
// - nothing whose destructor must run (std:: containers, strings,
//   functions, smart pointers): a static_assert refuses it;
// - no multiple inheritance: interfaces are declared in metadata
//   (Implements<I>()) and called through Vu2Rid::AsInterface<I>;
// - no field of a type a script library refuses (FieldTypeRule, a
//   static_assert): the engine assembly refuses raw pointers to engine objects.
// Managed references in engine (non-script) memory need a GC handle.

#include <concepts>
#include <cstring>
#include <initializer_list>
#include <string>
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
        // The defaults: the full type name, reference identity, an identity hash.
        virtual String* ToString();
        virtual bool Equals(Object* other);
        virtual int32_t GetHashCode();
        Type* GetType();
        void Ctor() {}

        void* m_Monitor;
    };

    // Base of boxed value types; the value follows the header. The defaults
    // of a box: equal to a box of exactly its type holding an equal value
    // (field by field), a hash of the fields, and the value's text (numbers,
    // "True", an enum's names, else the full type name).
    class ValueType : public Object
    {
    public:
        typedef ValueType Self;
        ValueType() = default;
        String* ToString() override;
        bool Equals(Object* other) override;
        int32_t GetHashCode() override;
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
    // cppName: the C++ type, for registration errors.
    Vu2RidClass* NewClassRecord(const char* cppName = "");

    namespace Detail
    {
        // "int [4]", "Game::Enemy": the C++ spelling of T, from the compiler.
        // The text after "T = " in a __PRETTY_FUNCTION__ of a function template over T.
        std::string TypeNameFromSignature(const char* signature);

        template<class T>
        const char* CppTypeName()
        {
            static const std::string s_Name = TypeNameFromSignature(__PRETTY_FUNCTION__);
            return s_Name.c_str();
        }
    }

    // The record of a C++ type: script classes, value structs, enums and the
    // primitive C++ types of the core library (int32_t is System.Int32, void*
    // is System.IntPtr). Made on first use, filled by its registration.
    template<class T>
    Vu2RidClass* ClassOf()
    {
        static Vu2RidClass* const s_Record = NewClassRecord(Detail::CppTypeName<T>());
        return s_Record;
    }

    [[noreturn]] void RaiseIndexOutOfRange(System::Array* array);

    // A typed reference to a managed array of T, as a field, parameter or
    // local of script code. One pointer wide; null by default.
    template<class T>
    struct ArrayOf
    {
        System::Array* array = nullptr;

        explicit operator bool() const { return array != nullptr; }
        uintptr_t Length() const { return array != nullptr ? array->GetLength() : 0; }
        // Checked: a null array raises NullReferenceException, an index at or
        // past the length IndexOutOfRangeException.
        T& operator[](uintptr_t i) const
        {
            if (__builtin_expect(array == nullptr || i >= array->m_Length, 0))
                RaiseIndexOutOfRange(array);
            return array->Data<T>()[i];
        }
        static ArrayOf New(uintptr_t length);
    };

    template<class T> struct IsArrayOf : std::false_type {};
    template<class T> struct IsArrayOf<ArrayOf<T>> : std::true_type {};

    // A one-pointer struct that a script library uses as a typed reference
    // (a handle with rules of its own): specialised to true together with
    // TypeOfHelper, which names the class it refers to. Its fields are then
    // references, checked and scanned as ArrayOf<T> fields are.
    template<class T> struct IsReferenceHandle : IsArrayOf<T> {};

    // A script library's rule on how a field may hold a type: a library
    // that wants a type held another way specialises it with a static_assert
    // saying how. Every instance field (VU2RID_FIELD and its kin)
    // instantiates the rule of its type.
    template<class F> struct FieldTypeRule {};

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

    namespace Detail
    {
        // The full name of a registered type, "" for an unregistered one.
        std::string ManagedTypeName(Vu2RidType* type);
    }

    // By default: the registered type's full name, with "&" for a non-const
    // reference; a pointer to a C++ type that is no script class is unknown
    // here (""), which matches any parameter of the registered name.
    template<class T>
    struct ManagedParameter
    {
        static std::string Name()
        {
            typedef std::remove_cv_t<std::remove_reference_t<T>> U;
            if constexpr (std::is_pointer_v<U> && !std::is_base_of_v<System::Object, std::remove_cv_t<std::remove_pointer_t<U>>>)
                return std::string();
            else
            {
                std::string name = Detail::ManagedTypeName(TypeOf<T>());
                if (std::is_lvalue_reference_v<T> && !std::is_const_v<std::remove_reference_t<T>> && !name.empty())
                    name += '&';
                return name;
            }
        }
    };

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

    // The managed type name of an internal call's C++ parameter or result
    // ("System.Single", "ZuvevEngine.Vector3&"). The scripting backend
    // specialises it for its own argument forms (strings, wrappers).
    template<class T> struct ManagedParameter;

    namespace Detail
    {
        // The text of an internal call's managed signature, "(System.Int32,System.String)".
        template<class Fn> struct InternalCallSignature;
        template<class R, class... A>
        struct InternalCallSignature<R (*)(A...)>
        {
            static std::string Parameters()
            {
                std::string text = "(";
                bool first = true;
                ((text += (first ? "" : ","), text += ManagedParameter<A>::Name(), first = false), ...);
                return text + ")";
            }
        };
        bool AddTypedInternalCall(const char* name, const void* function, const std::string& parameters,
                                  const std::string& signature);
        // The function of name; raises MissingMethodException when there is
        // none or when it was registered with another signature than signature.
        const void* ResolveTypedInternalCall(const char* name, const std::string& signature);
    }

    // Registers an engine function as internal call name; the managed
    // signature is recorded from the C++ type. A name with a parameter list
    // ("NS.C::M(System.Int32)") that the C++ parameters disagree with is
    // refused (logged, false).
    template<class Fn>
    bool RegisterInternalCall(const char* name, Fn function)
    {
        return Detail::AddTypedInternalCall(name, reinterpret_cast<const void*>(function),
                                            Detail::InternalCallSignature<Fn>::Parameters(), Detail::CppTypeName<Fn>());
    }

    // Script code finds an internal call once and keeps it:
    //   static auto* const fn = Vu2Rid::InternalCall<int (*)(Object*)>("NS.C::M(ZuvevEngine.Object)");
    // An unknown name, or a function registered with another signature,
    // raises System.MissingMethodException at the call site.
    template<class Fn>
    Fn InternalCall(const char* name)
    {
        return reinterpret_cast<Fn>(const_cast<void*>(Detail::ResolveTypedInternalCall(name, Detail::CppTypeName<Fn>())));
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
        // False (logged) when the class breaks a rule; it stays unregistered.
        bool FinishClass(Vu2RidClass* klass, int32_t alignment);
        Vu2RidField* AddField(Vu2RidClass* klass, const char* name, Vu2RidType* type, uint32_t flags,
                              int32_t offset, void* staticAddress);
        Vu2RidMethod* AddMethod(Vu2RidClass* klass, const char* name, Vu2RidType* returnType,
                                const std::vector<Vu2RidType*>& parameters, bool isStatic, bool isVirtual,
                                Vu2RidInvoker invoker);
        void LogRegistrationError(const char* format, const char* className);
        Vu2RidObject* Box(Vu2RidClass* klass, const void* value);
        // One of two boxes made once for the process: an invoked method's bool
        // result, which callers only read (a coroutine's MoveNext answers one
        // every step, and would otherwise allocate every step).
        Vu2RidObject* SharedBoolBox(bool value);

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
            else if constexpr (std::is_same_v<U, bool>)
                return SharedBoolBox(result);
            else
                return Box(ClassOf<U>(), &result);
        }

        // Call signatures with every managed reference folded to Object*
        // and const references to references: the forms that one function
        // pointer type can call.
        template<class T>
        struct FoldValue
        {
            typedef std::remove_cv_t<T> U;
            typedef std::conditional_t<IsManagedPointer<U>::value || IsArrayOf<U>::value, System::Object*, U> type;
        };
        template<class T> struct FoldValue<T&> { typedef typename FoldValue<T>::type& type; };
        template<class T> struct FoldValue<T&&> { typedef typename FoldValue<T>::type& type; };
        template<class Sig> struct CallTagOf;
        template<class R, class... A>
        struct CallTagOf<R(A...)>
        {
            static constexpr char tag = 0;
        };
        template<class R, class... A>
        const void* CallTag() { return &CallTagOf<typename FoldValue<R>::type(typename FoldValue<A>::type...)>::tag; }

        // The receiver of an instance method: a script object, or for a
        // value type the value itself.
        template<class C>
        C* Receiver(void* target)
        {
            if constexpr (std::is_base_of_v<System::Object, C>)
                return static_cast<C*>(static_cast<System::Object*>(target));
            else
                return static_cast<C*>(target);
        }
        // A delegate's target is always an object: a value type's is its box.
        template<class C>
        C* DelegateReceiver(System::Object* target)
        {
            if constexpr (std::is_base_of_v<System::Object, C>)
                return static_cast<C*>(target);
            else
                return reinterpret_cast<C*>(reinterpret_cast<char*>(target) + kVu2RidObjectHeaderSize);
        }

        template<class Sig> struct Function;

        template<class C, class R, class... A>
        struct Function<R (C::*)(A...)>
        {
            typedef C Class;
            typedef R Result;
            typedef R (*Thunk)(System::Object*, A...);
            static constexpr bool kStatic = false;
            static Vu2RidType* Return() { return TypeOf<R>(); }
            static std::vector<Vu2RidType*> Parameters() { return std::vector<Vu2RidType*>{TypeOf<A>()...}; }
            static const void* Tag() { return CallTag<R, A...>(); }
            template<auto F, size_t... I>
            static Vu2RidObject* Call(void* target, void** args, std::index_sequence<I...>)
            {
                if (target == nullptr)
                    RaiseNullReference();
                auto* self = Receiver<std::remove_const_t<C>>(target);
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
            template<auto F>
            static R CallThunk(System::Object* target, A... args)
            {
                return (DelegateReceiver<std::remove_const_t<C>>(target)->*F)(static_cast<A>(args)...);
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
                const C* self = Receiver<C>(target);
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
            template<auto F>
            static R CallThunk(System::Object* target, A... args)
            {
                return (DelegateReceiver<C>(target)->*F)(static_cast<A>(args)...);
            }
        };

        template<class R, class... A>
        struct Function<R (*)(A...)>
        {
            typedef R Result;
            typedef R (*Thunk)(System::Object*, A...);
            static constexpr bool kStatic = true;
            static Vu2RidType* Return() { return TypeOf<R>(); }
            static std::vector<Vu2RidType*> Parameters() { return std::vector<Vu2RidType*>{TypeOf<A>()...}; }
            static const void* Tag() { return CallTag<R, A...>(); }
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
            template<auto F>
            static R CallThunk(System::Object*, A... args) { return F(static_cast<A>(args)...); }
        };

        // The record that registration made for a member function, for
        // NewDelegate; null until it is registered.
        template<auto F>
        struct MethodRecordOf
        {
            static inline Vu2RidMethod* s_Record = nullptr;
        };

        // Fills the call forms of a method record (thunk, tag, member pointer).
        void SetCallForms(Vu2RidMethod* method, const void* thunk, const void* tag, const void* memberPointer,
                          size_t memberPointerSize);

        // Signature-only methods (interfaces, open generic definitions).
        template<class Sig> struct Signature;
        template<class R, class... A>
        struct Signature<R(A...)>
        {
            static Vu2RidType* Return() { return TypeOf<R>(); }
            static std::vector<Vu2RidType*> Parameters() { return std::vector<Vu2RidType*>{TypeOf<A>()...}; }
            static const void* Tag() { return CallTag<R, A...>(); }
        };
    }

    // A method of an interface, for calls through its table: declared in the
    // interface class as
    //   static constexpr Vu2Rid::InterfaceMethod<void(float)> Tick{"Tick", 0};
    // (index: its place among the interface's methods) and registered in its
    // description with c.Abstract(Tick).
    template<class Sig> struct InterfaceMethod;
    template<class R, class... A>
    struct InterfaceMethod<R(A...)>
    {
        typedef R Signature(A...);
        const char* name;
        int index;
    };

    // An object seen through one of its interfaces: the object and its
    // class's table for the interface. A call is one load and one indirect call.
    template<class I>
    struct InterfaceRef
    {
        System::Object* object = nullptr;
        const void* const* functions = nullptr;

        explicit operator bool() const { return object != nullptr; }
        template<class R, class... A, class... B>
        R Call(const InterfaceMethod<R(A...)>& method, B&&... arguments) const
        {
            return reinterpret_cast<R (*)(System::Object*, A...)>(const_cast<void*>(functions[method.index]))(object, std::forward<B>(arguments)...);
        }
    };

    namespace Detail
    {
        // The class's table of functions for interfaceClass, null when the
        // object's class does not implement it.
        const void* const* InterfaceFunctions(System::Object* object, Vu2RidClass* interfaceClass);
        void LogAbstractOutOfOrder(Vu2RidClass* klass, const char* name);
    }

    template<class I>
    InterfaceRef<I> AsInterface(System::Object* object)
    {
        const void* const* functions = Detail::InterfaceFunctions(object, ClassOf<I>());
        return functions != nullptr ? InterfaceRef<I>{object, functions} : InterfaceRef<I>{};
    }

    template<class T, class... A> T* New(A&&... arguments);
    System::Type* TypeOfClass(Vu2RidClass* klass);
    System::String* NewString(const char* utf8);

    // An attribute constructor argument that names a class, which may be
    // registered after the member it is given to: .Attribute<RequireComponent>(Vu2Rid::TypeArg<Rigidbody>).
    template<class T> struct TypeArgument {};
    template<class T> inline constexpr TypeArgument<T> TypeArg{};

    // Attribute targets (ClassBuilder::AttributeUsage).
    enum AttributeTargets : uint32_t
    {
        kAttributeTargetClass = 4,
        kAttributeTargetStruct = 8,
        kAttributeTargetMethod = 64,
        kAttributeTargetField = 256,
        kAttributeTargetParameter = 2048,
        kAttributeTargetAll = 0x7fff,
    };

    namespace Detail
    {
        template<class X> struct TypeArgumentClass { static constexpr bool kIs = false; };
        template<class T> struct TypeArgumentClass<TypeArgument<T>>
        {
            static constexpr bool kIs = true;
            static Vu2RidClass* Get() { return ClassOf<T>(); }
        };

        template<class X> auto AttributeArgument(const X& x)
        {
            if constexpr (TypeArgumentClass<X>::kIs)
                return TypeOfClass(TypeArgumentClass<X>::Get());
            else if constexpr (std::is_convertible_v<X, const char*>)
                return NewString(x);
            else
                return x;
        }

        template<class A, class... X>
        Vu2RidObject* MakeAttribute(const void* arguments)
        {
            return std::apply([](const X&... x) -> Vu2RidObject* { return New<A>(AttributeArgument(x)...); },
                              *static_cast<const std::tuple<X...>*>(arguments));
        }

        // target: the AttributeTargets bit of what the attribute is given to;
        // owner names it in errors.
        void AddAttribute(std::vector<Vu2RidClass*>& classes, std::vector<Vu2RidAttribute*>& records, Vu2RidClass* klass,
                          Vu2RidObject* (*make)(const void*), const void* arguments, uint32_t target, const std::string& owner);

        template<class A, class... X>
        void AddAttribute(std::vector<Vu2RidClass*>& classes, std::vector<Vu2RidAttribute*>& records, uint32_t target,
                          const std::string& owner, X... arguments)
        {
            // The arguments live as long as the record: instances are built
            // once every image is registered.
            AddAttribute(classes, records, ClassOf<A>(), &MakeAttribute<A, X...>, new std::tuple<X...>(arguments...), target, owner);
        }

        inline uint32_t TargetOf(const Vu2RidField*) { return kAttributeTargetField; }
        inline uint32_t TargetOf(const Vu2RidMethod*) { return kAttributeTargetMethod; }
    }

    // Adds attributes to the member just registered. The arguments are those
    // of the attribute's Ctor.
    template<class Record>
    class MemberBuilder
    {
    public:
        explicit MemberBuilder(Record* record) : m_Record(record) {}
        template<class A, class... X>
        MemberBuilder& Attribute(X... arguments)
        {
            if (m_Record)
                Detail::AddAttribute<A>(m_Record->attributes, m_Record->attributeRecords, Detail::TargetOf(m_Record), m_Record->name,
                                        arguments...);
            return *this;
        }
        // An attribute of the method's parameter at index.
        template<class A, class... X>
        MemberBuilder& ParameterAttribute(size_t index, X... arguments)
            requires std::is_same_v<Record, Vu2RidMethod>
        {
            if (m_Record && index < m_Record->parameters.size())
            {
                m_Record->parameterAttributes.resize(m_Record->parameters.size());
                m_Record->parameterAttributeRecords.resize(m_Record->parameters.size());
                Detail::AddAttribute<A>(m_Record->parameterAttributes[index], m_Record->parameterAttributeRecords[index],
                                        kAttributeTargetParameter, m_Record->name + " parameter " + std::to_string(index), arguments...);
            }
            return *this;
        }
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
            typedef std::remove_cv_t<std::remove_reference_t<decltype(std::declval<T&>().*Member)>> F;
            static_assert(sizeof(FieldTypeRule<F>) > 0);
            Vu2RidField* field = Detail::AddField(m_Class, name, TypeOf<F>(), flags & ~kVu2RidFieldStatic,
                                                  Detail::MemberOffset(Member), nullptr);
            if (field != nullptr)
                field->heldByValue = !Detail::IsManagedPointer<F>::value && !IsReferenceHandle<F>::value;
            return MemberBuilder<Vu2RidField>(field);
        }
        template<auto Address>
        MemberBuilder<Vu2RidField> StaticField(const char* name, uint32_t flags = kVu2RidFieldPublic)
        {
            typedef std::remove_pointer_t<decltype(Address)> F;
            return MemberBuilder<Vu2RidField>(Detail::AddField(m_Class, name, TypeOf<F>(), flags | kVu2RidFieldStatic, 0,
                                                               const_cast<std::remove_cv_t<F>*>(Address)));
        }
        template<auto F>
        MemberBuilder<Vu2RidMethod> Method(const char* name, bool isVirtual = false, uint32_t access = kVu2RidMethodPublic)
        {
            typedef Detail::Function<decltype(F)> Fn;
            Vu2RidMethod* m = Detail::AddMethod(m_Class, name, Fn::Return(), Fn::Parameters(), Fn::kStatic,
                                                isVirtual && !Fn::kStatic, &Fn::template Invoke<F>);
            if (m != nullptr)
            {
                m->flags = access;
                constexpr auto member = F;
                typename Fn::Thunk thunk = &Fn::template CallThunk<F>;
                if constexpr (Fn::kStatic)
                    Detail::SetCallForms(m, reinterpret_cast<const void*>(thunk), Fn::Tag(), nullptr, 0);
                else
                    Detail::SetCallForms(m, reinterpret_cast<const void*>(thunk), Fn::Tag(), &member, sizeof(member));
                Detail::MethodRecordOf<F>::s_Record = m;
            }
            return MemberBuilder<Vu2RidMethod>(m);
        }
        template<auto F>
        MemberBuilder<Vu2RidMethod> PrivateMethod(const char* name) { return Method<F>(name, false, kVu2RidMethodPrivate); }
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
            Vu2RidMethod* m = Detail::AddMethod(m_Class, name, S::Return(), S::Parameters(), false, true, nullptr);
            if (m != nullptr)
                Detail::SetCallForms(m, nullptr, S::Tag(), nullptr, 0);
            return MemberBuilder<Vu2RidMethod>(m);
        }
        template<class Sig>
        MemberBuilder<Vu2RidMethod> Abstract(const InterfaceMethod<Sig>& method)
        {
            if (static_cast<size_t>(method.index) != m_Class->methods.size())
            {
                Detail::LogAbstractOutOfOrder(m_Class, method.name);
                return MemberBuilder<Vu2RidMethod>(nullptr);
            }
            return Abstract<Sig>(method.name);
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
        template<class A, class... X>
        ClassBuilder& Attribute(X... arguments)
        {
            Detail::AddAttribute<A>(m_Class->attributes, m_Class->attributeRecords,
                                    std::is_base_of_v<System::Object, T> ? kAttributeTargetClass : kAttributeTargetStruct,
                                    Detail::CppTypeName<T>(), arguments...);
            return *this;
        }
        // For attribute classes: where instances may go, whether one member
        // may have several, whether lookups with inherit see them on derived
        // classes and overriding methods.
        ClassBuilder& AttributeUsage(uint32_t targets, bool allowMultiple, bool inherited)
        {
            m_Class->attributeTargets = targets;
            m_Class->attributeAllowMultiple = allowMultiple;
            m_Class->attributeInherited = inherited;
            return *this;
        }
        // Instances hold native pointers into scanned memory: the collector scans them.
        ClassBuilder& ScansNativeData() { m_Class->scansNativeData = true; return *this; }
        ClassBuilder& Flags(uint32_t set) { m_Class->flags |= set; return *this; }

    private:
        Vu2RidClass* m_Class;
    };

    namespace Detail
    {
        // Registers a delegate type's Invoke (Vu2RidDelegate.h).
        template<class D> void DescribeDelegate(ClassBuilder<D>& c);

        template<class T>
        void Describe(Vu2RidClass* klass)
        {
            ClassBuilder<T> builder(klass);
            if constexpr (requires { T::Vu2RidDescribe(builder); })
                T::Vu2RidDescribe(builder);
            if constexpr (requires { typename T::Vu2RidHelperOf; })
                DescribeDelegate(builder);
        }
    }

    // What a script class or struct may hold: nothing whose destructor must
    // run (std::vector, std::string, std::function, smart pointers).
    template<class T>
    inline constexpr bool IsScriptStorable = std::is_trivially_destructible_v<T>;

    namespace Detail
    {
        // The record of a VU2RID_CLASS base; a C++ helper base that is no class
        // of its own (a delegate's typed Invoke) stands for its managed base.
        template<class B>
        Vu2RidClass* BaseRecord()
        {
            if constexpr (requires { typename B::Vu2RidHelperOf; })
            {
                if constexpr (std::is_same_v<typename B::Vu2RidHelperOf, B>)
                    return ClassOf<typename B::Vu2RidManagedBase>();
                else
                    return ClassOf<B>();
            }
            else
                return ClassOf<B>();
        }
    }

    // A reference class with its C++ base (T::Super) registered already.
    template<class T>
    Vu2RidClass* RegisterClass(Vu2RidImage* image, const char* nameSpace, const char* name)
    {
        static_assert(std::is_polymorphic_v<T> && std::is_base_of_v<System::Object, T>, "a script class derives from System::Object");
        static_assert(std::is_same_v<typename T::Self, T>, "the class lacks its VU2RID_CLASS line");
        static_assert(IsScriptStorable<T>, "no destructor ever runs on a script object and the collector cannot see inside C++ "
                                           "containers: a script class holds no std:: container, string, function or smart pointer");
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
        if (!Detail::BeginClass(klass, image, nameSpace, name, Detail::BaseRecord<typename T::Super>(), Detail::kReferenceClass,
                                sizeof(T), 0, word, std::is_abstract_v<T>))
            return nullptr;
        Detail::Describe<T>(klass);
        return Detail::FinishClass(klass, alignof(T)) ? klass : nullptr;
    }

    // Boxed form of a value type: the value at byte 16. Its virtual Equals,
    // GetHashCode and ToString reach the struct's own methods of those names
    // (bool Equals(System::Object*), int32_t GetHashCode(), System::String* ToString()).
    template<class V>
    class Boxed : public System::ValueType
    {
    public:
        Boxed() = default;
        V m_Value;

        bool Equals(System::Object* other) override
        {
            if constexpr (requires(V& v, System::Object* o) { { v.Equals(o) } -> std::convertible_to<bool>; })
                return m_Value.Equals(other);
            else
                return System::ValueType::Equals(other);
        }
        int32_t GetHashCode() override
        {
            if constexpr (requires(V& v) { { v.GetHashCode() } -> std::convertible_to<int32_t>; })
                return m_Value.GetHashCode();
            else
                return System::ValueType::GetHashCode();
        }
        System::String* ToString() override
        {
            if constexpr (requires(V& v) { { v.ToString() } -> std::convertible_to<System::String*>; })
                return m_Value.ToString();
            else
                return System::ValueType::ToString();
        }
    };

    // A struct, enum or primitive; kind kEnumClass adds the "value__" field.
    template<class V>
    Vu2RidClass* RegisterValueType(Vu2RidImage* image, const char* nameSpace, const char* name)
    {
        static_assert(std::is_trivially_copyable_v<V>, "value types are copied bytewise");
        static_assert(IsScriptStorable<V>, "a script struct holds no std:: container, string, function or smart pointer");
        Vu2RidClass* klass = ClassOf<V>();
        bool hasInitialisers = false;
        const void* word = Detail::CaptureClassWord<Boxed<V>>(hasInitialisers);
        const Detail::ClassKind kind = std::is_enum_v<V> ? Detail::kEnumClass : Detail::kValueClass;
        Vu2RidClass* parent = kind == Detail::kEnumClass ? ClassOf<System::Enum>()
                                                         : ClassOf<System::ValueType>();
        if (!Detail::BeginClass(klass, image, nameSpace, name, parent, kind, kVu2RidObjectHeaderSize + sizeof(V), sizeof(V), word, false))
            return nullptr;
        klass->runtimeLayout = std::is_scalar_v<V>;
        if constexpr (std::is_enum_v<V>)
        {
            klass->elementClass = ClassOf<std::underlying_type_t<V>>();
            Detail::AddField(klass, "value__", vu2rid_class_get_type(klass->elementClass), kVu2RidFieldPublic, kVu2RidObjectHeaderSize, nullptr);
        }
        else
            Detail::Describe<V>(klass);
        return Detail::FinishClass(klass, alignof(V)) ? klass : nullptr;
    }

    // An interface: metadata and abstract methods only.
    template<class I>
    Vu2RidClass* RegisterInterface(Vu2RidImage* image, const char* nameSpace, const char* name)
    {
        Vu2RidClass* klass = ClassOf<I>();
        if (!Detail::BeginClass(klass, image, nameSpace, name, nullptr, Detail::kInterfaceClass, 0, 0, nullptr, true))
            return nullptr;
        Detail::Describe<I>(klass);
        return Detail::FinishClass(klass, alignof(void*)) ? klass : nullptr;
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

    // A closed generic class that several groups of one assembly use: the
    // first to ask registers it, the others take that record.
    template<class T>
    Vu2RidClass* RegisterGenericInstanceOnce(Vu2RidClass* definition, std::initializer_list<Vu2RidClass*> arguments)
    {
        Vu2RidClass* klass = ClassOf<T>();
        return klass->registered ? klass : RegisterGenericInstance<T>(definition, arguments);
    }

    template<class T>
    ArrayOf<T> ArrayOf<T>::New(uintptr_t length)
    {
        return ArrayOf{vu2rid_array_new(vu2rid_domain_get(), ElementClassOf<T>(), length)};
    }
}

namespace Vu2Rid
{
    namespace Detail
    {
        [[noreturn]] void RaiseInvalidCast(System::Object* object, Vu2RidClass* target);
        [[noreturn]] void RaiseCannotCreate(Vu2RidClass* klass);
    }

    // A new T: allocated zeroed with its class word, then T::Ctor(arguments...)
    // runs (a plain C++ call: no frame). Raises when T cannot be made.
    template<class T, class... A>
    T* New(A&&... arguments)
    {
        System::Object* object = vu2rid_object_new(vu2rid_domain_get(), ClassOf<T>());
        if (object == nullptr)
            Detail::RaiseCannotCreate(ClassOf<T>());
        T* self = static_cast<T*>(object);
        self->Ctor(std::forward<A>(arguments)...);
        return self;
    }

    // Whether object is a T (its class, a base or an implemented interface); false for null.
    template<class T>
    bool Is(System::Object* object)
    {
        return object != nullptr && vu2rid_class_is_subclass_of(vu2rid_object_get_class(object), ClassOf<T>(), true);
    }

    // object as a T, or null. For an interface T the pointer is the object's
    // (interfaces are held as object pointers).
    template<class T>
    T* As(System::Object* object)
    {
        return Is<T>(object) ? reinterpret_cast<T*>(object) : nullptr;
    }

    // object as a T; null stays null; another class raises InvalidCastException naming both.
    template<class T>
    T* Cast(System::Object* object)
    {
        if (object != nullptr && !Is<T>(object))
            Detail::RaiseInvalidCast(object, ClassOf<T>());
        return reinterpret_cast<T*>(object);
    }

    // The value in a box of exactly V: null raises NullReferenceException,
    // any other class (another numeric type included) InvalidCastException.
    template<class V>
    V Unbox(System::Object* box)
    {
        if (box == nullptr)
            RaiseNullReference();
        if (vu2rid_object_get_class(box) != ClassOf<V>())
            Detail::RaiseInvalidCast(box, ClassOf<V>());
        V value;
        std::memcpy(&value, static_cast<const char*>(static_cast<const void*>(box)) + kVu2RidObjectHeaderSize, sizeof(V));
        return value;
    }

    template<class V>
    System::Object* Box(const V& value) { return Detail::Box(ClassOf<V>(), &value); }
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
#define VU2RID_PRIVATE_METHOD(name) c.template PrivateMethod<&Self::name>(#name)
#define VU2RID_VIRTUAL(name) c.template Virtual<&Self::name>(#name)
#define VU2RID_CONSTRUCTOR(name) c.template Constructor<&Self::name>()
