#include "Runtime/Animation/Animator.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationScriptingClasses.h"
#include "Runtime/Animation/AnimatorGenericBindings.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/HumanTrait.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/EventManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/RootMotionData.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/MonoScriptCache.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/zevuvaz/animation/Controller.h"
#include "Runtime/zevuvaz/animation/MuscleClipTables.h"
#include "Runtime/zevuvaz/statemachine/StateMachine.h"

using namespace zevuvaz;
using namespace zevuvaz::animation;
using namespace ZuvevEngine::Animation;

namespace
{
const int kRendererClassID = 25;
const uint32_t kInMovePass = 2;
const uint32_t kInIKPass = 4;

Vector3f ToVector3(const math::float4& v) { return Vector3f(v.x(), v.y(), v.z()); }
Quaternionf ToQuaternion(const math::float4& v) { return Quaternionf(v.x(), v.y(), v.z(), v.w()); }

math::float4 Rotate(const math::float4& q, const math::float4& v)
{
    const float qx = q.x(), qy = q.y(), qz = q.z(), qw = q.w();
    const float vx = v.x(), vy = v.y(), vz = v.z();
    // v + 2w(q × v) + 2 q × (q × v)
    const float cx = qy * vz - qz * vy, cy = qz * vx - qx * vz, cz = qx * vy - qy * vx;
    const float ccx = qy * cz - qz * cy, ccy = qz * cx - qx * cz, ccz = qx * cy - qy * cx;
    return math::float4(vx + 2.0F * (qw * cx + ccx), vy + 2.0F * (qw * cy + ccy), vz + 2.0F * (qw * cz + ccz), 0.0F);
}

math::float4 NormalizeQuat(const math::float4& q)
{
    const float length = std::sqrt(q.x() * q.x() + q.y() * q.y() + q.z() * q.z() + q.w() * q.w());
    return length > 0.0F ? math::float4(q.x() / length, q.y() / length, q.z() / length, q.w() / length) : math::quatIdentity();
}

math::float4 Multiply(const math::float4& a, const math::float4& b) { return math::float4(a.x() * b.x(), a.y() * b.y(), a.z() * b.z(), a.w() * b.w()); }

math::float4 QuatMul(const math::float4& a, const math::float4& b)
{
    return math::float4(a.w() * b.x() + a.x() * b.w() + a.y() * b.z() - a.z() * b.y(),
                        a.w() * b.y() - a.x() * b.z() + a.y() * b.w() + a.z() * b.x(),
                        a.w() * b.z() + a.x() * b.y() - a.y() * b.x() + a.z() * b.w(),
                        a.w() * b.w() - a.x() * b.x() - a.y() * b.y() - a.z() * b.z());
}

math::float4 QuatConj(const math::float4& q) { return math::float4(-q.x(), -q.y(), -q.z(), q.w()); }

void AnimatorVisibilityCallback(void* animator, void* sender, int event)
{
    Animator& self = *static_cast<Animator*>(animator);
    switch (event)
    {
        case kBecameVisible:
            self.SetVisibleRenderers(true);
            break;
        case kBecameInvisible:
            self.SetVisibleRenderers(self.IsAnyRendererVisible());
            break;
        case kWillDestroyEvent:
            self.RemoveContainedRenderer(sender);
            self.SetVisibleRenderers(self.IsAnyRendererVisible());
            break;
        default:
            break;
    }
}

// Script callbacks may destroy objects: destruction waits until the scope ends.
class DisableImmediateDestruction
{
public:
    DisableImmediateDestruction() : m_Previous(GetDisableImmediateDestruction()) { SetDisableImmediateDestruction(true); }
    ~DisableImmediateDestruction() { SetDisableImmediateDestruction(m_Previous); }

private:
    bool m_Previous;
};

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
    const AnimationScriptingClasses& classes = GetAnimationScriptingClasses();
    ScriptingClassPtr animator = classes.animator;
    ScriptingClassPtr stateInfo = classes.animatorStateInfo;
    ScriptingClassPtr controller = classes.animatorControllerPlayable;
    ScriptingClassPtr integer = scripting_class_from_fullname("mscorlib.dll", "System", "Int32");
    const int count = scripting_method_get_argument_count(found);
    const int fixedCount = stateMachine ? 2 : 3;
    // A method of another arity cannot take the arguments the behaviour player passes.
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

ScriptingMethodVu2Rid StateChangeValidateCallback(ScriptingMethodVu2Rid method, ScriptingClassPtr klass, Object*)
{
    return ValidateStateMachineMethod(method, klass, false);
}

ScriptingMethodVu2Rid StateMachineValidateCallback(ScriptingMethodVu2Rid method, ScriptingClassPtr klass, Object*)
{
    return ValidateStateMachineMethod(method, klass, true);
}

void OnTransformChangedMessage(void* receiver, int, MessageData& data) { static_cast<Animator*>(receiver)->TransformChanged(data.GetInt()); }
void OnClearMessage(void* receiver, int, MessageData&) { static_cast<Animator*>(receiver)->ClearObject(); }
void OnDidAddComponentMessage(void* receiver, int, MessageData& data)
{
    static_cast<Animator*>(receiver)->OnAddComponent(data.GetObjectPtr<Object>());
}
}

// ------------------------------------------------------------------ data sets

void Animator::AvatarDataSet::Reset()
{
    if (m_OwnsAvatarConstant)
        DestroyAvatarConstant(const_cast<AvatarConstant*>(m_AvatarConstant), m_Allocator);
    DestroyAvatarInput(m_AvatarInput, m_Allocator);
    DestroyAvatarOutput(m_AvatarOutput, m_Allocator);
    DestroyAvatarMemory(m_AvatarMemory, m_Allocator);
    DestroyAvatarWorkspace(m_AvatarWorkspace, m_Allocator);
    DestroyAvatarBindingConstant(m_AvatarBindingConstant, m_Allocator);
    m_AvatarConstant = nullptr;
    m_AvatarInput = nullptr;
    m_AvatarOutput = nullptr;
    m_AvatarMemory = nullptr;
    m_AvatarWorkspace = nullptr;
    m_AvatarBindingConstant = nullptr;
    m_OwnsAvatarConstant = false;
    m_IsValid = false;
    m_IKNeeded = m_DefaultIKPass = m_WriteNeeded = false;
}

// ------------------------------------------------------------------ class

Animator::Animator(MemLabelIdentifier label, ObjectCreationMode mode)
    : DirectorPlayer(label, mode)
    , m_Visible(false)
    , m_CullingMode(kAlwaysAnimate)
    , m_UpdateMode(kNormal)
    , m_PassFlags(0)
    , m_DeltaPosition(0, 0, 0)
    , m_DeltaRotation(0, 0, 0, 1)
    , m_AnimatorVelocity(0, 0, 0)
    , m_AnimatorAngularVelocity(0, 0, 0)
    , m_PivotPosition(0, 0, 0)
    , m_TargetPosition(0, 0, 0)
    , m_TargetRotation(0, 0, 0, 1)
    , m_MustCompleteMatch(false)
    , m_ApplyRootMotion(false)
    , m_LinearVelocityBlending(false)
    , m_Speed(1.0F)
    , m_FireEvents(true)
    , m_HasTransformHierarchy(true)
    , m_AllowConstantClipSamplingOptimization(true)
    , m_AvatarUser(this)
    , m_UsedObjects(this, kMemAnimation)
    , m_ControllerPlayable(nullptr)
    , m_BoundPlayable(nullptr)
{
}

