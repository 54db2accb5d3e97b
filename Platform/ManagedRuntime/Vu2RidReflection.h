#pragma once
// Reflection over the registered records: System.Type, the method, constructor
// and parameter objects, Activator and the frames of System.Diagnostics.StackTrace.
// One Type object per class and one MethodInfo (or ConstructorInfo) per
// method record; both live as long as the process and compare by identity.

#include "Platform/ManagedRuntime/Vu2RidClassDeclaration.h"

namespace System
{
    namespace Reflection
    {
        class MethodBase;
        class FieldInfo;
        class MethodInfo;
        class ConstructorInfo;
        class ParameterInfo;

        enum BindingFlags : int32_t
        {
            kBindingDeclaredOnly = 2,
            kBindingInstance = 4,
            kBindingStatic = 8,
            kBindingPublic = 16,
            kBindingNonPublic = 32,
            kBindingInvokeMethod = 256,
        };
    }

    // The System.Type object of a class.
    class Type : public Object
    {
        VU2RID_CLASS(Type, Object)
    public:
        using Object::GetType;

        Vu2RidClass* m_Class;

        String* get_Name();
        String* get_Namespace();
        // "NS.Outer+Inner", "System.Collections.Generic.List`1<System.Int32>".
        String* get_FullName();
        // The full name, then ", Assembly, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null".
        String* get_AssemblyQualifiedName();
        Type* get_BaseType();
        bool get_IsPrimitive();
        bool get_IsValueType();
        bool get_IsInterface();
        bool get_IsAbstract();
        bool IsAssignableFrom(Type* other);
        bool IsSubclassOf(Type* other);
        // The registered closed instance of this generic definition over
        // arguments; NotSupportedException when none was registered.
        Type* MakeGenericType(Vu2Rid::ArrayOf<Type*> arguments);
        // Declared methods of any access and inherited non-private ones that
        // bindingAttr admits; of those whose parameters fit types (same type,
        // base, interface, primitive widening, Object) the most specific.
        // Null when none fits; AmbiguousMatchException on a tie. binder and
        // modifiers are not used.
        Reflection::MethodInfo* GetMethod(String* name, int32_t bindingAttr, Object* binder, Vu2Rid::ArrayOf<Type*> types,
                                          Object* modifiers);
        // By name alone among public methods; AmbiguousMatchException when overloaded.
        Reflection::MethodInfo* GetMethod(String* name);
        Reflection::ConstructorInfo* GetConstructor(Vu2Rid::ArrayOf<Type*> types);
        // A field of the class or (unless private) of a base, by its current name.
        Reflection::FieldInfo* GetField(String* name, int32_t bindingAttr);
        // Calls the most specific method that the arguments fit, widening
        // primitive arguments; MissingMethodException when none fits.
        Object* InvokeMember(String* name, int32_t invokeAttr, Object* binder, Object* target, Vu2Rid::ArrayOf<Object*> args);
        Vu2Rid::ArrayOf<Object*> GetCustomAttributes(bool inherit);
        Vu2Rid::ArrayOf<Object*> GetCustomAttributes(Type* attributeType, bool inherit);
        String* ToString() override;

        // "NS.Name", "NS.Outer+Inner", "System.Int32[]", optionally followed
        // by ", Assembly": the core library first, then every image; with an
        // assembly only that one. Null when nothing matches.
        static Type* GetType(String* typeName);
    };

    namespace Reflection
    {
        class MethodBase : public Object
        {
            VU2RID_CLASS(MethodBase, Object)
        public:
            Vu2RidMethod* m_Method;

            String* get_Name();
            Type* get_DeclaringType();
            bool get_IsStatic();
            bool get_IsPublic();
            bool get_IsPrivate();
            Vu2Rid::ArrayOf<ParameterInfo*> GetParameters();
            // Checks that target is of the declaring class (TargetException)
            // and converts the arguments as InvokeMember does; an exception
            // of the method passes unwrapped.
            Object* Invoke(Object* target, Vu2Rid::ArrayOf<Object*> parameters);
            Vu2Rid::ArrayOf<Object*> GetCustomAttributes(bool inherit);
            String* ToString() override;
        };

        class MethodInfo : public MethodBase
        {
            VU2RID_CLASS(MethodInfo, MethodBase)
        public:
            Type* get_ReturnType();
        };

        class ConstructorInfo : public MethodBase
        {
            VU2RID_CLASS(ConstructorInfo, MethodBase)
        public:
            using MethodBase::Invoke;
            // A new object of the declaring class, built by this constructor.
            Object* Invoke(Vu2Rid::ArrayOf<Object*> parameters);
        };

