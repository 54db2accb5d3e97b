#pragma once
// The registry's table and its passes, separate from the process-wide table so
// that tests can run them on a table of their own.

#include <cstdint>

#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

struct OrderedCallback
{
    int order;
    void* userData;
    RegisterRuntimeInitializeAndCleanup::CallbackFunction initialize;
    RegisterRuntimeInitializeAndCleanup::CallbackFunction cleanup;
    bool initialized;
};

// Plain data so that the process-wide table is ready before any static constructor runs.
struct OrderedCallbackTable
{
    OrderedCallback entries[RegisterRuntimeInitializeAndCleanup::kMaxCallbacks];
    uint32_t count;
};

void RegisterOrderedCallback(OrderedCallbackTable& table, RegisterRuntimeInitializeAndCleanup::CallbackFunction initialize,
                             RegisterRuntimeInitializeAndCleanup::CallbackFunction cleanup, int order, void* userData);
void ExecuteOrderedInitializations(OrderedCallbackTable& table);
void ExecuteOrderedCleanup(OrderedCallbackTable& table);
