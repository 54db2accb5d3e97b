#pragma once
// One clip playing in a legacy Animation component: its play time and
// clip-local (wrapped) time, its blend weight with an optional fade, its
// layer, speed and wrap mode, the clip's curves as bound for the component,
// and a cursor into the clip's events. The component advances each enabled
// state once per update (UpdateAnimationState), which moves the time, wraps
// it, fires the events passed, stops a finite clip at its end (with an
// optional automatic fade-out) and runs weight fades. Scripts see a state
// through a tracked-reference wrapper that dies with it.
//
// It names the clip by a forward declaration only, so that files which see
// the script side's Animation class can hold states.
//
// Threads: main thread.

#include <map>
#include <string>
#include <utility>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Containers/ZuvevStr.h"
#include "Runtime/Scripting/TrackedReference.h"

class AnimationClip;
class Transform;
namespace Zuvev { class Component; }

// Wrap modes, as stored in clips and components.
enum
{
    kWrapDefault = 0,
    kWrapClamp = 1,
    kWrapRepeat = 2,
    kWrapPingPong = 4,
    kWrapClampForever = 8,
};

// The time manager's current time, which states and components advance by; 0 without a time manager.
double GetAnimationCurrentTime();

// The clip-local time of t in range by mode. A range whose stop is not above
// its start has no length to repeat over: such a range clamps.
float WrapTime(float t, const std::pair<float, float>& range, int wrapMode);

class AnimationState : public TrackedReferenceBase
{
public:
    enum DirtyMask
    {
        kRebindDirtyMask = 1,
        kLayersDirtyMask = 2,
    };
    enum BlendMode
    {
        kBlend = 0,
        kAdditive = 1,
    };
    // Each bound curve's clip curve, typed by the bound curve's kind:
    // AnimationCurveVec3 for 1, 3 and 4, AnimationCurveQuat for 2, AnimationCurve otherwise.
    typedef void* Curves;

    AnimationState();
    ~AnimationState() override;

    static void InitializeClass();
    static void CleanupClass();

    void Init(const ZuvevStr& name, AnimationClip* clip, double globalTime, int wrapMode);

    void SetWrapMode(int mode);
    int GetWrapMode() const { return m_WrapMode; }
    // Re-wraps and re-finds the event cursor.
    void SetTime(float t);
    double GetTime() const { return m_Time; }
    float GetWrappedTime() const { return m_WrappedTime; }
    // Enabling a disabled state restarts its clock at the time manager's time.
    void SetEnabled(bool enabled);
    bool GetEnabled() const { return (m_Flags & kEnabled) != 0; }
    // Disables and rewinds; the weight stays.
    void Stop();

    void SetWeight(float weight) { m_Weight = weight; }
    float GetWeight() const { return m_Weight; }
    void SetWeightTarget(float target, float length, bool stopWhenFaded);
    void SetWeightTargetImmediate(float weight, bool stopWhenFaded);
    // How long before the stop time the automatic fade-out of a finite state begins.
    void SetupFadeout(float length) { m_FadeOutLength = length; }
    bool IsFading() const { return (m_Flags & kFading) != 0; }
    float GetWeightDelta() const { return m_WeightDelta; }

    // True when the state stopped in this update at the end of a stop-when-faded fade.
    bool UpdateAnimationState(double globalTime, Zuvev::Component& owner);
    bool UpdateFading(float deltaTime);
    bool UpdateBlendingWeight(float deltaTime, bool snap);

    // The sample of a state that stopped in this update, at its stop time with
    // a weight just above the blending threshold; the cleanup undoes it.
    void SetupUnstoppedState();
    void CleanupUnstoppedState();

    void AllocateCurves(int count);
    void CleanupCurves();
    // Uses the source's curve array without owning it.
    void SetClonedCurves(AnimationState& source);
    Curves* GetCurves() const { return m_Curves; }
    bool OwnsCurves() const { return (m_Flags & kOwnsCurves) != 0; }