        class FieldInfo : public Object
        {
            VU2RID_CLASS(FieldInfo, Object)
        public:
            Vu2RidField* m_Field;

            String* get_Name();
            Type* get_FieldType();
            Type* get_DeclaringType();
            Vu2Rid::ArrayOf<Object*> GetCustomAttributes(bool inherit);
        };

        class ParameterInfo : public Object
        {
            VU2RID_CLASS(ParameterInfo, Object)
        public:
            Type* m_ParameterType;
            MethodBase* m_Member;
            int32_t m_Position;

            Type* get_ParameterType() { return m_ParameterType; }
            int32_t get_Position() { return m_Position; }
            MethodBase* get_Member() { return m_Member; }
            // With inherit also those of the same parameter of overridden methods.
            Vu2Rid::ArrayOf<Object*> GetCustomAttributes(bool inherit);
        };
    }

    class Activator : public Object
    {
        VU2RID_CLASS(Activator, Object)
    public:
        // Through the class's parameterless ".ctor"; MissingMethodException without one.
        static Object* CreateInstance(Type* type);
    };

    namespace Diagnostics
    {
        // A frame of the runtime's invocations; no file or line is known.
        class StackFrame : public Object
        {
            VU2RID_CLASS(StackFrame, Object)
        public:
            Reflection::MethodBase* m_Method;

            Reflection::MethodBase* GetMethod() { return m_Method; }
            String* GetFileName() { return nullptr; }
            int32_t GetFileLineNumber() { return 0; }
        };

        // The calling thread's frames, innermost first, at construction.
        class StackTrace : public Object
        {
            VU2RID_CLASS(StackTrace, Object)
        public:
            Vu2Rid::ArrayOf<StackFrame*> m_Frames;

            void Ctor();
            int32_t get_FrameCount() { return static_cast<int32_t>(m_Frames.Length()); }
            StackFrame* GetFrame(int32_t index);
            String* ToString() override;
        };
    }
}

namespace Vu2Rid
{
    System::Type* TypeOfClass(Vu2RidClass* klass);
    // Attribute instances in declaration order; with inherit also those of
    // bases (overridden methods) whose attribute class is inherited. A
    // filter class keeps only its instances and its subclasses'.
    Vu2Rid::ArrayOf<System::Object*> AttributesOf(Vu2RidClass* klass, Vu2RidClass* filter, bool inherit);
    Vu2Rid::ArrayOf<System::Object*> AttributesOf(Vu2RidMethod* method, Vu2RidClass* filter, bool inherit);
    Vu2Rid::ArrayOf<System::Object*> AttributesOf(Vu2RidField* field, Vu2RidClass* filter);
    Vu2Rid::ArrayOf<System::Object*> ParameterAttributesOf(Vu2RidMethod* method, size_t index, bool inherit);
    // The one MethodInfo (ConstructorInfo for ".ctor") of a method record.
    System::Reflection::MethodBase* MethodInfoOf(Vu2RidMethod* method);
    System::Reflection::MethodInfo* GetMethod(System::Type* type, const char* name, int32_t bindingAttr,
                                              std::initializer_list<Vu2RidClass*> parameterTypes);

    // The runtime's frames: pushed by its invokers (vu2rid_runtime_invoke,
    // constructors, reflection), popped on return and unwinding. C++ calls,
    // delegate and interface calls push none.
    namespace Detail
    {
        // The calling thread's frames; deeper ones are counted but not kept.
        enum { kMaxFrames = 256 };
        extern __thread const Vu2RidMethod* t_Frames[kMaxFrames];
        extern __thread int t_FrameDepth;
    }

    class FrameScope
    {
    public:
        explicit FrameScope(const Vu2RidMethod* method)
        {
            int depth = Detail::t_FrameDepth;
            if (depth < Detail::kMaxFrames)
                Detail::t_Frames[depth] = method;
            Detail::t_FrameDepth = depth + 1;
        }
        ~FrameScope() { --Detail::t_FrameDepth; }
        FrameScope(const FrameScope&) = delete;
        FrameScope& operator=(const FrameScope&) = delete;
    };
    inline int CurrentFrameCount() { return Detail::t_FrameDepth < Detail::kMaxFrames ? Detail::t_FrameDepth : Detail::kMaxFrames; }
    // Innermost first; null past the deepest recorded frame.
    const Vu2RidMethod* CurrentFrame(int index);
    // "  at NS.Type.Method (System.Int32, System.String)" per frame, innermost first.
    std::string CurrentStackText();

    // UTF-8 text of a managed string; "" for null.
    std::string ToUTF8(System::String* string);
}
