#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/Fonts/PlatformFonts.h"

// The tests rely on the DejaVu fonts (fonts-dejavu-core).

TEST(PlatformFonts, AnInstalledFamilyMatchesItsFaceWithTheAskedTraits)
{
    PlatformFontDescriptor match;
    ASSERT_TRUE(PlatformMatchFontDescriptor("DejaVu Sans", true, false, match));
    EXPECT_NE(std::string::npos, match.path.find("DejaVuSans-Bold"));
    EXPECT_EQ("DejaVu Sans", match.family);
    EXPECT_TRUE(match.bold);
    EXPECT_FALSE(match.italic);
    EXPECT_EQ("Bold", match.style);

    ASSERT_TRUE(PlatformMatchFontDescriptor("dejavu sans", false, true, match));
    EXPECT_EQ("DejaVu Sans", match.family);
    EXPECT_FALSE(match.bold);
    EXPECT_TRUE(match.italic);
}

TEST(PlatformFonts, AnotherFamilysNearestMatchDoesNotCount)
{
    PlatformFontDescriptor match;
    EXPECT_FALSE(PlatformMatchFontDescriptor("No Such Family Anywhere", false, false, match));
    EXPECT_EQ("", match.path);
    EXPECT_EQ("", match.family);
    EXPECT_FALSE(PlatformMatchFontDescriptor("", false, false, match));
}

TEST(PlatformFonts, FallbacksListInstalledFamiliesOnce)
{
    const std::vector<std::string> names = ZuvevFontFallbacks();
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "DejaVu Sans"));
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted.end(), std::adjacent_find(sorted.begin(), sorted.end()));
}
