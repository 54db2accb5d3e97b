#include "EngineScriptingAPI/Animation/Animator.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"

class Animator;

VU2RID_DESCRIBE(ZuvevEngine::AnimatorStateInfo)
{
    VU2RID_PRIVATE_FIELD(m_Name);
    VU2RID_PRIVATE_FIELD(m_Path);
    VU2RID_PRIVATE_FIELD(m_FullPath);
    VU2RID_PRIVATE_FIELD(m_NormalizedTime);
    VU2RID_PRIVATE_FIELD(m_Length);
    VU2RID_PRIVATE_FIELD(m_Speed);
    VU2RID_PRIVATE_FIELD(m_SpeedMultiplier);
    VU2RID_PRIVATE_FIELD(m_Tag);
    VU2RID_PRIVATE_FIELD(m_Loop);
    VU2RID_METHOD(get_shortNameHash);
    VU2RID_METHOD(get_nameHash);
    VU2RID_METHOD(get_fullPathHash);
    VU2RID_METHOD(get_normalizedTime);
    VU2RID_METHOD(get_length);
    VU2RID_METHOD(get_speed);
    VU2RID_METHOD(get_speedMultiplier);
    VU2RID_METHOD(get_tagHash);
    VU2RID_METHOD(get_loop);
    VU2RID_METHOD(IsName);
    VU2RID_METHOD(IsTag);
}
VU2RID_DESCRIBE(ZuvevEngine::AnimatorTransitionInfo)
{
    VU2RID_PRIVATE_FIELD(m_FullPath);
    VU2RID_PRIVATE_FIELD(m_UserName);
    VU2RID_PRIVATE_FIELD(m_Name);
    VU2RID_PRIVATE_FIELD(m_NormalizedTime);
    VU2RID_PRIVATE_FIELD(m_AnyState);
    VU2RID_PRIVATE_FIELD(m_TransitionType);
    VU2RID_METHOD(get_fullPathHash);
    VU2RID_METHOD(get_userNameHash);
    VU2RID_METHOD(get_nameHash);
    VU2RID_METHOD(get_normalizedTime);
    VU2RID_METHOD(get_anyState);
    VU2RID_METHOD(get_entry);
    VU2RID_METHOD(get_exit);
    VU2RID_METHOD(IsName);
    VU2RID_METHOD(IsUserName);
}
VU2RID_DESCRIBE(ZuvevEngine::AnimatorClipInfo)
{
    VU2RID_PRIVATE_FIELD(m_ClipInstanceID);
    VU2RID_PRIVATE_FIELD(m_Weight);
}
VU2RID_DESCRIBE(ZuvevEngine::HumanLimit)
{
    VU2RID_PRIVATE_FIELD(m_Min);
    VU2RID_PRIVATE_FIELD(m_Max);
    VU2RID_PRIVATE_FIELD(m_Center);
    VU2RID_PRIVATE_FIELD(m_AxisLength);
    VU2RID_PRIVATE_FIELD(m_UseDefaultValues);
}
VU2RID_DESCRIBE(ZuvevEngine::HumanBone)
{
    VU2RID_PRIVATE_FIELD(m_BoneName);
    VU2RID_PRIVATE_FIELD(m_HumanName);
    VU2RID_FIELD(limit);
    VU2RID_METHOD(get_boneName);
    VU2RID_METHOD(set_boneName);
    VU2RID_METHOD(get_humanName);
    VU2RID_METHOD(set_humanName);
}
VU2RID_DESCRIBE(ZuvevEngine::SkeletonBone)
{
    VU2RID_FIELD(name);
    VU2RID_FIELD(position);
    VU2RID_FIELD(rotation);
    VU2RID_FIELD(scale);
    VU2RID_FIELD(transformModified);
}
VU2RID_DESCRIBE(ZuvevEngine::Experimental::Director::AnimatorControllerPlayable) {}
VU2RID_DESCRIBE(ZuvevEngine::RuntimeAnimatorController) {}
VU2RID_DESCRIBE(ZuvevEngine::Animator)
{
    VU2RID_METHOD(SetTrigger);
    VU2RID_METHOD(ResetTrigger);
    VU2RID_METHOD(get_runtimeAnimatorController);
    VU2RID_METHOD(StringToHash);
    VU2RID_PRIVATE_METHOD(SetTriggerString);
    VU2RID_PRIVATE_METHOD(ResetTriggerString);
}
VU2RID_DESCRIBE(ZuvevEngine::StateMachineBehaviour)
{
    using namespace ZuvevEngine;
    typedef void (Self::*State)(Animator*, AnimatorStateInfo, int32_t);
    typedef void (Self::*StateWithController)(Animator*, AnimatorStateInfo, int32_t, Self::ControllerPlayable*);
    typedef void (Self::*Machine)(Animator*, int32_t);
    typedef void (Self::*MachineWithController)(Animator*, int32_t, Self::ControllerPlayable*);
    c.Virtual<static_cast<State>(&Self::OnStateEnter)>("OnStateEnter");
    c.Virtual<static_cast<State>(&Self::OnStateUpdate)>("OnStateUpdate");
    c.Virtual<static_cast<State>(&Self::OnStateExit)>("OnStateExit");
    c.Virtual<static_cast<State>(&Self::OnStateMove)>("OnStateMove");
    c.Virtual<static_cast<State>(&Self::OnStateIK)>("OnStateIK");
    c.Virtual<static_cast<Machine>(&Self::OnStateMachineEnter)>("OnStateMachineEnter");
    c.Virtual<static_cast<Machine>(&Self::OnStateMachineExit)>("OnStateMachineExit");
    c.Virtual<static_cast<StateWithController>(&Self::OnStateEnter)>("OnStateEnter");
    c.Virtual<static_cast<StateWithController>(&Self::OnStateUpdate)>("OnStateUpdate");
    c.Virtual<static_cast<StateWithController>(&Self::OnStateExit)>("OnStateExit");
    c.Virtual<static_cast<StateWithController>(&Self::OnStateMove)>("OnStateMove");
    c.Virtual<static_cast<StateWithController>(&Self::OnStateIK)>("OnStateIK");
    c.Virtual<static_cast<MachineWithController>(&Self::OnStateMachineEnter)>("OnStateMachineEnter");
    c.Virtual<static_cast<MachineWithController>(&Self::OnStateMachineExit)>("OnStateMachineExit");
}

