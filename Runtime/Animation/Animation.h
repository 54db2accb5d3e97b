#pragma once
// The legacy animation component (class 111): plays legacy clips on its game
// object and the transforms below it. Each listed clip becomes one named
// AnimationState; scripts play, cross-fade, queue and stop states by name.
// The animation manager calls UpdateAnimation once per frame (once per fixed
// step with m_AnimatePhysics), which advances the enabled states, starts
// queued ones, deletes finished queued clones and, when anything contributes,
// binds the clips' curves (AnimationBinder), blends the states into the scene
// and tells the animated transforms what changed. With culling type 1 the
// component leaves the manager while no renderer below it is visible.
//
// Threads: main thread.

#include <string>
#include <vector>

#include "Runtime/Animation/AnimationBinder.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Misc/Behaviour.h"

class AnimationClip;
class Renderer;

class Animation : public Behaviour
{
public:
    enum { kMaxActiveStates = 32 };
    enum PlayMode
    {
        kStopSameLayer = 0,
        kPlayQueued = 1,
        kStopAll = 4,
    };
    enum CullingType
    {
        kCulling_AlwaysAnimate = 0,
        kCulling_BasedOnRenderers = 1,
    };
    struct QueuedAnimation
    {
        int playMode;
        int queueMode;
        float fadeLength;
        AnimationState* state;
    };
    typedef std::vector<AnimationState*> AnimationStates;

    Animation(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Animation() override;
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 111; }
    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass();

    DECLARE_OBJECT_SERIALIZE()
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(Zuvev::DeactivateOperation operation) override;
    void MainThreadCleanup() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // The default clip's state; false when there is none (logged when the clip is not listed).
    bool Play(int playMode);
    // True in every case, also when no state has the name (logged).
    bool Play(const std::string& name, int playMode);
    void Play(AnimationState& state, int playMode);
    void CrossFade(const std::string& name, float fadeLength, int playMode);
    void CrossFade(AnimationState& state, float fadeLength, int playMode, bool clearQueue);
    AnimationState* QueueCrossFade(const std::string& name, float fadeLength, int queueMode, int playMode);
    AnimationState* QueueCrossFade(AnimationState& state, float fadeLength, int queueMode, int playMode);
    void Stop();
    // Any state enabled; does not build the states.
    bool IsPlaying() const;

    AnimationState* GetState(const std::string& name);
    AnimationState* GetState(AnimationClip* clip);
    AnimationState* CloneAnimation(AnimationState* state);
    void BuildAnimationStates();
    // Built by any operation that needs them.
    const AnimationStates& GetStates() const { return m_AnimationStates; }
    int GetAnimationStateCount() { BuildAnimationStates(); return (int)m_AnimationStates.size(); }
    AnimationState& GetAnimationStateAtIndex(int index) { return *m_AnimationStates[(size_t)index]; }

    void UpdateAnimation(double time);
    void SampleInternal();
    void SyncLayerTime(int layer);

    // Culling by renderer visibility (culling type 1).
    void RecomputeContainedRenderers();
    void CheckRendererVisibleState();
    void SetVisibleInternal(bool visible);
    void RemoveContainedRenderer(Renderer* renderer);
    bool IsVisible() const { return m_Visible; }

    // Binding (AnimationBinder) and its validity.
    void RebuildStateForEverything();
    void ValidateBoundCurves();
    void CleanupBoundCurves();
    const std::vector<BoundCurveDeprecated>& GetBoundCurves() const { return m_BoundCurves; }

    // Blending of the states into the bound values.
    bool RebuildBoundStateMask();
    void BlendOptimized();
    void BlendGeneric();
    void BlendAdditive();

    ListNode<Animation>& GetManagerNode() { return m_AnimationManagerNode; }

    PPtr<AnimationClip> m_Animation;
    std::vector<PPtr<AnimationClip>> m_Animations;
    int m_WrapMode = 0;
    bool m_PlayAutomatically = true;
    bool m_AnimatePhysics = false;
    int m_CullingType = kCulling_AlwaysAnimate;
    // Layers whose enabled states share one normalised time; nothing adds to it in this player.
    std::vector<int> m_SyncLayers;

private:
    enum DirtyFlags
    {
        kRebindDirtyMask = AnimationState::kRebindDirtyMask,
        kLayersDirtyMask = AnimationState::kLayersDirtyMask,
    };

    template<class TransferFunction>
    void TransferCullingType(TransferFunction& transfer);
    void UpdateQueuedAnimations(bool& needsSampling);
    void GetQueueTimes(int layer, float& allTime, float& layerTime) const;
    void ReleaseAnimationStates();
    void ClearContainedRenderers();
    void SendTransformChangedToCachedTransform();
    bool IsInStateList(const AnimationState* state) const;
    // Removes the state from the list and deletes it; rebinds when others shared its curves.
    void DeleteState(size_t index);
    template<bool kMask>
    void BlendCurves(AnimationState** states, int count);

    bool m_Visible = true;
    std::vector<Transform*> m_AnimatedRoots;
    int m_TransformChangedMask = 0;
    std::vector<Renderer*> m_ContainedRenderers;
    std::vector<BoundCurveDeprecated> m_BoundCurves;
    AnimationStates m_AnimationStates;
    AnimationState* m_ActiveAnimationStates[kMaxActiveStates] = {};
    int m_ActiveAnimationStatesSize = 0;
    int m_DirtyMask = 0;
    ListNode<Animation> m_AnimationManagerNode;
    std::vector<QueuedAnimation> m_Queued;
};

// The layer sort of blending: higher layers first; within a layer the larger name first.
bool AnimationStateGreaterLayer(const AnimationState* a, const AnimationState* b);

// The layered per-state weights of one bound curve, normalised to a total of 1: the mask form includes
// state i when bit i of mask is set; the curve form includes blending states with a curve at curveIndex.
template<bool kUseMask>
void CalculateWeights(AnimationState* const* states, int count, int curveIndex, float* weights, uint32_t mask);

void RegisterClass_Animation();
