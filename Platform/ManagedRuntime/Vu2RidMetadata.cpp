// Registration and the metadata queries of the C interface.

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/ManagedRuntime/Vu2RidPrivate.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
    std::mutex s_RegistryMutex;
    std::vector<Vu2RidClass*>* s_Classes;
    std::vector<Vu2RidImage*>* s_Images;

    // Open-addressed, insert-only: readers take no lock.
    enum { kClassWordCapacity = 1 << 14 };
    struct ClassWordSlot
    {
        std::atomic<const void*> word;
        Vu2RidClass* klass;
    };
    ClassWordSlot s_ClassWords[kClassWordCapacity];
    int s_ClassWordCount;

    size_t HashWord(const void* word)
    {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(word) >> 3) * 0x9E3779B97F4A7C15ull >> 50) & (kClassWordCapacity - 1);
    }

    std::vector<Vu2RidClass*>& Classes()
    {
        if (s_Classes == nullptr)
            s_Classes = new std::vector<Vu2RidClass*>();
        return *s_Classes;
    }

    std::vector<Vu2RidImage*>& Images()
    {
        if (s_Images == nullptr)
            s_Images = new std::vector<Vu2RidImage*>();
        return *s_Images;
    }

    bool SameSignature(const Vu2RidMethod* a, const Vu2RidMethod* b)
    {
        return a->name == b->name && a->parameters == b->parameters;
    }

    // "[]", or "[,]" and so on for higher ranks.
    void AppendRankSuffix(std::string& out, uint32_t rank)
    {
        out += '[';
        for (uint32_t i = 1; i < rank; ++i)
            out += ',';
        out += ']';
    }

    void AppendTypeName(std::string& out, const Vu2RidClass* klass)
    {
        if (klass == nullptr)
            return;
        if (klass->isArray)
        {
            AppendTypeName(out, klass->elementClass);
            AppendRankSuffix(out, klass->rank);
            return;
        }
        if (klass->declaringType != nullptr)
        {
            AppendTypeName(out, klass->declaringType);
            out += '+';
        }
        else if (!klass->nameSpace.empty())
        {
            out += klass->nameSpace;
            out += '.';
        }
        out += klass->name;
        if (klass->isInflated)
        {
            out += '<';
            for (size_t i = 0; i < klass->genericArguments.size(); ++i)
            {
                if (i != 0)
                    out += ',';
                AppendTypeName(out, klass->genericArguments[i]);
            }
            out += '>';
        }
    }

    bool HasAttribute(const std::vector<Vu2RidClass*>& attributes, Vu2RidClass* attributeClass)
    {
        for (Vu2RidClass* a : attributes)
            if (vu2rid_class_is_subclass_of(a, attributeClass, false))
                return true;
        return false;
    }
}

namespace
{
    std::vector<const Vu2RidField*>& PendingReferenceChecks()
    {
        static std::vector<const Vu2RidField*>* s_Pending = new std::vector<const Vu2RidField*>();
        return *s_Pending;
    }

    void LogRefusal(const Vu2RidClass* klass, const std::string& member, const std::string& type, const char* why)
    {
        std::string message = "Script class '" + klass->name + "' is refused: member '" + member + "' of type '" + type + "' " + why;
        ErrorString(message.c_str());
    }

    void LogUncovered(const Vu2RidClass* klass, int32_t from, int32_t to)
    {
        std::string message = "Script class '" + klass->name + "' (" + klass->cppName + ") is refused: bytes " + std::to_string(from) +
                              ".." + std::to_string(to) + " are covered by no registered field: register every member";
        ErrorString(message.c_str());
    }

    const char* TypeText(const Vu2RidType* type)
    {
        return type != nullptr && type->klass != nullptr ? type->klass->cppName : "?";
    }

    int32_t FieldAlignment(const Vu2RidType* type)
    {
        return Vu2Rid::IsReferenceType(type) ? static_cast<int32_t>(sizeof(void*)) : std::max(1, type->klass->alignment);
    }

    int32_t AlignUp(int32_t value, int32_t alignment) { return (value + alignment - 1) / alignment * alignment; }

