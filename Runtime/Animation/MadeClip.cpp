#include "Runtime/Animation/MadeClip.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimationClipTestSupport.h"
#include "Runtime/Animation/AnimationManager.h"

MadeClip MakeClipOfLength(const char* name, float length)
{
    auto* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    clip->SetName(name);
    clip->m_Legacy = true;
    SetClipLength(*clip, length);
    return MadeClip{clip, clip->GetInstanceID()};
}

MadeClip MakeClipMovingFloat(const char* name, int classID, const char* attribute, float from, float to, float length)
{
    auto* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    clip->SetName(name);
    clip->m_Legacy = true;
    AnimationClip::FloatCurve curve;
    curve.classID = classID;
    curve.attribute = attribute;
    const float slope = (to - from) / length;
    KeyframeTpl<float> first(0.0F, from);
    first.inSlope = first.outSlope = slope;
    KeyframeTpl<float> last(length, to);
    last.inSlope = last.outSlope = slope;
    curve.curve.AddKey(first);
    curve.curve.AddKey(last);
    clip->m_FloatCurves.push_back(curve);
    clip->AwakeFromLoad(kDefaultAwakeFromLoad);
    return MadeClip{clip, clip->GetInstanceID()};
}

MadeClip MakeClipWithEvents(const char* name, float length, std::initializer_list<float> times, const char* function)
{
    MadeClip made = MakeClipOfLength(name, length);
    for (float time : times)
    {
        AnimationEvent event = EventAt(time, function);
        event.floatParameter = time;
        made.clip->m_Events.push_back(event);
    }
    made.clip->AwakeFromLoad(kDefaultAwakeFromLoad);
    return made;
}

void AddClipToAnimation(Animation& animation, AnimationClip& clip) { animation.m_Animations.push_back(PPtr<AnimationClip>(&clip)); }

std::string PlayingStateName(Animation& animation)
{
    for (const AnimationState* state : animation.GetStates())
        if (state->GetEnabled())
            return std::string(state->GetName().c_str());
    return std::string();
}

Animation* AnimationFromInstanceID(int instanceID) { return dynamic_cast<Animation*>(Object::IDToPointer(instanceID)); }

int BuiltStateCount(Animation& animation) { return (int)animation.GetStates().size(); }

void SetClipLegacy(AnimationClip& clip, bool legacy) { clip.m_Legacy = legacy; }

void EnsureAnimatorValidatorsRegistered() { Animator::RegisterStateMachineValidators(); }

void EnsureLegacyAnimationInitialized()
{
    if (GetAnimationManagerPtr() == nullptr)
        AnimationManager::InitializeClass();
    AnimationState::InitializeClass();
}
