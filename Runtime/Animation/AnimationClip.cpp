#include "Runtime/Animation/AnimationClip.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Graphics/Mesh/CompressedAnimationCurve.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/zevuvaz/CRCKey.h"
#include "Runtime/zevuvaz/animation/MuscleClipTables.h"

namespace
{
    AnimationClip::DidModifyClipCallback* gDidModifyClipCallback = nullptr;

    const float kInfinity = std::numeric_limits<float>::infinity();
    // Rows 0 to 13 of the muscle-clip table are the motion and root rows.
    const int32_t kLastRootMotionRow = 13;
    const int kAnimatorClassID = 95;
    const int kAnimationClipTransformClassID = 4;

    void LogForClip(const AnimationClip& clip, const std::string& message, int mode)
    {
        DebugStringToFile(message.c_str(), 0, __FILE__, __LINE__, mode, clip.GetInstanceID());
    }

    // Whether the stored data has the field under the open node (the
    // tolerant reader keeps a missing field's value; every other kind has all).
    template<class TransferFunction>
    bool HasStoredField(TransferFunction& transfer, const char* name)
    {
        if constexpr (requires { transfer.GetCurrentType(); })
        {
            for (TypeTreeIterator child = transfer.GetCurrentType().Children(); !child.IsNull(); child = child.Next())
                if (child.Name() == name)
                    return true;
            return false;
        }
        else
            return true;
    }

    // Stored bytes after the current field; no bound for kinds that do not read.
    template<class TransferFunction>
    uint64_t BytesLeftToRead(TransferFunction& transfer)
    {
        if constexpr (requires { transfer.GetBytesLeftInObject(); })
            return (uint64_t)std::max<int64_t>(0, transfer.GetBytesLeftInObject());
        else if constexpr (requires { transfer.GetCachedReader().GetBytesLeftInRange(); })
            return transfer.GetCachedReader().GetBytesLeftInRange();
        else
            return std::numeric_limits<uint64_t>::max();
    }

    template<class TransferFunction>
    bool ReadOutOfBounds(TransferFunction& transfer)
    {
        if constexpr (requires { transfer.GetCachedReader().IsOutOfBounds(); })
            return transfer.IsReading() && transfer.GetCachedReader().IsOutOfBounds();
        else
            return false;
    }
}

// ---- Motion ----

Motion::Motion(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode), m_UserList(this) {}

void Motion::RegisterClass()
{
    if (Object::ClassIDToRTTI(NamedObject::GetClassIDStatic()) == nullptr)
        NamedObject::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), NamedObject::GetClassIDStatic(), "Motion", (int)sizeof(Motion), nullptr, true, false);
}

void Motion::AddSelfToDependencies(UserList& dependencies) { dependencies.AddUser(m_UserList); }

void Motion::MainThreadCleanup()
{
    m_UserList.Clear();
    NamedObject::MainThreadCleanup();
}

void RegisterClass_Motion()
{
    RegisterInitializeClassCallback(Motion::GetClassIDStatic(), &Motion::RegisterClass, nullptr, nullptr, nullptr);
}

// ---- AnimationClip: life cycle ----

AnimationClip::AnimationClip(MemLabelIdentifier label, ObjectCreationMode mode)
    : Motion(label, mode), m_ClipAllocator(4096), m_RangeCache(0.0F, 0.0F)
{
}

AnimationClip::~AnimationClip() { CleanupZevuvazData(); }

void AnimationClip::RegisterClass()
{
    if (Object::ClassIDToRTTI(Motion::GetClassIDStatic()) == nullptr)
        Motion::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Motion::GetClassIDStatic(), "AnimationClip", (int)sizeof(AnimationClip),
                          &ProduceObject<AnimationClip>, false, false);
}

void AnimationClip::InitializeClass()
{
    RegisterAllowNameConversion("AnimationClip", "m_UseCompression", "m_Compressed");
    RegisterAllowNameConversion("AnimationClip", "m_MuscleClipInfo", "m_AnimationClipSettings");
    // IsHumanMotion looks curve names up in the muscle-clip rows.
    zevuvaz::animation::InitializeMuscleClipTables();
}

void RegisterClass_AnimationClip()
{
    RegisterInitializeClassCallback(AnimationClip::GetClassIDStatic(), &AnimationClip::RegisterClass, &AnimationClip::InitializeClass,
                                    nullptr, nullptr);
}

void AnimationClip::SetDidModifyClipCallback(DidModifyClipCallback* callback) { gDidModifyClipCallback = callback; }

void AnimationClip::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Motion::AwakeFromLoad(mode);
    NotifyObjectUsers(kDidModifyMotion);
    m_RangeCache = std::make_pair(kInfinity, -kInfinity);
    if (gDidModifyClipCallback != nullptr)
        gDidModifyClipCallback(this, m_AnimationStates);
}