    // Every instance field has a registered type, and registered fields cover
    // every byte past the header that is not padding: the collector relies on
    // the registered fields to decide whether to scan, the liveness walk
    // follows nothing else.
    bool CheckFields(Vu2RidClass* klass)
    {
        if (klass->isInterface || klass->isEnum || klass->isGenericDefinition || klass->runtimeLayout || klass->instanceSize <= 0)
            return true;
        int32_t begin = kVu2RidObjectHeaderSize;
        int32_t end = klass->isValueType ? kVu2RidObjectHeaderSize + klass->valueSize : klass->instanceSize;
        if (!klass->isValueType && klass->parent != nullptr)
            begin = std::max(begin, klass->parent->instanceSize);
        std::vector<const Vu2RidField*> fields;
        for (const Vu2RidField* f : klass->fields)
        {
            if ((f->flags & kVu2RidFieldStatic) != 0)
                continue;
            const Vu2RidClass* fieldClass = f->type != nullptr ? f->type->klass : nullptr;
            if (fieldClass == nullptr || !fieldClass->registered)
            {
                // A value of a type nobody registered (a C array, an
                // unregistered struct) is refused now; a reference may name a
                // class registered later, so it is checked once the image is.
                if (f->heldByValue || fieldClass == nullptr)
                {
                    LogRefusal(klass, f->name, TypeText(f->type), "is not a registered type");
                    return false;
                }
                PendingReferenceChecks().push_back(f);
            }
            fields.push_back(f);
        }
        std::sort(fields.begin(), fields.end(), [](const Vu2RidField* a, const Vu2RidField* b) { return a->offset < b->offset; });
        int32_t covered = begin;
        for (const Vu2RidField* f : fields)
        {
            if (f->offset > covered && f->offset != AlignUp(covered, FieldAlignment(f->type)))
            {
                LogUncovered(klass, covered, f->offset);
                return false;
            }
            covered = std::max(covered, f->offset + Vu2Rid::FieldSize(f->type));
        }
        int32_t wholeAlignment = klass->isValueType ? std::max(1, klass->alignment) : static_cast<int32_t>(sizeof(void*));
        if (end > covered && end != AlignUp(covered, wholeAlignment))
        {
            LogUncovered(klass, covered, end);
            return false;
        }
        return true;
    }

    void CollectInterfaces(Vu2RidClass* interfaceClass, std::vector<Vu2RidClass*>& out)
    {
        if (std::find(out.begin(), out.end(), interfaceClass) != out.end())
            return;
        out.push_back(interfaceClass);
        for (Vu2RidClass* base : interfaceClass->interfaces)
            CollectInterfaces(base, out);
    }

    // The function that runs method on instances of klass: a virtual member
    // resolved in klass's vtable (its class word), so it is klass's final
    // overrider even where that override is not registered.
    const void* ResolveFor(const Vu2RidClass* klass, const Vu2RidMethod* method)
    {
        uintptr_t function = method->memberPointer[0];
        if (function == 0 || method->memberPointer[1] != 0 || klass->classWord == nullptr)
            return method->thunk;
        if ((function & 1) != 0)
        {
            const void* resolved;
            memcpy(&resolved, static_cast<const char*>(klass->classWord) + function - 1, sizeof(resolved));
            return resolved;
        }
        return reinterpret_cast<const void*>(function);
    }

    Vu2RidMethod* FindImplementation(Vu2RidClass* klass, const Vu2RidMethod* interfaceMethod)
    {
        for (Vu2RidClass* c = klass; c != nullptr; c = c->parent)
            for (Vu2RidMethod* m : c->methods)
                if (m->invoker != nullptr && !m->isStatic && SameSignature(m, interfaceMethod))
                    return m;
        return nullptr;
    }

    // One table per interface the class implements, its own and those of its
    // bases, each function bound for this class.
    bool BuildInterfaceTables(Vu2RidClass* klass)
    {
        if (klass->isInterface || klass->isValueType)
            return true;
        std::vector<Vu2RidClass*> all;
        if (klass->parent != nullptr)
            for (const Vu2RidInterfaceTable* table : klass->parent->interfaceTables)
                all.push_back(table->interfaceClass);
        for (Vu2RidClass* i : klass->interfaces)
            CollectInterfaces(i, all);
        // The tables built so far are freed when the class is refused.
        std::vector<std::unique_ptr<Vu2RidInterfaceTable>> tables;
        for (Vu2RidClass* interfaceClass : all)
        {
            auto table = std::make_unique<Vu2RidInterfaceTable>();
            table->interfaceClass = interfaceClass;
            for (const Vu2RidMethod* im : interfaceClass->methods)
            {
                Vu2RidMethod* implementation = FindImplementation(klass, im);
                char* typeName = vu2rid_type_get_name(im->returnType);
                std::string signature = std::string(typeName != nullptr ? typeName : "") + " (";
                vu2rid_free(typeName);
                for (size_t p = 0; p < im->parameters.size(); ++p)
                {
                    char* parameter = vu2rid_type_get_name(im->parameters[p]);
                    signature += p != 0 ? ", " : "";
                    signature += std::string(parameter != nullptr ? parameter : "");
                    vu2rid_free(parameter);
                }
                signature += ")";
                if (implementation == nullptr && !klass->isAbstract)
                {
                    LogRefusal(klass, interfaceClass->name + "." + im->name, signature, "is not implemented");
                    return false;
                }
                if (implementation != nullptr && im->callTag != nullptr && implementation->callTag != im->callTag)
                {
                    LogRefusal(klass, interfaceClass->name + "." + im->name, signature,
                               "is implemented by a C++ method of another signature");
                    return false;
                }
                table->methods.push_back(implementation);
                table->functions.push_back(implementation != nullptr ? ResolveFor(klass, implementation) : nullptr);
            }
            tables.push_back(std::move(table));
        }
        std::vector<Vu2RidInterfaceTable*> built;
        for (std::unique_ptr<Vu2RidInterfaceTable>& table : tables)
            built.push_back(table.release());
        klass->interfaceTables = std::move(built);
        return true;
    }

