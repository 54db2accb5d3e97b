#pragma once
// The keyframed animation asset (class 74) and its abstract base Motion
// (class 207). One clip serves both players: the legacy Animation component
// samples its editable curve sets (rotation, Euler, position, scale, float
// and object-reference curves); the Animator reads its runtime clip, a
// zevuvaz::animation::ClipMuscleConstant that the file carries whole, with
// the generic bindings naming its values. Both fire its events.
//
// Stored form ("AnimationClip", version 6): after the name, m_Legacy,
// m_Compressed, m_UseHighQualityCurve (aligned), m_RotationCurves,
// m_CompressedRotationCurves, m_EulerCurves, m_PositionCurves, m_ScaleCurves,
// m_FloatCurves, m_PPtrCurves, m_SampleRate, m_WrapMode, m_Bounds,
// m_MuscleClipSize, m_MuscleClip, m_ClipBindingConstant (genericBindings,
// pptrCurveMapping), m_Events. A compressed clip stores its rotation curves
// only as CompressedAnimationCurve records, which the transfer instruction
// flag kGarbageCollectReferences leaves out altogether. The tolerant reader
// converts old data: root-motion curve names of version 4, m_AnimationType
// of version 5, renamed fields, bindings from an old runtime clip's values.
// A stored runtime clip that its data cannot hold, or whose curve data
// cannot be sampled safely, is refused with an error naming the clip: the
// clip then has no runtime asset.
//
// Threads: changed on the main thread only (loading ends there with
// AwakeFromLoad); the runtime clip is read by evaluation on any thread while
// the clip does not change.

#include <utility>
#include <vector>

#include "Runtime/Animation/AnimationClipCurves.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Misc/UserList.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/zevuvaz/AnimationBinding.h"
#include "Runtime/zevuvaz/animation/ClipMuscleConstant.h"
#include "Runtime/zevuvaz/memory/Allocator.h"

class AnimationClip;
class AnimationState;
class CompressedAnimationCurve;

// What an Animator state can play; it tells the objects that depend on it
// when it changes or goes away ("OnDidModifyMotion", "OnDidDeleteMotion").
class Motion : public NamedObject
{
public:
    Motion(MemLabelIdentifier label, ObjectCreationMode mode);
    static int GetClassIDStatic() { return 207; }
    static void RegisterClass();

    virtual float GetAverageDuration() const = 0;
    virtual float GetAverageAngularSpeed() const = 0;
    virtual Vector3f GetAverageSpeed() const = 0;
    virtual float GetApparentSpeed() const = 0;
    virtual bool IsHumanMotion() const = 0;
    virtual bool IsLooping() const = 0;
    virtual bool IsLegacy() const = 0;
    // Links the dependant's list with this motion's, both ways.
    virtual void AddSelfToDependencies(UserList& dependencies);
    virtual std::vector<PPtr<AnimationClip>> GetAnimationClips() const = 0;

    // Unlinks every user.
    void MainThreadCleanup() override;
    void NotifyObjectUsers(const MessageIdentifier& message) { m_UserList.SendMessage(message); }
    UserList& GetUserList() { return m_UserList; }

private:
    UserList m_UserList;
};

class AnimationClip : public Motion
{
public:
    typedef AnimationClipQuaternionCurve QuaternionCurve;

    struct Vector3Curve
    {
        ZuvevStr path;
        AnimationCurveVec3 curve;
        int hash = 0;
        DECLARE_SERIALIZE(Vector3Curve)
    };

    // classID 0 until data supplies one.
    struct FloatCurve
    {
        ZuvevStr path;
        ZuvevStr attribute;
        int classID = 0;
        PPtr<MonoScript> script;
        AnimationCurve curve;
        int hash = 0;
        DECLARE_SERIALIZE(FloatCurve)
    };

    struct PPtrKeyframe
    {
        float time = 0.0F;
        PPtr<Object> value;
        DECLARE_SERIALIZE(PPtrKeyframe)
    };

