#include "Runtime/Scripting/Bindings/AnimationBindingsStandIn.h"

#include <algorithm>
#include <cstring>

#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/MonoScriptCache.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Utilities/CRC32.h"

typedef ReadOnlyScriptingObjectOfType<Animation> AnimationArgument;
typedef ReadOnlyScriptingObjectOfType<Animator> AnimatorArgument;

namespace
{
    ScriptingClassPtr EngineClass(const char* nameSpace, const char* name)
    {
        return scripting_class_from_fullname("ZuvevEngine.dll", nameSpace, name);
    }

    bool ParameterIs(ScriptingMethodVu2Rid method, int index, ScriptingClassPtr expected)
    {
        ScriptingTypePtr type = scripting_method_get_nth_argumenttype(method, index);
        return expected != nullptr && type != nullptr && scripting_class_from_type(type) == expected;
    }

    // Only an override of the StateMachineBehaviour method counts, with the
    // parameters (Animator, AnimatorStateInfo, int[, AnimatorControllerPlayable])
    // for a state, (Animator, int[, AnimatorControllerPlayable]) for a state machine.
    ScriptingMethodVu2Rid ValidateStateMachineMethod(ScriptingMethodVu2Rid method, ScriptingClassPtr klass, bool stateMachine)
    {
        const CoreScriptingClasses* core = GetCoreScriptingClassesPtr();
        if (core == nullptr || core->stateMachineBehaviour == nullptr || klass == nullptr || klass == core->stateMachineBehaviour ||
            !scripting_class_is_subclass_of(klass, core->stateMachineBehaviour))
            return ScriptingMethodVu2Rid::Null;
        ScriptingMethodVu2Rid found = Scripting::GetOverrideMethodOnly(scripting_method_get_name(method), klass, core->stateMachineBehaviour);
        if (found.IsNull())
            return ScriptingMethodVu2Rid::Null;
        ScriptingClassPtr animator = EngineClass("ZuvevEngine", "Animator");
        ScriptingClassPtr stateInfo = EngineClass("ZuvevEngine", "AnimatorStateInfo");
        ScriptingClassPtr controller = EngineClass("ZuvevEngine.Experimental.Director", "AnimatorControllerPlayable");
        ScriptingClassPtr integer = scripting_class_from_fullname("mscorlib.dll", "System", "Int32");
        const int count = scripting_method_get_argument_count(found);
        const int fixedCount = stateMachine ? 2 : 3;
        if (count != fixedCount && count != fixedCount + 1)
            return ScriptingMethodVu2Rid::Null;
        bool matches = ParameterIs(found, 0, animator);
        if (stateMachine)
            matches = matches && ParameterIs(found, 1, integer);
        else
            matches = matches && ParameterIs(found, 1, stateInfo) && ParameterIs(found, 2, integer);
        if (count == fixedCount + 1)
            matches = matches && ParameterIs(found, fixedCount, controller);
        return matches ? found : ScriptingMethodVu2Rid::Null;
    }

    ScriptingMethodVu2Rid ValidateStateMethod(ScriptingMethodVu2Rid method, ScriptingClassPtr klass, Object*)
    {
        return ValidateStateMachineMethod(method, klass, false);
    }
    ScriptingMethodVu2Rid ValidateSubStateMachineMethod(ScriptingMethodVu2Rid method, ScriptingClassPtr klass, Object*)
    {
        return ValidateStateMachineMethod(method, klass, true);
    }
}

namespace
{
    // The animations in the manager, in the order they joined.
    std::vector<Animation*>& ManagedAnimations()
    {
        static std::vector<Animation*> animations;
        return animations;
    }
}

Animation::~Animation()
{
    // A deleted object leaves the manager in its main-thread clean-up; the
    // destructor itself may run on the batch-delete thread, so it touches the
    // manager's list only for an object never cleaned up that way.
    if (IsAddedToManager())
        RemoveFromManager();
    DeleteStates();
}

void Animation::DeleteStates()
{
    for (AnimationState* state : m_States)
        delete state;
    m_States.clear();
}

template<class TransferFunction>
void Animation::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Animations, "m_Animations", 2048);
    if (transfer.IsReading())
    {
        DeleteStates();
        m_StatesFromClips = true;
    }
}

IMPLEMENT_OBJECT_SERIALIZE(Animation)

