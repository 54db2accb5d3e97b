#include "Runtime/zevuvaz/human/HumanNames.h"

namespace zevuvaz
{
namespace human
{
namespace
{
const char* const kBoneNames[kLastBone] = {
    "Hips", "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot", "RightFoot", "Spine",
    "Chest", "Neck", "Head", "LeftShoulder", "RightShoulder", "LeftUpperArm", "RightUpperArm", "LeftLowerArm",
    "RightLowerArm", "LeftHand", "RightHand", "LeftToes", "RightToes", "LeftEye", "RightEye", "Jaw",
};

const char* const kMuscleNames[kLastDoF] = {
    "Spine Front-Back", "Spine Left-Right", "Spine Twist Left-Right", "Chest Front-Back", "Chest Left-Right",
    "Chest Twist Left-Right", "Neck Nod Down-Up", "Neck Tilt Left-Right", "Neck Turn Left-Right", "Head Nod Down-Up",
    "Head Tilt Left-Right", "Head Turn Left-Right", "Left Eye Down-Up", "Left Eye In-Out", "Right Eye Down-Up",
    "Right Eye In-Out", "Jaw Close", "Jaw Left-Right", "Left Upper Leg Front-Back", "Left Upper Leg In-Out",
    "Left Upper Leg Twist In-Out", "Left Lower Leg Stretch", "Left Lower Leg Twist In-Out", "Left Foot Up-Down",
    "Left Foot Twist In-Out", "Left Toes Up-Down", "Right Upper Leg Front-Back", "Right Upper Leg In-Out",
    "Right Upper Leg Twist In-Out", "Right Lower Leg Stretch", "Right Lower Leg Twist In-Out", "Right Foot Up-Down",
    "Right Foot Twist In-Out", "Right Toes Up-Down", "Left Shoulder Down-Up", "Left Shoulder Front-Back", "Left Arm Down-Up",
    "Left Arm Front-Back", "Left Arm Twist In-Out", "Left Forearm Stretch", "Left Forearm Twist In-Out", "Left Hand Down-Up",
    "Left Hand In-Out", "Right Shoulder Down-Up", "Right Shoulder Front-Back", "Right Arm Down-Up", "Right Arm Front-Back",
    "Right Arm Twist In-Out", "Right Forearm Stretch", "Right Forearm Twist In-Out", "Right Hand Down-Up", "Right Hand In-Out",
};

// Spine, Chest, Neck, LeftUpperLeg, RightUpperLeg, LeftShoulder, RightShoulder.
const int32_t kTDoF2Bone[kLastTDoF] = {7, 8, 9, 1, 2, 11, 12};
}

const HumanGoalInfo s_HumanGoalInfo[kLastGoal] = {
    {5, 1, 3, 5},
    {6, 2, 4, 6},
    {17, 13, 15, 17},
    {18, 14, 16, 18},
};

const char* BoneName(uint32_t bone) { return bone < kLastBone ? kBoneNames[bone] : ""; }
const char* MuscleName(uint32_t muscle) { return muscle < kLastDoF ? kMuscleNames[muscle] : ""; }

int32_t BoneFromTDoF(int32_t tdof)
{
    return tdof >= 0 && tdof < kLastTDoF ? kTDoF2Bone[tdof] : -1;
}
}

namespace hand
{
namespace
{
const char* const kFingerNames[kLastFinger] = {"Thumb", "Index", "Middle", "Ring", "Little"};
const char* const kPhalangeNames[kLastPhalange] = {"Proximal", "Intermediate", "Distal"};
const char* const kFingerDoFNames[kLastFingerDoF] = {"1 Stretched", "Spread", "2 Stretched", "3 Stretched"};
}

const char* FingerName(uint32_t finger) { return finger < kLastFinger ? kFingerNames[finger] : ""; }
const char* PhalangeName(uint32_t phalange) { return phalange < kLastPhalange ? kPhalangeNames[phalange] : ""; }
const char* FingerDoFName(uint32_t dof) { return dof < kLastFingerDoF ? kFingerDoFNames[dof] : ""; }
}
}
