#pragma once
// Runtime services beyond the C interface: for the data build, tests and the
// engine's diagnostics.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Vu2Rid
{
    // Writes "global-metadata.dat" naming every registered assembly and class;
    // the data build calls this after registering the images it ships.
    bool WriteMetadataFile(const char* path);
    // Whether dataDir's "global-metadata.dat" names exactly the registered
    // assemblies and classes; logs why not. vu2rid_init refuses to start on false.
    bool CheckMetadataFile(const char* dataDir);

    bool IsFinalizerThread();
    uint64_t GetFinalizedObjectCount();
    // Sleeps until the finalizer thread has run every finalizer queued before
    // the call to its end; returns at once without a finalizer thread or on it.
    void WaitForPendingFinalizers();
    size_t GetLiveHandleCount();
    // Bytes of the collector's heap, free or in use.
    size_t GetHeapBytes();
    // Internal calls registered by name alone (vu2rid_add_internal_call),
    // whose signature nothing checks: the names, sorted.
    std::vector<std::string> UntypedInternalCalls();
}
