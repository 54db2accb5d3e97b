// The animator's internal calls: its controller, the name key of a
// parameter or state, and setting and resetting a trigger by name. A failed
// trigger call warns with the animator as context.

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

typedef ReadOnlyScriptingObjectOfType<Animator> AnimatorArgument;

static void Animator_CUSTOM_SetTriggerString(AnimatorArgument self, ICallString name)
{
    Animator& animator = self.GetReference();
    const int result = animator.SetTrigger((int)Animator::ScriptingStringToCRC32(name));
    if (result != kParameterDone)
        animator.ValidateParameterString(result, name.AsStdString().c_str());
}
static void Animator_CUSTOM_ResetTriggerString(AnimatorArgument self, ICallString name)
{
    Animator& animator = self.GetReference();
    const int result = animator.ResetTrigger((int)Animator::ScriptingStringToCRC32(name));
    if (result != kParameterDone)
        animator.ValidateParameterString(result, name.AsStdString().c_str());
}
static ScriptingObjectPtr Animator_Get_Custom_PropRuntimeAnimatorController(AnimatorArgument self)
{
    return Scripting::ScriptingWrapperFor(self.GetReference().GetRuntimeAnimatorController());
}
static int Animator_CUSTOM_StringToHash(ICallString name) { return (int)Animator::ScriptingStringToCRC32(name); }

ZUVEV_BINDING(ZuvevEngine_Animator_SetTriggerString, "ZuvevEngine.Animator::SetTriggerString", &Animator_CUSTOM_SetTriggerString)
ZUVEV_BINDING(ZuvevEngine_Animator_ResetTriggerString, "ZuvevEngine.Animator::ResetTriggerString", &Animator_CUSTOM_ResetTriggerString)
ZUVEV_BINDING(ZuvevEngine_Animator_get_runtimeAnimatorController, "ZuvevEngine.Animator::get_runtimeAnimatorController",
              &Animator_Get_Custom_PropRuntimeAnimatorController)
ZUVEV_BINDING(ZuvevEngine_Animator_StringToHash, "ZuvevEngine.Animator::StringToHash", &Animator_CUSTOM_StringToHash)
