#pragma once
// ZuvevEngine.ExitGUIException: thrown to leave OnGUI at once; the engine
// ends the pass quietly (GUIUtility.EndGUIFromException).

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    class ExitGUIException : public System::Exception
    {
        VU2RID_CLASS(ExitGUIException, System::Exception)
    };
}