void AnimationClip::SetName(const char* name)
{
    const std::string previous = GetName();
    Motion::SetName(name);
    if (previous != GetName())
        NotifyObjectUsers(kDidModifyMotion);
}

void AnimationClip::MainThreadCleanup()
{
    if (gDidModifyClipCallback != nullptr)
        gDidModifyClipCallback(nullptr, m_AnimationStates);
    while (!m_AnimationStates.empty())
        AnimationStateList::erase(*m_AnimationStates.begin());
    NotifyObjectUsers(kDidDeleteMotion);
    Motion::MainThreadCleanup();
}

void AnimationClip::CleanupZevuvazData()
{
    m_MuscleClip = nullptr;
    m_MuscleClipSize = 0;
    m_ClipAllocator.Reset();
    m_ClipBindingConstant.genericBindings.clear();
    m_ClipBindingConstant.genericBindings.shrink_to_fit();
    m_ClipBindingConstant.pptrCurveMapping.clear();
    m_ClipBindingConstant.pptrCurveMapping.shrink_to_fit();
}

// ---- Queries ----

std::pair<float, float> AnimationClip::GetRange()
{
    if (m_RangeCache.first != kInfinity || m_RangeCache.second != -kInfinity)
        return m_RangeCache;
    std::pair<float, float> range(kInfinity, -kInfinity);
    auto add = [&range](std::pair<float, float> curveRange) {
        range.first = std::min(range.first, curveRange.first);
        range.second = std::max(range.second, curveRange.second);
    };
    for (const QuaternionCurve& curve : m_RotationCurves)
        add(curve.curve.GetRange());
    for (const std::vector<Vector3Curve>* curves : {&m_EulerCurves, &m_PositionCurves, &m_ScaleCurves})
        for (const Vector3Curve& curve : *curves)
            add(curve.curve.GetRange());
    for (const FloatCurve& curve : m_FloatCurves)
        add(curve.curve.GetRange());
    for (const PPtrCurve& curve : m_PPtrCurves)
        if (!curve.curve.empty())
            add(std::make_pair(curve.curve.front().time, curve.curve.back().time + 1.0F / m_SampleRate));
    if (!m_Events.empty())
        add(std::make_pair(m_Events.front().time, m_Events.back().time));
    if (range.first == kInfinity && range.second == -kInfinity)
        range = std::make_pair(0.0F, 1.0F);
    m_RangeCache = range;
    return range;
}

const zevuvaz::animation::ClipMuscleConstant* AnimationClip::GetRuntimeAsset() const
{
    return m_MuscleClip != nullptr && m_MuscleClipSize != 0 ? m_MuscleClip : nullptr;
}

bool AnimationClip::IsLooping() const { return m_MuscleClip != nullptr && m_MuscleClip->m_LoopTime; }

float AnimationClip::GetAverageDuration() const
{
    return m_MuscleClip != nullptr ? m_MuscleClip->m_StopTime - m_MuscleClip->m_StartTime : 0.0F;
}

float AnimationClip::GetAverageAngularSpeed() const { return m_MuscleClip != nullptr ? m_MuscleClip->m_AverageAngularSpeed : 0.0F; }

Vector3f AnimationClip::GetAverageSpeed() const
{
    if (m_MuscleClip == nullptr)
        return Vector3f(0.0F, 0.0F, 0.0F);
    const math::float4& speed = m_MuscleClip->m_AverageSpeed;
    return Vector3f(speed.v[0], speed.v[1], speed.v[2]);
}

float AnimationClip::GetApparentSpeed() const
{
    const Vector3f speed = GetAverageSpeed();
    const float length = std::sqrt(speed.x * speed.x + speed.y * speed.y + speed.z * speed.z);
    const double turn = 1.0 + (double)GetAverageAngularSpeed() * 0.5 * ((double)GetAverageAngularSpeed() * 0.5);
    return (float)((double)length * turn);
}

bool AnimationClip::IsHumanMotion() const
{
    for (const FloatCurve& curve : m_FloatCurves)
        if (curve.classID == kAnimatorClassID &&
            zevuvaz::animation::FindMuscleIndex(zevuvaz::crc32(curve.attribute.data(), curve.attribute.size())) > kLastRootMotionRow)
            return true;
    if (m_MuscleClip != nullptr)
        for (const ZuvevEngine::Animation::GenericBinding& binding : m_ClipBindingConstant.genericBindings)
            if (binding.classID == kAnimatorClassID)
                return true;
    return false;
}

