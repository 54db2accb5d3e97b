#include "Runtime/Animation/AnimationState.h"

#include <cmath>
#include <limits>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"

namespace
{
    // A range that cannot be repeated over (stop not above start) is clamped.
    bool HasLength(const std::pair<float, float>& range) { return range.second > range.first; }

    // The ping-pong cycle of a state time: floor, with the quotient taken in
    // double precision and truncated as a float.
    int PingPongCycle(double time, float start, float length)
    {
        float q = (float)((time - start) / length);
        if (q < 0.0F)
            q -= 0.99999994F;
        return (int)q;
    }
}

double GetAnimationCurrentTime()
{
    TimeManager* timeManager = GetTimeManagerPtr();
    return timeManager != nullptr ? timeManager->GetCurTime() : 0.0;
}

float WrapTime(float t, const std::pair<float, float>& range, int wrapMode)
{
    const float start = range.first;
    const float stop = range.second;
    if (t >= start && t < stop)
        return t;
    const bool clamps = wrapMode == kWrapClamp || wrapMode == kWrapClampForever ||
                        ((wrapMode == kWrapRepeat || wrapMode == kWrapPingPong) && !HasLength(range));
    if (clamps)
        return t < start ? start : stop;
    if (wrapMode == kWrapRepeat)
    {
        const float length = stop - start;
        return start + ((t - start) - length * std::floor((t - start) / length));
    }
    if (wrapMode == kWrapPingPong)
    {
        const float length = stop - start;
        const float d = t - start;
        const float r = std::fabs(d - 2.0F * length * std::floor(d / (2.0F * length)) - length);
        return start + (length - r);
    }
    return t;
}

AnimationState::AnimationState() : m_ClipNode(this) {}

AnimationState::~AnimationState()
{
    m_Clip = nullptr;
    m_MixingTransforms.clear();
    m_Name.clear();
    CleanupCurves();
    m_ClipNode.RemoveFromList();
}

void AnimationState::InitializeClass() { AnimationClip::SetDidModifyClipCallback(&AnimationState::DidModifyAnimationClip); }
void AnimationState::CleanupClass() { AnimationClip::SetDidModifyClipCallback(nullptr); }

void AnimationState::Init(const ZuvevStr& name, AnimationClip* clip, double globalTime, int wrapMode)
{
    m_Clip = clip;
    m_Flags &= ~kHasEvents;
    if (clip != nullptr)
    {
        m_Range = clip->GetRange();
        clip->GetAnimationStateList().push_back(m_ClipNode);
        m_Name = name;
        if (!clip->m_Events.empty())
            m_Flags |= kHasEvents;
    }
    m_BlendMode = kBlend;
    m_Weight = 0.0F;
    m_FadeOutLength = 0.0F;
    m_WrappedTime = 0.0F;
    m_EventCursor = -1;
    m_Time = 0.0;
    m_LastGlobalTime = globalTime;
    m_Layer = 0;
    m_Speed = 1.0F;
    m_EffectiveSpeed = 1.0F;
    m_Flags &= ~(kFading | kEnabled | kStopWhenFaded | kAutoCleanup | kFadeOutStarted | kDestroyPending);
    SetWrapMode(wrapMode);
    m_Time = 0.0;
    m_WrappedTime = WrapTime(0.0F, m_Range, m_WrapMode);
    MarkCursorStale();
    m_DirtyMask = kRebindDirtyMask | kLayersDirtyMask;
}

void AnimationState::SetWrapMode(int mode)
{
    m_WrapMode = mode;
    m_WrappedTime = WrapTime((float)m_Time, m_Range, mode);
    const float infinity = std::numeric_limits<float>::infinity();
    if (mode == kWrapDefault || mode == kWrapClamp)
        m_StopTime = m_Speed >= 0.0F ? m_Range.second : m_Range.first;
    else
        m_StopTime = m_Speed >= 0.0F ? infinity : -infinity;
}

void AnimationState::SetTime(float t)
{
    m_Time = t;
    m_WrappedTime = WrapTime(t, m_Range, m_WrapMode);
    MarkCursorStale();
}