void Animation::AwakeFromLoad(AwakeFromLoadMode mode)
{
    if (m_StatesFromClips)
    {
        m_StatesFromClips = false;
        for (const PPtr<AnimationClip>& listed : m_Animations)
            if (AnimationClip* clip = listed)
                AddState(clip->GetName()).m_Clip = clip;
    }
    Behaviour::AwakeFromLoad(mode);
}

AnimationState& Animation::AddState(const std::string& name)
{
    m_States.push_back(new AnimationState(name));
    return *m_States.back();
}
void Animation::AddToManager()
{
    std::vector<Animation*>& animations = ManagedAnimations();
    if (std::find(animations.begin(), animations.end(), this) == animations.end())
        animations.push_back(this);
}

void Animation::RemoveFromManager()
{
    std::vector<Animation*>& animations = ManagedAnimations();
    animations.erase(std::remove(animations.begin(), animations.end(), this), animations.end());
}

AnimationState& Animation::AddClip(AnimationClip& clip)
{
    m_Animations.push_back(PPtr<AnimationClip>(&clip));
    AnimationState& state = AddState(clip.GetName());
    state.m_Clip = &clip;
    return state;
}

bool Animation::Play(const std::string& name, int mode)
{
    AnimationState* played = nullptr;
    for (AnimationState* state : m_States)
        if (state->m_Name == name)
            played = state;
    if (played == nullptr)
        return false;
    for (AnimationState* state : m_States)
        state->m_Playing = false;
    played->m_Playing = true;
    played->m_PlayMode = mode;
    played->m_Time = 0.0F;
    return true;
}

void Animation::Advance(float seconds)
{
    for (AnimationState* state : m_States)
    {
        if (!state->m_Playing || state->m_Clip.IsNull())
            continue;
        AnimationClip* clip = state->m_Clip;
        if (clip == nullptr)
        {
            // The clip was destroyed: nothing is left to play.
            state->m_Playing = false;
            continue;
        }
        state->m_Time += seconds;
        const std::pair<float, float> range = clip->GetRange();
        if (state->m_Time >= range.second - range.first)
            state->m_Playing = false;
    }
}

void UpdateLegacyAnimations()
{
    const float seconds = GetTimeManager().GetDeltaTime();
    // A clip's value can wake or disable other animations: walk a copy,
    // whose storage is kept from frame to frame.
    static std::vector<Animation*> animations;
    animations.assign(ManagedAnimations().begin(), ManagedAnimations().end());
    for (Animation* animation : animations)
        if (std::find(ManagedAnimations().begin(), ManagedAnimations().end(), animation) != ManagedAnimations().end())
            animation->Advance(seconds);
}

void Animation::Stop()
{
    for (AnimationState* state : m_States)
        state->m_Playing = false;
}

bool Animation::IsPlaying() const
{
    for (const AnimationState* state : m_States)
        if (state->m_Playing)
            return true;
    return false;
}

void Animator::AddTrigger(const std::string& name) { m_Triggers[AnimatorStringToHash(name)] = false; }

bool Animator::IsTriggerSet(const std::string& name) const
{
    auto found = m_Triggers.find(AnimatorStringToHash(name));
    return found != m_Triggers.end() && found->second;
}

void Animator::SetTrigger(int hash, bool value)
{
    auto found = m_Triggers.find(hash);
    if (found != m_Triggers.end())
        found->second = value;
}

int AnimatorStringToHash(const std::string& name)
{
    return (int)CRCDone(CRCFeed(CRCBegin(), name.data(), name.size()));
}

void RegisterAnimationStandIn()
{
    SetClassTableStandIn(Animation::GetClassIDStatic(), &ProduceObject<Animation>, (int)sizeof(Animation));
    SetClassTableStandIn(Animator::GetClassIDStatic(), &ProduceObject<Animator>, (int)sizeof(Animator));
    gPlayerLoopCallbacks.LegacyAnimationUpdate = &UpdateLegacyAnimations;
    SetClassTableStandIn(RuntimeAnimatorController::GetClassIDStatic(), &ProduceObject<RuntimeAnimatorController>,
                         (int)sizeof(RuntimeAnimatorController));
    const char* const states[] = {"OnStateEnter", "OnStateExit", "OnStateUpdate", "OnStateMove", "OnStateIK"};
    int slot = kFirstRegisteredSlot;
    for (const char* name : states)
        RegisterValidateMethodCallback(slot++, &ValidateStateMethod, name);
    RegisterValidateMethodCallback(slot++, &ValidateSubStateMachineMethod, "OnStateMachineEnter");
    RegisterValidateMethodCallback(slot++, &ValidateSubStateMachineMethod, "OnStateMachineExit");
}

