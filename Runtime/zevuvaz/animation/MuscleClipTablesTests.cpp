#include "Runtime/zevuvaz/animation/MuscleClipTables.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/zevuvaz/CRCKey.h"
#include "Runtime/zevuvaz/human/HumanNames.h"

using namespace zevuvaz;

TEST(MuscleClipTables, FindMuscleIndex_ReturnsTheRowOfAName)
{
    animation::InitializeMuscleClipTables();
    struct Case
    {
        const char* name;
        int32_t row;
    };
    const Case cases[] = {{"MotionT.x", 0},    {"RootQ.w", 13},           {"LeftFootT.x", 14},
                          {"RightHandQ.w", 41}, {"Spine Front-Back", 42},   {"Right Hand In-Out", 93},
                          {"LeftHand.Thumb.1 Stretched", 94}, {"LeftHand.Thumb.Spread", 95},
                          {"RightHand.Little.3 Stretched", 133}, {"SpineTDOF.x", 134}, {"RightShoulderTDOF.z", 154}, {"Hips", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.row, animation::FindMuscleIndex(crc32(c.name))) << c.name;
    EXPECT_STREQ("LeftHand.Thumb.Spread", animation::GetMuscleCurveName(95));
}

TEST(MuscleClipTables, RecordsAreSortedAsUnsigned_AndASecondInitialisationChangesNothing)
{
    animation::InitializeMuscleClipTables();
    animation::MuscleIndexId before[animation::s_ClipMuscleCurveCount];
    std::memcpy(before, animation::GetMuscleIndexIdArray(), sizeof(before));
    bool topBitSeen = false;
    for (int i = 1; i < animation::s_ClipMuscleCurveCount; ++i)
    {
        EXPECT_LT(before[i - 1].id, before[i].id);
        topBitSeen |= (before[i].id & 0x80000000u) != 0;
    }
    EXPECT_TRUE(topBitSeen);
    animation::InitializeMuscleClipTables();
    EXPECT_EQ(0, std::memcmp(before, animation::GetMuscleIndexIdArray(), sizeof(before)));
}

TEST(HumanNames, TablesHoldTheFixedNames)
{
    EXPECT_STREQ("Hips", human::BoneName(0));
    EXPECT_STREQ("Jaw", human::BoneName(23));
    EXPECT_STREQ("Right Hand In-Out", human::MuscleName(51));
    const int32_t bones[7] = {7, 8, 9, 1, 2, 11, 12};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(bones[i], human::BoneFromTDoF(i));
    EXPECT_EQ(-1, human::BoneFromTDoF(7));
    EXPECT_EQ(-1, human::BoneFromTDoF(-1));
    EXPECT_EQ(17, human::s_HumanGoalInfo[2].m_Index);
    EXPECT_EQ(15, human::s_HumanGoalInfo[2].m_MidIndex);
    EXPECT_STREQ("Little", hand::FingerName(4));
    EXPECT_STREQ("Distal", hand::PhalangeName(2));
    EXPECT_STREQ("3 Stretched", hand::FingerDoFName(3));
}
