// Reflection objects, method lookup by fit, argument conversion and the
// runtime's frame stack.

#include <mutex>
#include <string>

#include "Platform/ManagedRuntime/Vu2RidPrivate.h"
#include "Runtime/Utilities/UTF8.h"

namespace
{
    [[noreturn]] void Raise(const char* nameSpace, const char* name, const std::string& message)
    {
        Vu2Rid::RaiseByName(nameSpace, name, message.c_str());
    }

    bool Vu2RidReflectionIsPrimitive(const Vu2RidClass* klass)
    {
        if (klass == nullptr || !klass->isValueType || klass->isEnum)
            return false;
        int e = klass->byvalType.elementType;
        return (e >= kVu2RidTypeBoolean && e <= kVu2RidTypeR8) || e == kVu2RidTypeI || e == kVu2RidTypeU;
    }

    // The implicit numeric conversions: from each element type, the ones it widens to.
    bool Widens(int from, int to)
    {
        if (from == to)
            return true;
        switch (from)
        {
            case kVu2RidTypeI1: return to == kVu2RidTypeI2 || to == kVu2RidTypeI4 || to == kVu2RidTypeI8 || to == kVu2RidTypeR4 || to == kVu2RidTypeR8;
            case kVu2RidTypeU1: return (to >= kVu2RidTypeI2 && to <= kVu2RidTypeR8);
            case kVu2RidTypeI2: return to == kVu2RidTypeI4 || to == kVu2RidTypeI8 || to == kVu2RidTypeR4 || to == kVu2RidTypeR8;
            case kVu2RidTypeU2:
            case kVu2RidTypeChar: return (to >= kVu2RidTypeU2 && to <= kVu2RidTypeR8) && to != kVu2RidTypeI2;
            case kVu2RidTypeI4: return to == kVu2RidTypeI8 || to == kVu2RidTypeR4 || to == kVu2RidTypeR8;
            case kVu2RidTypeU4: return to == kVu2RidTypeI8 || to == kVu2RidTypeU8 || to == kVu2RidTypeR4 || to == kVu2RidTypeR8;
            case kVu2RidTypeI8:
            case kVu2RidTypeU8: return to == kVu2RidTypeR4 || to == kVu2RidTypeR8;
            case kVu2RidTypeR4: return to == kVu2RidTypeR8;
            default: return false;
        }
    }

    // Whether a value of class given may be passed for a parameter of class
    // wanted; null given stands for a null reference.
    bool Fits(Vu2RidClass* given, Vu2RidClass* wanted)
    {
        if (wanted == nullptr)
            return false;
        if (given == nullptr)
            return !wanted->isValueType;
        if (given == wanted || wanted == Vu2Rid::ClassOf<System::Object>())
            return true;
        if (Vu2RidReflectionIsPrimitive(given) && Vu2RidReflectionIsPrimitive(wanted))
            return Widens(given->byvalType.elementType, wanted->byvalType.elementType);
        if (wanted->isValueType)
            return false;
        return vu2rid_class_is_subclass_of(given, wanted, true);
    }

    // a is more specific than b: each of a's parameters fits b's, one differs.
    bool MoreSpecific(const Vu2RidMethod* a, const Vu2RidMethod* b)
    {
        bool differs = false;
        for (size_t i = 0; i < a->parameters.size(); ++i)
        {
            Vu2RidClass* pa = a->parameters[i]->klass;
            Vu2RidClass* pb = b->parameters[i]->klass;
            if (pa == pb)
                continue;
            if (!Fits(pa, pb))
                return false;
            differs = true;
        }
        return differs;
    }

    bool Admits(const Vu2RidMethod* m, int32_t flags)
    {
        bool isPrivate = (m->flags & kVu2RidMethodAccessMask) == kVu2RidMethodPrivate;
        bool access = isPrivate ? (flags & System::Reflection::kBindingNonPublic) != 0 : (flags & System::Reflection::kBindingPublic) != 0;
        bool kind = m->isStatic ? (flags & System::Reflection::kBindingStatic) != 0 : (flags & System::Reflection::kBindingInstance) != 0;
        return access && kind;
    }