static void Animation_CUSTOM_INTERNAL_CALL_Stop(AnimationArgument self) { self->Stop(); }
static bool Animation_Get_Custom_PropIsPlaying(AnimationArgument self) { return self->IsPlaying(); }
static bool Animation_CUSTOM_Play(AnimationArgument self, ICallString animation, int mode)
{
    Animation& target = self.GetReference();
    if (animation.IsNull())
        Scripting::RaiseNullException("(null)");
    return target.Play(animation.AsStdString(), mode);
}
static int Animation_CUSTOM_GetStateCount(AnimationArgument self) { return (int)self->m_States.size(); }
static ScriptingObjectPtr Animation_CUSTOM_GetStateAtIndex(AnimationArgument self, int index)
{
    Animation& animation = self.GetReference();
    if (index < 0 || index >= (int)animation.m_States.size())
        Scripting::RaiseMonoException("Animation State out of bounds!");
    return animation.m_States[(size_t)index]->GetScriptObject();
}
static void Animator_CUSTOM_SetTriggerString(AnimatorArgument self, ICallString name)
{
    Animator& animator = self.GetReference();
    animator.m_TriggerCalls.push_back("Set " + name.AsStdString());
    animator.SetTrigger(AnimatorStringToHash(name.AsStdString()), true);
}
static void Animator_CUSTOM_ResetTriggerString(AnimatorArgument self, ICallString name)
{
    Animator& animator = self.GetReference();
    animator.m_TriggerCalls.push_back("Reset " + name.AsStdString());
    animator.SetTrigger(AnimatorStringToHash(name.AsStdString()), false);
}
// The controller a test gave the animator, else null.
static ScriptingObjectPtr Animator_Get_Custom_PropRuntimeAnimatorController(AnimatorArgument self)
{
    Animator& animator = self.GetReference();
    return Scripting::ScriptingWrapperFor(dynamic_cast<RuntimeAnimatorController*>(Object::IDToPointer(animator.m_ControllerID)));
}
static int Animator_CUSTOM_StringToHash(ICallString name) { return AnimatorStringToHash(name.AsStdString()); }

ZUVEV_BINDING(ZuvevEngine_Animation_INTERNAL_CALL_Stop, "ZuvevEngine.Animation::INTERNAL_CALL_Stop", &Animation_CUSTOM_INTERNAL_CALL_Stop)
ZUVEV_BINDING(ZuvevEngine_Animation_get_isPlaying, "ZuvevEngine.Animation::get_isPlaying", &Animation_Get_Custom_PropIsPlaying)
ZUVEV_BINDING(ZuvevEngine_Animation_Play, "ZuvevEngine.Animation::Play", &Animation_CUSTOM_Play)
ZUVEV_BINDING(ZuvevEngine_Animation_GetStateCount, "ZuvevEngine.Animation::GetStateCount", &Animation_CUSTOM_GetStateCount)
ZUVEV_BINDING(ZuvevEngine_Animation_GetStateAtIndex, "ZuvevEngine.Animation::GetStateAtIndex", &Animation_CUSTOM_GetStateAtIndex)
ZUVEV_BINDING(ZuvevEngine_Animator_SetTriggerString, "ZuvevEngine.Animator::SetTriggerString", &Animator_CUSTOM_SetTriggerString)
ZUVEV_BINDING(ZuvevEngine_Animator_ResetTriggerString, "ZuvevEngine.Animator::ResetTriggerString", &Animator_CUSTOM_ResetTriggerString)
ZUVEV_BINDING(ZuvevEngine_Animator_get_runtimeAnimatorController, "ZuvevEngine.Animator::get_runtimeAnimatorController",
              &Animator_Get_Custom_PropRuntimeAnimatorController)
ZUVEV_BINDING(ZuvevEngine_Animator_StringToHash, "ZuvevEngine.Animator::StringToHash", &Animator_CUSTOM_StringToHash)
