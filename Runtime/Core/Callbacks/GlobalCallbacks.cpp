#include "Runtime/Core/Callbacks/GlobalCallbacks.h"

#include <cstddef>
#include <cstdint>

// Constant-initialised, so static constructors of other files may register
// before this file's own static initialisation.
constinit GlobalCallbacks gGlobalCallback;

static_assert(offsetof(GlobalCallbacks, logMessage) == 37 * sizeof(CallbackArray<>),
              "the log-message array must stay the 38th: arrays are reached by index");
static_assert(sizeof(GlobalCallbacks) == 40 * sizeof(CallbackArray<>), "40 arrays of the same size");

GlobalCallbacks& GlobalCallbacks::Get()
{
    return gGlobalCallback;
}

std::mutex& GetLogMessageCallbacksMutex()
{
    static std::mutex s_Mutex;
    return s_Mutex;
}
