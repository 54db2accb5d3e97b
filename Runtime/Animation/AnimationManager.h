#pragma once
// Drives the legacy Animation components: one list updated once per frame
// (the player loop's legacy animation slot) and one updated once per fixed
// step (components with m_AnimatePhysics, the legacy fixed animation slot).
// Components join and leave the lists themselves; an update tolerates a
// component leaving (not updated later in the pass) or joining (not updated
// in this pass) while it runs.
//
// Threads: main thread.

#include "Runtime/Containers/LinkedList.h"

class Animation;

class AnimationManager
{
public:
    typedef List<ListNode<Animation> > AnimationList;

    // Made by Animation's class initialiser; fills the two player-loop slots
    // and registers the animation-state network provider.
    static void InitializeClass();
    static void CleanupClass();

    // Updates the fixed-step list inside a fixed step, the frame list otherwise.
    void Update();

    void AddFrameUpdate(ListNode<Animation>& node) { m_Animations.push_back(node); }
    void AddFixedUpdate(ListNode<Animation>& node) { m_FixedAnimations.push_back(node); }

private:
    AnimationList m_Animations;
    AnimationList m_FixedAnimations;
};

// Null before Animation's class initialiser and after its clean-up.
AnimationManager* GetAnimationManagerPtr();
AnimationManager& GetAnimationManager();
