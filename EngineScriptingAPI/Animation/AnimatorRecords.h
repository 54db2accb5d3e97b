#pragma once
// The value records of the animator (states, transitions, clips) and the
// humanoid description records. Their names are hashed with
// Animator.StringToHash, the engine's CRC-32 of the name.

#include "EngineScriptingAPI/Math/Quaternion.h"
#include "EngineScriptingAPI/Math/Vector3.h"

namespace ZuvevEngine
{
    struct AnimatorStateInfo
    {
        VU2RID_STRUCT(AnimatorStateInfo);
        int32_t m_Name;
        int32_t m_Path;
        int32_t m_FullPath;
        float m_NormalizedTime;
        float m_Length;
        float m_Speed;
        float m_SpeedMultiplier;
        int32_t m_Tag;
        int32_t m_Loop;

        int32_t get_shortNameHash() const { return m_Name; }
        // Obsolete: "Use AnimatorStateInfo.fullPathHash instead.".
        int32_t get_nameHash() const { return m_Path; }
        int32_t get_fullPathHash() const { return m_FullPath; }
        float get_normalizedTime() const { return m_NormalizedTime; }
        float get_length() const { return m_Length; }
        float get_speed() const { return m_Speed; }
        float get_speedMultiplier() const { return m_SpeedMultiplier; }
        int32_t get_tagHash() const { return m_Tag; }
        bool get_loop() const { return m_Loop != 0; }
        // The full path, the short name or the (obsolete) path hash.
        bool IsName(System::String* name) const;
        bool IsTag(System::String* tag) const;
    };

    struct AnimatorTransitionInfo
    {
        VU2RID_STRUCT(AnimatorTransitionInfo);
        int32_t m_FullPath;
        int32_t m_UserName;
        int32_t m_Name;
        float m_NormalizedTime;
        bool m_AnyState;
        // Bit 1: entry; bit 2: exit.
        int32_t m_TransitionType;

        int32_t get_fullPathHash() const { return m_FullPath; }
        int32_t get_userNameHash() const { return m_UserName; }
        int32_t get_nameHash() const { return m_Name; }
        float get_normalizedTime() const { return m_NormalizedTime; }
        bool get_anyState() const { return m_AnyState; }
        bool get_entry() const { return (m_TransitionType & 2) != 0; }
        bool get_exit() const { return (m_TransitionType & 4) != 0; }
        bool IsName(System::String* name) const;
        bool IsUserName(System::String* name) const;
    };

    struct AnimatorClipInfo
    {
        VU2RID_STRUCT(AnimatorClipInfo);
        // 0 when the clip no longer exists.
        int32_t m_ClipInstanceID;
        float m_Weight;
    };

    struct HumanLimit
    {
        VU2RID_STRUCT(HumanLimit);
        Vector3 m_Min;
        Vector3 m_Max;
        Vector3 m_Center;
        float m_AxisLength;
        int32_t m_UseDefaultValues;
    };

    struct HumanBone
    {
        VU2RID_STRUCT(HumanBone);
        System::String* m_BoneName;
        System::String* m_HumanName;
        HumanLimit limit;

        System::String* get_boneName() const { return m_BoneName; }
        void set_boneName(System::String* value) { m_BoneName = value; }
        System::String* get_humanName() const { return m_HumanName; }
        void set_humanName(System::String* value) { m_HumanName = value; }
    };

    struct SkeletonBone
    {
        VU2RID_STRUCT(SkeletonBone);
        System::String* name;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        int32_t transformModified;
    };
}