Animator::~Animator()
{
    m_UsedObjects.Clear();
    m_AvatarUser.Clear();
    m_AvatarDataSet.Reset();
    DestroyAnimatorGenericBindings(m_BindingsDataSet.m_GenericBindingConstant, m_BindingsDataSet.m_Allocator);
    DestroyAnimationSetMemory(m_BindingsDataSet.m_AnimationSetMemory, m_BindingsDataSet.m_Allocator);
}

void Animator::RegisterClass()
{
    if (Object::ClassIDToRTTI(DirectorPlayer::GetClassIDStatic()) == nullptr)
        DirectorPlayer::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), DirectorPlayer::GetClassIDStatic(), "Animator", (int)sizeof(Animator), &ProduceObject<Animator>,
                          false, false);
}

namespace
{
void ClearBindingsOnDomainReload()
{
    dynamic_array<Object*> animators(kMemTempAlloc);
    Object::FindObjectsOfType(Animator::GetClassIDStatic(), animators);
    for (Object* object : animators)
        static_cast<Animator*>(object)->ClearBindings();
}
}

void Animator::InitializeClass()
{
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kTransformChanged, &OnTransformChangedMessage, MessageIdentifier::kIntParameter);
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kDidModifyAnimatorController, &OnClearMessage, 0);
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kDidModifyMotion, &OnClearMessage, 0);
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kDidDeleteMotion, &OnClearMessage, 0);
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kDidModifyAvatar, &OnClearMessage, 0);
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kDidAddComponent, &OnDidAddComponentMessage, 2);

    ControllerConstant::InitializeClass();
    AvatarConstant::InitializeClass();
    statemachine::StateConstant::InitializeClass();
    InitializeMuscleClipTables();
    HumanTrait::InitializeClass();

    RegisterStateMachineValidators();
    GlobalCallbacks::Get().domainReloaded.Register(&ClearBindingsOnDomainReload);
}

void Animator::RegisterStateMachineValidators()
{
    const char* const states[] = {"OnStateEnter", "OnStateExit", "OnStateUpdate", "OnStateMove", "OnStateIK"};
    int slot = kFirstRegisteredSlot;
    for (const char* name : states)
        RegisterValidateMethodCallback(slot++, &StateChangeValidateCallback, name);
    RegisterValidateMethodCallback(slot++, &StateMachineValidateCallback, "OnStateMachineEnter");
    RegisterValidateMethodCallback(slot++, &StateMachineValidateCallback, "OnStateMachineExit");
}

void Animator::CleanupClass()
{
    GlobalCallbacks::Get().domainReloaded.Unregister(&ClearBindingsOnDomainReload);
    HumanTrait::CleanupClass();
}

void RegisterClass_Animator()
{
    RegisterInitializeClassCallback(Animator::GetClassIDStatic(), &Animator::RegisterClass, &Animator::InitializeClass, nullptr,
                                    &Animator::CleanupClass);
}

void Animator::Reset()
{
    DirectorPlayer::Reset();
    m_CullingMode = kAlwaysAnimate;
    m_ApplyRootMotion = false;
    m_UpdateMode = kNormal;
    m_HasTransformHierarchy = true;
}

void Animator::MainThreadCleanup()
{
    m_UsedObjects.Clear();
    m_AvatarUser.Clear();
    ClearObject();
    ClearContainedRenderers();
    DestroyControllerPlayable();
    m_BoundPlayable = nullptr;
    DirectorPlayer::MainThreadCleanup();
}

void Animator::DestroyControllerPlayable()
{
    if (m_ControllerPlayable == nullptr)
        return;
    if (m_BoundPlayable == m_ControllerPlayable)
        m_BoundPlayable = nullptr;
    m_ControllerPlayable->DeallocateResourcesRecursive();
    m_ControllerPlayable->DestroyRecursive(m_Allocator);
    m_ControllerPlayable = nullptr;
}

void Animator::AwakeFromLoad(AwakeFromLoadMode mode)
{
    DirectorPlayer::AwakeFromLoad(mode);
    m_BoundPlayable = nullptr;
    CreateObject();
    InitializeVisibilityCulling();
}

void Animator::Deactivate(Zuvev::DeactivateOperation operation)
{
    Behaviour::Deactivate(operation);
    ClearRelatedPropertyBlocks();
    ClearObject();
    ClearContainedRenderers();
}

void Animator::AddToManager()
{
    DirectorPlayer::AddToManager();
    if (m_ControllerPlayable != nullptr)
        Play(m_ControllerPlayable, nullptr);
    if (m_BoundPlayable != nullptr)
        m_BoundPlayable->AnimationPlayableAllocateRecursive(m_EvaluationConstant);
}

void Animator::RemoveFromManager()
{
    DirectorPlayer::RemoveFromManager();
    Stop();
}

void Animator::GetStages(dynamic_array<StageDesc>& stages)
{
    const bool physics = m_UpdateMode == kAnimatePhysics;
    stages.push_back(StageDesc{&Animator::BatchedFKPass, physics ? kDirectorStageFixedUpdate : kDirectorStageUpdateAnimationBegin});
    stages.push_back(StageDesc{&Animator::BatchedIKPass, physics ? kDirectorStageFixedUpdatePostPhysics : kDirectorStageUpdateAnimationEnd});
}

DirectorUpdateMode Animator::GetTimeUpdateMode() const
{
    return m_UpdateMode == kUnscaledTime ? kDirectorUpdateModeUnscaledGameTime : kDirectorUpdateModeGameTime;
}

void Animator::SetPrepareStage()
{
    if (GetController() != nullptr)
        GetController()->SetPrepareStage(m_UpdateMode == kAnimatePhysics ? kDirectorStageFixedUpdate : kDirectorStageUpdateAnimationBegin);
}

void Animator::SetAvatar(Avatar* avatar)
{
    m_Avatar = avatar;
    ClearObject();
}

Avatar* Animator::GetAvatar() const { return m_Avatar; }

void Animator::SetRuntimeAnimatorController(PPtr<RuntimeAnimatorController> controller)
{
    m_Controller = controller;
    if (IsActive())
        CreateObject();
    else
        ClearObject();
}

RuntimeAnimatorController* Animator::GetRuntimeAnimatorController() const { return m_Controller; }

bool Animator::IsHuman() const
{
    Avatar* avatar = GetAvatar();
    return avatar != nullptr && avatar->IsHuman();
}

// ------------------------------------------------------------------ binding

bool Animator::Prepare()
{
    if (!IsValid())
        CreateObject();
    if (m_Controller.GetInstanceID() != 0 && m_ControllerPlayable != nullptr && m_ControllerPlayable->GetMemory().m_Input != nullptr)
        m_ControllerPlayable->GetMemory().m_Input->m_Speed = m_Speed;
    return IsValid();
}

void Animator::CreateObject()
{
    if (!IsActive())
        return;
    ClearObject();
    const AvatarConstant* constant = nullptr;
    if (Avatar* avatar = GetAvatar())
    {
        constant = avatar->GetAsset();
        avatar->GetUserList().AddUser(m_AvatarUser);
    }
    SetupAvatarDataSet(constant, m_AvatarDataSet);
    CreateBindings();
    CreatePlayableMemory();
    CollectAnimatedRenderers();
}

Transform& Animator::GetAvatarRoot()
{
    return GetComponentTransform();
}

