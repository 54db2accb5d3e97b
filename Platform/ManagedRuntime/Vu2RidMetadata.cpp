// Registration and the metadata queries of the C interface.

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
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

namespace Vu2Rid
{
    Vu2RidClass* NewClassRecord()
    {
        Vu2RidClass* klass = new Vu2RidClass();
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
                if (c->hasUnregisteredData || (!c->registered && c != klass))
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
        Detail::FinishClass(klass);
        return klass;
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

        void FinishClass(Vu2RidClass* klass)
        {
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

            // Bytes of an instance not covered by registered fields make the
            // collector scan it whatever the registered fields say.
            if (!klass->isValueType && !klass->isInterface && klass->instanceSize > 0)
            {
                int32_t end = klass->parent != nullptr ? klass->parent->instanceSize : kVu2RidObjectHeaderSize;
                std::vector<std::pair<int32_t, int32_t>> spans;
                for (Vu2RidField* f : klass->fields)
                    if ((f->flags & kVu2RidFieldStatic) == 0)
                        spans.emplace_back(f->offset, f->offset + FieldSize(f->type));
                std::sort(spans.begin(), spans.end());
                int32_t covered = spans.empty() ? end : std::min(end, spans.front().first);
                for (const auto& span : spans)
                {
                    if (span.first - covered >= static_cast<int32_t>(sizeof(void*)))
                        klass->hasUnregisteredData = true;
                    covered = std::max(covered, span.second);
                }
                if (klass->instanceSize - covered >= static_cast<int32_t>(sizeof(void*)))
                    klass->hasUnregisteredData = true;
            }

            InsertClassWord(klass->classWord, klass);
            std::lock_guard<std::mutex> lock(s_RegistryMutex);
            klass->registered = true;
            klass->image->classes.push_back(klass);
            Classes().push_back(klass);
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
    static std::mutex s_TypeMutex;
    std::lock_guard<std::mutex> lock(s_TypeMutex);
    if (klass->typeObject == nullptr)
    {
        Vu2RidClass* typeClass = Vu2Rid::ClassOf<System::Type>();
        auto* object = static_cast<System::Type*>(Vu2Rid::AllocateUncollectable(typeClass->instanceSize));
        if (object == nullptr)
            return nullptr;
        memcpy(static_cast<void*>(object), &typeClass->classWord, sizeof(void*));
        object->m_Class = klass;
        klass->typeObject = object;
    }
    return klass->typeObject;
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