    // Declared methods of any access, inherited ones unless private, a base
    // method hidden by a derived one of the same parameters left out.
    std::vector<Vu2RidMethod*> Candidates(Vu2RidClass* klass, const std::string& name, int32_t flags)
    {
        std::vector<Vu2RidMethod*> found;
        for (Vu2RidClass* c = klass; c != nullptr; c = c->parent)
        {
            for (Vu2RidMethod* m : c->methods)
            {
                if (m->name != name || m->isGenericDefinition || !Admits(m, flags))
                    continue;
                if (c != klass && (m->flags & kVu2RidMethodAccessMask) == kVu2RidMethodPrivate)
                    continue;
                bool hidden = false;
                for (const Vu2RidMethod* f : found)
                    hidden |= f->parameters == m->parameters;
                if (!hidden)
                    found.push_back(m);
            }
            if ((flags & System::Reflection::kBindingDeclaredOnly) != 0)
                break;
        }
        return found;
    }

    // Of the candidates whose parameters the argument classes fit, the most specific.
    Vu2RidMethod* Select(const std::vector<Vu2RidMethod*>& candidates, const std::vector<Vu2RidClass*>& arguments,
                         const std::string& what)
    {
        std::vector<Vu2RidMethod*> fitting;
        for (Vu2RidMethod* m : candidates)
        {
            if (m->parameters.size() != arguments.size())
                continue;
            bool fits = true;
            for (size_t i = 0; i < arguments.size() && fits; ++i)
                fits = Fits(arguments[i], m->parameters[i]->klass);
            if (fits)
                fitting.push_back(m);
        }
        if (fitting.size() <= 1)
            return fitting.empty() ? nullptr : fitting[0];
        for (Vu2RidMethod* m : fitting)
        {
            bool best = true;
            for (Vu2RidMethod* other : fitting)
                best &= other == m || MoreSpecific(m, other);
            if (best)
                return m;
        }
        Raise("System.Reflection", "AmbiguousMatchException", "Ambiguous match found for " + what + ".");
    }

    // Reads a boxed primitive as a wider type into storage.
    bool ConvertPrimitive(System::Object* box, Vu2RidClass* from, Vu2RidClass* to, void* storage)
    {
        const char* v = reinterpret_cast<const char*>(box) + kVu2RidObjectHeaderSize;
        double asDouble = 0;
        int64_t asInteger = 0;
        uint64_t asUnsigned = 0;
        bool isUnsigned = false;
        switch (from->byvalType.elementType)
        {
            case kVu2RidTypeI1: asInteger = *reinterpret_cast<const int8_t*>(v); break;
            case kVu2RidTypeU1: asInteger = *reinterpret_cast<const uint8_t*>(v); break;
            case kVu2RidTypeI2: asInteger = *reinterpret_cast<const int16_t*>(v); break;
            case kVu2RidTypeU2:
            case kVu2RidTypeChar: asInteger = *reinterpret_cast<const uint16_t*>(v); break;
            case kVu2RidTypeI4: asInteger = *reinterpret_cast<const int32_t*>(v); break;
            case kVu2RidTypeU4: asInteger = *reinterpret_cast<const uint32_t*>(v); break;
            case kVu2RidTypeI8: asInteger = *reinterpret_cast<const int64_t*>(v); break;
            case kVu2RidTypeU8: asUnsigned = *reinterpret_cast<const uint64_t*>(v); isUnsigned = true; break;
            case kVu2RidTypeR4: asDouble = *reinterpret_cast<const float*>(v); break;
            default: return false;
        }
        if (from->byvalType.elementType != kVu2RidTypeR4)
            asDouble = isUnsigned ? static_cast<double>(asUnsigned) : static_cast<double>(asInteger);
        if (!isUnsigned)
            asUnsigned = static_cast<uint64_t>(asInteger);
        switch (to->byvalType.elementType)
        {
            case kVu2RidTypeI2: *static_cast<int16_t*>(storage) = static_cast<int16_t>(asInteger); break;
            case kVu2RidTypeU2: *static_cast<uint16_t*>(storage) = static_cast<uint16_t>(asInteger); break;
            case kVu2RidTypeI4: *static_cast<int32_t*>(storage) = static_cast<int32_t>(asInteger); break;
            case kVu2RidTypeU4: *static_cast<uint32_t*>(storage) = static_cast<uint32_t>(asInteger); break;
            case kVu2RidTypeI8: *static_cast<int64_t*>(storage) = asInteger; break;
            case kVu2RidTypeU8: *static_cast<uint64_t*>(storage) = asUnsigned; break;
            case kVu2RidTypeR4: *static_cast<float*>(storage) = static_cast<float>(asDouble); break;
            case kVu2RidTypeR8: *static_cast<double*>(storage) = asDouble; break;
            default: return false;
        }
        return true;
    }

