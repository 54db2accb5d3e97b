// ZuvevEngine.Light.
#include "Runtime/Camera/Light.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"

static void Light_Set_Custom_PropShadows(ReadOnlyScriptingObjectOfType<Light> self, int type)
{
    Light& light = self.GetReference();
    if ((unsigned)type > 2)
        Scripting::RaiseArgumentException("Invalid value for shadows");
    light.SetShadowType((ShadowType)type);
}

ZUVEV_BINDING(ZuvevEngine_Light_set_shadows, "ZuvevEngine.Light::set_shadows", &Light_Set_Custom_PropShadows)
