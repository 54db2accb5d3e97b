// Start-up, objects, strings, arrays, invocation, exceptions and internal calls.

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <unordered_map>

#include "Platform/ManagedRuntime/Vu2RidPrivate.h"
#include "Platform/ManagedRuntime/Vu2RidRuntime.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

struct Vu2RidDomain
{
    std::string name;
};

namespace
{
    Vu2RidDomain s_Domain;
    bool s_Initialised;
    bool s_ShuttingDown;
    std::string s_DataDir;
    std::vector<void (*)()>* s_QueuedImages;
    // An internal call's function and, when registered through
    // RegisterInternalCall, the C++ type it was registered with.
    struct RegisteredCall
    {
        const void* function;
        std::string signature;
    };
    std::mutex s_ICallMutex;
    std::unordered_map<std::string, RegisteredCall>* s_ICalls;

    // The whole text, then the text before "(". The entry stays valid: calls
    // are never removed, only replaced in place.
    const RegisteredCall* FindInternalCall(const char* name)
    {
        if (name == nullptr)
            return nullptr;
        std::lock_guard<std::mutex> lock(s_ICallMutex);
        if (s_ICalls == nullptr)
            return nullptr;
        auto found = s_ICalls->find(name);
        if (found != s_ICalls->end())
            return &found->second;
        const char* paren = strchr(name, '(');
        if (paren == nullptr)
            return nullptr;
        found = s_ICalls->find(std::string(name, paren));
        return found != s_ICalls->end() ? &found->second : nullptr;
    }

    // "(A,B)" of a registered name split into its parameter names.
    std::vector<std::string> SplitParameters(const std::string& list)
    {
        std::vector<std::string> names;
        std::string inner = list.substr(1, list.size() - 2);
        size_t start = 0;
        while (!inner.empty() && start <= inner.size())
        {
            size_t comma = inner.find(',', start);
            std::string name = inner.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            while (!name.empty() && name.front() == ' ')
                name.erase(name.begin());
            names.push_back(name);
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        return names;
    }
    const char kMetadataFileName[] = "global-metadata.dat";
    const char kMetadataMagic[] = "vu2rid-metadata 1";

    std::string MetadataText()
    {
        std::string text = std::string(kMetadataMagic) + "\n";
        std::string lastImage;
        for (Vu2RidClass* klass : Vu2Rid::AllClasses())
        {
            if (klass->image->name != lastImage)
            {
                lastImage = klass->image->name;
                text += "assembly " + lastImage + "\n";
            }
            char* name = vu2rid_type_get_name(vu2rid_class_get_type(klass));
            text += std::string("class ") + (name != nullptr ? name : "") + "\n";
            vu2rid_free(name);
        }
        return text;
    }

}

namespace Vu2Rid
{
    bool CheckMetadataFile(const char* dataDir)
    {
        std::string path = std::string(dataDir != nullptr ? dataDir : "") + "/" + kMetadataFileName;
        std::ifstream file(path, std::ios::binary);
        if (!file)
        {
            std::string message = "The managed runtime cannot start: could not read its metadata file " + path;
            ErrorString(message.c_str());
            return false;
        }
        std::stringstream stored;
        stored << file.rdbuf();
        std::string expected = MetadataText();
        if (stored.str() == expected)
            return true;
        // Name the first line that differs, so the data build can be fixed.
        std::istringstream a(stored.str()), b(expected);
        std::string lineA, lineB;
        int line = 1;
        while (true)
        {
            bool hasA = static_cast<bool>(std::getline(a, lineA));
            bool hasB = static_cast<bool>(std::getline(b, lineB));
            if (!hasA && !hasB)
                break;
            if (!hasA)
                lineA = "(end of file)";
            if (!hasB)
                lineB = "(nothing)";
            if (lineA != lineB || !hasA || !hasB)
                break;
            ++line;
        }
        std::string message = "The managed runtime cannot start: " + path + " does not match the compiled-in metadata (line " +
                              std::to_string(line) + ": file has '" + lineA + "', runtime has '" + lineB + "')";
        ErrorString(message.c_str());
        return false;
    }
}

namespace
{
    // The common case of the target check: the object is of the method's own
    // class (for System.Array's methods, any array).
    bool IsExactly(const void* object, const Vu2RidClass* klass)
    {
        const void* word;
        memcpy(&word, object, sizeof(word));
        return word == klass->classWord;
    }