void Animator::SetupAvatarDataSet(const AvatarConstant* constant, AvatarDataSet& set)
{
    set.m_AvatarConstant = constant;
    if (constant == nullptr)
    {
        set.m_AvatarConstant = CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, math::trsX(), set.m_Allocator);
        set.m_OwnsAvatarConstant = true;
    }
    if (set.m_AvatarConstant == nullptr)
        return;
    const AvatarConstant& avatar = *set.m_AvatarConstant;
    set.m_AvatarMemory = CreateAvatarMemory(avatar, set.m_Allocator);
    set.m_AvatarInput = CreateAvatarInput(avatar, set.m_Allocator);
    set.m_AvatarWorkspace = CreateAvatarWorkspace(avatar, set.m_Allocator);
    set.m_AvatarOutput = CreateAvatarOutput(avatar, m_HasTransformHierarchy, m_ApplyRootMotion, set.m_Allocator);
    if (m_HasTransformHierarchy)
        set.m_AvatarBindingConstant = CreateAvatarBindingConstant(GetAvatarRoot(), avatar, set.m_Allocator);
    if (set.m_AvatarMemory == nullptr || set.m_AvatarInput == nullptr || set.m_AvatarWorkspace == nullptr || set.m_AvatarOutput == nullptr)
        return;
    Transform& transform = GetComponentTransform();
    const Vector3f position = transform.GetPosition();
    const Quaternionf rotation = transform.GetRotation();
    const Vector3f scale = transform.GetWorldScaleLossy();
    set.m_AvatarMemory->m_AvatarX.t = math::float4(position.x, position.y, position.z, 0.0F);
    set.m_AvatarMemory->m_AvatarX.q = math::float4(rotation.x, rotation.y, rotation.z, rotation.w);
    set.m_AvatarMemory->m_AvatarX.s = math::float4(scale.x, scale.y, scale.z, 1.0F);
    set.m_IsValid = true;
}

void Animator::SetupAnimationClipsCache()
{
    m_AnimationClipsCache.clear();
    if (m_BoundPlayable != nullptr)
        m_BoundPlayable->GetAnimationClips(m_AnimationClipsCache);
    else if (RuntimeAnimatorController* controller = m_Controller)
        for (const PPtr<AnimationClip>& clip : controller->GetAnimationClips())
            m_AnimationClipsCache.push_back(clip);
}

void Animator::CreateBindings()
{
    SetupAnimationClipsCache();
    const ControllerConstant* controllerConstant = nullptr;
    const AnimationSetBindings* bindings = nullptr;
    if (m_Controller.GetInstanceID() != 0)
    {
        RuntimeAnimatorController* controller = m_Controller;
        if (controller == nullptr)
            return;
        controllerConstant = controller->GetAsset();
        controller->GetUserList().AddUser(m_UsedObjects);
        bindings = controller->GetAnimationSetBindings();
    }
    else
    {
        if (m_BoundPlayable == nullptr)
            return;
        if (m_AnimationClipsCache.empty())
            SetupAnimationClipsCache();
        bindings = CreateAnimationSetBindings(m_AnimationClipsCache.data(), m_AnimationClipsCache.size(), m_Allocator);
        m_AutoBindings = bindings;
        m_BoundPlayable->AddObjectUser(m_UsedObjects);
        for (AnimationClip* clip : m_AnimationClipsCache)
            if (clip != nullptr)
                clip->GetUserList().AddUser(m_UsedObjects);
    }
    if (bindings == nullptr)
        return;
    DestroyAnimationSetMemory(m_BindingsDataSet.m_AnimationSetMemory, m_BindingsDataSet.m_Allocator);
    DestroyAnimatorGenericBindings(m_BindingsDataSet.m_GenericBindingConstant, m_BindingsDataSet.m_Allocator);
    m_BindingsDataSet.m_AnimationSetMemory = nullptr;
    m_BindingsDataSet.m_GenericBindingConstant = nullptr;
    SetupBindingsDataSet(controllerConstant, bindings);
    SetupPlayableConstant();
}

void Animator::SetupBindingsDataSet(const ControllerConstant* controller, const AnimationSetBindings* bindings)
{
    BindingsDataSet& set = m_BindingsDataSet;
    set.m_AnimationSetBindings = bindings;
    if (!m_AvatarDataSet.m_IsValid || bindings->animationSet == nullptr)
        return;
    // Without a hierarchy nothing is bound to transforms: the animator evaluates and writes no transform.
    set.m_GenericBindingConstant = CreateAnimatorGenericBindings(*bindings, GetAvatarRoot(), m_AvatarDataSet.m_AvatarConstant, controller,
                                                                 m_AllowConstantClipSamplingOptimization, set.m_Allocator, this);
    if (set.m_GenericBindingConstant == nullptr)
        return;
    const ValueArrayConstant* layout = set.m_GenericBindingConstant->controllerBindingConstant->valueConstant;
    set.m_AnimationSetMemory = CreateAnimationSetMemory(*bindings->animationSet, true, set.m_Allocator);
    AvatarOutput& output = *m_AvatarDataSet.m_AvatarOutput;
    const AvatarConstant& avatar = *m_AvatarDataSet.m_AvatarConstant;
    if (output.m_MotionOutput != nullptr)
    {
        output.m_MotionOutput->~MotionOutput();
        m_AvatarDataSet.m_Allocator.Deallocate(output.m_MotionOutput);
        output.m_MotionOutput = nullptr;
    }
    if (!avatar.m_Human.IsNull() || avatar.m_RootMotionBoneIndex != -1 || bindings->animationSet->m_HasMotionCurves)
    {
        void* memory = m_AvatarDataSet.m_Allocator.Allocate(sizeof(MotionOutput), 16);
        if (memory != nullptr)
            output.m_MotionOutput = new (memory) MotionOutput();
    }
    DestroyValueArray(output.m_DynamicValuesOutput, m_AvatarDataSet.m_Allocator);
    DestroyValueArrayMask(output.m_DynamicValuesMask, m_AvatarDataSet.m_Allocator);
    output.m_DynamicValuesOutput = CreateValueArray(layout, m_AvatarDataSet.m_Allocator);
    output.m_DynamicValuesMask = CreateValueArrayMask(layout, m_AvatarDataSet.m_Allocator);
    if (output.m_DynamicValuesOutput != nullptr)
        ValueArrayCopy(set.m_GenericBindingConstant->controllerBindingConstant->defaultValues, output.m_DynamicValuesOutput);
}

void Animator::SetupPlayableConstant()
{
    AnimationPlayableEvaluationConstant& c = m_EvaluationConstant;
    const AnimatorGenericBindingConstant* generic = m_BindingsDataSet.m_GenericBindingConstant;
    if (generic == nullptr)
    {
        c = AnimationPlayableEvaluationConstant();
        return;
    }
    const ControllerBindingConstant& binding = *generic->controllerBindingConstant;
    const AnimationSet& set = *m_BindingsDataSet.m_AnimationSetBindings->animationSet;
    const AvatarConstant* avatar = m_AvatarDataSet.m_AvatarConstant;
    c.m_ValueConstant = binding.valueConstant;
    c.m_DefaultValues = binding.defaultValues;
    c.m_SkeletonTQSMap = binding.skeletonTQSMap;
    c.m_Avatar = avatar;
    c.m_ClipBindings = set.m_ClipConstArray;
    c.m_ClipCount = set.m_ClipCount;
    c.m_GravityWeightIndex = set.m_GravityWeightIndex;
    c.m_IntegerRemapStride = set.m_IntegerRemapStride;
    c.m_UseSetCurveCounts = true;
    const bool human = avatar != nullptr && avatar->isHuman();
    c.m_RootMotion = !human && avatar != nullptr && (avatar->m_RootMotionBoneIndex != -1 || set.m_HasMotionCurves);
    c.m_Human = human;
    c.m_SecondPose = m_AvatarDataSet.m_AvatarInput != nullptr && !m_AvatarDataSet.m_AvatarInput->m_NoSecondHumanPose && human;
}

