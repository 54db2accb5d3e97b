#include "Runtime/Animation/AnimationManager.h"

#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationStateNetworkProvider.h"
#include "Runtime/GameManagers/TimeManager.h"

namespace
{
    AnimationManager* gAnimationManager = nullptr;

    void LegacyAnimationUpdate()
    {
        if (gAnimationManager != nullptr)
            gAnimationManager->Update();
    }
}

AnimationManager* GetAnimationManagerPtr() { return gAnimationManager; }
AnimationManager& GetAnimationManager() { return *gAnimationManager; }

void AnimationManager::InitializeClass()
{
    if (gAnimationManager == nullptr)
        gAnimationManager = new AnimationManager();
    gPlayerLoopCallbacks.LegacyFixedAnimationUpdate = &LegacyAnimationUpdate;
    gPlayerLoopCallbacks.LegacyAnimationUpdate = &LegacyAnimationUpdate;
    InitializeAnimationStateNetworkProvider();
}

void AnimationManager::CleanupClass()
{
    if (gAnimationManager != nullptr)
    {
        for (AnimationList* list : {&gAnimationManager->m_Animations, &gAnimationManager->m_FixedAnimations})
            while (!list->empty())
                AnimationList::erase(list->front());
        delete gAnimationManager;
        gAnimationManager = nullptr;
    }
    if (gPlayerLoopCallbacks.LegacyAnimationUpdate == &LegacyAnimationUpdate)
        gPlayerLoopCallbacks.LegacyAnimationUpdate = nullptr;
    if (gPlayerLoopCallbacks.LegacyFixedAnimationUpdate == &LegacyAnimationUpdate)
        gPlayerLoopCallbacks.LegacyFixedAnimationUpdate = nullptr;
    CleanupAnimationStateNetworkProvider();
}

void AnimationManager::Update()
{
    TimeManager* timeManager = GetTimeManagerPtr();
    const double time = GetAnimationCurrentTime();
    AnimationList& list = timeManager != nullptr && timeManager->IsUsingFixedTimeStep() ? m_FixedAnimations : m_Animations;
    // Each component goes back to the list before it updates: one that leaves
    // during the pass is unlinked from wherever it is, one that joins lands
    // behind those already updated.
    AnimationList pending;
    pending.splice_back(list);
    while (!pending.empty())
    {
        ListNode<Animation>& node = pending.front();
        AnimationList::erase(node);
        list.push_back(node);
        node.GetData()->UpdateAnimation(time);
    }
}