    struct PPtrCurve
    {
        ZuvevStr path;
        ZuvevStr attribute;
        int classID = 0;
        PPtr<MonoScript> script;
        dynamic_array<PPtrKeyframe> curve{kMemAnimation};
        DECLARE_SERIALIZE(PPtrCurve)
    };

    struct ClipBindingConstant
    {
        dynamic_array<ZuvevEngine::Animation::GenericBinding> genericBindings{kMemAnimation};
        dynamic_array<PPtr<Object>> pptrCurveMapping{kMemAnimation};
        DECLARE_SERIALIZE(AnimationClipBindingConstant)
    };

    typedef List<ListNode<AnimationState> > AnimationStateList;
    // Called with the clip (null when it goes away) and its states.
    typedef void DidModifyClipCallback(AnimationClip* clip, AnimationStateList& states);

    AnimationClip(MemLabelIdentifier label, ObjectCreationMode mode);
    ~AnimationClip() override;
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 74; }
    static void RegisterClass();
    // The allowed renames of old data ("m_UseCompression", "m_MuscleClipInfo").
    static void InitializeClass();
    // Installed by the legacy animation state class; null removes it.
    static void SetDidModifyClipCallback(DidModifyClipCallback* callback);

    DECLARE_OBJECT_SERIALIZE()

    // Tells users and legacy states that the clip changed; drops the range cache.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override {}
    // Sends "OnDidModifyMotion" when the name changes.
    void SetName(const char* name) override;
    // Detaches the legacy states and tells users the clip goes away.
    void MainThreadCleanup() override;
    // Frees the runtime clip and the bindings; the blob allocator stays usable.
    void CleanupZevuvazData();

    // (start, stop) of the clip's content, cached until the next AwakeFromLoad;
    // (0, 1) for a clip with no keys and no events.
    std::pair<float, float> GetRange();
    // The runtime clip when it is set and its stored size is not 0; null otherwise.
    const zevuvaz::animation::ClipMuscleConstant* GetRuntimeAsset() const;

    float GetAverageDuration() const override;
    float GetAverageAngularSpeed() const override;
    Vector3f GetAverageSpeed() const override;
    float GetApparentSpeed() const override;
    bool IsHumanMotion() const override;
    bool IsLooping() const override;
    bool IsLegacy() const override { return m_Legacy; }
    std::vector<PPtr<AnimationClip>> GetAnimationClips() const override;

    // Delivers each event in the played interval (clip seconds) through
    // FireEvent: forward (fromTime, toTime], reverse [toTime, fromTime),
    // wrapped intervals past fromTime then short of toTime. An event's script
    // may change the events: the walk re-checks its index against the count.
    void FireAnimationEvents(float fromTime, float toTime, Zuvev::Component& target, AnimatorStateInfo* stateInfo,
                             AnimatorClipInfo* clipInfo, bool reverse);
    // The walk of FireAnimationEvents: visit(index) for each event in the
    // interval, in delivery order.
    template<class Visit>
    void VisitEventsInInterval(float fromTime, float toTime, bool reverse, Visit visit);

    // Rotation curves to and from their compressed records, in order. The
    // first rotation curve with a key before time 0 is logged once per call.
    void CompressCurves(std::vector<CompressedAnimationCurve>& compressed);
    void DecompressCurves(std::vector<CompressedAnimationCurve>& compressed);

    AnimationStateList& GetAnimationStateList() { return m_AnimationStates; }
    zevuvaz::memory::ChainedAllocator& GetBlobAllocator() { return m_ClipAllocator; }

    float m_SampleRate = 60.0F;
    bool m_Compressed = false;
    bool m_UseHighQualityCurve = true;
    int m_WrapMode = 0;
    std::vector<QuaternionCurve> m_RotationCurves;
    std::vector<Vector3Curve> m_EulerCurves;
    std::vector<Vector3Curve> m_PositionCurves;
    std::vector<Vector3Curve> m_ScaleCurves;
    std::vector<FloatCurve> m_FloatCurves;
    std::vector<PPtrCurve> m_PPtrCurves;
    // Ascending time, as stored.
    std::vector<AnimationEvent> m_Events;
    bool m_Legacy = false;
    // In m_ClipAllocator with everything it points to.
    zevuvaz::animation::ClipMuscleConstant* m_MuscleClip = nullptr;
    // The runtime blob's size as built; 0: no usable runtime clip.
    uint32_t m_MuscleClipSize = 0;
    ClipBindingConstant m_ClipBindingConstant;
    AABB m_Bounds;