    Vu2RidObject* InvokeCaught(Vu2RidMethod* method, void* object, void** params, Vu2RidException** exc)
    {
        if (exc != nullptr)
            *exc = nullptr;
        bool outermost = Vu2Rid::CurrentFrameCount() == 0;
        try
        {
            if (method == nullptr)
                Vu2Rid::RaiseByName("System", "ArgumentNullException", "method");
            if (method->invoker == nullptr)
                Vu2Rid::RaiseByName("System", "MissingMethodException", method->name.c_str());
            // A value type's receiver is the value itself; anything else must
            // be an instance of the method's class.
            if (!method->isStatic && object != nullptr && !method->klass->isValueType && !IsExactly(object, method->klass) &&
                !vu2rid_class_is_subclass_of(vu2rid_object_get_class(static_cast<Vu2RidObject*>(object)), method->klass, true))
            {
                std::string message = "Object does not match target type of " + method->klass->name + "." + method->name + ".";
                Vu2Rid::RaiseByName("System.Reflection", "TargetException", message.c_str());
            }
            Vu2Rid::FrameScope frame(method);
            return method->invoker(method, object, params);
        }
        catch (const Vu2Rid::ManagedException& e)
        {
            if (exc != nullptr)
                *exc = e.Get();
            else if (outermost)
                Vu2Rid::ReportUnhandledException(e.Get());
            else
                ErrorString("A managed exception was thrown where no caller receives it");
            return nullptr;
        }
    }

    // UTF-8 to UTF-16 with supplementary characters as surrogate pairs; an
    // byte that starts no well-formed sequence becomes U+FFFD. target holds one
    // unit per source byte. Returns the units written.
    size_t DecodeUTF8(const uint8_t* source, size_t length, uint16_t* target)
    {
        uint16_t* out = target;
        size_t i = 0;
        while (i < length)
        {
            const uint8_t lead = source[i];
            int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
            uint32_t ch = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
            bool valid = extra >= 0 && i + static_cast<size_t>(extra) < length;
            for (int k = 1; valid && k <= extra; ++k)
            {
                valid = (source[i + k] & 0xC0) == 0x80;
                ch = (ch << 6) | (source[i + k] & 0x3F);
            }
            static const uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
            valid = valid && ch >= kMinimum[extra] && ch <= 0x10FFFF && !(ch >= 0xD800 && ch <= 0xDFFF);
            if (!valid)
            {
                *out++ = 0xFFFD;
                ++i;
                continue;
            }
            i += static_cast<size_t>(extra) + 1;
            if (ch >= 0x10000)
            {
                ch -= 0x10000;
                *out++ = static_cast<uint16_t>(0xD800 + (ch >> 10));
                *out++ = static_cast<uint16_t>(0xDC00 + (ch & 0x3FF));
            }
            else
                *out++ = static_cast<uint16_t>(ch);
        }
        return static_cast<size_t>(out - target);
    }
}

namespace Vu2Rid
{
    bool IsRuntimeInitialised() { return s_Initialised; }

    void QueueImageRegistration(void (*registerImage)())
    {
        if (s_Initialised)
        {
            registerImage();
            Detail::CheckPendingReferences();
            Detail::BuildAttributes();
            return;
        }
        if (s_QueuedImages == nullptr)
            s_QueuedImages = new std::vector<void (*)()>();
        s_QueuedImages->push_back(registerImage);
    }

