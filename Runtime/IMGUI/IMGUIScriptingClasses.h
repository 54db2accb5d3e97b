#pragma once
// The script-side methods the immediate-mode GUI calls by name, all in the
// namespace "ZuvevEngine" of "ZuvevEngine.dll". Built on first use and
// registered as a module table of the common scripting classes, so that it
// is cleared and built again when the script assemblies reload. A missing
// method is logged by the lookup and left null; callers skip a null one.
//
// Threads: main thread.

#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"

struct IMGUIScriptingClasses
{
    ScriptingMethodVu2Rid makeMasterEventCurrent;  // Event.Internal_MakeMasterEventCurrent(int display)
    // GUI.CallWindowDelegate(WindowFunction, int id, GUISkin, int forceRect, float width, float height, GUIStyle)
    ScriptingMethodVu2Rid callWindowDelegate;
    ScriptingMethodVu2Rid getGUITargetAttrValue;   // GUITargetAttribute.GetGUITargetAttrValue(Type, string): int
    ScriptingMethodVu2Rid endGUIFromException;     // GUIUtility.EndGUIFromException(Exception): bool
    ScriptingMethodVu2Rid beginGUI;                // GUIUtility.BeginGUI(int skin, int owner, int useLayout)
    ScriptingMethodVu2Rid endGUI;                  // GUIUtility.EndGUI(int layoutType)
    ScriptingClassPtr guiSkin = nullptr;           // GUISkin; null (unlogged) while the assembly has none
    ScriptingClassPtr guiStyle = nullptr;          // GUIStyle; null (unlogged) while the assembly has none
    ScriptingClassPtr sliderState = nullptr;       // SliderState; null (unlogged) while the assembly has none
};

// The current table, built on first call.
const IMGUIScriptingClasses& GetIMGUIScriptingClasses();
// Builds the table (again, in place, when one exists).
void InitializeIMGUIScriptingClasses();
// Frees the table; the next use builds it again.
void CleanupIMGUIScriptingClasses();
