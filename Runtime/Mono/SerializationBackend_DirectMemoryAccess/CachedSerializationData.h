#pragma once
// The finished command queues of one script class, one per cached transfer
// kind, kept by the class's method cache so that they are built once and
// reused by every object of the class. A published record is never changed:
// readers take no lock.
//
// Threads: main and loading thread; publication is a compare-and-swap.

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommand.h"

class MonoScriptCache;

struct CachedSerializationData
{
    struct Entry
    {
        TransferRequestSignature signature;
        SerializationCommandQueue commands{kMemDynamicArray};
    };
    enum { kMaxEntries = 9 };

    int entryCount = 0;
    Entry entries[kMaxEntries];

    // The queue of the first entry, in entry order, whose signature equals
    // the one asked for; null when there is none.
    const SerializationCommandQueue* Get(TransferRequestSignature signature) const
    {
        for (int i = 0; i < entryCount; ++i)
            if (entries[i].signature == signature)
                return &entries[i].commands;
        return nullptr;
    }
};

// Releases the queues and the record; null is ignored. Inline so that the
// method cache, below this library, can release its record.
inline void DeleteCachedSerializationData(CachedSerializationData* data)
{
    delete_internal(data, kMemMono);
}

// A new record with the queues of the five cached kinds, in entry order:
// streamed read, streamed write, type tree, reference remapping (references
// only) and type-tree-checked read. The depth message is logged at most once
// for the whole build; depthReported tells whether it was.
CachedSerializationData* BuildSerializationCacheFor(ScriptingClassPtr klass, bool& depthReported);

// The cached queue of the script cache's class for the signature (the record
// is built and published on first use), or null for a null script cache and
// for a kind that has no entry (the swapped reader's).
const SerializationCommandQueue* FindCommandsInCache(MonoScriptCache* cache, TransferRequestSignature signature, bool& depthReported);
