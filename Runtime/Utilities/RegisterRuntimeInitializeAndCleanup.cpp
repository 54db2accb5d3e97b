#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

#include <algorithm>
#include <cstdlib>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanupPrivate.h"

static OrderedCallbackTable gCallbacks;

void RegisterOrderedCallback(OrderedCallbackTable& table, RegisterRuntimeInitializeAndCleanup::CallbackFunction initialize,
                             RegisterRuntimeInitializeAndCleanup::CallbackFunction cleanup, int order, void* userData)
{
    if (table.count >= RegisterRuntimeInitializeAndCleanup::kMaxCallbacks)
    {
        DebugStringToFile("Too many runtime initialize and cleanup registrations. Increase kMaxCallbacks.", 0, __FILE__, __LINE__, kError | kFatal);
        std::abort();
    }
    OrderedCallback& entry = table.entries[table.count];
    entry.order = order;
    entry.userData = userData;
    entry.initialize = initialize;
    entry.cleanup = cleanup;
    entry.initialized = false;
    ++table.count;
}

void ExecuteOrderedInitializations(OrderedCallbackTable& table)
{
    std::sort(table.entries, table.entries + table.count,
              [](const OrderedCallback& a, const OrderedCallback& b) { return a.order < b.order; });
    // The count is re-read: initialisers may register further pairs.
    for (uint32_t i = 0; i < table.count; ++i)
    {
        OrderedCallback& entry = table.entries[i];
        if (entry.initialize == nullptr || entry.initialized)
            continue;
        entry.initialized = true;
        entry.initialize(entry.userData);
    }
}

void ExecuteOrderedCleanup(OrderedCallbackTable& table)
{
    for (uint32_t i = table.count; i-- > 0;)
    {
        const OrderedCallback& entry = table.entries[i];
        if (entry.cleanup != nullptr)
            entry.cleanup(entry.userData);
    }
}

RegisterRuntimeInitializeAndCleanup::RegisterRuntimeInitializeAndCleanup(CallbackFunction initialize, CallbackFunction cleanup, int order, void* userData)
{
    Register(initialize, cleanup, order, userData);
}

void RegisterRuntimeInitializeAndCleanup::Register(CallbackFunction initialize, CallbackFunction cleanup, int order, void* userData)
{
    RegisterOrderedCallback(gCallbacks, initialize, cleanup, order, userData);
}

void RegisterRuntimeInitializeAndCleanup::ExecuteInitializations()
{
    ExecuteOrderedInitializations(gCallbacks);
}

void RegisterRuntimeInitializeAndCleanup::ExecuteCleanup()
{
    ExecuteOrderedCleanup(gCallbacks);
}