void AnimationState::SetEnabled(bool enabled)
{
    if (enabled && !GetEnabled())
        m_LastGlobalTime = GetAnimationCurrentTime();
    if (enabled)
        m_Flags |= kEnabled;
    else
        m_Flags &= ~kEnabled;
}

void AnimationState::Stop()
{
    if (GetEnabled() && GetAutoCleanup())
        m_Flags |= kDestroyPending;
    m_Flags &= ~(kEnabled | kFading | kStopWhenFaded);
    m_Time = 0.0;
    m_WrappedTime = WrapTime(0.0F, m_Range, m_WrapMode);
    MarkCursorStale();
}

void AnimationState::SetWeightTarget(float target, float length, bool stopWhenFaded)
{
    float rate = (double)length > 0.001 ? (target - m_Weight) / length : (target - m_Weight) * 100000.0F;
    const bool keepRunning = IsFading() && std::fabs(m_TargetWeight - target) < 0.0001F && std::fabs(m_WeightDelta) > std::fabs(rate);
    if (keepRunning)
        rate = m_WeightDelta;
    if (std::fabs(rate) <= 0.0001F)
        rate = 100000.0F;
    m_WeightDelta = rate;
    m_TargetWeight = target;
    m_Flags |= kFading;
    if (stopWhenFaded)
        m_Flags |= kStopWhenFaded;
    else
        m_Flags &= ~kStopWhenFaded;
    m_Flags &= ~kFadeOutStarted;
}

void AnimationState::SetWeightTargetImmediate(float weight, bool stopWhenFaded)
{
    m_Weight = weight;
    m_Flags &= ~(kFading | kFadeOutStarted);
    if (stopWhenFaded)
        m_Flags |= kStopWhenFaded;
    else
        m_Flags &= ~kStopWhenFaded;
}

bool AnimationState::UpdateBlendingWeight(float deltaTime, bool snap)
{
    m_Weight += m_WeightDelta * deltaTime;
    const bool ended = snap || (m_WeightDelta > 0.0F && m_Weight > m_TargetWeight) || (m_WeightDelta <= 0.0F && m_Weight < m_TargetWeight);
    if (!ended)
        return false;
    m_Weight = m_TargetWeight;
    m_Flags &= ~(kFading | kFadeOutStarted);
    if ((m_Flags & kStopWhenFaded) == 0)
        return false;
    m_StopSampleTime = m_WrappedTime;
    Stop();
    return true;
}

bool AnimationState::UpdateFading(float deltaTime)
{
    bool result = false;
    if ((m_Flags & kFadeOutStarted) == 0 && (m_WrapMode == kWrapDefault || m_WrapMode == kWrapClamp))
    {
        const float overshoot = m_Speed < 0.0F ? (float)(((double)m_StopTime + m_FadeOutLength) - m_Time)
                                               : (float)(m_Time - ((double)m_StopTime - m_FadeOutLength));
        if (overshoot > 0.0F)
        {
            SetWeightTarget(0.0F, m_FadeOutLength, true);
            m_Flags |= kFadeOutStarted;
            result = UpdateBlendingWeight(overshoot, m_FadeOutLength == 0.0F);
        }
    }
    if (IsFading())
        result = UpdateBlendingWeight(deltaTime, false);
    return result;
}

