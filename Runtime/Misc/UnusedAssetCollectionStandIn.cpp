#include "Runtime/Misc/UnusedAssetCollectionStandIn.h"

#include <atomic>

namespace
{
    std::atomic<int> s_Collections{ 0 };
}

void GarbageCollectSharedAssets(bool)
{
    s_Collections.fetch_add(1);
}

int UnusedAssetCollectionStandIn::GetCollectionCount()
{
    return s_Collections.load();
}