    // A class that declares no constructor has the parameterless one that
    // runs its nearest base's, as reflection and Activator expect.
    Vu2RidObject* InvokeDefaultConstructor(const Vu2RidMethod* method, void* target, void** args)
    {
        for (Vu2RidClass* c = method->klass->parent; c != nullptr; c = c->parent)
            for (Vu2RidMethod* m : c->methods)
                if (m->name == ".ctor" && m->parameters.empty() && !m->isStatic && m->invoker != nullptr)
                    return m->invoker(m, target, args);
        return nullptr;
    }

    void AddDefaultConstructor(Vu2RidClass* klass)
    {
        if (klass->isValueType || klass->isInterface || klass->isGenericDefinition || klass->parent == nullptr)
            return;
        for (const Vu2RidMethod* m : klass->methods)
            if (m->name == ".ctor")
                return;
        Vu2Rid::Detail::AddMethod(klass, ".ctor", vu2rid_class_get_type(Vu2Rid::ClassOf<void>()), {}, false, false,
                                  InvokeDefaultConstructor);
    }

    // A single-use attribute given twice to one member.
    bool CheckRepeats(const Vu2RidClass* klass, const std::string& member, const std::vector<Vu2RidClass*>& attributes)
    {
        for (size_t i = 0; i < attributes.size(); ++i)
            for (size_t j = i + 1; j < attributes.size(); ++j)
                if (attributes[i] == attributes[j] && !attributes[i]->attributeAllowMultiple)
                {
                    LogRefusal(klass, member, attributes[i]->cppName, "is an attribute that may be given only once");
                    return false;
                }
        return true;
    }

    bool CheckAttributes(const Vu2RidClass* klass)
    {
        if (!CheckRepeats(klass, klass->name, klass->attributes))
            return false;
        for (const Vu2RidField* f : klass->fields)
            if (!CheckRepeats(klass, f->name, f->attributes))
                return false;
        for (const Vu2RidMethod* m : klass->methods)
        {
            if (!CheckRepeats(klass, m->name, m->attributes))
                return false;
            for (size_t p = 0; p < m->parameterAttributes.size(); ++p)
                if (!CheckRepeats(klass, m->name + " parameter " + std::to_string(p), m->parameterAttributes[p]))
                    return false;
        }
        return true;
    }
}

namespace Vu2Rid
{
    Vu2RidClass* NewClassRecord(const char* cppName)
    {
        Vu2RidClass* klass = new Vu2RidClass();
        klass->cppName = cppName;
        klass->byvalType.klass = klass;
        klass->byvalType.elementType = kVu2RidTypeClass;
        return klass;
    }

    void InsertClassWord(const void* word, Vu2RidClass* klass)
    {
        if (word == nullptr)
            return;
        std::lock_guard<std::mutex> lock(s_RegistryMutex);
        if (s_ClassWordCount >= kClassWordCapacity * 3 / 4)
        {
            ErrorString("Managed runtime: too many script classes for the class-word table");
            return;
        }
        for (size_t i = HashWord(word);; i = (i + 1) & (kClassWordCapacity - 1))
        {
            const void* present = s_ClassWords[i].word.load(std::memory_order_relaxed);
            if (present == word)
                return;
            if (present == nullptr)
            {
                s_ClassWords[i].klass = klass;
                s_ClassWords[i].word.store(word, std::memory_order_release);
                ++s_ClassWordCount;
                return;
            }
        }
    }

    Vu2RidClass* LookupClassWord(const void* word)
    {
        for (size_t i = HashWord(word);; i = (i + 1) & (kClassWordCapacity - 1))
        {
            const void* present = s_ClassWords[i].word.load(std::memory_order_acquire);
            if (present == word)
                return s_ClassWords[i].klass;
            if (present == nullptr)
                return nullptr;
        }
    }

    const std::vector<Vu2RidClass*>& AllClasses() { return Classes(); }

    bool IsReferenceType(const Vu2RidType* type)
    {
        return type != nullptr && (type->klass == nullptr || !type->klass->isValueType);
    }

