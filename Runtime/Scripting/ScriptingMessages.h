#pragma once
// Messages by method name to the script components of a game object, of its
// parents or of its whole subtree (the script-side SendMessage family). A
// game object that is not active in the hierarchy takes no message; a
// message nobody receives is dropped silently.
//
// Each send looks the method up by name per script class once: the answer of
// the behaviour's FindMethod is remembered in the class's method cache
// (MessageMethodMemo, bounded: names the class lacks, which script code may
// make at run time, are remembered only up to a fixed count).
//
// Threads: the main thread; an attached thread may send too (the memo is
// safe to share), as long as nothing else changes the game object meanwhile.

#include <string>

#include "Runtime/Scripting/Backend/ScriptingTypes.h"

namespace Zuvev
{
    class GameObject;
}

namespace Scripting
{
    // Calls the method on every script component that has it, in component
    // order, with the argument. True when any had it; a receiver that
    // destroys the game object ends the send (still true).
    bool SendScriptingMessage(Zuvev::GameObject& gameObject, const char* name, ScriptingObjectPtr argument);
    // The game object, then each parent towards the root.
    bool SendScriptingMessageUpwards(Zuvev::GameObject& gameObject, const char* name, ScriptingObjectPtr argument);
    // The game object, then its descendants depth first in child order.
    bool BroadcastScriptingMessage(Zuvev::GameObject& gameObject, const char* name, ScriptingObjectPtr argument);

    // The script-side options value is accepted and not used.
    bool SendScriptingMessage(Zuvev::GameObject& gameObject, const std::string& name, ScriptingObjectPtr argument, int options);
    bool SendScriptingMessageUpwards(Zuvev::GameObject& gameObject, const std::string& name, ScriptingObjectPtr argument, int options);
    bool BroadcastScriptingMessage(Zuvev::GameObject& gameObject, const std::string& name, ScriptingObjectPtr argument, int options);
}