std::vector<PPtr<AnimationClip>> AnimationClip::GetAnimationClips() const
{
    return std::vector<PPtr<AnimationClip>>(1, PPtr<AnimationClip>(this));
}

// ---- Events ----

void AnimationClip::FireAnimationEvents(float fromTime, float toTime, Zuvev::Component& target, AnimatorStateInfo* stateInfo,
                                        AnimatorClipInfo* clipInfo, bool reverse)
{
    VisitEventsInInterval(fromTime, toTime, reverse,
                          [&](size_t i) { FireEvent(m_Events[i], target, nullptr, stateInfo, clipInfo); });
}

// ---- Compression ----

void AnimationClip::CompressCurves(std::vector<CompressedAnimationCurve>& compressed)
{
    compressed.resize(m_RotationCurves.size());
    bool reported = false;
    for (size_t i = 0; i < m_RotationCurves.size(); ++i)
    {
        const AnimationCurveQuat& curve = m_RotationCurves[i].curve;
        if (!reported && curve.GetKeyCount() != 0 && curve.GetKey(0).time < -0.00001F)
        {
            reported = true;
            LogForClip(*this,
                       Format("Animation Clip %s contains negative time keys. This may cause your animation to look wrong, as negative "
                              "time keys are not supported in compressed animation clips!",
                              GetName()),
                       kLog);
        }
        compressed[i].CompressQuatCurve(m_RotationCurves[i]);
    }
}

void AnimationClip::DecompressCurves(std::vector<CompressedAnimationCurve>& compressed)
{
    m_RotationCurves.resize(compressed.size());
    for (size_t i = 0; i < compressed.size(); ++i)
        compressed[i].DecompressQuatCurve(m_RotationCurves[i]);
}

// ---- Old data ----

void AnimationClip::ConvertOldRootMotionCurves()
{
    static const char* const kRenames[][2] = {
        {"MotionT.x", "RootT.x"}, {"MotionT.y", "RootT.y"}, {"MotionT.z", "RootT.z"}, {"MotionQ.x", "RootQ.x"},
        {"MotionQ.y", "RootQ.y"}, {"MotionQ.z", "RootQ.z"}, {"MotionQ.w", "RootQ.w"},
    };
    for (FloatCurve& curve : m_FloatCurves)
    {
        if (curve.classID != kAnimatorClassID)
            continue;
        for (const auto& rename : kRenames)
            if (curve.attribute == rename[0])
            {
                curve.attribute = rename[1];
                break;
            }
    }
}

void AnimationClip::AppendBindingsFromValueArray()
{
    using namespace ZuvevEngine::Animation;
    if (m_MuscleClip == nullptr || m_MuscleClip->m_Clip.IsNull())
        return;
    const zevuvaz::ValueArrayConstant* values = m_MuscleClip->m_Clip->m_Binding.Get();
    if (values == nullptr || values->m_Count == 0 || values->m_ValueArray.IsNull())
        return;
    const uint32_t position = zevuvaz::CRCKey(zevuvaz::ePositionX);
    const uint32_t rotation = zevuvaz::CRCKey(zevuvaz::eQuaternionX);
    const uint32_t scale = zevuvaz::CRCKey(zevuvaz::eScaleX);
    // A group cut short by the count ends the walk: no entry past it is read.
    for (uint32_t i = 0; i < values->m_Count;)
    {
        const zevuvaz::ValueConstant& value = values->m_ValueArray[i];
        GenericBinding binding;
        if (value.m_TypeID == position || value.m_TypeID == rotation || value.m_TypeID == scale)
        {
            binding.path = value.m_ID;
            binding.attribute = value.m_TypeID == position ? kBindPosition : value.m_TypeID == rotation ? kBindRotation : kBindScale;
            binding.classID = kAnimationClipTransformClassID;
            i += value.m_TypeID == rotation ? 4 : 3;
        }
        else
        {
            binding.attribute = value.m_ID;
            binding.classID = kAnimatorClassID;
            i += 1;
        }
        m_ClipBindingConstant.genericBindings.push_back(binding);
    }
}

// ---- Transfer ----

template<class TransferFunction>
void AnimationClip::TransferRotationCurves(TransferFunction& transfer)
{
    std::vector<CompressedAnimationCurve> compressed;
    if (!m_Compressed)
    {
        transfer.Transfer(m_RotationCurves, "m_RotationCurves", kHideInEditorMask);
        transfer.Transfer(compressed, "m_CompressedRotationCurves", kHideInEditorMask);
        return;
    }
    std::vector<QuaternionCurve> uncompressed;
    transfer.Transfer(uncompressed, "m_RotationCurves", kHideInEditorMask);
    if ((transfer.GetFlags() & kGarbageCollectReferences) != 0)
        return;
    if (transfer.IsWriting())
        CompressCurves(compressed);
    const bool stored = HasStoredField(transfer, "m_CompressedRotationCurves");
    transfer.Transfer(compressed, "m_CompressedRotationCurves", kHideInEditorMask);
    if (transfer.IsReading() && stored)
        DecompressCurves(compressed);
}