    enum { kMaxArguments = 16 };
    struct ConvertedArguments
    {
        void* table[kMaxArguments];
        uint64_t widened[kMaxArguments];
    };

    // The argument pointer table for method from boxed arguments, widening primitives.
    void Convert(const Vu2RidMethod* method, System::Array* args, ConvertedArguments& out)
    {
        uintptr_t count = args != nullptr ? args->m_Length : 0;
        if (count != method->parameters.size() || count > kMaxArguments)
            Raise("System", "ArgumentException", "Parameter count mismatch.");
        for (uintptr_t i = 0; i < count; ++i)
        {
            System::Object* argument = args->Data<System::Object*>()[i];
            Vu2RidClass* wanted = method->parameters[i]->klass;
            Vu2RidClass* given = vu2rid_object_get_class(argument);
            if (!Fits(given, wanted))
                Raise("System", "ArgumentException", "Object of type '" + (given != nullptr ? Vu2Rid::FullTypeName(given) : std::string("null")) +
                                                         "' cannot be converted to type '" + Vu2Rid::FullTypeName(wanted) + "'.");
            if (!wanted->isValueType)
                out.table[i] = argument;
            else if (given == wanted)
                out.table[i] = Vu2Rid::UnboxArgument(argument, &out.widened[i]);
            else
            {
                ConvertPrimitive(argument, given, wanted, &out.widened[i]);
                out.table[i] = &out.widened[i];
            }
        }
    }

    std::vector<Vu2RidClass*> ClassesOf(System::Array* types)
    {
        std::vector<Vu2RidClass*> classes;
        for (uintptr_t i = 0; types != nullptr && i < types->m_Length; ++i)
            classes.push_back(vu2rid_class_from_system_type(types->Data<System::Type*>()[i]));
        return classes;
    }

    Vu2RidObject* InvokeRecord(Vu2RidMethod* method, System::Object* target, System::Array* args)
    {
        if (!method->isStatic)
        {
            if (target == nullptr)
                Raise("System.Reflection", "TargetException", "Non-static method requires a target.");
            if (!vu2rid_class_is_subclass_of(vu2rid_object_get_class(target), method->klass, true))
                Raise("System.Reflection", "TargetException", "Object does not match target type.");
        }
        if (method->invoker == nullptr)
            Raise("System", "MissingMethodException", "Method '" + Vu2Rid::FullTypeName(method->klass) + "." + method->name + "' has no body.");
        ConvertedArguments converted;
        Convert(method, args, converted);
        void* receiver = target != nullptr && method->klass->isValueType ? vu2rid_object_unbox(target) : target;
        Vu2Rid::FrameScope frame(method);
        return method->invoker(method, receiver, converted.table);
    }

    Vu2RidMethod* ParameterlessConstructor(Vu2RidClass* klass)
    {
        for (Vu2RidMethod* m : klass->methods)
            if (m->name == ".ctor" && m->parameters.empty() && !m->isStatic)
                return m;
        return nullptr;
    }

    Vu2RidObject* Construct(Vu2RidClass* klass, Vu2RidMethod* constructor, System::Array* args)
    {
        if (!Vu2Rid::IsInstantiable(klass))
            Raise("System", "MissingMethodException", "Cannot create an instance of '" + Vu2Rid::FullTypeName(klass) + "'.");
        Vu2RidObject* object = Vu2Rid::NewObjectOfClass(klass);
        InvokeRecord(constructor, object, args);
        return object;
    }

