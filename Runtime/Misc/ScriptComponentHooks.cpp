#include "Runtime/Misc/ScriptComponentHooks.h"

namespace
{
    ScriptComponentHooks* s_Hooks = nullptr;
}

ScriptComponentHooks* GetScriptComponentHooks() { return s_Hooks; }
void SetScriptComponentHooks(ScriptComponentHooks* hooks) { s_Hooks = hooks; }
