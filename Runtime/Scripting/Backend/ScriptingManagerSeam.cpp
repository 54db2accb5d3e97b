#include "Runtime/Scripting/Backend/ScriptingManagerSeam.h"

#include <atomic>

namespace
{
    std::atomic<ScriptingManagerInterface*> s_Manager{nullptr};
}

ScriptingManagerInterface* GetScriptingManagerInterface() { return s_Manager.load(std::memory_order_acquire); }

void SetScriptingManagerInterface(ScriptingManagerInterface* manager) { s_Manager.store(manager, std::memory_order_release); }
