#include "Runtime/zevuvaz/animation/MuscleClipTables.h"

#include <algorithm>
#include <cstring>

#include "Runtime/zevuvaz/CRCKey.h"
#include "Runtime/zevuvaz/human/HumanNames.h"

namespace zevuvaz
{
namespace animation
{
namespace
{
char s_ClipMuscleNameArray[s_ClipMuscleCurveCount][kMuscleNameLength];
MuscleIndexId s_ClipMuscleIndexIDArray[s_ClipMuscleCurveCount];

// Appends within the fixed buffer and keeps its last character the terminator.
void Append(char* buffer, const char* text)
{
    const size_t length = std::strlen(buffer);
    std::strncat(buffer, text, kMuscleNameLength - 1 - length);
    buffer[kMuscleNameLength - 1] = 0;
}

void SetRow(int row, const char* first, const char* second = "", const char* third = "", const char* fourth = "")
{
    char* name = s_ClipMuscleNameArray[row];
    name[0] = 0;
    Append(name, first);
    Append(name, second);
    Append(name, third);
    Append(name, fourth);
}

const char* const kAxes[4] = {".x", ".y", ".z", ".w"};
}

void InitializeMuscleClipTables()
{
    const char* const fixed[14] = {"MotionT.x", "MotionT.y", "MotionT.z", "MotionQ.x", "MotionQ.y", "MotionQ.z", "MotionQ.w",
                                   "RootT.x",   "RootT.y",   "RootT.z",   "RootQ.x",   "RootQ.y",   "RootQ.z",   "RootQ.w"};
    int row = 0;
    for (const char* name : fixed)
        SetRow(row++, name);
    for (int goal = 0; goal < human::kLastGoal; ++goal)
    {
        const char* bone = human::BoneName((uint32_t)human::s_HumanGoalInfo[goal].m_Index);
        for (int axis = 0; axis < 3; ++axis)
            SetRow(row++, bone, "T", kAxes[axis]);
        for (int axis = 0; axis < 4; ++axis)
            SetRow(row++, bone, "Q", kAxes[axis]);
    }
    for (uint32_t muscle = 0; muscle < human::kLastDoF; ++muscle)
        SetRow(row++, human::MuscleName(muscle));
    for (const char* side : {"LeftHand.", "RightHand."})
        for (uint32_t finger = 0; finger < hand::kLastFinger; ++finger)
            for (uint32_t dof = 0; dof < hand::kLastFingerDoF; ++dof)
                SetRow(row++, side, hand::FingerName(finger), ".", hand::FingerDoFName(dof));
    for (int32_t tdof = 0; tdof < human::kLastTDoF; ++tdof)
        for (int axis = 0; axis < 3; ++axis)
            SetRow(row++, human::BoneName((uint32_t)human::BoneFromTDoF(tdof)), "TDOF", kAxes[axis]);

    for (int i = 0; i < s_ClipMuscleCurveCount; ++i)
        s_ClipMuscleIndexIDArray[i] = MuscleIndexId{i, crc32(s_ClipMuscleNameArray[i])};
    std::sort(s_ClipMuscleIndexIDArray, s_ClipMuscleIndexIDArray + s_ClipMuscleCurveCount, MuscleIndexIdSortFunction);
}

bool MuscleIndexIdSortFunction(const MuscleIndexId& a, const MuscleIndexId& b)
{
    return a.id < b.id;
}

int32_t FindMuscleIndex(uint32_t id)
{
    // Halving over the sorted records; the 155 names have distinct keys, so
    // this finds the same row a scan would.
    const MuscleIndexId* end = s_ClipMuscleIndexIDArray + s_ClipMuscleCurveCount;
    const MuscleIndexId* found =
        std::lower_bound(static_cast<const MuscleIndexId*>(s_ClipMuscleIndexIDArray), end, id, [](const MuscleIndexId& record, uint32_t value) { return record.id < value; });
    return found != end && found->id == id ? found->index : -1;
}

const char* GetMuscleCurveName(int32_t row)
{
    return s_ClipMuscleNameArray[row];
}

const MuscleIndexId* GetMuscleIndexIdArray()
{
    return s_ClipMuscleIndexIDArray;
}
}
}
