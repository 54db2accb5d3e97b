#pragma once
// The engine start-up the animation benchmarks need (runtime, every class,
// the game object's messages), once per program however many benchmarks
// ask. Main thread.

#include <string>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/zevuvaz/animation/BlendTree.h"
#include "Runtime/zevuvaz/animation/Clip.h"

inline void InitializeAnimationBenchmarkClasses()
{
    static bool initialized = false;
    if (initialized)
        return;
    initialized = true;
    RuntimeInitialize();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Zuvev::GameObject::InitializeMessageIdentifiers();
    Object::CallInitializeClass();
    Zuvev::GameObject::InitializeMessageHandlers();
}

// An active game object with a transform, under parent when given.
inline Zuvev::GameObject* NewBenchmarkGameObject(const std::string& name, Transform* parent)
{
    auto* go = static_cast<Zuvev::GameObject*>(Object::Produce(Zuvev::GameObject::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    go->Reset();
    go->SetName(name.c_str());
    go->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    go->Activate();
    AddComponentUnchecked(*go, Transform::GetClassIDStatic(), nullptr, nullptr, nullptr);
    if (parent != nullptr)
        go->GetComponentTransform().SetParent(parent, Transform::kKeepLocalValues);
    return go;
}

// The baselines' side of a 1D blend over three clips at thresholds 0, 1 and
// 2: a sampling cache and output per clip, and the blend weights.
class ThreeClipSampler
{
public:
    ThreeClipSampler(AnimationClip* const* clips, uint32_t curves) : m_Alloc(kMemAnimation)
    {
        for (int c = 0; c < 3; ++c)
        {
            m_Clips[c] = clips[c]->GetRuntimeAsset()->m_Clip.Get();
            m_Memories[c] = zevuvaz::animation::CreateClipMemory(m_Clips[c], curves, m_Alloc);
            m_Outputs[c] = zevuvaz::animation::CreateClipOutput(curves, m_Alloc);
        }
        m_Data.thresholds.Set(const_cast<float*>(kThresholds));
    }
    ~ThreeClipSampler()
    {
        for (int c = 0; c < 3; ++c)
        {
            zevuvaz::animation::DestroyClipMemory(m_Memories[c], m_Alloc);
            zevuvaz::animation::DestroyClipOutput(m_Outputs[c], m_Alloc);
        }
    }
    void Weights(float parameter, float* weights) const { zevuvaz::animation::GetWeights1d(m_Data, weights, parameter); }
    // Clip c's curve values at the clip time.
    const float* Sample(int c, float clipTime)
    {
        zevuvaz::animation::EvaluateClip(*m_Clips[c], zevuvaz::animation::ClipInput{clipTime}, *m_Memories[c], *m_Outputs[c]);
        return m_Outputs[c]->m_Values.Get();
    }

private:
    static constexpr float kThresholds[3] = {0.0F, 1.0F, 2.0F};
    zevuvaz::memory::ZevuvazAllocator m_Alloc;
    const zevuvaz::animation::Clip* m_Clips[3];
    zevuvaz::animation::ClipMemory* m_Memories[3];
    zevuvaz::animation::ClipOutput* m_Outputs[3];
    zevuvaz::animation::Blend1dDataConstant m_Data{3, {}};
};