namespace ZuvevEngine
{
    using Detail::Handle;
    using Detail::Text;
    typedef ReadOnlyScriptingObjectOfType<::Animator> AnimatorArgument;

    bool AnimatorStateInfo::IsName(System::String* name) const
    {
        const int32_t hash = Animator::StringToHash(name);
        return hash == m_FullPath || hash == m_Name || hash == m_Path;
    }
    bool AnimatorStateInfo::IsTag(System::String* tag) const { return Animator::StringToHash(tag) == m_Tag; }

    bool AnimatorTransitionInfo::IsName(System::String* name) const
    {
        return Animator::StringToHash(name) == m_Name || Animator::StringToHash(name) == m_FullPath;
    }
    bool AnimatorTransitionInfo::IsUserName(System::String* name) const { return Animator::StringToHash(name) == m_UserName; }

    RuntimeAnimatorController* Animator::get_runtimeAnimatorController()
    {
        return Detail::Wrapper<RuntimeAnimatorController>(
            ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(AnimatorArgument), "ZuvevEngine.Animator::get_runtimeAnimatorController()")(Handle(this)));
    }
    int32_t Animator::StringToHash(System::String* name)
    {
        if (name == nullptr)
            Vu2Rid::RaiseNullReference();
        return ZUVEV_INTERNAL_CALL(int (*)(ICallString), "ZuvevEngine.Animator::StringToHash(System.String)")(Text(name));
    }
    void Animator::SetTriggerString(System::String* name)
    {
        if (name == nullptr)
            Vu2Rid::RaiseNullReference();
        ZUVEV_INTERNAL_CALL(void (*)(AnimatorArgument, ICallString), "ZuvevEngine.Animator::SetTriggerString(System.String)")(Handle(this), Text(name));
    }
    void Animator::ResetTriggerString(System::String* name)
    {
        if (name == nullptr)
            Vu2Rid::RaiseNullReference();
        ZUVEV_INTERNAL_CALL(void (*)(AnimatorArgument, ICallString), "ZuvevEngine.Animator::ResetTriggerString(System.String)")(Handle(this), Text(name));
    }
}
