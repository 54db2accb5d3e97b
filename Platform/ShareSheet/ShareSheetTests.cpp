#include "Platform/ShareSheet/ShareSheet.h"

#include <gtest/gtest.h>

TEST(PlatformShareSheet, KeepsTheItemsOfTheLatestShare)
{
    ResetShareSheet();
    EXPECT_TRUE(ShareSheetLastItems().empty());
    ShareSheetShareItems({"/a.png", "first"});
    ShareSheetShareItems({"/b.png", "second"});
    EXPECT_EQ(2, ShareSheetShareCount());
    EXPECT_EQ((std::vector<std::string>{"/b.png", "second"}), ShareSheetLastItems());
}