void Animator::CreatePlayableMemory()
{
    if (RuntimeAnimatorController* controller = m_Controller)
    {
        if (m_ControllerPlayable == nullptr)
        {
            m_ControllerPlayable = AnimationPlayable::Create<AnimatorControllerPlayable>(m_Allocator);
            if (m_ControllerPlayable != nullptr)
                m_ControllerPlayable->SetPlayState(kPlayStatePlaying);
        }
        if (m_ControllerPlayable != nullptr)
        {
            m_ControllerPlayable->SetAnimatorController(controller);
            m_BoundPlayable = m_ControllerPlayable;
            m_ControllerPlayable->SetupStateMachineBehaviours(this);
            if (IsAddedToManager() && (GetController() == nullptr || GetController()->GetRoots().empty() ||
                                       GetController()->GetRoots()[0] != m_ControllerPlayable))
                Play(m_ControllerPlayable, nullptr);
        }
    }
    else if (m_BoundPlayable != nullptr)
        m_BoundPlayable->SetupStateMachineBehaviours(this);
    SetupPlayableConstant();
    if (m_BoundPlayable != nullptr)
    {
        if (m_BindingsDataSet.m_GenericBindingConstant != nullptr)
            m_BoundPlayable->AnimationPlayableAllocateRecursive(m_EvaluationConstant);
        if (m_ControllerPlayables.empty())
            m_BoundPlayable->CollectAnimatorControllerPlayables(m_ControllerPlayables);
    }
}

void Animator::ClearObject()
{
    InvokeEvent(3);
    m_AvatarDataSet.Reset();
    ClearBindings();
    ClearPlayableMemory();
    if (m_BoundPlayable != nullptr)
        m_BoundPlayable->CleanupStateMachineBehaviours();
    if (!IsAddedToManager())
        Stop();
    m_UsedObjects.Clear();
    m_AvatarUser.Clear();
}

void Animator::ClearBindings()
{
    m_AnimationClipsCache.clear();
    DestroyAnimationSetMemory(m_BindingsDataSet.m_AnimationSetMemory, m_BindingsDataSet.m_Allocator);
    DestroyAnimatorGenericBindings(m_BindingsDataSet.m_GenericBindingConstant, m_BindingsDataSet.m_Allocator);
    m_BindingsDataSet.m_AnimationSetMemory = nullptr;
    m_BindingsDataSet.m_GenericBindingConstant = nullptr;
    m_BindingsDataSet.m_AnimationSetBindings = nullptr;
    DestroyAnimationSetBindings(const_cast<AnimationSetBindings*>(m_AutoBindings), m_Allocator);
    m_AutoBindings = nullptr;
    m_EvaluationConstant = AnimationPlayableEvaluationConstant();
}

void Animator::ClearPlayableMemory()
{
    if (m_ControllerPlayable != nullptr)
    {
        m_ControllerPlayable->DeallocateResources();
        m_ControllerPlayable->SetAnimatorController(nullptr);
    }
    if (m_BoundPlayable != nullptr)
        m_BoundPlayable->ClearBindings();
    m_ControllerPlayables.clear();
}

void Animator::SetPlayable(AnimationPlayable* playable)
{
    if (playable == m_BoundPlayable)
        return;
    if (m_ControllerPlayable != nullptr && m_BoundPlayable == m_ControllerPlayable)
    {
        m_Controller = nullptr;
        ClearObject();
        DestroyControllerPlayable();
    }
    m_BoundPlayable = playable;
}

void Animator::PostProcessTopologyChangeMultithreaded(const FrameData&, Playable*, int)
{
    // Rebinding writes other components and the user lists of shared assets.
    Assert(Thread::CurrentThreadIsMainThread());
    if (m_ControllerPlayable != nullptr && m_ControllerPlayable->GetAnimatorController() == nullptr)
        return;
    if (m_BoundPlayable == nullptr)
        return;
    if (m_BoundPlayable->ComputeNeedsBindingRebuilded())
    {
        WriteDefaultValuesNoDirty();
        ClearBindings();
        ClearPlayableMemory();
        CreateBindings();
        CreatePlayableMemory();
    }
    else if (!IsValid())
    {
        WriteDefaultValuesNoDirty();
        CreateObject();
    }
    if (m_BindingsDataSet.m_GenericBindingConstant != nullptr)
        m_BoundPlayable->AnimationPlayableAllocateRecursive(m_EvaluationConstant);
}

void Animator::WriteDefaultValuesNoDirty()
{
    const AnimatorGenericBindingConstant* generic = m_BindingsDataSet.m_GenericBindingConstant;
    if (generic == nullptr || m_AvatarDataSet.m_AvatarOutput == nullptr || m_AvatarDataSet.m_AvatarOutput->m_DynamicValuesOutput == nullptr)
        return;
    const ValueArray& values = *m_AvatarDataSet.m_AvatarOutput->m_DynamicValuesOutput;
    SetGenericFloatPropertyValues(*generic, values);
    SetGenericPPtrPropertyValues(*generic, values);
    const AvatarBindingConstant* avatarBinding = m_AvatarDataSet.m_AvatarBindingConstant;
    if (IsHuman() && avatarBinding != nullptr && avatarBinding->defaultPose != nullptr)
        SetHumanTransformPropertyValues(*avatarBinding, *avatarBinding->defaultPose, false);
    SetGenericTransformPropertyValues(*generic, *generic->controllerBindingConstant->defaultValues, nullptr);
}

void Animator::TransformChanged(int mask)
{
    if (!m_AvatarDataSet.m_IsValid || m_AvatarDataSet.m_AvatarMemory == nullptr)
        return;
    Transform& transform = GetComponentTransform();
    math::trsX& x = m_AvatarDataSet.m_AvatarMemory->m_AvatarX;
    if ((mask & kPositionChanged) != 0)
    {
        const Vector3f p = transform.GetPosition();
        x.t = math::float4(p.x, p.y, p.z, 0.0F);
    }
    if ((mask & kRotationChanged) != 0)
    {
        const Quaternionf q = transform.GetRotation();
        x.q = math::float4(q.x, q.y, q.z, q.w);
    }
    if ((mask & kScaleChanged) != 0)
    {
        const Vector3f s = transform.GetWorldScaleLossy();
        x.s = math::float4(s.x, s.y, s.z, 1.0F);
    }
}

// ------------------------------------------------------------------ passes

void Animator::BatchedFKPass(const dynamic_array<DirectorJob>& jobs) { UpdateAvatars(jobs, true, false, false); }

void Animator::BatchedIKPass(const dynamic_array<DirectorJob>& jobs) { UpdateAvatars(jobs, false, true, false); }