    int32_t FieldSize(const Vu2RidType* type)
    {
        return IsReferenceType(type) ? static_cast<int32_t>(sizeof(void*)) : type->klass->valueSize;
    }

    bool IsPointerFree(Vu2RidClass* klass)
    {
        int kind = klass->gcKind.load(std::memory_order_relaxed);
        if (kind != 0)
            return kind == 1;
        bool pointerFree = true;
        if (klass->isString)
            pointerFree = true;
        else if (klass->isArray)
            pointerFree = klass->elementClass != nullptr && klass->elementClass->isValueType && IsPointerFree(klass->elementClass);
        else
        {
            for (Vu2RidClass* c = klass; c != nullptr && pointerFree; c = c->parent)
            {
                if (c->scansNativeData || (!c->registered && c != klass))
                    pointerFree = false;
                for (Vu2RidField* f : c->fields)
                {
                    if ((f->flags & kVu2RidFieldStatic) != 0)
                        continue;
                    if (IsReferenceType(f->type) || !f->type->klass->registered ||
                        (f->type->klass != klass && !IsPointerFree(f->type->klass)))
                        pointerFree = false;
                }
            }
        }
        klass->gcKind.store(pointerFree ? 1 : 2, std::memory_order_relaxed);
        return pointerFree;
    }

    std::string FullTypeName(Vu2RidClass* klass)
    {
        std::string name;
        AppendTypeName(name, klass);
        return name;
    }

    System::String* NewString(const std::string& utf8)
    {
        return vu2rid_string_new_len(utf8.data(), static_cast<uint32_t>(utf8.size()));
    }

    Vu2RidImage* RegisterImage(const char* assemblyName)
    {
        std::lock_guard<std::mutex> lock(s_RegistryMutex);
        for (Vu2RidImage* image : Images())
            if (image->name == assemblyName)
                return image;
        Vu2RidImage* image = new Vu2RidImage();
        image->name = assemblyName;
        Images().push_back(image);
        return image;
    }

    Vu2RidClass* RegisterGenericDefinition(Vu2RidImage* image, const char* nameSpace, const char* name, Vu2RidClass* parent)
    {
        Vu2RidClass* klass = NewClassRecord();
        if (!Detail::BeginClass(klass, image, nameSpace, name, parent, Detail::kReferenceClass, 0, 0, nullptr, true))
            return nullptr;
        klass->isGenericDefinition = true;
        return Detail::FinishClass(klass, alignof(void*)) ? klass : nullptr;
    }

    namespace Detail
    {
        void LogRegistrationError(const char* format, const char* className)
        {
            char message[512];
            snprintf(message, sizeof(message), format, className);
            ErrorString(message);
        }

        bool BeginClass(Vu2RidClass* klass, Vu2RidImage* image, const char* nameSpace, const char* name,
                        Vu2RidClass* parent, ClassKind kind, int32_t instanceSize, int32_t valueSize,
                        const void* classWord, bool isAbstract)
        {
            if (klass->registered)
            {
                LogRegistrationError("Script class '%s' is registered twice", name);
                return false;
            }
            if (image == nullptr)
            {
                LogRegistrationError("Script class '%s' has no image", name);
                return false;
            }
            if (parent != nullptr && !parent->registered)
            {
                LogRegistrationError("The base class of script class '%s' is not registered yet: register bases first", name);
                return false;
            }
            klass->image = image;
            klass->nameSpace = nameSpace;
            klass->name = name;
            klass->parent = parent;
            klass->instanceSize = instanceSize;
            klass->valueSize = valueSize;
            klass->classWord = classWord;
            klass->isAbstract = isAbstract;
            klass->isValueType = kind == kValueClass || kind == kEnumClass;
            klass->isEnum = kind == kEnumClass;
            klass->isInterface = kind == kInterfaceClass;
            klass->flags |= kVu2RidTypePublic;
            if (klass->isValueType)
                klass->flags |= kVu2RidTypeSealed | kVu2RidTypeSequentialLayout;
            if (klass->isInterface)
                klass->flags |= kVu2RidTypeInterface;
            if (isAbstract)
                klass->flags |= kVu2RidTypeAbstract;
            klass->byvalType.elementType = klass->isValueType ? kVu2RidTypeValueType : kVu2RidTypeClass;
            if (parent != nullptr)
            {
                klass->slotCount = parent->slotCount;
                klass->hasFinalizer = parent->hasFinalizer;
            }
            if (instanceSize > 0 && kind == kReferenceClass && parent != nullptr && instanceSize < parent->instanceSize)
            {
                LogRegistrationError("Script class '%s' is smaller than its base: is its VU2RID_CLASS base right?", name);
                return false;
            }
            return true;
        }