bool AnimationState::UpdateAnimationState(double globalTime, Zuvev::Component& owner)
{
    const float dt = (float)(globalTime - m_LastGlobalTime);
    m_LastGlobalTime = globalTime;
    const float delta = m_EffectiveSpeed * dt;
    if (delta != 0.0F)
    {
        const double oldTime = m_Time;
        m_Time += delta;
        const float oldWrapped = m_WrappedTime;
        const float candidate = oldWrapped + delta;
        const bool forward = m_EffectiveSpeed >= 0.0F;
        const float start = m_Range.first;
        const float stop = m_Range.second;
        const bool events = HasEvents();
        int mode = m_WrapMode;
        if ((mode == kWrapRepeat || mode == kWrapPingPong) && !HasLength(m_Range))
            mode = kWrapClamp;
        float w = candidate;
        switch (mode)
        {
            case kWrapDefault:
                if (events)
                    FireEvents(candidate, forward, owner, oldWrapped, oldTime, false);
                break;
            case kWrapClamp:
            case kWrapClampForever:
                w = m_Time < start ? start : (m_Time > stop ? stop : (float)m_Time);
                if (events)
                    FireEvents((float)m_Time, forward, owner, oldWrapped, oldTime, false);
                break;
            case kWrapRepeat:
            {
                const double length = (double)stop - start;
                const double wrapped = start + ((m_Time - start) - length * std::floor((m_Time - start) / length));
                if (candidate >= stop)
                {
                    w = (float)wrapped;
                    if (events && FireEvents(stop, true, owner, oldWrapped, oldTime, false))
                    {
                        SetCursor(0);
                        FireEvents(w, true, owner, start, oldTime + (stop - oldWrapped), false);
                    }
                }
                else if (candidate < start)
                {
                    w = (float)wrapped;
                    if (events && FireEvents(start, false, owner, oldWrapped, oldTime, false))
                    {
                        if (m_Clip != nullptr)
                            SetCursor((int)m_Clip->m_Events.size() - 1);
                        FireEvents(w, false, owner, stop, oldTime - (oldWrapped - start), false);
                    }
                }
                else if (events)
                    FireEvents(candidate, forward, owner, oldWrapped, oldTime, false);
                break;
            }
            case kWrapPingPong:
            {
                const float length = stop - start;
                w = WrapTime((float)m_Time, m_Range, kWrapPingPong);
                if (!events)
                    break;
                const int oldCycle = PingPongCycle(oldTime, start, length);
                const int newCycle = PingPongCycle(m_Time, start, length);
                const bool newOdd = (newCycle & 1) != 0;
                const bool passForward = forward != newOdd;
                if (oldCycle == newCycle)
                    FireEvents(w, passForward, owner, oldWrapped, oldTime, newOdd);
                else if (passForward)
                {
                    // Turned at the start: down to it, then up to w.
                    if (FireEvents(start, false, owner, oldWrapped, oldTime, !newOdd) && m_Clip != nullptr && !m_Clip->m_Events.empty())
                    {
                        SetCursor(m_Clip->m_Events.front().time == start ? 1 : 0);
                        FireEvents(w, true, owner, start, oldTime + (forward ? 1.0 : -1.0) * (oldWrapped - start), newOdd);
                    }
                }
                else
                {
                    // Turned at the stop: up to it, then down to w.
                    if (FireEvents(stop, true, owner, oldWrapped, oldTime, !newOdd) && m_Clip != nullptr && !m_Clip->m_Events.empty())
                    {
                        const int last = (int)m_Clip->m_Events.size() - 1;
                        SetCursor(m_Clip->m_Events.back().time == stop ? last - 1 : last);
                        FireEvents(w, false, owner, stop, oldTime + (forward ? 1.0 : -1.0) * (stop - oldWrapped), newOdd);
                    }
                }
                break;
            }
            default:
                ErrorString("Unknown wrapMode");
                break;
        }
        if (m_WrappedTime == oldWrapped)
            m_WrappedTime = w;
    }
    return UpdateFading(dt);
}