    bool WriteMetadataFile(const char* path)
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        std::string text = MetadataText();
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!file)
        {
            std::string message = std::string("Could not write the managed metadata file ") + path;
            ErrorString(message.c_str());
            return false;
        }
        return true;
    }

    bool IsInstantiable(const Vu2RidClass* klass)
    {
        return klass->registered && !klass->isAbstract && !klass->isInterface && !klass->isGenericDefinition &&
               !klass->isArray && !klass->isString && klass->classWord != nullptr;
    }

    Vu2RidObject* NewObjectOfClass(Vu2RidClass* klass)
    {
        if (Vu2RidObject* object = NewCachedObject(klass))
            return object;
        // The kind is computed once per class; later allocations only read it.
        int kind = klass->gcKind.load(std::memory_order_relaxed);
        bool pointerFree = kind != 0 ? kind == 1 : IsPointerFree(klass);
        size_t size = static_cast<size_t>(klass->instanceSize);
        void* memory = Allocate(size, pointerFree);
        if (memory == nullptr)
            return nullptr;
        memcpy(memory, &klass->classWord, sizeof(void*));
        auto* object = static_cast<Vu2RidObject*>(memory);
        if (klass->hasFinalizer)
            RegisterForFinalization(object);
        else if (size_t sizeClass = CacheSizeClass(size, pointerFree); sizeClass != 0 && IsInstantiable(klass))
            klass->cachedAllocation.store(static_cast<uint32_t>(sizeClass) | (pointerFree ? kVu2RidCachedPointerFree : 0u),
                                          std::memory_order_relaxed);
        return object;
    }

    void RaiseByName(const char* nameSpace, const char* name, const char* message)
    {
        vu2rid_raise_exception(vu2rid_exception_from_name_msg(vu2rid_get_corlib(), nameSpace, name, message));
    }

    void RaiseNullReference() { RaiseByName("System", "NullReferenceException", ""); }
    void RaiseException(const char* nameSpace, const char* name, const char* message) { RaiseByName(nameSpace, name, message); }

    namespace Detail
    {
        Vu2RidObject* Box(Vu2RidClass* klass, const void* value) { return vu2rid_value_box(&s_Domain, klass, value); }

        // false's box, then true's; null until the first bool result. Held in
        // uncollectable memory, which the collector scans, so the boxes
        // outlive every collection and runtime restart.
        std::atomic<Vu2RidObject* const*> s_SharedBoolBoxes{nullptr};

        Vu2RidObject* SharedBoolBox(bool value)
        {
            static Vu2RidObject* const* const s_Boxes = [] {
                auto** boxes = static_cast<Vu2RidObject**>(AllocateUncollectable(2 * sizeof(Vu2RidObject*)));
                for (bool b : {false, true})
                    boxes[b ? 1 : 0] = Box(ClassOf<bool>(), &b);
                s_SharedBoolBoxes.store(boxes, std::memory_order_release);
                return boxes;
            }();
            return s_Boxes[value ? 1 : 0];
        }
    }

    void* UnboxArgument(Vu2RidObject* box, uint64_t* spare)
    {
        Vu2RidObject* const* shared = Detail::s_SharedBoolBoxes.load(std::memory_order_acquire);
        if (box == nullptr || shared == nullptr || (box != shared[0] && box != shared[1]))
            return vu2rid_object_unbox(box);
        *spare = 0;
        memcpy(spare, vu2rid_object_unbox(box), sizeof(bool));
        return spare;
    }

    ManagedException::ManagedException(Vu2RidException* exception) : m_Handle(vu2rid_gchandle_new(exception, true)) {}
    ManagedException::ManagedException(const ManagedException& other) : m_Handle(vu2rid_gchandle_new(other.Get(), true)) {}
    ManagedException::~ManagedException() { vu2rid_gchandle_free(m_Handle); }
    Vu2RidException* ManagedException::Get() const { return static_cast<Vu2RidException*>(vu2rid_gchandle_get_target(m_Handle)); }

    System::String* NewString(const char* utf8) { return vu2rid_string_new_wrapper(utf8); }

    namespace Detail
    {
        bool AddTypedInternalCall(const char* name, const void* function, const std::string& parameters,
                                  const std::string& signature)
        {
            if (name == nullptr)
                return false;
            const char* paren = strchr(name, '(');
            if (paren != nullptr)
            {
                std::vector<std::string> named = SplitParameters(paren);
                std::vector<std::string> typed = SplitParameters(parameters);
                bool agrees = named.size() == typed.size();
                for (size_t i = 0; agrees && i < named.size(); ++i)
                    agrees = typed[i].empty() || typed[i] == named[i];
                if (!agrees)
                {
                    std::string message = std::string("Internal call ") + name + " is refused: its function takes " + parameters;
                    ErrorString(message.c_str());
                    return false;
                }
            }
            std::lock_guard<std::mutex> lock(s_ICallMutex);
            if (s_ICalls == nullptr)
                s_ICalls = new std::unordered_map<std::string, RegisteredCall>();
            (*s_ICalls)[name] = RegisteredCall{function, signature};
            return true;
        }

        const void* ResolveTypedInternalCall(const char* name, const std::string& signature)
        {
            const RegisteredCall* call = FindInternalCall(name);
            if (call == nullptr)
                RaiseException("System", "MissingMethodException", name);
            if (!call->signature.empty() && call->signature != signature)
            {
                std::string message = std::string(name) + ": registered as " + call->signature + ", looked up as " + signature;
                RaiseException("System", "MissingMethodException", message.c_str());
            }
            return call->function;
        }
    }

    std::vector<std::string> UntypedInternalCalls()
    {
        std::vector<std::string> names;
        std::lock_guard<std::mutex> lock(s_ICallMutex);
        if (s_ICalls != nullptr)
            for (const auto& entry : *s_ICalls)
                if (entry.second.signature.empty())
                    names.push_back(entry.first);
        std::sort(names.begin(), names.end());
        return names;
    }
}

