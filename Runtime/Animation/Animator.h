#pragma once
// The animator (class 95, base DirectorPlayer): animates its game object's
// hierarchy from a controller asset, through the controller playable it
// makes from it, or from a graph the director hands in. The director calls
// it at two stages with every animator of the stage in one batch: the FK
// pass (state machines, graph evaluation, root motion, events, behaviours,
// OnAnimatorMove) and the IK pass (retarget, IK, OnAnimatorIK, writes).
// Animators whose renderers are all invisible skip work by culling mode.
//
// Stored layout (version 3): the director player's fields, then "m_Avatar",
// "m_Controller", "m_CullingMode", "m_UpdateMode", "m_ApplyRootMotion",
// "m_LinearVelocityBlending", alignment, "m_HasTransformHierarchy",
// "m_AllowConstantClipSamplingOptimization", alignment. Version 2 stored a
// bool "m_AnimatePhysics" after "m_LinearVelocityBlending": it becomes the
// update mode.
//
// Without an avatar the animator runs on a default avatar of its own (no
// skeleton, no human). An animator without a transform hierarchy evaluates
// but writes no transform.
//
// Threads: main thread. The director's prepare pass of its graph runs on
// the main thread too: the bound root is an animation playable, which is
// never multithreadable.

#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Director/AnimationPlayable.h"
#include "Runtime/Animation/Director/AnimatorControllerPlayable.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Director/Core/DirectorPlayer.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/UserList.h"
#include "Runtime/zevuvaz/animation/Avatar.h"
#include "Runtime/zevuvaz/memory/Allocator.h"

struct ICallString;
class Renderer;
class RuntimeAnimatorController;
class Transform;
namespace ZuvevEngine
{
namespace Animation
{
struct AnimatorGenericBindingConstant;
struct AvatarBindingConstant;
struct AnimationSetBindings;
}
}
namespace zevuvaz
{
namespace animation
{
struct AnimationSetMemory;
}
}

// The animator's own result beside the controller playable's codes: it has
// no controller playable to ask.
enum { kAnimatorHasNoController = 64 };

class Animator : public DirectorPlayer
{
public:
    enum CullingMode
    {
        kAlwaysAnimate = 0,
        kCullUpdateTransforms = 1,
        kCullCompletely = 2,
    };
    enum UpdateMode
    {
        kNormal = 0,
        kAnimatePhysics = 1,
        kUnscaledTime = 2,
    };

    struct AvatarDataSet
    {
        const zevuvaz::animation::AvatarConstant* m_AvatarConstant = nullptr;
        zevuvaz::animation::AvatarInput* m_AvatarInput = nullptr;
        zevuvaz::animation::AvatarOutput* m_AvatarOutput = nullptr;
        zevuvaz::animation::AvatarMemory* m_AvatarMemory = nullptr;
        zevuvaz::animation::AvatarWorkspace* m_AvatarWorkspace = nullptr;
        ZuvevEngine::Animation::AvatarBindingConstant* m_AvatarBindingConstant = nullptr;
        bool m_OwnsAvatarConstant = false;
        bool m_IsValid = false;
        // The workspace's pass flags of the IK pass.
        bool m_IKNeeded = false;
        bool m_DefaultIKPass = false;
        bool m_WriteNeeded = false;
        zevuvaz::memory::ZevuvazAllocator m_Allocator{kMemAnimation};

        void Reset();
    };

    struct BindingsDataSet
    {
        ZuvevEngine::Animation::AnimatorGenericBindingConstant* m_GenericBindingConstant = nullptr;
        const ZuvevEngine::Animation::AnimationSetBindings* m_AnimationSetBindings = nullptr;
        zevuvaz::animation::AnimationSetMemory* m_AnimationSetMemory = nullptr;
        zevuvaz::memory::ZevuvazAllocator m_Allocator{kMemAnimation};
    };

