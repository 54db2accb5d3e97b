#include "Runtime/Animation/Animation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/EventManager.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    const char* const kQueuedCloneSuffix = " - Queued Clone";
    const float kBlendThreshold = 0.0001F;

    void AnimationVisibilityCallback(void* animation, void* renderer, int event)
    {
        Animation& self = *static_cast<Animation*>(animation);
        switch (event)
        {
            case kBecameVisible:
                self.SetVisibleInternal(true);
                break;
            case kBecameInvisible:
                self.CheckRendererVisibleState();
                break;
            case kWillDestroyEvent:
                self.RemoveContainedRenderer(static_cast<Renderer*>(static_cast<Object*>(renderer)));
                self.CheckRendererVisibleState();
                break;
            default:
                break;
        }
    }

    void CollectRenderers(Transform& transform, std::vector<Renderer*>& renderers)
    {
        if (Zuvev::GameObject* gameObject = transform.GetGameObjectPtr())
            if (Renderer* renderer = gameObject->QueryComponent<Renderer>())
                renderers.push_back(renderer);
        for (int i = 0; i < transform.GetChildrenCount(); ++i)
            CollectRenderers(transform.GetChild(i), renderers);
    }

    // Stored culling types 2 and 3 (older renderer-based forms) read as 1.
    int ReadCullingType(int stored) { return stored == 2 || stored == 3 ? Animation::kCulling_BasedOnRenderers : stored; }
}

Animation::Animation(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode), m_AnimationManagerNode(this) {}

Animation::~Animation()
{
    ClearContainedRenderers();
    ReleaseAnimationStates();
    CleanupBoundCurves();
    // Left in the main-thread clean-up; only an object never cleaned up that way is still linked.
    m_AnimationManagerNode.RemoveFromList();
}

void Animation::RegisterClass()
{
    if (Object::ClassIDToRTTI(Behaviour::GetClassIDStatic()) == nullptr)
        Behaviour::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Behaviour::GetClassIDStatic(), "Animation", (int)sizeof(Animation), &ProduceObject<Animation>,
                          false, false);
}

void Animation::InitializeClass()
{
    AnimationState::InitializeClass();
    AnimationManager::InitializeClass();
    RegisterAllowNameConversion("Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics");
    RegisterAllowNameConversion("Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible");
}

void Animation::CleanupClass()
{
    AnimationState::CleanupClass();
    AnimationManager::CleanupClass();
}

void RegisterClass_Animation()
{
    RegisterInitializeClassCallback(Animation::GetClassIDStatic(), &Animation::RegisterClass, &Animation::InitializeClass, nullptr,
                                    &Animation::CleanupClass);
}

template<class TransferFunction>
void Animation::TransferCullingType(TransferFunction& transfer)
{
    transfer.Transfer(m_CullingType, "m_CullingType");
    if (transfer.IsReading())
        m_CullingType = ReadCullingType(m_CullingType);
}