extern "C" {

void vu2rid_runtime_unhandled_exception_policy_set(int) {}
void vu2rid_set_commandline_arguments(int, const char* const[], const char*) {}
void vu2rid_set_config_dir(const char*) {}
void vu2rid_set_data_dir(const char* path) { s_DataDir = path != nullptr ? path : ""; }

bool vu2rid_init(const char* domainName)
{
    if (s_Initialised)
        return true;
    s_Domain.name = domainName != nullptr ? domainName : "";
    Vu2Rid::StartCollector();
    vu2rid_thread_attach(&s_Domain);
    Vu2Rid::RegisterCorlib();
    if (s_QueuedImages != nullptr)
    {
        for (void (*registerImage)() : *s_QueuedImages)
            registerImage();
        s_QueuedImages->clear();
    }
    Vu2Rid::Detail::CheckPendingReferences();
    Vu2Rid::Detail::BuildAttributes();
    if (!s_DataDir.empty() && !Vu2Rid::CheckMetadataFile(s_DataDir.c_str()))
        return false;
    s_Initialised = true;
    Vu2Rid::StartFinalizerThread();
    // The engine's clean-up shuts the runtime down first (see below). A
    // process that never runs it (a player killed from its menu) must still
    // stop the finalizer thread before static destructors run: a finalizer
    // running during exit would touch destroyed state.
    static const bool s_StopAtExit = std::atexit(vu2rid_shutdown) == 0;
    (void)s_StopAtExit;
    return true;
}

void vu2rid_shutdown()
{
    if (!s_Initialised || s_ShuttingDown)
        return;
    Vu2Rid::StopFinalizerThread();
    s_ShuttingDown = true;
    Vu2Rid::RunAllFinalizers();
    s_ShuttingDown = false;
    s_Initialised = false;
}

bool vu2rid_is_shutting_down() { return s_ShuttingDown; }

namespace
{
    // The engine's clean-up shuts the runtime down before any other clean-up
    // (the highest order runs first) and before the allocators go: the
    // finalizer thread stops, and every finalizer, pending or registered,
    // runs on the cleaning thread while every subsystem it may release into
    // is still up. None runs after.
    const int kManagedRuntimeCleanupOrder = 1000;
    RegisterRuntimeInitializeAndCleanup s_ManagedRuntimeCleanup(nullptr, [](void*) { vu2rid_shutdown(); }, kManagedRuntimeCleanupOrder);
}

Vu2RidDomain* vu2rid_domain_get() { return &s_Domain; }

namespace
{
    __attribute__((noinline)) Vu2RidObject* NewObjectChecked(Vu2RidClass* klass)
    {
        if (klass == nullptr)
            return nullptr;
        if (!Vu2Rid::IsInstantiable(klass))
        {
            std::string message = "vu2rid_object_new: class '" + klass->name + "' cannot be instantiated";
            ErrorString(message.c_str());
            return nullptr;
        }
        return Vu2Rid::NewObjectOfClass(klass);
    }
}

Vu2RidObject* vu2rid_object_new(Vu2RidDomain*, Vu2RidClass* klass)
{
    // Only instantiable classes without a finalizer have cachedAllocation set.
    if (__builtin_expect(klass != nullptr, 1))
        if (Vu2RidObject* object = Vu2Rid::NewCachedObject(klass))
            return object;
    return NewObjectChecked(klass);
}

Vu2RidObject* vu2rid_value_box(Vu2RidDomain*, Vu2RidClass* klass, const void* value)
{
    if (klass == nullptr || value == nullptr)
        return nullptr;
    if (!klass->isValueType)
        return *static_cast<Vu2RidObject* const*>(value);
    Vu2RidObject* box = Vu2Rid::NewObjectOfClass(klass);
    if (box != nullptr)
        memcpy(reinterpret_cast<char*>(box) + kVu2RidObjectHeaderSize, value, static_cast<size_t>(klass->valueSize));
    return box;
}

void* vu2rid_object_unbox(Vu2RidObject* object)
{
    return object != nullptr ? reinterpret_cast<char*>(object) + kVu2RidObjectHeaderSize : nullptr;
}

Vu2RidObject* vu2rid_runtime_invoke(Vu2RidMethod* method, void* object, void** params, Vu2RidException** exc)
{
    return InvokeCaught(method, object, params, exc);
}

Vu2RidObject* vu2rid_runtime_invoke_convert_args(Vu2RidMethod* method, void* object, Vu2RidObject** params,
                                                 int paramCount, Vu2RidException** exc)
{
    if (exc != nullptr)
        *exc = nullptr;
    enum { kMaxArguments = 16 };
    void* converted[kMaxArguments];
    uint64_t copies[kMaxArguments];
    try
    {
        if (method == nullptr)
            Vu2Rid::RaiseByName("System", "ArgumentNullException", "method");
        if (paramCount < 0 || static_cast<size_t>(paramCount) != method->parameters.size() || paramCount > kMaxArguments)
            Vu2Rid::RaiseByName("System", "ArgumentException", "Parameter count mismatch.");
        for (int i = 0; i < paramCount; ++i)
        {
            Vu2RidClass* wanted = method->parameters[i]->klass;
            Vu2RidObject* argument = params[i];
            Vu2RidClass* given = vu2rid_object_get_class(argument);
            if (wanted->isValueType)
            {
                bool matches = given == wanted || (wanted->isEnum && given == wanted->elementClass) ||
                               (given != nullptr && given->isEnum && given->elementClass == wanted);
                if (!matches)
                    Vu2Rid::RaiseByName("System", "ArgumentException", "An argument cannot be converted to its parameter's value type.");
                converted[i] = Vu2Rid::UnboxArgument(argument, &copies[i]);
            }
            else
            {
                if (argument != nullptr && !vu2rid_class_is_subclass_of(given, wanted, true))
                    Vu2Rid::RaiseByName("System", "ArgumentException", "An argument is not of its parameter's type.");
                converted[i] = argument;
            }
        }
    }
    catch (const Vu2Rid::ManagedException& e)
    {
        if (exc != nullptr)
            *exc = e.Get();
        return nullptr;
    }
    return InvokeCaught(method, object, converted, exc);
}

void vu2rid_runtime_object_init(Vu2RidObject* object)
{
    Vu2RidException* exception = nullptr;
    vu2rid_runtime_object_init_exception(object, &exception);
    if (exception != nullptr)
        ErrorString("A managed constructor threw an exception");
}

void vu2rid_runtime_object_init_exception(Vu2RidObject* object, Vu2RidException** exc)
{
    if (exc != nullptr)
        *exc = nullptr;
    if (object == nullptr)
        return;
    for (Vu2RidClass* c = vu2rid_object_get_class(object); c != nullptr; c = c->parent)
        for (Vu2RidMethod* m : c->methods)
            if (m->name == ".ctor" && m->parameters.empty() && !m->isStatic)
            {
                InvokeCaught(m, object, nullptr, exc);
                return;
            }
}

Vu2RidString* vu2rid_string_new_wrapper(const char* utf8)
{
    return vu2rid_string_new_len(utf8, utf8 != nullptr ? static_cast<uint32_t>(strlen(utf8)) : 0);
}

Vu2RidString* vu2rid_string_new_len(const char* utf8, uint32_t length)
{
    if (utf8 == nullptr)
        length = 0;
    // ASCII text (most names and stored strings) widens straight into the
    // new string: no decoding, no copy.
    uint8_t high = 0;
    for (uint32_t i = 0; i < length; ++i)
        high |= static_cast<uint8_t>(utf8[i]);
    if (high < 0x80 && length <= 0x7FFFFFFFu)
    {
        Vu2RidString* string = System::String::Allocate(static_cast<int32_t>(length));
        if (string != nullptr)
            for (uint32_t i = 0; i < length; ++i)
                (&string->m_FirstChar)[i] = static_cast<uint8_t>(utf8[i]);
        return string;
    }
    // Short texts decode on the stack: no heap block per string.
    uint16_t onStack[256];
    std::vector<uint16_t> onHeap;
    uint16_t* units = onStack;
    if (length + 1 > sizeof(onStack) / sizeof(onStack[0]))
    {
        onHeap.resize(static_cast<size_t>(length) + 1);
        units = onHeap.data();
    }
    uint16_t* target = units;
    if (length > 0)
        target += DecodeUTF8(reinterpret_cast<const uint8_t*>(utf8), length, target);
    int32_t count = static_cast<int32_t>(target - units);
    Vu2RidString* string = System::String::Allocate(count);
    if (string != nullptr && count > 0)
        memcpy(&string->m_FirstChar, units, static_cast<size_t>(count) * sizeof(uint16_t));
    return string;
}

Vu2RidString* vu2rid_string_new_utf16(const Vu2RidChar* text, int32_t length)
{
    if (text == nullptr)
        length = 0;
    Vu2RidString* string = System::String::Allocate(length);
    if (string != nullptr && length > 0)
        memcpy(&string->m_FirstChar, text, static_cast<size_t>(length) * sizeof(char16_t));
    return string;
}

int32_t vu2rid_string_length(Vu2RidString* string) { return string != nullptr ? string->m_Length : 0; }
Vu2RidChar* vu2rid_string_chars(Vu2RidString* string) { return string != nullptr ? &string->m_FirstChar : nullptr; }

Vu2RidArray* vu2rid_array_new(Vu2RidDomain*, Vu2RidClass* elementClass, uintptr_t length)
{
    Vu2RidClass* arrayClass = vu2rid_array_class_get(elementClass, 1);
    if (arrayClass == nullptr)
        return nullptr;
    size_t elementSize = static_cast<size_t>(vu2rid_class_array_element_size(elementClass));
    if (elementSize != 0 && length > (static_cast<size_t>(1) << 40) / elementSize)
    {
        ErrorString("vu2rid_array_new: array too large");
        return nullptr;
    }
    auto* array = static_cast<System::Array*>(Vu2Rid::Allocate(kVu2RidArrayDataOffset + length * elementSize, Vu2Rid::IsPointerFree(arrayClass)));
    if (array == nullptr)
        return nullptr;
    memcpy(static_cast<void*>(array), &arrayClass->classWord, sizeof(void*));
    array->m_ArrayClass = arrayClass;
    array->m_Length = length;
    return array;
}

uintptr_t vu2rid_array_length(Vu2RidArray* array) { return array != nullptr ? array->m_Length : 0; }

Vu2RidException* vu2rid_exception_from_name_msg(Vu2RidImage* image, const char* nameSpace, const char* name, const char* message)
{
    Vu2RidClass* klass = vu2rid_class_from_name(image, nameSpace, name);
    if (klass == nullptr || !vu2rid_class_is_subclass_of(klass, Vu2Rid::ClassOf<System::Exception>(), false))
    {
        std::string text = std::string("Unknown exception class ") + (nameSpace ? nameSpace : "") + "." + (name ? name : "") + "; raising System.Exception";
        ErrorString(text.c_str());
        klass = Vu2Rid::ClassOf<System::Exception>();
    }
    auto* exception = static_cast<Vu2RidException*>(vu2rid_object_new(&s_Domain, klass));
    if (exception != nullptr)
    {
        exception->m_Message = vu2rid_string_new_wrapper(message != nullptr ? message : "");
        exception->m_HResult = System::Exception::kDefaultHResult;
    }
    return exception;
}

void vu2rid_raise_exception(Vu2RidException* exception)
{
    if (exception == nullptr)
        exception = vu2rid_exception_from_name_msg(vu2rid_get_corlib(), "System", "NullReferenceException", "");
    // The frames at the first throw; a rethrow keeps them.
    if (exception->m_StackTrace == nullptr)
    {
        std::string text = Vu2Rid::CurrentStackText();
        exception->m_StackTrace = vu2rid_string_new_len(text.data(), static_cast<uint32_t>(text.size()));
    }
    throw Vu2Rid::ManagedException(exception);
}

void vu2rid_add_internal_call(const char* name, const void* function)
{
    if (name == nullptr)
        return;
    std::lock_guard<std::mutex> lock(s_ICallMutex);
    if (s_ICalls == nullptr)
        s_ICalls = new std::unordered_map<std::string, RegisteredCall>();
    (*s_ICalls)[name] = RegisteredCall{function, std::string()};
}

const void* vu2rid_resolve_icall(const char* name)
{
    const RegisteredCall* call = FindInternalCall(name);
    return call != nullptr ? call->function : nullptr;
}

} // extern "C"