    Animator(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Animator() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 95; }
    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass();
    // The script method cache's validators of the behaviour callbacks (slots
    // 21 to 27), part of the class initialisation; again replaces them.
    static void RegisterStateMachineValidators();

    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void Deactivate(Zuvev::DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    void GetStages(dynamic_array<StageDesc>& stages) override;
    void PostProcessTopologyChangeMultithreaded(const FrameData& frame, Playable* root, int port) override;
    DirectorUpdateMode GetTimeUpdateMode() const override;
    void SetPrepareStage() override;
    virtual void TransformChanged(int mask);

    DECLARE_OBJECT_SERIALIZE()

    // Serialized settings.
    CullingMode GetCullingMode() const { return (CullingMode)m_CullingMode; }
    void SetCullingMode(CullingMode mode) { m_CullingMode = mode; }
    UpdateMode GetUpdateMode() const { return (UpdateMode)m_UpdateMode; }
    void SetUpdateMode(UpdateMode mode) { m_UpdateMode = mode; }
    bool GetApplyRootMotion() const { return m_ApplyRootMotion; }
    void SetApplyRootMotion(bool apply) { m_ApplyRootMotion = apply; }
    bool GetHasTransformHierarchy() const { return m_HasTransformHierarchy; }
    bool GetAllowConstantClipSamplingOptimization() const { return m_AllowConstantClipSamplingOptimization; }
    void SetAllowConstantClipSamplingOptimization(bool allow) { m_AllowConstantClipSamplingOptimization = allow; }
    void SetAvatar(Avatar* avatar);
    Avatar* GetAvatar() const;
    void SetRuntimeAnimatorController(PPtr<RuntimeAnimatorController> controller);
    RuntimeAnimatorController* GetRuntimeAnimatorController() const;
    bool IsHuman() const;

    // Binds the data sets when they are not; writes the speed into the
    // controller input. Whether the animator has data to evaluate.
    bool Prepare();
    bool IsValid() const { return m_AvatarDataSet.m_IsValid && m_BindingsDataSet.m_GenericBindingConstant != nullptr; }
    void CreateObject();
    void ClearObject();
    void ClearBindings();
    // The graph root the director hands in; a foreign graph retires the
    // animator's own controller playable and forgets the controller.
    void SetPlayable(AnimationPlayable* playable);
    void WriteDefaultValuesNoDirty();
    Transform& GetAvatarRoot();

    // The director's two batched passes.
    static void BatchedFKPass(const dynamic_array<DirectorJob>& jobs);
    static void BatchedIKPass(const dynamic_array<DirectorJob>& jobs);
    static void UpdateAvatars(const dynamic_array<DirectorJob>& jobs, bool fkPass, bool ikPass, bool force);

    // Script operations. Results are GetSetValueResult bits, or
    // kAnimatorHasNoController.
    int SetTrigger(int id);
    int ResetTrigger(int id);
    bool GetAnimatorStateInfo(int layer, StateInfoIndex which, AnimatorStateInfo& info);
    // Warns, with the animator as context, for 2, 4 and 16.
    void ValidateParameterString(int result, const char* name) const;
    static uint32_t ScriptingStringToCRC32(const ICallString& name);
    static uint32_t StringToHash(const char* name);
    static void AnimatorClipInfoToMono(const AnimatorClipInfo& info, MonoAnimatorClipInfo& mono);

    // Visibility.
    void InitializeVisibilityCulling();
    void SetVisibleRenderers(bool visible);
    bool IsAnyRendererVisible() const;
    void RemoveContainedRenderer(void* renderer);
    void OnAddComponent(Object* component);
    bool IsVisible() const { return m_Visible; }
    size_t GetContainedRendererCount() const { return m_ContainedRenderers.size(); }
    const dynamic_array<int32_t>& GetPropertyBlockRenderers() const { return m_PropertyBlockRenderers; }

    // Root motion of the last evaluation, in world space.
    const Vector3f& GetDeltaPosition() const { return m_DeltaPosition; }
    const Quaternionf& GetDeltaRotation() const { return m_DeltaRotation; }
    const Vector3f& GetVelocity() const { return m_AnimatorVelocity; }
    const Vector3f& GetAngularVelocity() const { return m_AnimatorAngularVelocity; }
    // A pending target match (no script call starts one in this player).
    struct MatchTarget
    {
        float startTime = -1.0F;
        int32_t stateID = -1;
        Vector3f position = Vector3f(0, 0, 0);
        Quaternionf rotation = Quaternionf(0, 0, 0, 1);
        Vector3f positionWeight = Vector3f(1, 1, 1);
        float rotationWeight = 0.0F;
    };
    MatchTarget& GetMatchTarget() { return m_Match; }
    void TargetMatch();

    const AvatarDataSet& GetAvatarDataSet() const { return m_AvatarDataSet; }
    const BindingsDataSet& GetBindingsDataSet() const { return m_BindingsDataSet; }
    AnimatorControllerPlayable* GetControllerPlayable() const { return m_ControllerPlayable; }
    AnimationPlayable* GetBoundPlayable() const { return m_BoundPlayable; }
    const dynamic_array<AnimatorControllerPlayable*>& GetControllerPlayables() const { return m_ControllerPlayables; }

private:
    void SetupAvatarDataSet(const zevuvaz::animation::AvatarConstant* constant, AvatarDataSet& set);
    void SetupBindingsDataSet(const zevuvaz::animation::ControllerConstant* controller,
                              const ZuvevEngine::Animation::AnimationSetBindings* bindings);
    void CreateBindings();
    void CreatePlayableMemory();
    void ClearPlayableMemory();
    void SetupAnimationClipsCache();
    void SetupPlayableConstant();
    void DestroyControllerPlayable();
    // The bound graph's first controller playable (the one script calls ask), collected on first use.
    AnimatorControllerPlayable* FirstControllerPlayable();

    void InitStep(float dt);
    void EvaluateController(float dt);
    void ProcessAnimationsStep();
    void FireAnimationEvents();
    bool FireBehaviours(uint32_t messages);
    void ApplyOnAnimatorMove();
    void ApplyBuiltinRootMotion();
    void ApplyOnAnimatorIK(int layer);
    void RetargetStep();
    void IKStep();
    void WriteStep();
    void WriteProperties();
    bool ShouldInterruptMatchTarget() const;
    bool IsInMatchTargetState() const;

    void ClearContainedRenderers();
    void ClearRelatedPropertyBlocks();
    void CollectAnimatedRenderers();
    void RecomputeContainedRenderersRecurse(Transform& transform);

    AnimationPlayableEvaluationConstant m_EvaluationConstant;
    bool m_Visible;
    int32_t m_CullingMode;
    int32_t m_UpdateMode;
    uint32_t m_PassFlags;
    PPtr<Avatar> m_Avatar;
    PPtr<RuntimeAnimatorController> m_Controller;
    AvatarDataSet m_AvatarDataSet;
    BindingsDataSet m_BindingsDataSet;
    zevuvaz::memory::ZevuvazAllocator m_Allocator{kMemAnimation};
    Vector3f m_DeltaPosition;
    Quaternionf m_DeltaRotation;
    Vector3f m_AnimatorVelocity;
    Vector3f m_AnimatorAngularVelocity;
    Vector3f m_PivotPosition;
    Vector3f m_TargetPosition;
    Quaternionf m_TargetRotation;
    MatchTarget m_Match;
    bool m_MustCompleteMatch;
    bool m_ApplyRootMotion;
    bool m_LinearVelocityBlending;
    float m_Speed;
    bool m_FireEvents;
    bool m_HasTransformHierarchy;
    bool m_AllowConstantClipSamplingOptimization;
    dynamic_array<Renderer*> m_ContainedRenderers{kMemDynamicArray};
    dynamic_array<int32_t> m_PropertyBlockRenderers{kMemDynamicArray};
    UserListNode m_AvatarUser;
    UserList m_UsedObjects;
    dynamic_array<AnimationClipEventInfo> m_AnimationEvents{kMemTempJobAlloc};
    dynamic_array<AnimatorControllerPlayable*> m_ControllerPlayables{kMemAnimation};
    dynamic_array<AnimationClip*> m_AnimationClipsCache{kMemDynamicArray};
    AnimatorControllerPlayable* m_ControllerPlayable;
    AnimationPlayable* m_BoundPlayable;
    // The merged bindings of a bound graph's clips (none with a controller); owned.
    const ZuvevEngine::Animation::AnimationSetBindings* m_AutoBindings = nullptr;
};

template<class TransferFunction>
void Animator::Transfer(TransferFunction& transfer)
{
    DirectorPlayer::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Avatar, "m_Avatar");
    transfer.Transfer(m_Controller, "m_Controller");
    transfer.Transfer(m_CullingMode, "m_CullingMode");
    transfer.Transfer(m_UpdateMode, "m_UpdateMode");
    transfer.Transfer(m_ApplyRootMotion, "m_ApplyRootMotion");
    transfer.Transfer(m_LinearVelocityBlending, "m_LinearVelocityBlending");
    if (transfer.IsSafeBinaryRead() && transfer.IsVersionSmallerOrEqual(2))
    {
        bool animatePhysics = false;
        transfer.Transfer(animatePhysics, "m_AnimatePhysics");
        m_UpdateMode = animatePhysics ? kAnimatePhysics : kNormal;
    }
    transfer.Align();
    transfer.Transfer(m_HasTransformHierarchy, "m_HasTransformHierarchy");
    transfer.Transfer(m_AllowConstantClipSamplingOptimization, "m_AllowConstantClipSamplingOptimization");
    transfer.Align();
}

void RegisterClass_Animator();