template<class TransferFunction>
void Animation::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Animation, "m_Animation", 2048);
    transfer.Transfer(m_Animations, "m_Animations", 2048);
    if (transfer.IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    if (transfer.IsSafeBinaryRead() && transfer.IsVersionSmallerOrEqual(1))
    {
        bool onlyIfVisible = false;
        transfer.Transfer(onlyIfVisible, "m_AnimateOnlyIfVisible");
        m_CullingType = onlyIfVisible ? kCulling_BasedOnRenderers : kCulling_AlwaysAnimate;
    }
    transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically", 2048);
    transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
    transfer.Align();
    TransferCullingType(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(Animation)

void Animation::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeFromLoad(mode);
    ClearContainedRenderers();
    if (m_CullingType == kCulling_BasedOnRenderers && !m_AnimationStates.empty())
        RecomputeContainedRenderers();
    Zuvev::GameObject* gameObject = GetGameObjectPtr();
    if ((mode & 13) != 0 && m_PlayAutomatically && gameObject != nullptr && gameObject->IsActive() && IsWorldPlaying())
        Play(kStopAll);
}

void Animation::Deactivate(Zuvev::DeactivateOperation operation)
{
    Behaviour::Deactivate(operation);
    Stop();
    CleanupBoundCurves();
}

void Animation::MainThreadCleanup()
{
    m_AnimationManagerNode.RemoveFromList();
    Behaviour::MainThreadCleanup();
}

void Animation::AddToManager()
{
    m_AnimationManagerNode.RemoveFromList();
    AnimationManager* manager = GetAnimationManagerPtr();
    if (manager == nullptr)
        return;
    Zuvev::GameObject* gameObject = GetGameObjectPtr();
    if (IsWorldPlaying())
    {
        if (!GetEnabled())
            return;
        if (!m_Visible && m_CullingType != kCulling_AlwaysAnimate)
            return;
        if (gameObject == nullptr || !gameObject->IsActive() || m_AnimationStates.empty())
            return;
        if (m_AnimatePhysics)
            manager->AddFixedUpdate(m_AnimationManagerNode);
        else
            manager->AddFrameUpdate(m_AnimationManagerNode);
    }
    else if (gameObject != nullptr && gameObject->IsActive())
        manager->AddFrameUpdate(m_AnimationManagerNode);
}

void Animation::RemoveFromManager() { m_AnimationManagerNode.RemoveFromList(); }

// ------------------------------------------------------------------ states

void Animation::BuildAnimationStates()
{
    if (!m_AnimationStates.empty() || m_Animations.empty())
        return;
    m_AnimationStates.reserve(m_Animations.size());
    const double time = GetAnimationCurrentTime();
    for (const PPtr<AnimationClip>& listed : m_Animations)
    {
        AnimationClip* clip = listed;
        if (clip == nullptr)
            continue;
        if (!clip->IsLegacy())
        {
            DebugStringToFile(Format("The AnimationClip '%s' used by the Animation component '%s' must be marked as Legacy.", clip->GetName(),
                                     GetName())
                                  .c_str(),
                              0, __FILE__, __LINE__, kScriptingWarning, clip->GetInstanceID());
            continue;
        }
        AnimationState* state = new AnimationState();
        state->Init(ZuvevStr(clip->GetName()), clip, time, clip->m_WrapMode != 0 ? clip->m_WrapMode : m_WrapMode);
        m_AnimationStates.push_back(state);
    }
    if (m_CullingType == kCulling_BasedOnRenderers)
        RecomputeContainedRenderers();
    m_DirtyMask |= kRebindDirtyMask;
    AddToManager();
}

void Animation::ReleaseAnimationStates()
{
    for (AnimationState* state : m_AnimationStates)
        delete state;
    m_AnimationStates.clear();
    m_Queued.clear();
    m_ActiveAnimationStatesSize = 0;
}

bool Animation::IsInStateList(const AnimationState* state) const
{
    return std::find(m_AnimationStates.begin(), m_AnimationStates.end(), state) != m_AnimationStates.end();
}

AnimationState* Animation::GetState(const std::string& name)
{
    BuildAnimationStates();
    for (AnimationState* state : m_AnimationStates)
        if (state->GetName().size() == name.size() && state->GetName().compare(0, name.size(), name.c_str()) == 0)
            return state;
    return nullptr;
}

AnimationState* Animation::GetState(AnimationClip* clip)
{
    BuildAnimationStates();
    for (AnimationState* state : m_AnimationStates)
        if (state->GetClip() == clip)
            return state;
    return nullptr;
}

namespace
{
    void LogNotFound(const std::string& name, int instanceID)
    {
        DebugStringToFile(Format("The animation state %s could not be played because it couldn't be found!\nPlease attach an animation clip "
                                 "with the name '%s' or call this function only for existing animations.",
                                 name.c_str(), name.c_str())
                              .c_str(),
                          0, __FILE__, __LINE__, kError, instanceID);
    }

    void LogNotAttached(const AnimationState& state, int instanceID)
    {
        DebugStringToFile(Format("The animation state %s could not be played because it is not attached to the animation component!\nYou "
                                 "have to provide an animation state that is attached to the same animation component.",
                                 state.GetName().c_str())
                              .c_str(),
                          0, __FILE__, __LINE__, kError, instanceID);
    }
}

bool Animation::Play(int playMode)
{
    AnimationClip* clip = m_Animation;
    if (clip == nullptr)
        return false;
    AnimationState* state = GetState(clip);
    if (state == nullptr)
    {
        DebugStringToFile("Default clip could not be found in attached animations list.", 0, __FILE__, __LINE__, kLog, GetInstanceID());
        return false;
    }
    Play(*state, playMode);
    return true;
}

bool Animation::Play(const std::string& name, int playMode)
{
    if (playMode == kPlayQueued)
        QueueCrossFade(name, 0.0F, 0, kStopSameLayer);
    else
        CrossFade(name, 0.0F, playMode);
    return true;
}

void Animation::Play(AnimationState& state, int playMode)
{
    if (playMode == kPlayQueued)
        QueueCrossFade(state, 0.0F, 0, kStopSameLayer);
    else
        CrossFade(state, 0.0F, playMode, true);
}

void Animation::CrossFade(const std::string& name, float fadeLength, int playMode)
{
    if (AnimationState* state = GetState(name))
        CrossFade(*state, fadeLength, playMode, true);
    else
        LogNotFound(name, GetInstanceID());
}

void Animation::CrossFade(AnimationState& target, float fadeLength, int playMode, bool clearQueue)
{
    const bool gradual = fadeLength > 0.001F;
    const bool allLayers = (playMode & kStopAll) != 0;
    bool found = false;
    for (AnimationState* state : m_AnimationStates)
    {
        if (!allLayers && state->GetLayer() != target.GetLayer())
            continue;
        if (state == &target)
        {
            state->SetEnabled(true);
            if (gradual)
                state->SetWeightTarget(1.0F, fadeLength, false);
            else
                state->SetWeightTargetImmediate(1.0F, false);
            state->SetupFadeout(fadeLength);
            found = true;
        }
        else if (gradual)
            state->SetWeightTarget(0.0F, fadeLength, true);
        else
        {
            state->Stop();
            state->SetWeight(0.0F);
        }
    }
    if (clearQueue)
    {
        for (size_t i = 0; i < m_Queued.size();)
        {
            AnimationState* queued = m_Queued[i].state;
            if (allLayers || queued->GetLayer() == target.GetLayer())
            {
                queued->Stop();
                queued->SetAutoCleanup();
                queued->SetAutoDestruct();
                m_Queued.erase(m_Queued.begin() + (std::ptrdiff_t)i);
            }
            else
                ++i;
        }
    }
    if (!found)
        LogNotAttached(target, GetInstanceID());
}

AnimationState* Animation::QueueCrossFade(const std::string& name, float fadeLength, int queueMode, int playMode)
{
    if (AnimationState* state = GetState(name))
        return QueueCrossFade(*state, fadeLength, queueMode, playMode);
    LogNotFound(name, GetInstanceID());
    return nullptr;
}

AnimationState* Animation::QueueCrossFade(AnimationState& state, float fadeLength, int queueMode, int playMode)
{
    AnimationState* clone = CloneAnimation(&state);
    if (clone == nullptr)
    {
        LogNotAttached(state, GetInstanceID());
        return nullptr;
    }
    clone->SetAutoCleanup();
    if (queueMode != 0)
        CrossFade(*clone, fadeLength, playMode, true);
    else
        m_Queued.push_back(QueuedAnimation{playMode, 0, fadeLength, clone});
    return clone;
}

AnimationState* Animation::CloneAnimation(AnimationState* source)
{
    BuildAnimationStates();
    if (source == nullptr || !IsInStateList(source))
        return nullptr;
    AnimationState* clone = new AnimationState();
    ZuvevStr name(source->GetName());
    name += kQueuedCloneSuffix;
    clone->Init(name, source->GetClip(), GetAnimationCurrentTime(), source->GetWrapMode());
    clone->SetParentName(std::string(source->GetName().c_str()));
    clone->SetLayer(source->GetLayer());
    clone->SetClonedCurves(*source);
    clone->ClearDirtyMask();
    m_AnimationStates.push_back(clone);
    m_DirtyMask |= kLayersDirtyMask;
    return clone;
}

void Animation::Stop()
{
    for (AnimationState* state : m_AnimationStates)
        state->Stop();
    m_Queued.clear();
}

bool Animation::IsPlaying() const
{
    for (const AnimationState* state : m_AnimationStates)
        if (state->GetEnabled())
            return true;
    return false;
}

// ------------------------------------------------------------------ update

void Animation::GetQueueTimes(int layer, float& allTime, float& layerTime) const
{
    allTime = 0.0F;
    layerTime = 0.0F;
    for (const AnimationState* state : m_AnimationStates)
    {
        if (!state->GetEnabled())
            continue;
        float remaining = std::numeric_limits<float>::infinity();
        if (state->GetWrapMode() == kWrapDefault || state->GetWrapMode() == kWrapClamp)
            remaining = (float)(state->GetRange().second - state->GetTime());
        allTime = std::max(allTime, remaining);
        if (state->GetLayer() == layer)
            layerTime = std::max(layerTime, remaining);
    }
}

void Animation::UpdateQueuedAnimations(bool& needsSampling)
{
    float allTime = -1.0F;
    float layerTime = -1.0F;
    int cachedLayer = -1;
    for (size_t i = 0; i < m_Queued.size();)
    {
        QueuedAnimation& entry = m_Queued[i];
        const int layer = entry.state->GetLayer();
        float remaining;
        if (entry.playMode == kStopAll)
        {
            if (allTime < 0.0F)
            {
                GetQueueTimes(layer, allTime, layerTime);
                cachedLayer = layer;
            }
            remaining = allTime;
        }
        else
        {
            if (layer != cachedLayer || layerTime < 0.0F)
            {
                GetQueueTimes(layer, allTime, layerTime);
                cachedLayer = layer;
            }
            remaining = layerTime;
        }
        if (entry.fadeLength >= remaining)
        {
            AnimationState* state = entry.state;
            const float fade = entry.fadeLength;
            const int mode = entry.playMode;
            m_Queued.erase(m_Queued.begin() + (std::ptrdiff_t)i);
            CrossFade(*state, fade, mode, false);
            needsSampling = true;
            allTime = -1.0F;
            layerTime = -1.0F;
        }
        else
            ++i;
    }
}

void Animation::DeleteState(size_t index)
{
    AnimationState* state = m_AnimationStates[index];
    // A clone shares its source's curve array without owning it: when the
    // owner goes, the survivors' arrays are rebuilt before anything blends.
    if (state->OwnsCurves())
        for (AnimationState* other : m_AnimationStates)
            if (other != state && other->GetCurves() == state->GetCurves())
            {
                other->CleanupCurves();
                m_DirtyMask |= kRebindDirtyMask;
            }
    for (size_t i = 0; i < m_Queued.size();)
        if (m_Queued[i].state == state)
            m_Queued.erase(m_Queued.begin() + (std::ptrdiff_t)i);
        else
            ++i;
    delete state;
    m_AnimationStates.erase(m_AnimationStates.begin() + (std::ptrdiff_t)index);
    m_DirtyMask |= kLayersDirtyMask;
    m_ActiveAnimationStatesSize = 0;
}

void Animation::UpdateAnimation(double time)
{
    for (int layer : m_SyncLayers)
        SyncLayerTime(layer);
    bool needsSampling = false;
    std::vector<AnimationState*> stopped;
    for (size_t i = 0; i < m_AnimationStates.size();)
    {
        AnimationState* state = m_AnimationStates[i];
        if (state->GetEnabled() && state->UpdateAnimationState(time, *this) && !state->ShouldAutoDestruct())
            stopped.push_back(state);
        if (state->GetClip() != nullptr && state->GetEnabled() && state->GetWeight() > kBlendThreshold)
            needsSampling = true;
        m_DirtyMask |= state->GetDirtyMask();
        state->ClearDirtyMask();
        if (state->ShouldAutoDestruct())
        {
            stopped.erase(std::remove(stopped.begin(), stopped.end(), state), stopped.end());
            DeleteState(i);
        }
        else
            ++i;
    }
    UpdateQueuedAnimations(needsSampling);
    if (!stopped.empty())
    {
        for (AnimationState* state : stopped)
            state->SetupUnstoppedState();
        needsSampling = true;
    }
    if (needsSampling)
    {
        SampleInternal();
        for (AnimationState* state : stopped)
            state->CleanupUnstoppedState();
    }
}

void Animation::SampleInternal()
{
    ValidateBoundCurves();
    if ((m_DirtyMask & kRebindDirtyMask) != 0)
        RebuildStateForEverything();
    if ((m_DirtyMask & kLayersDirtyMask) != 0)
    {
        std::sort(m_AnimationStates.begin(), m_AnimationStates.end(), AnimationStateGreaterLayer);
        m_DirtyMask &= ~kLayersDirtyMask;
        m_ActiveAnimationStatesSize = 0;
    }
    if (m_BoundCurves.empty())
        return;
    if (!RebuildBoundStateMask())
        BlendGeneric();
    else if (m_ActiveAnimationStatesSize != 0)
        BlendOptimized();
    BlendAdditive();
    SendTransformChangedToCachedTransform();
}

void Animation::SendTransformChangedToCachedTransform()
{
    const int mask = m_TransformChangedMask | (m_AnimatePhysics ? 16 : 0);
    for (Transform* root : m_AnimatedRoots)
        root->SendTransformChanged(mask);
}

void Animation::SyncLayerTime(int layer)
{
    float sumSpeed = 0.0F;
    float sumTime = 0.0F;
    float sumWeight = 0.0F;
    for (AnimationState* state : m_AnimationStates)
    {
        if (!state->GetEnabled() || state->GetLayer() != layer)
            continue;
        const float w = std::max(state->GetWeight(), 0.0F);
        const float stop = state->GetRange().second;
        sumSpeed += w * (float)((double)state->GetSpeed() / stop);
        sumTime += w * (float)(state->GetTime() / stop);
        sumWeight += w;
    }
    if (sumWeight <= kBlendThreshold)
        return;
    for (AnimationState* state : m_AnimationStates)
    {
        if (!state->GetEnabled() || state->GetLayer() != layer)
            continue;
        const float stop = state->GetRange().second;
        state->SetEffectiveSpeed(sumSpeed / sumWeight * stop);
        state->SetTime(sumTime / sumWeight * stop);
    }
}

// ------------------------------------------------------------------ binding

void RebuildStateCurves(std::vector<AnimationState*>& states, Transform* root, std::vector<BoundCurveDeprecated>& bound,
                        std::vector<Transform*>& animatedRoots, int& transformChangedMask);

void Animation::RebuildStateForEverything()
{
    Zuvev::GameObject* gameObject = GetGameObjectPtr();
    Transform* root = gameObject != nullptr ? gameObject->QueryComponentTransform() : nullptr;
    RebuildStateCurves(m_AnimationStates, root, m_BoundCurves, m_AnimatedRoots, m_TransformChangedMask);
    m_ActiveAnimationStatesSize = 0;
    m_DirtyMask &= ~kRebindDirtyMask;
}

void Animation::ValidateBoundCurves()
{
    for (const BoundCurveDeprecated& bound : m_BoundCurves)
    {
        if (bound.targetInstanceID == 0 && bound.targetObject == nullptr)
            continue;
        if (Object::IDToPointer(bound.targetInstanceID) != bound.targetObject)
        {
            CleanupBoundCurves();
            return;
        }
    }
}

void Animation::CleanupBoundCurves()
{
    m_BoundCurves.clear();
    m_BoundCurves.shrink_to_fit();
    m_AnimatedRoots.clear();
    m_ActiveAnimationStatesSize = 0;
    m_DirtyMask |= kRebindDirtyMask;
}

// ------------------------------------------------------------------ culling

void Animation::ClearContainedRenderers()
{
    for (Renderer* renderer : m_ContainedRenderers)
        renderer->RemoveEvent(&AnimationVisibilityCallback, this);
    m_ContainedRenderers.clear();
}

void Animation::RecomputeContainedRenderers()
{
    ClearContainedRenderers();
    Zuvev::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || gameObject->QueryComponentTransform() == nullptr)
        return;
    CollectRenderers(*gameObject->QueryComponentTransform(), m_ContainedRenderers);
    for (Renderer* renderer : m_ContainedRenderers)
        renderer->AddEvent(&AnimationVisibilityCallback, this);
    CheckRendererVisibleState();
}

void Animation::RemoveContainedRenderer(Renderer* renderer)
{
    std::vector<Renderer*>::iterator found = std::find(m_ContainedRenderers.begin(), m_ContainedRenderers.end(), renderer);
    if (found == m_ContainedRenderers.end())
        return;
    *found = m_ContainedRenderers.back();
    m_ContainedRenderers.pop_back();
}

void Animation::CheckRendererVisibleState()
{
    bool visible = false;
    for (Renderer* renderer : m_ContainedRenderers)
        visible = visible || renderer->IsVisibleInScene();
    SetVisibleInternal(visible);
}

void Animation::SetVisibleInternal(bool visible)
{
    m_Visible = visible;
    if (!IsWorldPlaying())
        return;
    const bool wasLinked = m_AnimationManagerNode.IsInList();
    AddToManager();
    if (!wasLinked && m_AnimationManagerNode.IsInList())
        UpdateAnimation(GetAnimationCurrentTime());
}