        bool FinishClass(Vu2RidClass* klass, int32_t alignment)
        {
            klass->alignment = alignment;
            for (Vu2RidMethod* m : klass->methods)
            {
                if (!m->isVirtual)
                    continue;
                for (Vu2RidClass* c = klass->parent; c != nullptr && m->slot < 0; c = c->parent)
                    for (Vu2RidMethod* base : c->methods)
                        if (base->isVirtual && base->slot >= 0 && SameSignature(base, m))
                        {
                            m->slot = base->slot;
                            break;
                        }
                if (m->slot < 0)
                    m->slot = klass->slotCount++;
                if (m->name == "Finalize" && klass->parent != nullptr && m->parameters.empty())
                    klass->hasFinalizer = true;
            }
            if (!CheckFields(klass) || !BuildInterfaceTables(klass) || !CheckAttributes(klass))
                return false;
            AddDefaultConstructor(klass);

            InsertClassWord(klass->classWord, klass);
            std::lock_guard<std::mutex> lock(s_RegistryMutex);
            klass->registered = true;
            klass->image->classes.push_back(klass);
            Classes().push_back(klass);
            return true;
        }

        Vu2RidField* AddField(Vu2RidClass* klass, const char* name, Vu2RidType* type, uint32_t flags, int32_t offset,
                              void* staticAddress)
        {
            if ((flags & kVu2RidFieldStatic) == 0 && offset < kVu2RidObjectHeaderSize && !klass->isValueType)
            {
                LogRegistrationError("A field of script class '%s' lies inside the object header", klass->name.c_str());
                return nullptr;
            }
            Vu2RidField* field = new Vu2RidField();
            field->name = name;
            field->type = type;
            field->parent = klass;
            field->flags = flags;
            // Fields of value types are registered at their offset in the
            // value; their offset is that of the boxed form, as for classes.
            field->offset = (flags & kVu2RidFieldStatic) != 0 ? 0 : (klass->isValueType && klass->isEnum ? offset : offset + (klass->isValueType ? kVu2RidObjectHeaderSize : 0));
            field->staticAddress = staticAddress;
            klass->fields.push_back(field);
            return field;
        }

        std::string TypeNameFromSignature(const char* signature)
        {
            std::string text = signature;
            size_t start = text.find("T = ");
            if (start == std::string::npos)
                return "?";
            start += 4;
            // "[with T = int [4]; ...]" or "[with T = Foo]".
            size_t end = text.find(';', start);
            if (end == std::string::npos)
                end = text.rfind(']');
            return text.substr(start, end == std::string::npos || end < start ? std::string::npos : end - start);
        }

        void SetCallForms(Vu2RidMethod* method, const void* thunk, const void* tag, const void* memberPointer,
                          size_t memberPointerSize)
        {
            method->thunk = thunk;
            method->callTag = tag;
            if (memberPointer != nullptr && memberPointerSize == sizeof(method->memberPointer))
                memcpy(method->memberPointer, memberPointer, sizeof(method->memberPointer));
        }

        std::string ManagedTypeName(Vu2RidType* type)
        {
            if (type == nullptr || type->klass == nullptr || !type->klass->registered)
                return std::string();
            std::string name;
            AppendTypeName(name, type->klass);
            return name;
        }

        const void* const* InterfaceFunctions(System::Object* object, Vu2RidClass* interfaceClass)
        {
            Vu2RidClass* klass = vu2rid_object_get_class(object);
            if (klass == nullptr)
                return nullptr;
            for (const Vu2RidInterfaceTable* table : klass->interfaceTables)
                if (table->interfaceClass == interfaceClass)
                    return table->functions.data();
            return nullptr;
        }

        void LogAbstractOutOfOrder(Vu2RidClass* klass, const char* name)
        {
            LogRefusal(klass, name, "interface method", "is declared out of the order of its index");
        }

        void CheckPendingReferences()
        {
            for (const Vu2RidField* f : PendingReferenceChecks())
                if (!f->type->klass->registered)
                {
                    std::string message = "Script class '" + f->parent->name + "': member '" + f->name + "' of type '" +
                                          TypeText(f->type) + "' refers to a class that is not registered";
                    ErrorString(message.c_str());
                }
            PendingReferenceChecks().clear();
        }

        Vu2RidMethod* AddMethod(Vu2RidClass* klass, const char* name, Vu2RidType* returnType,
                                const std::vector<Vu2RidType*>& parameters, bool isStatic, bool isVirtual,
                                Vu2RidInvoker invoker)
        {
            Vu2RidMethod* method = new Vu2RidMethod();
            method->name = name;
            method->klass = klass;
            method->returnType = returnType;
            method->parameters = parameters;
            method->isStatic = isStatic;
            method->isVirtual = isVirtual;
            method->invoker = invoker;
            klass->methods.push_back(method);
            return method;
        }
    }
}