    bool ShouldMixTransform(Transform& transform) const;
    std::map<PPtr<Transform>, bool>& GetMixingTransforms() { return m_MixingTransforms; }

    // The clip's callback when it changed (clip) or goes away (null); states is the clip's list of its states.
    static void DidModifyAnimationClip(AnimationClip* clip, List<ListNode<AnimationState> >& states);

    const ZuvevStr& GetName() const { return m_Name; }
    const std::string& GetParentName() const { return m_ParentName; }
    void SetParentName(const std::string& name) { m_ParentName = name; }
    AnimationClip* GetClip() const { return m_Clip; }
    const std::pair<float, float>& GetRange() const { return m_Range; }
    int GetLayer() const { return m_Layer; }
    void SetLayer(int layer) { m_Layer = layer; }
    float GetSpeed() const { return m_Speed; }
    float GetEffectiveSpeed() const { return m_EffectiveSpeed; }
    void SetEffectiveSpeed(float speed) { m_EffectiveSpeed = speed; }
    int GetBlendMode() const { return m_BlendMode; }
    void SetBlendMode(int mode) { m_BlendMode = mode; }
    float GetStopTime() const { return m_StopTime; }
    int GetDirtyMask() const { return m_DirtyMask; }
    void ClearDirtyMask() { m_DirtyMask = 0; }

    bool GetAutoCleanup() const { return (m_Flags & kAutoCleanup) != 0; }
    void SetAutoCleanup() { m_Flags |= kAutoCleanup; }
    bool ShouldAutoDestruct() const { return (m_Flags & kDestroyPending) != 0; }
    void SetAutoDestruct() { m_Flags |= kDestroyPending; }

private:
    enum Flags
    {
        kFading = 1 << 0,
        kEnabled = 1 << 1,
        kStopWhenFaded = 1 << 2,
        kAutoCleanup = 1 << 3,
        kOwnsCurves = 1 << 4,
        kFadeOutStarted = 1 << 5,
        kDestroyPending = 1 << 6,
        kHasEvents = 1 << 7,
        kCursorStale = 1 << 8,
        kCursorParked = 1 << 9,
    };

    bool FireEvents(float toTime, bool forward, Zuvev::Component& owner, float passClipTime, double passStateTime, bool flipped);
    void MarkCursorStale()
    {
        m_Flags |= kCursorStale;
        m_Flags &= ~kCursorParked;
    }
    void SetCursor(int cursor)
    {
        m_EventCursor = cursor;
        m_Flags &= ~(kCursorStale | kCursorParked);
    }
    bool HasEvents() const { return (m_Flags & kHasEvents) != 0 && m_Clip != nullptr; }

    Curves* m_Curves = nullptr;
    float m_Weight = 0.0F;
    float m_WrappedTime = 0.0F;
    double m_Time = 0.0;
    double m_LastGlobalTime = 0.0;
    int m_Layer = 0;
    float m_Speed = 1.0F;
    float m_EffectiveSpeed = 1.0F;
    float m_StopTime = 0.0F;
    float m_FadeOutLength = 0.0F;
    float m_TargetWeight = 0.0F;
    uint16_t m_Flags = 0;
    int m_EventCursor = -1;
    int m_DirtyMask = 0;
    int m_WrapMode = 0;
    int m_BlendMode = kBlend;
    float m_WeightDelta = 0.0F;
    float m_StopSampleTime = 0.0F;
    float m_SavedWeight = 0.0F;
    std::pair<float, float> m_Range{0.0F, 0.0F};
    AnimationClip* m_Clip = nullptr;
    ListNode<AnimationState> m_ClipNode;
    ZuvevStr m_Name;
    std::string m_ParentName;
    std::map<PPtr<Transform>, bool> m_MixingTransforms;
};

namespace Scripting
{
    // The state's AnimationState wrapper: the same object while it lives.
    ScriptingObjectPtr AnimationStateToScriptingObject(AnimationState* state);
}