    std::string AppendFrame(const Vu2RidMethod* method)
    {
        std::string line = "  at " + Vu2Rid::FullTypeName(method->klass) + "." + method->name + " (";
        for (size_t i = 0; i < method->parameters.size(); ++i)
        {
            line += i != 0 ? ", " : "";
            line += Vu2Rid::FullTypeName(method->parameters[i]->klass);
        }
        return line + ")";
    }
}

namespace Vu2Rid
{
    namespace Detail
    {
        __thread const Vu2RidMethod* t_Frames[kMaxFrames];
        __thread int t_FrameDepth;
    }

    const Vu2RidMethod* CurrentFrame(int index)
    {
        int count = CurrentFrameCount();
        return index >= 0 && index < count ? Detail::t_Frames[count - 1 - index] : nullptr;
    }

    std::string CurrentStackText()
    {
        std::string text;
        for (int i = 0; i < CurrentFrameCount(); ++i)
        {
            text += i != 0 ? "\n" : "";
            text += AppendFrame(CurrentFrame(i));
        }
        return text;
    }

    std::string ToUTF8(System::String* string)
    {
        if (string == nullptr || string->m_Length == 0)
            return std::string();
        std::string text(static_cast<size_t>(string->m_Length) * 4, '\0');
        int length = 0;
        ConvertUTF16toUTF8(reinterpret_cast<const uint16_t*>(&string->m_FirstChar), string->m_Length, &text[0], length);
        text.resize(static_cast<size_t>(length));
        return text;
    }

    System::Type* TypeOfClass(Vu2RidClass* klass) { return vu2rid_type_get_object(vu2rid_class_get_type(klass)); }

    System::Reflection::MethodBase* MethodInfoOf(Vu2RidMethod* method)
    {
        if (method == nullptr)
            return nullptr;
        static std::mutex s_Mutex;
        std::lock_guard<std::mutex> lock(s_Mutex);
        if (method->methodInfo == nullptr)
        {
            Vu2RidClass* klass = method->name == ".ctor" ? ClassOf<System::Reflection::ConstructorInfo>()
                                                         : ClassOf<System::Reflection::MethodInfo>();
            auto* info = static_cast<System::Reflection::MethodBase*>(AllocateUncollectable(static_cast<size_t>(klass->instanceSize)));
            memcpy(static_cast<void*>(info), &klass->classWord, sizeof(void*));
            info->m_Method = method;
            method->methodInfo = info;
        }
        return method->methodInfo;
    }

    System::Reflection::MethodInfo* GetMethod(System::Type* type, const char* name, int32_t bindingAttr,
                                              std::initializer_list<Vu2RidClass*> parameterTypes)
    {
        Vu2RidClass* klass = vu2rid_class_from_system_type(type);
        if (klass == nullptr || name == nullptr)
            return nullptr;
        Vu2RidMethod* m = Select(Candidates(klass, name, bindingAttr), std::vector<Vu2RidClass*>(parameterTypes),
                                 Vu2Rid::FullTypeName(klass) + "." + name);
        return static_cast<System::Reflection::MethodInfo*>(MethodInfoOf(m));
    }
}

// ---- System.Type ----------------------------------------------------------

