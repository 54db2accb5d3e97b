#include "Runtime/Misc/ShadowsStandIn.h"

#include <atomic>

namespace
{
    std::atomic<bool> s_SupportsShadows{false};
    std::atomic<int> s_QueryCount{0};
}

bool CheckPlatformSupportsShadows()
{
    s_QueryCount.fetch_add(1, std::memory_order_relaxed);
    return s_SupportsShadows.load(std::memory_order_relaxed);
}

void SetPlatformSupportsShadows(bool supported) { s_SupportsShadows.store(supported, std::memory_order_relaxed); }

int GetPlatformSupportsShadowsQueryCount() { return s_QueryCount.load(std::memory_order_relaxed); }