extern "C" {

Vu2RidImage* vu2rid_get_corlib() { return Vu2Rid::RegisterImage("mscorlib.dll"); }

const char* vu2rid_image_get_name(Vu2RidImage* image) { return image != nullptr ? image->name.c_str() : ""; }

Vu2RidAssembly* vu2rid_domain_assembly_open(Vu2RidDomain*, const char* name)
{
    if (name == nullptr || *name == '\0')
        return nullptr;
    std::string wanted = name;
    std::lock_guard<std::mutex> lock(s_RegistryMutex);
    for (Vu2RidImage* image : Images())
        if (image->name == wanted || image->name == wanted + ".dll")
            return reinterpret_cast<Vu2RidAssembly*>(image);
    return nullptr;
}

// An assembly and its single image are one record.
Vu2RidImage* vu2rid_assembly_get_image(Vu2RidAssembly* assembly) { return reinterpret_cast<Vu2RidImage*>(assembly); }

Vu2RidClass* vu2rid_class_from_name(Vu2RidImage* image, const char* nameSpace, const char* name)
{
    if (image == nullptr || name == nullptr)
        return nullptr;
    const char* ns = nameSpace != nullptr ? nameSpace : "";
    // "Outer/Inner" names a nested class.
    const char* slash = strrchr(name, '/');
    std::string outerName = slash != nullptr ? std::string(name, slash) : std::string();
    const char* innerName = slash != nullptr ? slash + 1 : name;
    std::lock_guard<std::mutex> lock(s_RegistryMutex);
    for (Vu2RidClass* klass : image->classes)
    {
        if (klass->isInflated || klass->name != innerName)
            continue;
        if (slash == nullptr)
        {
            if (klass->declaringType == nullptr && klass->nameSpace == ns)
                return klass;
        }
        else if (klass->declaringType != nullptr && klass->declaringType->name == outerName &&
                 klass->declaringType->nameSpace == ns)
            return klass;
    }
    return nullptr;
}

const char* vu2rid_class_get_name(Vu2RidClass* klass) { return klass->name.c_str(); }
const char* vu2rid_class_get_namespace(Vu2RidClass* klass) { return klass->nameSpace.c_str(); }
const char* vu2rid_class_get_assemblyname(Vu2RidClass* klass) { return klass->image != nullptr ? klass->image->name.c_str() : ""; }
Vu2RidImage* vu2rid_class_get_image(Vu2RidClass* klass) { return klass->image; }
Vu2RidClass* vu2rid_class_get_parent(Vu2RidClass* klass) { return klass->parent; }
Vu2RidClass* vu2rid_class_get_declaring_type(Vu2RidClass* klass) { return klass->declaringType; }
uint32_t vu2rid_class_get_flags(Vu2RidClass* klass) { return klass->flags; }
bool vu2rid_class_is_valuetype(Vu2RidClass* klass) { return klass->isValueType; }
bool vu2rid_class_is_enum(Vu2RidClass* klass) { return klass->isEnum; }
bool vu2rid_class_is_abstract(Vu2RidClass* klass) { return klass->isAbstract; }
bool vu2rid_class_is_interface(Vu2RidClass* klass) { return klass->isInterface; }
bool vu2rid_class_is_generic(Vu2RidClass* klass) { return klass->isGenericDefinition; }
bool vu2rid_class_is_inflated(Vu2RidClass* klass) { return klass->isInflated; }
int32_t vu2rid_class_instance_size(Vu2RidClass* klass) { return klass->instanceSize; }

bool vu2rid_class_is_subclass_of(Vu2RidClass* klass, Vu2RidClass* other, bool checkInterfaces)
{
    if (klass == nullptr || other == nullptr)
        return false;
    for (Vu2RidClass* c = klass; c != nullptr; c = c->parent)
    {
        if (c == other)
            return true;
        if (checkInterfaces)
            for (Vu2RidClass* i : c->interfaces)
                if (vu2rid_class_is_subclass_of(i, other, true))
                    return true;
    }
    return false;
}

bool vu2rid_class_has_parent(Vu2RidClass* klass, Vu2RidClass* other)
{
    if (klass == nullptr || other == nullptr)
        return false;
    for (Vu2RidClass* c = klass->parent; c != nullptr; c = c->parent)
        if (c == other)
            return true;
    return false;
}

Vu2RidClass* vu2rid_class_enum_basetype(Vu2RidClass* klass) { return klass->isEnum ? klass->elementClass : nullptr; }

int32_t vu2rid_class_array_element_size(Vu2RidClass* klass)
{
    return klass->isValueType ? klass->valueSize : static_cast<int32_t>(sizeof(void*));
}

int32_t vu2rid_array_element_size(Vu2RidClass* arrayClass)
{
    return arrayClass->isArray && arrayClass->elementClass != nullptr ? vu2rid_class_array_element_size(arrayClass->elementClass) : 0;
}

bool vu2rid_class_has_attribute(Vu2RidClass* klass, Vu2RidClass* attributeClass)
{
    return klass != nullptr && HasAttribute(klass->attributes, attributeClass);
}

Vu2RidMethod* vu2rid_class_get_methods(Vu2RidClass* klass, void** iter)
{
    size_t next = reinterpret_cast<uintptr_t>(*iter);
    if (klass == nullptr || next >= klass->methods.size())
        return nullptr;
    *iter = reinterpret_cast<void*>(next + 1);
    return klass->methods[next];
}

Vu2RidField* vu2rid_class_get_fields(Vu2RidClass* klass, void** iter)
{
    size_t next = reinterpret_cast<uintptr_t>(*iter);
    if (klass == nullptr || next >= klass->fields.size())
        return nullptr;
    *iter = reinterpret_cast<void*>(next + 1);
    return klass->fields[next];
}

Vu2RidField* vu2rid_class_get_field_from_name(Vu2RidClass* klass, const char* name)
{
    for (Vu2RidClass* c = klass; c != nullptr && name != nullptr; c = c->parent)
        for (Vu2RidField* f : c->fields)
            if (f->name == name)
                return f;
    return nullptr;
}

Vu2RidType* vu2rid_class_get_type(Vu2RidClass* klass) { return klass != nullptr ? &klass->byvalType : nullptr; }
Vu2RidClass* vu2rid_class_from_type(Vu2RidType* type) { return type != nullptr ? type->klass : nullptr; }

Vu2RidClass* vu2rid_class_from_system_type(System::Type* typeObject)
{
    return typeObject != nullptr ? typeObject->m_Class : nullptr;
}

Vu2RidClass* vu2rid_array_class_get(Vu2RidClass* elementClass, uint32_t rank)
{
    if (elementClass == nullptr)
        return nullptr;
    if (rank == 0)
        rank = 1;
    if (rank == 1)
    {
        if (Vu2RidClass* cached = elementClass->arrayClass.load(std::memory_order_acquire))
            return cached;
    }
    static std::mutex s_ArrayMutex;
    static std::vector<Vu2RidClass*> s_HigherRanks;
    std::lock_guard<std::mutex> lock(s_ArrayMutex);
    if (rank == 1)
    {
        if (Vu2RidClass* cached = elementClass->arrayClass.load(std::memory_order_acquire))
            return cached;
    }
    else
        for (Vu2RidClass* k : s_HigherRanks)
            if (k->elementClass == elementClass && k->rank == rank)
                return k;
    Vu2RidClass* arrayBase = Vu2Rid::ClassOf<System::Array>();
    Vu2RidClass* klass = Vu2Rid::NewClassRecord();
    klass->image = elementClass->image;
    klass->nameSpace = elementClass->nameSpace;
    klass->name = elementClass->name;
    AppendRankSuffix(klass->name, rank);
    klass->parent = arrayBase;
    klass->isArray = true;
    klass->elementClass = elementClass;
    klass->rank = rank;
    klass->flags = kVu2RidTypePublic | kVu2RidTypeSealed | kVu2RidTypeSerializable;
    klass->instanceSize = kVu2RidArrayDataOffset;
    klass->classWord = arrayBase->classWord;
    klass->byvalType.elementType = rank == 1 ? kVu2RidTypeSZArray : 0x14;
    klass->registered = true;
    if (rank == 1)
        elementClass->arrayClass.store(klass, std::memory_order_release);
    else
        s_HigherRanks.push_back(klass);
    return klass;
}

int vu2rid_type_get_type(Vu2RidType* type) { return type->elementType; }

char* vu2rid_type_get_name(Vu2RidType* type)
{
    std::string name;
    if (type != nullptr)
        AppendTypeName(name, type->klass);
    char* text = static_cast<char*>(malloc(name.size() + 1));
    if (text != nullptr)
        memcpy(text, name.c_str(), name.size() + 1);
    return text;
}

Vu2RidClass* vu2rid_type_get_class_or_element_class(Vu2RidType* type)
{
    if (type == nullptr || type->klass == nullptr)
        return nullptr;
    return type->klass->isArray ? type->klass->elementClass : type->klass;
}

System::Type* vu2rid_type_get_object(Vu2RidType* type)
{
    if (type == nullptr || type->klass == nullptr)
        return nullptr;
    Vu2RidClass* klass = type->klass;
    // Made once and never freed: a published type object is read without the
    // lock (typeof in script code runs on every generic component lookup).
    std::atomic_ref<System::Type*> published(klass->typeObject);
    if (System::Type* made = published.load(std::memory_order_acquire))
        return made;
    static std::mutex s_TypeMutex;
    std::lock_guard<std::mutex> lock(s_TypeMutex);
    if (published.load(std::memory_order_relaxed) == nullptr)
    {
        Vu2RidClass* typeClass = Vu2Rid::ClassOf<System::Type>();
        auto* object = static_cast<System::Type*>(Vu2Rid::AllocateUncollectable(typeClass->instanceSize));
        if (object == nullptr)
            return nullptr;
        memcpy(static_cast<void*>(object), &typeClass->classWord, sizeof(void*));
        object->m_Class = klass;
        published.store(object, std::memory_order_release);
    }
    return published.load(std::memory_order_relaxed);
}

void vu2rid_free(void* memory) { free(memory); }

const char* vu2rid_field_get_name(Vu2RidField* field) { return field->name.c_str(); }
uint32_t vu2rid_field_get_flags(Vu2RidField* field) { return field->flags; }
Vu2RidClass* vu2rid_field_get_parent(Vu2RidField* field) { return field->parent; }
int32_t vu2rid_field_get_offset(Vu2RidField* field) { return field->offset; }
void* vu2rid_field_get_static_address(Vu2RidField* field) { return field->staticAddress; }
Vu2RidType* vu2rid_field_get_type(Vu2RidField* field) { return field->type; }
bool vu2rid_field_has_attribute(Vu2RidField* field, Vu2RidClass* attributeClass)
{
    return field != nullptr && HasAttribute(field->attributes, attributeClass);
}

const char* vu2rid_method_get_name(Vu2RidMethod* method) { return method->name.c_str(); }
Vu2RidClass* vu2rid_method_get_class(Vu2RidMethod* method) { return method->klass; }
uint32_t vu2rid_method_get_param_count(Vu2RidMethod* method) { return static_cast<uint32_t>(method->parameters.size()); }
Vu2RidType* vu2rid_method_get_param(Vu2RidMethod* method, uint32_t index)
{
    return index < method->parameters.size() ? method->parameters[index] : nullptr;
}
Vu2RidType* vu2rid_method_get_return_type(Vu2RidMethod* method) { return method->returnType; }
bool vu2rid_method_is_instance(Vu2RidMethod* method) { return !method->isStatic; }
bool vu2rid_method_is_generic(Vu2RidMethod* method) { return method->isGenericDefinition; }
bool vu2rid_method_is_inflated(Vu2RidMethod* method) { return method->isInflated; }
bool vu2rid_method_has_attribute(Vu2RidMethod* method, Vu2RidClass* attributeClass)
{
    return method != nullptr && HasAttribute(method->attributes, attributeClass);
}
uint32_t vu2rid_method_get_flags(Vu2RidMethod* method)
{
    return (method->flags & kVu2RidMethodAccessMask) | (method->isStatic ? kVu2RidMethodStatic : 0u) |
           (method->isVirtual ? kVu2RidMethodVirtual : 0u);
}

Vu2RidClass* vu2rid_object_get_class(Vu2RidObject* object)
{
    if (object == nullptr)
        return nullptr;
    const void* word;
    memcpy(&word, static_cast<const void*>(object), sizeof(word));
    Vu2RidClass* klass = Vu2Rid::LookupClassWord(word);
    if (klass != nullptr && klass == Vu2Rid::ClassOf<System::Array>())
        return static_cast<System::Array*>(object)->m_ArrayClass;
    return klass;
}

Vu2RidMethod* vu2rid_object_get_virtual_method(Vu2RidObject* object, Vu2RidMethod* method)
{
    if (object == nullptr || method == nullptr || !method->isVirtual)
        return method;
    Vu2RidClass* klass = vu2rid_object_get_class(object);
    if (method->klass->isInterface)
    {
        if (klass == nullptr)
            return method;
        for (const Vu2RidInterfaceTable* table : klass->interfaceTables)
            if (table->interfaceClass == method->klass)
                for (size_t i = 0; i < table->methods.size(); ++i)
                    if (method->klass->methods[i] == method && table->methods[i] != nullptr)
                        return vu2rid_object_get_virtual_method(object, table->methods[i]);
        for (Vu2RidClass* c = klass; c != nullptr; c = c->parent)
            for (Vu2RidMethod* m : c->methods)
                if (m->invoker != nullptr && SameSignature(m, method))
                    return m;
        return method;
    }
    for (Vu2RidClass* c = klass; c != nullptr && c != method->klass; c = c->parent)
        for (Vu2RidMethod* m : c->methods)
            if (m->isVirtual && m->slot == method->slot)
                return m;
    return method;
}

} // extern "C"