namespace System
{
    String* Type::get_Name() { return Vu2Rid::NewString(m_Class->name); }
    String* Type::get_Namespace() { return Vu2Rid::NewString(m_Class->nameSpace); }
    String* Type::get_FullName() { return Vu2Rid::NewString(Vu2Rid::FullTypeName(m_Class)); }
    String* Type::get_AssemblyQualifiedName()
    {
        std::string assembly = m_Class->image != nullptr ? m_Class->image->name : "";
        if (assembly.size() > 4 && assembly.compare(assembly.size() - 4, 4, ".dll") == 0)
            assembly.resize(assembly.size() - 4);
        return Vu2Rid::NewString(Vu2Rid::FullTypeName(m_Class) + ", " + assembly + ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    }
    Type* Type::get_BaseType() { return m_Class->parent != nullptr ? Vu2Rid::TypeOfClass(m_Class->parent) : nullptr; }
    bool Type::get_IsPrimitive() { return Vu2RidReflectionIsPrimitive(m_Class); }
    bool Type::get_IsValueType() { return m_Class->isValueType; }
    bool Type::get_IsInterface() { return m_Class->isInterface; }
    bool Type::get_IsAbstract() { return m_Class->isAbstract; }
    bool Type::IsAssignableFrom(Type* other)
    {
        return other != nullptr && vu2rid_class_is_subclass_of(other->m_Class, m_Class, true);
    }
    bool Type::IsSubclassOf(Type* other)
    {
        return other != nullptr && other->m_Class != m_Class && vu2rid_class_is_subclass_of(m_Class, other->m_Class, false);
    }
    String* Type::ToString() { return get_FullName(); }

    Type* Type::MakeGenericType(Vu2Rid::ArrayOf<Type*> arguments)
    {
        if (arguments.array == nullptr)
            Vu2Rid::RaiseByName("System", "ArgumentNullException", "typeArguments");
        std::vector<Vu2RidClass*> wanted = ClassesOf(arguments.array);
        for (Vu2RidClass* klass : Vu2Rid::AllClasses())
            if (klass->isInflated && klass->genericDefinition == m_Class && klass->genericArguments == wanted)
                return Vu2Rid::TypeOfClass(klass);
        std::string name = Vu2Rid::FullTypeName(m_Class) + "<";
        for (size_t i = 0; i < wanted.size(); ++i)
        {
            name += i != 0 ? "," : "";
            name += (wanted[i] != nullptr ? Vu2Rid::FullTypeName(wanted[i]) : std::string("null"));
        }
        Raise("System", "NotSupportedException", "The generic type " + name + "> is not registered.");
    }

    Reflection::MethodInfo* Type::GetMethod(String* name, int32_t bindingAttr, Object*, Vu2Rid::ArrayOf<Type*> types, Object*)
    {
        if (name == nullptr)
            Vu2Rid::RaiseByName("System", "ArgumentNullException", "name");
        std::string text = Vu2Rid::ToUTF8(name);
        std::vector<Vu2RidMethod*> candidates = Candidates(m_Class, text, bindingAttr);
        if (types.array == nullptr)
        {
            if (candidates.size() > 1)
                Raise("System.Reflection", "AmbiguousMatchException", "Ambiguous match found for " + Vu2Rid::FullTypeName(m_Class) + "." + text + ".");
            return static_cast<Reflection::MethodInfo*>(Vu2Rid::MethodInfoOf(candidates.empty() ? nullptr : candidates[0]));
        }
        Vu2RidMethod* m = Select(candidates, ClassesOf(types.array), Vu2Rid::FullTypeName(m_Class) + "." + text);
        return static_cast<Reflection::MethodInfo*>(Vu2Rid::MethodInfoOf(m));
    }

    Reflection::MethodInfo* Type::GetMethod(String* name)
    {
        return GetMethod(name, Reflection::kBindingPublic | Reflection::kBindingInstance | Reflection::kBindingStatic, nullptr,
                         Vu2Rid::ArrayOf<Type*>{}, nullptr);
    }

    Reflection::ConstructorInfo* Type::GetConstructor(Vu2Rid::ArrayOf<Type*> types)
    {
        std::vector<Vu2RidMethod*> constructors;
        for (Vu2RidMethod* m : m_Class->methods)
            if (m->name == ".ctor" && !m->isStatic)
                constructors.push_back(m);
        Vu2RidMethod* m = Select(constructors, ClassesOf(types.array), Vu2Rid::FullTypeName(m_Class) + ".ctor");
        return static_cast<Reflection::ConstructorInfo*>(Vu2Rid::MethodInfoOf(m));
    }

    Reflection::FieldInfo* Type::GetField(String* name, int32_t bindingAttr)
    {
        std::string text = Vu2Rid::ToUTF8(name);
        for (Vu2RidClass* c = m_Class; c != nullptr; c = c->parent)
            for (Vu2RidField* f : c->fields)
            {
                bool isPrivate = (f->flags & kVu2RidFieldAccessMask) == kVu2RidFieldPrivate;
                bool isStatic = (f->flags & kVu2RidFieldStatic) != 0;
                if (f->name != text || (c != m_Class && isPrivate))
                    continue;
                if ((bindingAttr & (isPrivate ? Reflection::kBindingNonPublic : Reflection::kBindingPublic)) == 0 ||
                    (bindingAttr & (isStatic ? Reflection::kBindingStatic : Reflection::kBindingInstance)) == 0)
                    continue;
                auto* info = static_cast<Reflection::FieldInfo*>(Vu2Rid::NewObjectOfClass(Vu2Rid::ClassOf<Reflection::FieldInfo>()));
                info->m_Field = f;
                return info;
            }
        return nullptr;
    }

    Object* Type::InvokeMember(String* name, int32_t invokeAttr, Object*, Object* target, Vu2Rid::ArrayOf<Object*> args)
    {
        if (name == nullptr)
            Vu2Rid::RaiseByName("System", "ArgumentNullException", "name");
        std::string text = Vu2Rid::ToUTF8(name);
        std::vector<Vu2RidClass*> given;
        for (uintptr_t i = 0; i < args.Length(); ++i)
            given.push_back(vu2rid_object_get_class(args[i]));
        Vu2RidMethod* m = Select(Candidates(m_Class, text, invokeAttr), given, Vu2Rid::FullTypeName(m_Class) + "." + text);
        if (m == nullptr)
            Raise("System", "MissingMethodException", "Method '" + Vu2Rid::FullTypeName(m_Class) + "." + text + "' not found.");
        return InvokeRecord(m, target, args.array);
    }

    Type* Type::GetType(String* typeName)
    {
        std::string text = Vu2Rid::ToUTF8(typeName);
        std::string assembly;
        size_t comma = text.find(',');
        if (comma != std::string::npos)
        {
            size_t begin = text.find_first_not_of(' ', comma + 1);
            size_t end = text.find(',', begin);
            assembly = begin == std::string::npos ? "" : text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
            while (!assembly.empty() && assembly.back() == ' ')
                assembly.pop_back();
            text.resize(comma);
        }
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        uint32_t rank = 0;
        while (text.size() > 2 && text.compare(text.size() - 2, 2, "[]") == 0)
        {
            text.resize(text.size() - 2);
            ++rank;
        }
        Vu2RidImage* only = nullptr;
        if (!assembly.empty())
        {
            Vu2RidAssembly* opened = vu2rid_domain_assembly_open(vu2rid_domain_get(), assembly.c_str());
            if (opened == nullptr)
                return nullptr;
            only = vu2rid_assembly_get_image(opened);
        }
        Vu2RidClass* found = nullptr;
        Vu2RidImage* corlib = vu2rid_get_corlib();
        for (int pass = 0; pass < 2 && found == nullptr; ++pass)
            for (Vu2RidClass* klass : Vu2Rid::AllClasses())
            {
                bool inCorlib = klass->image == corlib;
                if ((only != nullptr && klass->image != only) || (only == nullptr && inCorlib != (pass == 0)))
                    continue;
                if (klass->name == text.substr(text.find_last_of(".+") + 1) || klass->isInflated)
                    if (Vu2Rid::FullTypeName(klass) == text)
                    {
                        found = klass;
                        break;
                    }
            }
        for (uint32_t r = 0; r < rank && found != nullptr; ++r)
            found = vu2rid_array_class_get(found, 1);
        return found != nullptr ? Vu2Rid::TypeOfClass(found) : nullptr;
    }

    // ---- MethodBase --------------------------------------------------------

    namespace Reflection
    {
        String* MethodBase::get_Name() { return Vu2Rid::NewString(m_Method->name); }
        Type* MethodBase::get_DeclaringType() { return Vu2Rid::TypeOfClass(m_Method->klass); }
        bool MethodBase::get_IsStatic() { return m_Method->isStatic; }
        bool MethodBase::get_IsPublic() { return (m_Method->flags & kVu2RidMethodAccessMask) == kVu2RidMethodPublic; }
        bool MethodBase::get_IsPrivate() { return (m_Method->flags & kVu2RidMethodAccessMask) == kVu2RidMethodPrivate; }
        String* MethodBase::ToString() { return Vu2Rid::NewString(AppendFrame(m_Method).substr(5)); }

        Vu2Rid::ArrayOf<ParameterInfo*> MethodBase::GetParameters()
        {
            auto parameters = Vu2Rid::ArrayOf<ParameterInfo*>::New(m_Method->parameters.size());
            for (size_t i = 0; i < m_Method->parameters.size(); ++i)
            {
                auto* parameter = static_cast<ParameterInfo*>(Vu2Rid::NewObjectOfClass(Vu2Rid::ClassOf<ParameterInfo>()));
                parameter->m_ParameterType = Vu2Rid::TypeOfClass(m_Method->parameters[i]->klass);
                parameter->m_Member = this;
                parameter->m_Position = static_cast<int32_t>(i);
                parameters[i] = parameter;
            }
            return parameters;
        }

        Object* MethodBase::Invoke(Object* target, Vu2Rid::ArrayOf<Object*> parameters)
        {
            return InvokeRecord(m_Method, target, parameters.array);
        }

        String* FieldInfo::get_Name() { return Vu2Rid::NewString(m_Field->name); }
        Type* FieldInfo::get_FieldType() { return Vu2Rid::TypeOfClass(m_Field->type->klass); }
        Type* FieldInfo::get_DeclaringType() { return Vu2Rid::TypeOfClass(m_Field->parent); }

        Type* MethodInfo::get_ReturnType() { return Vu2Rid::TypeOfClass(m_Method->returnType->klass); }

        Object* ConstructorInfo::Invoke(Vu2Rid::ArrayOf<Object*> parameters)
        {
            return Construct(m_Method->klass, m_Method, parameters.array);
        }
    }

    Object* Activator::CreateInstance(Type* type)
    {
        if (type == nullptr)
            Vu2Rid::RaiseByName("System", "ArgumentNullException", "type");
        Vu2RidClass* klass = type->m_Class;
        if (klass->isValueType)
            return Vu2Rid::NewObjectOfClass(klass);
        Vu2RidMethod* constructor = ParameterlessConstructor(klass);
        if (constructor == nullptr)
            Raise("System", "MissingMethodException", "No parameterless constructor defined for type '" + Vu2Rid::FullTypeName(klass) + "'.");
        return Construct(klass, constructor, nullptr);
    }

    namespace Diagnostics
    {
        void StackTrace::Ctor()
        {
            int count = Vu2Rid::CurrentFrameCount();
            m_Frames = Vu2Rid::ArrayOf<StackFrame*>::New(static_cast<uintptr_t>(count));
            for (int i = 0; i < count; ++i)
            {
                auto* frame = static_cast<StackFrame*>(Vu2Rid::NewObjectOfClass(Vu2Rid::ClassOf<StackFrame>()));
                frame->m_Method = Vu2Rid::MethodInfoOf(const_cast<Vu2RidMethod*>(Vu2Rid::CurrentFrame(i)));
                m_Frames[static_cast<uintptr_t>(i)] = frame;
            }
        }

        StackFrame* StackTrace::GetFrame(int32_t index)
        {
            return index >= 0 && static_cast<uintptr_t>(index) < m_Frames.Length() ? m_Frames[static_cast<uintptr_t>(index)] : nullptr;
        }

        String* StackTrace::ToString()
        {
            std::string text;
            for (uintptr_t i = 0; i < m_Frames.Length(); ++i)
            {
                text += i != 0 ? "\n" : "";
                text += AppendFrame(m_Frames[i]->m_Method->m_Method);
            }
            return Vu2Rid::NewString(text);
        }
    }
}
