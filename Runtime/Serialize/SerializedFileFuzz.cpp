// libFuzzer target: arbitrary bytes opened as a serialized file, then every
// object of its table read (stored type trees decide between the streamed
// and the safe reader). Any crash, hang or sanitizer report is a fault.

#include <cstddef>
#include <cstdint>

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/Serialize/FuzzedFileObjects.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedFileFuzzObject.h"

// Rejected inputs log why; a run of millions of inputs keeps the console quiet.
static bool SwallowLogEntry(LogType, const char*, va_list)
{
    return false;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    SetLogEntryHandler(SwallowLogEntry);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedFileBlocks memory(data, size);
    SerializedFile* file = new SerializedFile();
    ResourceImageGroup images;
    const uint32_t flags = size > 0 && (data[size - 1] & 1) ? kIsBuiltinResourcesFile : 0;
    if (file->InitializeRead("fuzz", new MemoryCacherReadBlocks(memory.blocks.data(), memory.bytes.size(), FuzzedFileBlocks::kBlockSize), images,
                             flags) == 0)
    {
        dynamic_array<int64_t> creatable(kMemTempAlloc);
        file->GetAllFileIDs(creatable);
        int index = 0;
        for (const SerializedFile::ObjectMap::value_type& entry : file->GetObjects().c)
        {
            int classID;
            LocalSerializedObjectIdentifier script;
            MemLabelIdentifier label;
            file->GetProduceData(entry.first, classID, script, label);
            file->GetTypeTree(entry.first);
            SerializedFileFuzzObject* object = ZUVEV_NEW(SerializedFileFuzzObject, kMemBaseObject)(kMemBaseObject, kCreateObjectDefault);
            Object::AllocateAndAssignInstanceID(object);
            const TypeTree* stored = nullptr;
            bool changed = false;
            file->ReadObject(entry.first, index++ % 2 ? kCreateObjectFromNonMainThread : kCreateObjectDefault, true, &stored,
                             &changed, *object);
            DestroySingleObject(object);
        }
    }
    file->Release();
    return 0;
}