void Animator::UpdateAvatars(const dynamic_array<DirectorJob>& jobs, bool fkPass, bool ikPass, bool force)
{
    float dt = 0.0F;
    if (!jobs.empty())
    {
        const FrameData& frame = jobs[0].controller->GetFrameData();
        dt = (float)(frame.time - frame.previousTime);
    }
    TimeManager* time = GetTimeManagerPtr();
    const float unscaled = time != nullptr ? (float)time->GetUnscaledDeltaTime() : 0.0F;
    const bool playing = IsWorldPlaying();
    auto stepDelta = [&](const Animator& animator) { return animator.m_UpdateMode == kUnscaledTime && playing ? unscaled : dt; };

    dynamic_array<Animator*> taken(kMemTempAlloc);
    taken.reserve(jobs.size());
    if (fkPass)
    {
        for (const DirectorJob& job : jobs)
        {
            if (job.root == nullptr)
                continue;
            Animator& animator = *static_cast<Animator*>(job.player);
            animator.SetPlayable(static_cast<AnimationPlayable*>(job.root));
            if (!(animator.GetEnabled() || force) || !animator.Prepare())
                continue;
            if (animator.m_CullingMode != kCullCompletely || animator.m_AvatarDataSet.m_AvatarMemory->m_FirstEval || animator.m_Visible)
                taken.push_back(&animator);
        }
        for (Animator* animator : taken)
        {
            animator->InitStep(stepDelta(*animator));
            animator->m_AvatarDataSet.m_AvatarMemory->m_SkeletonPoseOutputReady = false;
            if (force)
                animator->EvaluateController(animator->m_AvatarDataSet.m_AvatarInput->m_DeltaTime);
        }
        for (Animator* animator : taken)
            if (animator->IsValid())
            {
                animator->ProcessAnimationsStep();
                if (animator->m_BoundPlayable != nullptr)
                {
                    animator->m_AnimationEvents.clear();
                    animator->m_BoundPlayable->PrepareAnimationEvents(1.0F, animator->m_AnimationEvents);
                }
            }
        {
            DisableImmediateDestruction scope;
            for (Animator* animator : taken)
            {
                if (animator->IsValid())
                    animator->FireAnimationEvents();
                else
                    animator->m_AnimationEvents.clear();
                if (animator->IsValid())
                    animator->FireBehaviours(kStateMachineMessageEnter | kStateMachineMessageExit | kStateMachineMessageUpdate);
            }
        }
        for (Animator* animator : taken)
            if (animator->IsValid())
            {
                animator->ApplyOnAnimatorMove();
                for (AnimatorControllerPlayable* playable : animator->m_ControllerPlayables)
                    playable->ClearFirstEvaluationFlag();
            }
    }
    if (!ikPass)
        return;

    dynamic_array<Animator*> writes(kMemTempAlloc);
    dynamic_array<Animator*> humans(kMemTempAlloc);
    writes.reserve(jobs.size());
    for (const DirectorJob& job : jobs)
    {
        Animator& animator = *static_cast<Animator*>(job.player);
        if (!(animator.GetEnabled() || force) || !animator.Prepare() || !animator.m_Visible)
            continue;
        writes.push_back(&animator);
        animator.m_AvatarDataSet.m_WriteNeeded = true;
        if (animator.IsHuman())
        {
            humans.push_back(&animator);
            animator.m_AvatarDataSet.m_IKNeeded = true;
            animator.m_AvatarDataSet.m_DefaultIKPass = true;
        }
    }
    if (!humans.empty())
    {
        for (Animator* animator : humans)
            if (animator->IsValid())
                animator->RetargetStep();
        for (Animator* animator : humans)
            if (animator->IsValid())
                animator->IKStep();
        for (Animator* animator : humans)
            if (animator->IsValid())
                animator->WriteStep();
    }
    for (Animator* animator : writes)
        if (animator->IsValid())
            animator->WriteStep();
    DisableImmediateDestruction scope;
    for (Animator* animator : writes)
    {
        if (!animator->IsActive() || !animator->IsValid())
            continue;
        animator->WriteProperties();
        if (animator->m_AvatarDataSet.m_AvatarMemory != nullptr)
            animator->m_AvatarDataSet.m_AvatarMemory->m_FirstEval = stepDelta(*animator) == 0.0F;
    }
}

void Animator::InitStep(float dt)
{
    AvatarInput& input = *m_AvatarDataSet.m_AvatarInput;
    input.m_DeltaTime = dt;
    input.m_LinearVelocityBlending = m_LinearVelocityBlending;
}

void Animator::EvaluateController(float dt)
{
    if (m_ControllerPlayable == nullptr)
        return;
    FrameData frame;
    frame.previousTime = 0.0;
    frame.time = dt;
    m_ControllerPlayable->PrepareFrame(frame, true);
    m_ControllerPlayable->AnimationPlayableAllocateRecursive(m_EvaluationConstant);
}

void Animator::ProcessAnimationsStep()
{
    m_DeltaPosition = Vector3f(0, 0, 0);
    m_AnimatorVelocity = Vector3f(0, 0, 0);
    m_AnimatorAngularVelocity = Vector3f(0, 0, 0);
    m_DeltaRotation = Quaternionf(0, 0, 0, 1);

    AvatarOutput& avatarOutput = *m_AvatarDataSet.m_AvatarOutput;
    const AvatarConstant& avatar = *m_AvatarDataSet.m_AvatarConstant;
    AnimationNodeState state;
    state.m_Values = avatarOutput.m_DynamicValuesOutput;
    state.m_Mask = avatarOutput.m_DynamicValuesMask;
    state.m_MotionOutput = avatarOutput.m_MotionOutput;
    state.m_HumanPose = avatarOutput.m_HumanPoseOutput;
    state.m_HumanPoseBase = m_EvaluationConstant.m_SecondPose ? avatarOutput.m_HumanPoseBaseOutput : nullptr;
    if (state.m_Values == nullptr || state.m_Mask == nullptr)
        return;

    AnimationPlayableEvaluationInput input;
    input.m_Timing = m_AvatarDataSet.m_AvatarInput;
    input.m_HumanMask = &FullBodyHumanMask();
    AnimationPlayableEvaluationOutput output{&state};
    AnimationPlayable* node = m_ControllerPlayable != nullptr ? m_ControllerPlayable : m_BoundPlayable;
    if (node != nullptr)
    {
        node->PreProcessAnimation(m_EvaluationConstant, state);
        AnimationPlayableEvaluateBegin(m_EvaluationConstant, input, output);
        node->ProcessAnimation(m_EvaluationConstant, input, output);
        AnimationPlayableEvaluateEnd(m_EvaluationConstant, input, output);
    }
    AvatarMemory& memory = *m_AvatarDataSet.m_AvatarMemory;
    EvaluateAvatarDX(*m_BindingsDataSet.m_GenericBindingConstant->controllerBindingConstant, *m_AvatarDataSet.m_AvatarInput, memory,
                     *m_AvatarDataSet.m_AvatarWorkspace, avatarOutput);
    const bool human = avatar.isHuman();
    const bool motionCurves = m_BindingsDataSet.m_AnimationSetBindings->animationSet->m_HasMotionCurves;
    MotionOutput* motion = avatarOutput.m_MotionOutput;
    if (motion != nullptr && (human || avatar.m_RootMotionBoneIndex != -1 || motionCurves))
    {
        const float hs = human ? avatar.m_Human->m_HumanScale : 1.0F;
        if (human)
        {
            motion->m_TargetX.t = motion->m_TargetX.t * math::float4(hs);
            TargetMatch();
            m_MustCompleteMatch = false;
        }
        const math::float4 q = NormalizeQuat(memory.m_AvatarX.q);
        const math::float4 s = memory.m_AvatarX.s;
        m_DeltaPosition = ToVector3(Rotate(q, Multiply(MotionOutputGetDeltaPosition(*motion), s) * math::float4(hs)));
        m_DeltaRotation = ToQuaternion(NormalizeQuat(MotionOutputGetDeltaRotation(*motion)));
        m_AnimatorVelocity = ToVector3(Rotate(q, Multiply(motion->m_Velocity, s) * math::float4(hs)));
        m_AnimatorAngularVelocity = ToVector3(Rotate(q, motion->m_AngularVelocity));
    }
    if (human || avatar.m_RootMotionBoneIndex != -1 || motionCurves)
        EvaluateAvatarX(avatar, *m_AvatarDataSet.m_AvatarInput, avatarOutput, memory, *m_AvatarDataSet.m_AvatarWorkspace);
    if (human && motion != nullptr)
    {
        const math::trsX& r = memory.m_AvatarX;
        const float hs = avatar.m_Human->m_HumanScale;
        const math::float4 target = Rotate(r.q, Multiply(motion->m_TargetX.t, r.s));
        m_TargetPosition = ToVector3(r.t + target);
        m_TargetRotation = ToQuaternion(NormalizeQuat(QuatMul(r.q, motion->m_TargetX.q)));
        m_PivotPosition = ToVector3(r.t + Rotate(r.q, Multiply(r.s, memory.m_Pivot * math::float4(hs))));
    }
}