template<class TransferFunction>
void AnimationClip::TransferMuscleClip(TransferFunction& transfer)
{
    using zevuvaz::animation::ClipMuscleConstant;
    transfer.Transfer(m_MuscleClipSize, "m_MuscleClipSize");
    if (transfer.IsRemapPPtrTransfer())
        return;   // the runtime clip holds no references
    BlobAllocator* previous = transfer.GetBlobAllocator();
    if (!transfer.IsReading() && !transfer.IsWriting())
    {
        // The type tree describes a default record and allocates nothing.
        transfer.SetBlobAllocator(nullptr);
        ClipMuscleConstant scratch;
        transfer.Transfer(scratch, "m_MuscleClip");
        transfer.SetBlobAllocator(previous);
        return;
    }
    transfer.SetBlobAllocator(&m_ClipAllocator);
    if (m_MuscleClip == nullptr)
    {
        if (transfer.IsReading())
        {
            // An in-memory blob takes at most four times its stored bytes
            // (each 4-byte count becomes a count and a pointer).
            const uint64_t bound = 4 * BytesLeftToRead(transfer) + sizeof(ClipMuscleConstant);
            if (m_MuscleClipSize > bound)
            {
                LogForClip(*this,
                           Format("AnimationClip '%s': the stored runtime clip size (%u bytes) exceeds its data; the clip has no runtime clip",
                                  GetName(), m_MuscleClipSize),
                           kError);
                m_MuscleClipSize = 0;
            }
            m_ClipAllocator.Reserve(m_MuscleClipSize);
        }
        m_MuscleClip = zevuvaz::animation::CreateClipMuscleConstant(m_ClipAllocator);
    }
    if (m_MuscleClip != nullptr)
        transfer.Transfer(*m_MuscleClip, "m_MuscleClip");
    else
    {
        ClipMuscleConstant scratch;
        transfer.Transfer(scratch, "m_MuscleClip");
    }
    if (transfer.IsReading() && m_MuscleClip != nullptr && m_MuscleClipSize != 0 && !IsValidClipMuscleConstant(*m_MuscleClip))
    {
        LogForClip(*this, Format("AnimationClip '%s': the runtime clip's curve data is corrupt; the clip has no runtime clip", GetName()),
                   kError);
        m_MuscleClipSize = 0;
    }
    transfer.SetBlobAllocator(previous);
}

template<class TransferFunction>
void AnimationClip::Transfer(TransferFunction& transfer)
{
    Motion::Transfer(transfer);
    transfer.SetVersion(6);
    transfer.Transfer(m_Legacy, "m_Legacy");
    transfer.Transfer(m_Compressed, "m_Compressed", kNotEditableMask);
    transfer.Transfer(m_UseHighQualityCurve, "m_UseHighQualityCurve", kNotEditableMask);
    transfer.Align();
    TransferRotationCurves(transfer);
    transfer.Transfer(m_EulerCurves, "m_EulerCurves", kHideInEditorMask);
    transfer.Transfer(m_PositionCurves, "m_PositionCurves", kHideInEditorMask);
    transfer.Transfer(m_ScaleCurves, "m_ScaleCurves", kHideInEditorMask);
    transfer.Transfer(m_FloatCurves, "m_FloatCurves", kHideInEditorMask);
    if (transfer.IsVersionSmallerOrEqual(4) && !IsHumanMotion())
        ConvertOldRootMotionCurves();
    transfer.Transfer(m_PPtrCurves, "m_PPtrCurves", kHideInEditorMask);
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_Bounds, "m_Bounds");
    if (transfer.IsVersionSmallerOrEqual(5))
    {
        int animationType = 1;
        transfer.Transfer(animationType, "m_AnimationType");
        m_Legacy = animationType == 1;
    }
    TransferMuscleClip(transfer);
    transfer.Transfer(m_ClipBindingConstant, "m_ClipBindingConstant");
    // Bindings stored with the clip already name the runtime clip's values.
    if (transfer.IsSafeBinaryRead() && m_ClipBindingConstant.genericBindings.empty())
        AppendBindingsFromValueArray();
    transfer.Transfer(m_Events, "m_Events", kHideInEditorMask);
    if (ReadOutOfBounds(transfer))
        LogForClip(*this, Format("AnimationClip '%s': its stored data is truncated or corrupt", GetName()), kError);
}

IMPLEMENT_OBJECT_SERIALIZE(AnimationClip)
