#include "Runtime/Animation/HumanTrait.h"

#include <gtest/gtest.h>

TEST(HumanTrait, NameTablesAndFingerNames)
{
    HumanTrait::InitializeClass();
    ASSERT_NE(nullptr, HumanTrait::m_BoneName);
    ASSERT_NE(nullptr, HumanTrait::m_MuscleName);
    const std::vector<ZuvevStr>& bones = *HumanTrait::m_BoneName;
    const std::vector<ZuvevStr>& muscles = *HumanTrait::m_MuscleName;
    ASSERT_EQ(54u, bones.size());
    ASSERT_EQ(92u, muscles.size());

    struct Name
    {
        size_t index;
        const char* name;
    };
    for (const Name& n : {Name{0, "Hips"}, Name{23, "Jaw"}, Name{24, "Left Thumb Proximal"}, Name{38, "Left Little Distal"},
                          Name{39, "Right Thumb Proximal"}, Name{53, "Right Little Distal"}})
        EXPECT_STREQ(n.name, bones[n.index].c_str()) << n.index;
    for (const Name& n : {Name{0, "Spine Front-Back"}, Name{51, "Right Hand In-Out"}, Name{52, "Left Thumb 1 Stretched"},
                          Name{53, "Left Thumb Spread"}, Name{54, "Left Thumb 2 Stretched"}, Name{55, "Left Thumb 3 Stretched"},
                          Name{72, "Right Thumb 1 Stretched"}, Name{91, "Right Little 3 Stretched"}})
        EXPECT_STREQ(n.name, muscles[n.index].c_str()) << n.index;

    EXPECT_STREQ("Left ", HumanTrait::GetFingerName(15, true).c_str());
    EXPECT_STREQ("Right ", HumanTrait::GetFingerMuscleName(-1, false).c_str());
    EXPECT_STREQ("Right ", HumanTrait::GetFingerMuscleName(20, false).c_str());
    EXPECT_STREQ("Right Index Intermediate", HumanTrait::GetFingerName(4, false).c_str());

    HumanTrait::CleanupClass();
    EXPECT_EQ(nullptr, HumanTrait::m_BoneName);
    EXPECT_EQ(nullptr, HumanTrait::m_MuscleName);
}