bool Animator::IsInMatchTargetState() const
{
    if (!IsValid() || m_Controller.GetInstanceID() == 0 || m_ControllerPlayable == nullptr || m_ControllerPlayable->GetLayerCount() < 1)
        return false;
    AnimatorStateInfo info;
    if (!m_ControllerPlayable->GetAnimatorStateInfo(0, kCurrentState, info))
        return false;
    return m_Match.stateID == info.fullPathHash || m_Match.stateID == info.nameHash || m_Match.stateID == info.pathHash;
}

bool Animator::ShouldInterruptMatchTarget() const
{
    if (m_Match.startTime < 0.0F)
        return false;
    const bool inTransition = m_ControllerPlayable != nullptr && m_ControllerPlayable->GetLayerCount() > 0 &&
                              m_ControllerPlayable->IsInTransitionInternal(0);
    return inTransition || !IsInMatchTargetState();
}

void Animator::TargetMatch()
{
    if (ShouldInterruptMatchTarget())
        m_MustCompleteMatch = true;
    if (!IsValid() || m_Match.startTime < 0.0F)
        return;
    const AvatarConstant& avatar = *m_AvatarDataSet.m_AvatarConstant;
    AvatarOutput& output = *m_AvatarDataSet.m_AvatarOutput;
    MotionOutput* motion = output.m_MotionOutput;
    if (motion == nullptr)
        return;
    const AvatarInput& input = *m_AvatarDataSet.m_AvatarInput;
    const math::trsX& r = m_AvatarDataSet.m_AvatarMemory->m_AvatarX;
    const float hs = avatar.isHuman() ? avatar.m_Human->m_HumanScale : 1.0F;
    math::trsX d = MotionOutputGetDeltaTransform(*motion);
    const math::float4 rootT = r.t + Rotate(r.q, Multiply(r.s, d.t * math::float4(hs)));
    const math::float4 rootQ = NormalizeQuat(QuatMul(r.q, d.q));
    const math::float4 rootS = Multiply(r.s, d.s);

    float n = 0.0F, length = 1.0F;
    AnimatorStateInfo info;
    if (m_ControllerPlayable != nullptr && m_ControllerPlayable->GetLayerCount() > 0 &&
        m_ControllerPlayable->GetAnimatorStateInfo(0, kCurrentState, info))
    {
        n = info.normalizedTime;
        length = info.length;
    }
    if (n < m_Match.startTime)
        return;
    float remaining = input.m_TargetTime - n;
    if (!(remaining > 0.0F))
        remaining = input.m_TargetTime;
    // A state without length has no rate to spread the correction over: finish it at once.
    float f = remaining == 0.0F || !(length > 0.0F) ? 1.0F : (input.m_DeltaTime / length) / remaining;
    if (f < 0.0F)
        f = 0.0F;
    math::trsX x = motion->m_TargetX;
    const int target = input.m_TargetIndex;
    if (m_MustCompleteMatch)
    {
        f = 1.0F;
        if (target == 0)
            x = math::trsX();
        else if (target == 1 && output.m_HumanPoseOutput != nullptr)
            x = output.m_HumanPoseOutput->m_RootX;
        else if (target >= 2 && target <= 5 && output.m_HumanPoseOutput != nullptr)
            x = output.m_HumanPoseOutput->m_GoalArray[target - 2].m_X;
    }
    else if (f > 1.0F)
        f = 1.0F;
    if (target >= 2 && target <= 5)
        x.q = NormalizeQuat(QuatMul(x.q, human::HumanGetGoalOrientationOffset((human::Goal)(target - 2))));

    const math::float4 conj = QuatConj(rootQ);
    const Vector3f matchPosition = m_Match.position;
    const math::float4 toMatch = math::float4(matchPosition.x, matchPosition.y, matchPosition.z, 0.0F) - rootT;
    const math::float4 local = Rotate(conj, toMatch);
    const Quaternionf& mr = m_Match.rotation;
    const math::float4 rl = NormalizeQuat(QuatMul(conj, math::float4(mr.x, mr.y, mr.z, mr.w)));
    float correction[3] = {0, 0, 0};
    const float weights[3] = {m_Match.positionWeight.x, m_Match.positionWeight.y, m_Match.positionWeight.z};
    const float p[3] = {local.x(), local.y(), local.z()};
    const float s[3] = {rootS.x(), rootS.y(), rootS.z()};
    const float t[3] = {x.t.x(), x.t.y(), x.t.z()};
    for (int i = 0; i < 3; ++i)
        // A zero scale component leaves nothing to correct along it.
        if (s[i] != 0.0F)
            correction[i] = (p[i] / s[i] - t[i]) / hs * (weights[i] * f);
    math::float4 e = QuatMul(rl, QuatConj(x.q));
    if (e.w() < 0.0F)
        e = e * math::float4(-1.0F);
    const float w = m_Match.rotationWeight * f;
    const math::float4 identity = math::quatIdentity();
    const math::float4 rc = NormalizeQuat(identity + (e - identity) * math::float4(w));
    d.t = d.t + Rotate(d.q, Multiply(math::float4(correction[0], correction[1], correction[2], 0.0F), d.s));
    d.q = NormalizeQuat(QuatMul(d.q, rc));
    MotionOutputSetDeltaTransform(*motion, d);
    if (f >= 1.0F)
    {
        m_Match.startTime = -1.0F;
        m_Match.stateID = -1;
    }
}

void Animator::FireAnimationEvents()
{
    if (m_FireEvents && m_BoundPlayable != nullptr)
    {
        for (size_t i = 0; i < m_AnimationEvents.size() && IsValid(); ++i)
        {
            AnimationClipEventInfo& record = m_AnimationEvents[i];
            AnimatorClipInfo clipInfo;
            clipInfo.clip = PPtr<Object>(record.clipInstanceID);
            clipInfo.weight = record.weight;
            if (record.clip != nullptr)
                record.clip->FireAnimationEvents(record.previousTime, record.time, *this, &record.stateInfo, &clipInfo,
                                                 std::signbit(record.speed));
        }
    }
    m_AnimationEvents.clear();
    m_AnimationEvents.shrink_to_fit();
}

