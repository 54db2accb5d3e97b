#include "Runtime/Utilities/LogRepeatingMessages.h"

#include <set>

#include "Runtime/Containers/ZuvevStr.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/RuntimeStatic.h"

namespace
{
    struct RepeatingLogMessage
    {
        ZuvevStr message;
        int mode;
        int instanceID;

        friend bool operator<(const RepeatingLogMessage& a, const RepeatingLogMessage& b)
        {
            if (a.instanceID != b.instanceID)
                return a.instanceID < b.instanceID;
            if (a.mode != b.mode)
                return a.mode < b.mode;
            return a.message.compare(b.message) < 0;
        }
    };

    // The set may be used from any logging thread.
    struct RepeatingLogMessages
    {
        Mutex mutex;
        std::set<RepeatingLogMessage, std::less<RepeatingLogMessage>, stl_allocator<RepeatingLogMessage, kMemUtility> > messages;
    };

    RuntimeStatic<RepeatingLogMessages> s_RepeatingLogMessages(kMemUtility, 16, kRuntimeStaticInitializeWithRegistry,
                                                               "LogMessages", "RepeatingLogMessages", 0);
}

void LogRepeatingStringWithFlags(const char* message, int mode, int instanceID)
{
    if (message == nullptr)
        message = "";
    if (RepeatingLogMessages* state = s_RepeatingLogMessages.GetPointer())
    {
        Mutex::AutoLock lock(state->mutex);
        if (!state->messages.insert(RepeatingLogMessage{ZuvevStr(message), mode, instanceID}).second)
            return;
    }
    DebugStringToFile(message, 0, "", 0, mode, instanceID);
}

void ClearRepeatingLogMessageState()
{
    if (RepeatingLogMessages* state = s_RepeatingLogMessages.GetPointer())
    {
        Mutex::AutoLock lock(state->mutex);
        state->messages.clear();
    }
}
