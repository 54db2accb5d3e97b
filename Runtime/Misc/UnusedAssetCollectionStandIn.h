#pragma once
// Stand-in for the collection of assets nothing refers to any more, until it
// exists: the one call the unload-unused-assets operation makes. Counts calls
// so tests can see when the collection ran.
//
// Threads: main thread.

// Destroys the loaded assets that nothing reaches (scriptReferences: also
// follow the references held by scripts).
void GarbageCollectSharedAssets(bool scriptReferences);

namespace UnusedAssetCollectionStandIn
{
    int GetCollectionCount();
}
