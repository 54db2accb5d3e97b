#pragma once
// ZuvevEngine.GUI: so far the GUI state's changed and enabled flags and the
// content colour, as controls set them.

#include "EngineScriptingAPI/Math/Color.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    class GUI : public System::Object
    {
        VU2RID_CLASS(GUI, System::Object)
    public:
        static void set_changed(bool value);
        static void set_enabled(bool value);
        static void set_contentColor(Color value);
    };
}