bool Animator::FireBehaviours(uint32_t messages)
{
    if (m_BoundPlayable == nullptr)
        return false;
    bool handled = false;
    dynamic_array<AnimatorControllerPlayable*> playables(m_ControllerPlayables, kMemTempAlloc);
    for (AnimatorControllerPlayable* playable : playables)
    {
        if (!m_AvatarDataSet.m_IsValid)
            break;
        const AnimatorControllerPlayable::Memory& memory = playable->GetMemory();
        if (memory.m_Constant == nullptr || memory.m_Memory == nullptr || memory.m_Workspace == nullptr ||
            !playable->HasStateMachineBehaviour() || memory.m_Memory->m_FirstEval == 0)
            continue;
        const ControllerConstant& controller = *memory.m_Constant;
        for (uint32_t machine = 0; machine < controller.m_StateMachineCount && m_AvatarDataSet.m_IsValid; ++machine)
        {
            for (uint32_t layer = 0; layer < controller.m_LayerCount; ++layer)
            {
                if (m_BindingsDataSet.m_GenericBindingConstant == nullptr)
                    break;
                if (controller.m_LayerArray[layer]->m_StateMachineIndex != machine)
                    continue;
                const statemachine::StateMachineOutput& smOutput = *memory.m_Workspace->m_StateMachineOutput[machine];
                const statemachine::StateMachineMemory& smMemory = *memory.m_Memory->m_StateMachineMemory[machine];
                const bool exiting = (smOutput.m_CurrentMessage & kStateMachineMessageExit) != 0;
                const uint32_t sets[2] = {smOutput.m_CurrentMessage & messages, smOutput.m_NextMessage & messages};
                const uint32_t states[2] = {exiting ? smMemory.m_ExitStateIndex : smMemory.m_CurrentStateIndex,
                                            exiting ? smMemory.m_CurrentStateIndex : smMemory.m_NextStateIndex};
                for (int k = 0; k < 2; ++k)
                {
                    if (sets[k] == 0)
                        continue;
                    AnimatorStateInfo info;
                    if (playable->GetAnimatorStateInfoFromStateIndex((int)layer, states[k], info))
                        handled = playable->GetBehaviourPlayer().FireStateBehaviour(info, (int)layer, sets[k]) || handled;
                }
            }
        }
    }
    return handled;
}

void Animator::ApplyOnAnimatorMove()
{
    m_PassFlags |= kInMovePass;
    bool handled = false;
    Zuvev::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && (gameObject->GetSupportedMessages() & Zuvev::kAnimatorMoveSupported) != 0)
    {
        MessageData data;
        gameObject->SendMessageAny(kAnimatorMove, data);
        handled = true;
    }
    bool byBehaviour = false;
    {
        DisableImmediateDestruction scope;
        byBehaviour = FireBehaviours(kStateMachineMessageMove);
    }
    if (!handled && !byBehaviour && IsValid())
    {
        if (m_ApplyRootMotion)
            ApplyBuiltinRootMotion();
        const AnimatorGenericBindingConstant& generic = *m_BindingsDataSet.m_GenericBindingConstant;
        if (HasGenericRootTransformPropertyValues(generic, m_ApplyRootMotion) && m_AvatarDataSet.m_AvatarOutput->m_DynamicValuesOutput != nullptr)
            SetGenericRootTransformPropertyValues(generic, *m_AvatarDataSet.m_AvatarOutput->m_DynamicValuesOutput, GetComponentTransform(),
                                                  m_ApplyRootMotion);
    }
    if (m_AvatarDataSet.m_IsValid && QueryComponentTransform() != nullptr)
    {
        Vector3f position;
        Quaternionf rotation;
        GetComponentTransform().GetPositionAndRotation(position, rotation);
        m_AvatarDataSet.m_AvatarMemory->m_AvatarX.t = math::float4(position.x, position.y, position.z, 0.0F);
        m_AvatarDataSet.m_AvatarMemory->m_AvatarX.q = math::float4(rotation.x, rotation.y, rotation.z, rotation.w);
    }
    m_PassFlags &= ~kInMovePass;
}

void Animator::ApplyBuiltinRootMotion()
{
    if ((m_PassFlags & kInMovePass) == 0)
        return;
    const bool valid = m_AvatarDataSet.m_IsValid;
    const math::float4 q = valid ? NormalizeQuat(m_AvatarDataSet.m_AvatarMemory->m_AvatarX.q) : math::quatIdentity();
    const MotionOutput* motion = valid ? m_AvatarDataSet.m_AvatarOutput->m_MotionOutput : nullptr;
    RootMotionData rootMotion;
    rootMotion.deltaPosition = m_DeltaPosition;
    rootMotion.targetRotation = ToQuaternion(q);
    rootMotion.gravityWeight = motion != nullptr ? motion->m_GravityWeight : 0.0F;
    rootMotion.didApply = false;
    if (Zuvev::GameObject* gameObject = GetGameObjectPtr())
    {
        MessageData data;
        data.type = MessageIdentifier::kRootMotionParameter;
        data.data = reinterpret_cast<intptr_t>(&rootMotion);
        gameObject->SendMessageAny(kAnimatorMoveBuiltin, data);
    }
    if (rootMotion.didApply)
        return;
    const AnimatorGenericBindingConstant* generic = m_BindingsDataSet.m_GenericBindingConstant;
    if (generic != nullptr && generic->hasRectTransform && m_AnimatorVelocity == Vector3f(0, 0, 0) &&
        m_AnimatorAngularVelocity == Vector3f(0, 0, 0))
        return;
    const math::float4 t = valid ? m_AvatarDataSet.m_AvatarMemory->m_AvatarX.t : math::float4(0.0F);
    GetComponentTransform().SetPositionAndRotationSafe(ToVector3(t), rootMotion.targetRotation);
}

void Animator::ApplyOnAnimatorIK(int layer)
{
    m_PassFlags |= kInIKPass;
    Zuvev::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && (gameObject->GetSupportedMessages() & Zuvev::kAnimatorIKSupported) != 0)
    {
        MessageData data = MessageData::Int(layer);
        gameObject->SendMessageAny(kAnimatorIK, data);
    }
    {
        DisableImmediateDestruction scope;
        FireBehaviours(kStateMachineMessageIK);
    }
    m_PassFlags &= ~kInIKPass;
}

void Animator::RetargetStep()
{
    bool full = true;
    if (m_AvatarDataSet.m_AvatarInput->m_NoSecondHumanPose && m_ControllerPlayable != nullptr &&
        m_ControllerPlayable->GetMemory().m_Constant != nullptr && m_ControllerPlayable->GetLayerCount() != 1)
        full = false;
    EvaluateAvatarRetarget(*m_AvatarDataSet.m_AvatarConstant, *m_AvatarDataSet.m_AvatarInput, *m_AvatarDataSet.m_AvatarOutput,
                           *m_AvatarDataSet.m_AvatarMemory, *m_AvatarDataSet.m_AvatarWorkspace, full);
}

void Animator::IKStep()
{
    if (!m_AvatarDataSet.m_IKNeeded)
        return;
    EvaluateAvatarIK(*m_AvatarDataSet.m_AvatarConstant, *m_AvatarDataSet.m_AvatarInput, *m_AvatarDataSet.m_AvatarOutput,
                     *m_AvatarDataSet.m_AvatarMemory, *m_AvatarDataSet.m_AvatarWorkspace, m_AvatarDataSet.m_DefaultIKPass);
    EvaluateAvatarEnd(*m_AvatarDataSet.m_AvatarConstant, *m_AvatarDataSet.m_AvatarInput, *m_AvatarDataSet.m_AvatarOutput,
                      *m_AvatarDataSet.m_AvatarMemory, *m_AvatarDataSet.m_AvatarWorkspace);
    m_AvatarDataSet.m_IKNeeded = false;
}

