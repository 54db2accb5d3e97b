// libFuzzer target: arbitrary bytes opened as a serialized file, and each
// object's stored data read as the script fields of a script object by the
// streamed reader of either byte order and, through the object's stored type
// tree, by the checked reader of either byte order. Any crash, hang, huge
// allocation or sanitizer report is a fault.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ScriptFieldsFuzzClasses.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandQueue.h"
#include "Runtime/Serialize/FuzzedFileObjects.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"

// Rejected inputs log why; a run of millions of inputs keeps the console quiet.
static bool SwallowLogEntry(LogType, const char*, va_list)
{
    return false;
}

// The managed runtime's collector (Platform/ManagedRuntime).
extern "C" void vu2rid_gc_expose_heap_to_leak_check(bool expose);

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    SetLogEntryHandler(SwallowLogEntry);
    FieldFuzz::StartRuntime();
    InitializeStdConverters();
    return 0;
}

namespace
{
    template<bool kSwap>
    void StreamedRead(CacheReaderBase& back, size_t start, size_t size, ScriptingClassPtr klass, MonoScriptCache* cache)
    {
        StreamedBinaryRead<kSwap> reader;
        reader.Init(kSwap ? kSwapEndianess : 0).InitRead(back, start, size);
        TransferScriptingObject(reader, scripting_object_new(klass), klass, kSwap ? nullptr : cache);
        reader.GetCachedReader().End();
    }

    void CheckedRead(CacheReaderBase& back, size_t start, size_t size, const TypeTree& stored, uint32_t flags, ScriptingClassPtr klass,
                     MonoScriptCache* cache)
    {
        SafeBinaryRead reader;
        reader.Init(stored.Root(), (int64_t)start, (int64_t)size, flags, kMemDefault).InitRead(back, start, size);
        if (reader.BeginTransfer("Base", "MonoBehaviour", nullptr, true) == SafeBinaryRead::kNotFound)
            return;
        reader.OverrideRootTypeName(scripting_class_get_name(klass));
        TransferScriptingObject(reader, scripting_object_new(klass), klass, cache);
        reader.EndTransfer();
        reader.GetCachedReader().End();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FieldFuzz::Classes& classes = FieldFuzz::StartRuntime();
    // The last byte picks the class the data is read into: the one it was
    // written from, or the one whose older layout the seeds also hold.
    const bool older = size > 0 && (data[size - 1] & 2) != 0;
    ScriptingClassPtr klass = older ? classes.older : classes.everything;
    MonoScriptCache* cache = older ? classes.olderCache : classes.everythingCache;
    ForEachFuzzedObject(data, size, 4, [&](CacheReaderBase& back, size_t start, size_t byteSize, const TypeTree* stored) {
        StreamedRead<false>(back, start, byteSize, klass, cache);
        StreamedRead<true>(back, start, byteSize, klass, cache);
        if (stored != nullptr)
        {
            CheckedRead(back, start, byteSize, *stored, 0, klass, cache);
            CheckedRead(back, start, byteSize, *stored, kSwapEndianess, klass, cache);
        }
    });
    // The objects read are garbage now. The leak check after an input cannot
    // see the collector's heap: a full collection runs their finalizers (which
    // free their native records), and the objects still live are exposed to
    // the check as roots.
    vu2rid_gc_expose_heap_to_leak_check(false);
    vu2rid_gc_expose_heap_to_leak_check(true);
    return 0;
}
