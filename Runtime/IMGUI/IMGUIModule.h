#pragma once
// The interface of the immediate-mode GUI module (registered with
// SetIIMGUI, Runtime/Interfaces/ModuleInterfaces.h; null when the player has
// no such module).

#include "Runtime/Scripting/Backend/ScriptingTypes.h"

class IIMGUI
{
public:
    virtual ~IIMGUI() = default;
    // The script class of GUIStyle.
    virtual ScriptingClassPtr GetGUIStyleScriptingClass() = 0;
};
