#pragma once
// The fixed names of the humanoid model: its 24 bones, 52 muscles, the seven
// translation degrees of freedom and the four goals, and the fingers of a
// hand. The muscle-clip tables and the avatar code name curves by them.
//
// Constant tables: any thread. A name function gives "" for an index out
// of range.

#include <cstdint>

namespace zevuvaz
{
namespace human
{
enum
{
    kLastBone = 24,
    kLastDoF = 52,
    kLastTDoF = 7,
    kLastGoal = 4,
};

const char* BoneName(uint32_t bone);
const char* MuscleName(uint32_t muscle);
// The bone a translation degree of freedom moves (0 to 6), -1 for any other.
int32_t BoneFromTDoF(int32_t tdof);

// Per goal (left foot, right foot, left hand, right hand): the goal's bone,
// then the top, middle and end bone of its limb.
struct HumanGoalInfo
{
    int32_t m_Index;
    int32_t m_TopIndex;
    int32_t m_MidIndex;
    int32_t m_EndIndex;
};
extern const HumanGoalInfo s_HumanGoalInfo[kLastGoal];
}

namespace hand
{
enum
{
    kLastFinger = 5,
    kLastPhalange = 3,
    kLastFingerDoF = 4,
};

const char* FingerName(uint32_t finger);
const char* PhalangeName(uint32_t phalange);
const char* FingerDoFName(uint32_t dof);
}
}
