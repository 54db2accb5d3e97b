#pragma once
// The interface of the immediate-mode GUI module (registered with
// SetIIMGUI, Runtime/Interfaces/ModuleInterfaces.h; null when the player has
// no such module). What the script component asks of the module (the GUI
// script list and the OnGUI call) is its other face, IMGUIScriptHooks
// (Runtime/Mono/ScriptModuleHooks.h).
//
// Threads: main thread.

#include "Runtime/Scripting/Backend/ScriptingTypes.h"

class IIMGUI
{
public:
    virtual ~IIMGUI() = default;
    // The script class of GUIStyle; null while the engine assembly has none.
    virtual ScriptingClassPtr GetGUIStyleScriptingClass() = 0;
    // The player has no developer console: these do nothing and it is never visible.
    virtual void ClearDeveloperConsole() = 0;
    virtual void SetDeveloperConsoleVisible(bool visible) = 0;
    virtual bool IsDeveloperConsoleVisible() = 0;
};

// Adds the module's internal-call registration, initialisation and cleanup to
// the module manager (Runtime/Modules/ModuleManager.h). Library IMGUIModule.
void RegisterModule_IMGUI();
// What the module's initialisation and cleanup do (public for tests): the
// interfaces set and the GUI manager made, or both undone. Repeated calls do nothing.
void InitializeIMGUIModule();
void CleanupIMGUIModule();