bool AnimationState::FireEvents(float toTime, bool forward, Zuvev::Component& owner, float passClipTime, double passStateTime, bool flipped)
{
    if (m_Clip == nullptr)
        return true;
    if ((m_Flags & kCursorStale) != 0 && (m_Flags & kCursorParked) == 0)
    {
        const std::vector<AnimationEvent>& events = m_Clip->m_Events;
        int found = -1;
        if (forward)
        {
            for (size_t i = 0; i < events.size() && found < 0; ++i)
                if (events[i].time >= m_WrappedTime)
                    found = (int)i;
        }
        else
        {
            for (size_t i = events.size(); i-- > 0 && found < 0;)
                if (events[i].time <= m_WrappedTime)
                    found = (int)i;
        }
        if (found >= 0)
            SetCursor(found);
        else
        {
            m_Flags &= ~kCursorStale;
            m_Flags |= kCursorParked;
        }
    }
    if (m_EventCursor < 0)
        return true;
    const float wrappedAtStart = m_WrappedTime;
    const float speedSign = m_EffectiveSpeed > 0.0F ? 1.0F : (m_EffectiveSpeed < 0.0F ? -1.0F : 0.0F);
    while (m_Clip != nullptr && m_EventCursor < (int)m_Clip->m_Events.size())
    {
        // A copy: the callback may change the clip's events.
        AnimationEvent event = m_Clip->m_Events[(size_t)m_EventCursor];
        if ((forward && event.time > toTime) || (!forward && event.time < toTime))
            return true;
        FireEvent(event, owner, this, nullptr, nullptr);
        if ((m_Flags & kCursorStale) != 0 && (m_Flags & kCursorParked) == 0)
        {
            const float newSign = m_EffectiveSpeed > 0.0F ? 1.0F : (m_EffectiveSpeed < 0.0F ? -1.0F : 0.0F);
            if (newSign == speedSign || m_WrappedTime != wrappedAtStart)
                return false;
            // The callback reversed the direction where it stands: go on from the event.
            const double passed = (double)event.time - passClipTime;
            m_Time = flipped ? passStateTime - passed : passStateTime + passed;
            m_WrappedTime = event.time;
            if (m_EffectiveSpeed == 0.0F)
                m_Flags |= kCursorStale | kCursorParked;
            else
                SetCursor(m_EventCursor + (forward ? -1 : 1));
            return false;
        }
        m_EventCursor += forward ? 1 : -1;
        if (m_EventCursor < 0)
            return true;
    }
    return true;
}

void AnimationState::SetupUnstoppedState()
{
    std::swap(m_WrappedTime, m_StopSampleTime);
    m_SavedWeight = m_Weight;
    m_Weight = 0.0001001F;
    m_Flags |= kEnabled;
}

void AnimationState::CleanupUnstoppedState()
{
    std::swap(m_WrappedTime, m_StopSampleTime);
    m_Weight = m_SavedWeight;
    m_Flags &= ~kEnabled;
}

void AnimationState::AllocateCurves(int count)
{
    CleanupCurves();
    m_Curves = new Curves[(size_t)count]();
    m_Flags |= kOwnsCurves;
}

void AnimationState::CleanupCurves()
{
    if ((m_Flags & kOwnsCurves) != 0)
        delete[] m_Curves;
    m_Curves = nullptr;
    m_Flags &= ~kOwnsCurves;
}

void AnimationState::SetClonedCurves(AnimationState& source)
{
    CleanupCurves();
    m_Curves = source.m_Curves;
}

bool AnimationState::ShouldMixTransform(Transform& transform) const
{
    if (m_MixingTransforms.empty())
        return true;
    for (const std::pair<const PPtr<Transform>, bool>& entry : m_MixingTransforms)
    {
        if (entry.second)
        {
            Transform* mixing = entry.first;
            if (mixing != nullptr && Transform::IsChildOrSameTransform(transform, *mixing))
                return true;
        }
        else if (entry.first.GetInstanceID() == transform.GetInstanceID())
            return true;
    }
    return false;
}

void AnimationState::DidModifyAnimationClip(AnimationClip* clip, AnimationClip::AnimationStateList& states)
{
    for (AnimationClip::AnimationStateList::iterator i = states.begin(); i != states.end(); ++i)
    {
        AnimationState& state = *i->GetData();
        if (clip != nullptr)
        {
            state.m_Range = clip->GetRange();
            if (clip->m_Events.empty())
                state.m_Flags &= ~kHasEvents;
            else
                state.m_Flags |= kHasEvents;
        }
        else
        {
            state.m_Clip = nullptr;
            state.m_Flags &= ~kHasEvents;
        }
        state.m_DirtyMask |= kRebindDirtyMask;
    }
    if (clip == nullptr)
        while (!states.empty())
            AnimationClip::AnimationStateList::erase(*states.begin());
}

namespace Scripting
{
    ScriptingObjectPtr AnimationStateToScriptingObject(AnimationState* state)
    {
        ScriptingClassPtr klass = scripting_class_from_fullname("ZuvevEngine.dll", "ZuvevEngine", "AnimationState");
        if (klass == nullptr)
            return nullptr;
        return TrackedReferenceBaseToScriptingObjectImpl(state, klass);
    }
}
