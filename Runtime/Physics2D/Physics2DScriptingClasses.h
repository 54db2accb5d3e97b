#pragma once
// The script classes the 2D physics fills from native records, all in the
// namespace "ZuvevEngine" of "ZuvevEngine.dll". Built on first use and
// registered as a module table of the common scripting classes, so that it
// is cleared and built again when the script assemblies reload.
//
// Threads: main thread.

#include "Runtime/Scripting/Backend/ScriptingTypes.h"

struct Physics2DScriptingClasses
{
    // Required: its absence is logged by the lookup.
    ScriptingClassPtr collision2D = nullptr;
    ScriptingClassPtr contactPoint2D = nullptr;
    ScriptingClassPtr raycastHit2D = nullptr;
};

// The current table, built on first call (a missing class is null).
const Physics2DScriptingClasses& GetPhysics2DScriptingClasses();
// Builds the table (again, in place, when one exists).
void InitializePhysics2DScriptingClasses();
// Frees the table; the next use builds it again.
void CleanupPhysics2DScriptingClasses();