private:
    template<class TransferFunction>
    void TransferMuscleClip(TransferFunction& transfer);
    template<class TransferFunction>
    void TransferRotationCurves(TransferFunction& transfer);
    // Old data: root-motion curve names and bindings from the runtime clip's values.
    void ConvertOldRootMotionCurves();
    void AppendBindingsFromValueArray();

    // Holds the runtime clip; its blocks go in CleanupZevuvazData or with it.
    zevuvaz::memory::ChainedAllocator m_ClipAllocator;
    AnimationStateList m_AnimationStates;
    std::pair<float, float> m_RangeCache;
};

void RegisterClass_Motion();
void RegisterClass_AnimationClip();

template<class TransferFunction>
void AnimationClip::Vector3Curve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(curve, "curve");
    transfer.Transfer(path, "path");
}

// A float or object-reference curve: its keys, then what it animates.
template<class Curve, class TransferFunction>
void TransferPropertyCurve(Curve& curve, TransferFunction& transfer)
{
    transfer.Transfer(curve.curve, "curve");
    transfer.Transfer(curve.attribute, "attribute");
    transfer.Transfer(curve.path, "path");
    transfer.Transfer(curve.classID, "classID");
    transfer.Transfer(curve.script, "script");
}

template<class TransferFunction>
void AnimationClip::FloatCurve::Transfer(TransferFunction& transfer)
{
    TransferPropertyCurve(*this, transfer);
}

template<class TransferFunction>
void AnimationClip::PPtrKeyframe::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(time, "time");
    transfer.Transfer(value, "value");
}

template<class TransferFunction>
void AnimationClip::PPtrCurve::Transfer(TransferFunction& transfer)
{
    TransferPropertyCurve(*this, transfer);
}

template<class TransferFunction>
void AnimationClip::ClipBindingConstant::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(genericBindings, "genericBindings");
    transfer.Transfer(pptrCurveMapping, "pptrCurveMapping");
}

template<class Visit>
void AnimationClip::VisitEventsInInterval(float fromTime, float toTime, bool reverse, Visit visit)
{
    if (fromTime == toTime || m_Events.empty())
        return;
    // A script may add or remove events: every step re-reads the count.
    auto time = [this](size_t i) { return m_Events[i].time; };
    if (!reverse && fromTime < toTime)
    {
        for (size_t i = 0; i < m_Events.size(); ++i)
        {
            if (time(i) > toTime)
                break;
            if (time(i) > fromTime)
                visit(i);
        }
    }
    else if (!reverse)
    {
        for (size_t i = 0; i < m_Events.size(); ++i)
            if (time(i) > fromTime)
                visit(i);
        for (size_t i = 0; i < m_Events.size(); ++i)
            if (time(i) < toTime)
                visit(i);
    }
    else if (toTime < fromTime)
    {
        for (size_t i = m_Events.size(); i-- > 0;)
        {
            if (i >= m_Events.size())
                continue;
            if (time(i) < toTime)
                break;
            if (time(i) < fromTime)
                visit(i);
        }
    }
    else
    {
        for (size_t i = m_Events.size(); i-- > 0;)
            if (i < m_Events.size() && time(i) < fromTime)
                visit(i);
        for (size_t i = m_Events.size(); i-- > 0;)
            if (i < m_Events.size() && time(i) > toTime)
                visit(i);
    }
}