void Animator::WriteStep()
{
    if (!m_AvatarDataSet.m_WriteNeeded)
        return;
    m_AvatarDataSet.m_WriteNeeded = false;
    // Without a hierarchy the flattened skeleton is not written out here.
    if (!m_HasTransformHierarchy)
        return;
    const AvatarOutput& output = *m_AvatarDataSet.m_AvatarOutput;
    if (m_AvatarDataSet.m_AvatarConstant->isHuman() && m_AvatarDataSet.m_AvatarBindingConstant != nullptr &&
        output.m_SkeletonPoseOutput != nullptr)
        SetHumanTransformPropertyValues(*m_AvatarDataSet.m_AvatarBindingConstant, *output.m_SkeletonPoseOutput, true);
    if (output.m_DynamicValuesOutput != nullptr)
        SetGenericTransformPropertyValues(*m_BindingsDataSet.m_GenericBindingConstant, *output.m_DynamicValuesOutput, &GetComponentTransform());
}

void Animator::WriteProperties()
{
    const ValueArray* values = m_AvatarDataSet.m_AvatarOutput->m_DynamicValuesOutput;
    if (values == nullptr)
        return;
    SetGenericFloatPropertyValues(*m_BindingsDataSet.m_GenericBindingConstant, *values);
    if (!IsValid())
        return;
    SetGenericPPtrPropertyValues(*m_BindingsDataSet.m_GenericBindingConstant, *values);
    if (m_HasTransformHierarchy)
        SetTransformPropertyApplyMainThread(GetComponentTransform());
}

// ------------------------------------------------------------------ script operations

AnimatorControllerPlayable* Animator::FirstControllerPlayable()
{
    if (m_BoundPlayable == nullptr)
        return nullptr;
    if (m_ControllerPlayables.empty())
        m_BoundPlayable->CollectAnimatorControllerPlayables(m_ControllerPlayables);
    return m_ControllerPlayables.empty() ? nullptr : m_ControllerPlayables[0];
}

int Animator::SetTrigger(int id)
{
    AnimatorControllerPlayable* playable = FirstControllerPlayable();
    return playable != nullptr ? playable->SetTrigger((uint32_t)id) : (int)kAnimatorHasNoController;
}

int Animator::ResetTrigger(int id)
{
    AnimatorControllerPlayable* playable = FirstControllerPlayable();
    return playable != nullptr ? playable->ResetTrigger((uint32_t)id) : (int)kAnimatorHasNoController;
}

bool Animator::GetAnimatorStateInfo(int layer, StateInfoIndex which, AnimatorStateInfo& info)
{
    AnimatorControllerPlayable* playable = FirstControllerPlayable();
    return playable != nullptr && playable->GetAnimatorStateInfo(layer, which, info);
}

void Animator::ValidateParameterString(int result, const char* name) const
{
    const char* format = nullptr;
    if (result == kParameterIsControlledByCurve)
        format = "Parameter '%s' is controlled by a curve.";
    else if (result == kParameterDoesNotExist)
        format = "Parameter '%s' does not exist.";
    else if (result == kParameterMismatchType)
        format = "Parameter type '%s' does not match.";
    if (format == nullptr)
        return;
    char message[512];
    std::snprintf(message, sizeof message, format, name);
    DebugStringToFile(message, 0, __FILE__, __LINE__, kScriptingWarning, GetInstanceID());
}

uint32_t Animator::StringToHash(const char* name)
{
    return CRCDone(CRCFeed(CRCBegin(), name, std::strlen(name)));
}

uint32_t Animator::ScriptingStringToCRC32(const ICallString& name)
{
    if (name.IsNull())
        return 0;
    const std::string text = name.AsStdString();
    return StringToHash(text.c_str());
}

void Animator::AnimatorClipInfoToMono(const AnimatorClipInfo& info, MonoAnimatorClipInfo& mono)
{
    Object* clip = info.clip;
    mono.clipInstanceID = clip != nullptr ? clip->GetInstanceID() : 0;
    mono.weight = info.weight;
}

// ------------------------------------------------------------------ visibility

void Animator::InitializeVisibilityCulling()
{
    if (!IsActive())
        return;
    ClearContainedRenderers();
    if (m_CullingMode == kAlwaysAnimate)
    {
        m_Visible = true;
        return;
    }
    RecomputeContainedRenderersRecurse(GetComponentTransform());
    if (m_ContainedRenderers.empty())
        m_Visible = false;
}

void Animator::RecomputeContainedRenderersRecurse(Transform& transform)
{
    if (Zuvev::GameObject* gameObject = transform.GetGameObjectPtr())
        if (Renderer* renderer = gameObject->QueryComponent<Renderer>())
        {
            m_ContainedRenderers.push_back(renderer);
            renderer->AddEvent(&AnimatorVisibilityCallback, this);
        }
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        RecomputeContainedRenderersRecurse(transform.GetChild(i));
}

bool Animator::IsAnyRendererVisible() const
{
    for (const Renderer* renderer : m_ContainedRenderers)
        if (renderer->GetSceneHandle() != -1 && renderer->IsVisibleInScene())
            return true;
    return false;
}

void Animator::RemoveContainedRenderer(void* renderer)
{
    for (size_t i = 0; i < m_ContainedRenderers.size(); ++i)
        if (static_cast<Object*>(m_ContainedRenderers[i]) == static_cast<Object*>(renderer))
        {
            m_ContainedRenderers[i] = m_ContainedRenderers.back();
            m_ContainedRenderers.pop_back();
            return;
        }
}

void Animator::ClearContainedRenderers()
{
    for (Renderer* renderer : m_ContainedRenderers)
        renderer->RemoveEvent(&AnimatorVisibilityCallback, this);
    m_ContainedRenderers.clear();
}

void Animator::SetVisibleRenderers(bool visible)
{
    const bool wasVisible = m_Visible;
    m_Visible = visible;
    TimeManager* time = GetTimeManagerPtr();
    if (wasVisible || !visible || !IsWorldPlaying() || time == nullptr || time->GetDeltaTime() == 0.0F || GetController() == nullptr)
        return;
    if (!Prepare())
        return;
    const bool fkWorthy = m_CullingMode == kCullCompletely || m_AvatarDataSet.m_AvatarMemory->m_FirstEval;
    m_AvatarDataSet.m_AvatarMemory->m_FirstEval = true;
    m_AvatarDataSet.m_AvatarMemory->m_SkeletonPoseOutputReady = false;
    if (m_ControllerPlayable == nullptr)
        return;
    GetController()->Tick(time->GetDeltaTime());
    dynamic_array<DirectorJob> jobs(kMemTempAlloc);
    jobs.push_back(DirectorJob{GetController(), this, -1, m_ControllerPlayable, 0});
    UpdateAvatars(jobs, fkWorthy, true, true);
}

void Animator::ClearRelatedPropertyBlocks()
{
    for (int32_t id : m_PropertyBlockRenderers)
        if (Renderer* renderer = dynamic_cast<Renderer*>(Object::IDToPointer(id)))
            renderer->ClearCustomProperties();
    m_PropertyBlockRenderers.clear();
}

void Animator::CollectAnimatedRenderers()
{
    const AnimatorGenericBindingConstant* generic = m_BindingsDataSet.m_GenericBindingConstant;
    if (generic == nullptr)
        return;
    const Object* previous = nullptr;
    for (uint64_t i = 0; i < generic->genericBindingCount; ++i)
    {
        const BoundCurve& bound = generic->genericBindings[i];
        if (bound.bindType != kBindMaterialProperty || bound.targetObject == previous)
            continue;
        previous = bound.targetObject;
        m_PropertyBlockRenderers.push_back(previous != nullptr ? previous->GetInstanceID() : 0);
    }
}

void Animator::OnAddComponent(Object* component)
{
    if (component != nullptr && Object::IsDerivedFromClassID(component->GetClassID(), kRendererClassID))
        InitializeVisibilityCulling();
}

IMPLEMENT_OBJECT_SERIALIZE(Animator)
