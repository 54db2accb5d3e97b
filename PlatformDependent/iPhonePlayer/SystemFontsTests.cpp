#include <gtest/gtest.h>

#include "Platform/Fonts/PlatformFonts.h"
#include "PlatformDependent/iPhonePlayer/SystemFonts.h"

// The installed-family cases rely on the DejaVu fonts (fonts-dejavu-core).

TEST(SystemFonts, AnInstalledFamilyAskedBoldGivesItsBoldFace)
{
    const SystemFontDescription font = PlatformResolveFontByFamilyName("DejaVu Sans", true, false);
    EXPECT_NE("", font.path);
    EXPECT_EQ("DejaVu Sans", font.familyName);
    EXPECT_TRUE(font.bold);
    EXPECT_FALSE(font.italic);
    EXPECT_EQ("Bold", font.styleName);
    EXPECT_NE("", font.fontName);
}

TEST(SystemFonts, AnUnknownFamilyGivesTheEmptyDescription)
{
    const SystemFontDescription font = PlatformResolveFontByFamilyName("Quite Certainly Not Installed", true, true);
    EXPECT_EQ("", font.path);
    EXPECT_EQ("", font.familyName);
    EXPECT_EQ("", font.fontName);
    EXPECT_EQ("", font.styleName);
    EXPECT_FALSE(font.bold);
    EXPECT_FALSE(font.italic);
}

TEST(SystemFonts, APathThatDoesNotFitThePathBufferIsEmpty)
{
    PlatformFontDescriptor descriptor;
    descriptor.family = "Long";
    descriptor.hasTraits = true;
    descriptor.bold = true;
    descriptor.path = "/" + std::string(255, 'a');
    EXPECT_EQ("", ExtractFontDescriptorData(descriptor).path);
    EXPECT_EQ("Long", ExtractFontDescriptorData(descriptor).familyName);
    descriptor.path = "/" + std::string(254, 'a');
    EXPECT_EQ(descriptor.path, ExtractFontDescriptorData(descriptor).path);
    EXPECT_TRUE(ExtractFontDescriptorData(descriptor).bold);
    descriptor.hasTraits = false;
    EXPECT_FALSE(ExtractFontDescriptorData(descriptor).bold);
}
