#pragma once
// The script classes and the method the text code looks up by name, all in
// the namespace "ZuvevEngine" of "ZuvevEngine.dll". Built on first use and
// registered as a module table of the common scripting classes, so that it
// is cleared and built again when the script assemblies reload.
//
// Threads: main thread.

#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"

struct TextRenderingScriptingClasses
{
    // Optional: null when the assembly lacks them.
    ScriptingClassPtr characterInfo = nullptr;
    // Required: its absence is logged by the lookup. Called with the font
    // whose glyph texture was rebuilt.
    ScriptingMethodVu2Rid fontInvokeTextureRebuilt;
    ScriptingClassPtr textGenerator = nullptr;
    ScriptingClassPtr uiCharInfo = nullptr;
    ScriptingClassPtr uiLineInfo = nullptr;
    ScriptingClassPtr uiVertex = nullptr;
};

// The current table, built on first call.
const TextRenderingScriptingClasses& GetTextRenderingScriptingClasses();
// Builds the table (again, in place, when one exists).
void InitializeTextRenderingScriptingClasses();
// Frees the table; the next use builds it again.
void CleanupTextRenderingScriptingClasses();
