// The legacy animation's internal calls: play a state by name, stop
// everything, ask whether anything plays, and enumerate the states.

#include "Runtime/Animation/Animation.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

typedef ReadOnlyScriptingObjectOfType<Animation> AnimationArgument;

static bool Animation_CUSTOM_Play(AnimationArgument self, ICallString animation, int mode)
{
    Animation& target = self.GetReference();
    if (animation.IsNull())
        Scripting::RaiseNullException("(null)");
    return target.Play(animation.AsStdString(), mode);
}
static void Animation_CUSTOM_INTERNAL_CALL_Stop(AnimationArgument self) { self.GetReference().Stop(); }
static bool Animation_Get_Custom_PropIsPlaying(AnimationArgument self) { return self.GetReference().IsPlaying(); }
static int Animation_CUSTOM_GetStateCount(AnimationArgument self) { return self.GetReference().GetAnimationStateCount(); }
static ScriptingObjectPtr Animation_CUSTOM_GetStateAtIndex(AnimationArgument self, int index)
{
    Animation& animation = self.GetReference();
    if (index < 0 || index >= animation.GetAnimationStateCount())
        Scripting::RaiseMonoException("Animation State out of bounds!");
    return Scripting::AnimationStateToScriptingObject(&animation.GetAnimationStateAtIndex(index));
}

ZUVEV_BINDING(ZuvevEngine_Animation_Play, "ZuvevEngine.Animation::Play", &Animation_CUSTOM_Play)
ZUVEV_BINDING(ZuvevEngine_Animation_INTERNAL_CALL_Stop, "ZuvevEngine.Animation::INTERNAL_CALL_Stop", &Animation_CUSTOM_INTERNAL_CALL_Stop)
ZUVEV_BINDING(ZuvevEngine_Animation_get_isPlaying, "ZuvevEngine.Animation::get_isPlaying", &Animation_Get_Custom_PropIsPlaying)
ZUVEV_BINDING(ZuvevEngine_Animation_GetStateCount, "ZuvevEngine.Animation::GetStateCount", &Animation_CUSTOM_GetStateCount)
ZUVEV_BINDING(ZuvevEngine_Animation_GetStateAtIndex, "ZuvevEngine.Animation::GetStateAtIndex", &Animation_CUSTOM_GetStateAtIndex)
