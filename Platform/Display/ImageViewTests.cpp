#include "Platform/Display/ImageView.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "Platform/DataAssets/PlatformDataAssets.h"
#include "Platform/Folders/PlatformFolders.h"

namespace
{
// A bundle folder of its own and a decoder that reads "WxH" texts as a
// picture of that size (anything else is not a picture).
class ImageViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = std::filesystem::temp_directory_path() / ("ImageViewTest" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "Application");
        SetPlatformFoldersRoot(root.c_str());
        display::SetImageDecoder([](const uint8_t* bytes, size_t length, display::Image& image) {
            const std::string text(reinterpret_cast<const char*>(bytes), length);
            if (std::sscanf(text.c_str(), "%dx%d", &image.width, &image.height) != 2)
                return false;
            image.pixels.assign(size_t(image.width) * size_t(image.height) * 4, 0xFF);
            return true;
        });
        display::ResetImageLookups();
    }
    void TearDown() override
    {
        display::SetImageDecoder(nullptr);
        SetDataAssetMemoryCatalog(nullptr);
        SetPlatformFoldersRoot(nullptr);
        std::filesystem::remove_all(root);
    }
    void WriteBundleFile(const std::string& name, const std::string& text)
    {
        std::ofstream(root / "Application" / name, std::ios::binary) << text;
    }
    std::filesystem::path root;
};

TEST_F(ImageViewTest, Images_FromResourcesAndCatalogue_DecodeOrAnswerNone)
{
    WriteBundleFile("Launch@2x.png", "4x2");
    WriteBundleFile("Broken.png", "not a picture");
    const DataAssetMemoryCatalog catalogue{ { "Launch~568h", { '3', 'x', '5' } } };
    SetDataAssetMemoryCatalog(&catalogue);

    std::shared_ptr<const display::Image> resource = display::ImageWithContentsOfResource("Launch@2x", "png");
    ASSERT_NE(nullptr, resource);
    EXPECT_EQ(4, resource->width);
    EXPECT_EQ("Launch@2x.png", resource->name);
    std::shared_ptr<const display::Image> named = display::ImageNamed("Launch~568h");
    ASSERT_NE(nullptr, named);
    EXPECT_EQ(5, named->height);

    EXPECT_EQ(nullptr, display::ImageWithContentsOfResource("Broken", "png"));
    EXPECT_EQ(nullptr, display::ImageWithContentsOfResource("Missing", "png"));
    EXPECT_EQ(nullptr, display::ImageWithContentsOfResource("../Application/Launch@2x", "png")) << "names stay inside the bundle";
    EXPECT_EQ(nullptr, display::ImageNamed("Missing"));
    const std::vector<std::string> expected{ "resource Launch@2x.png", "catalogue Launch~568h", "resource Broken.png",
                                             "resource Missing.png", "resource ../Application/Launch@2x.png", "catalogue Missing" };
    EXPECT_EQ(expected, display::ImageLookups());

    display::ImageView view(resource);
    EXPECT_EQ((display::Rect{ 0, 0, 4, 2 }), view.Frame());
    EXPECT_EQ(resource.get(), view.GetImage());
}

TEST_F(ImageViewTest, InterfaceFile_LoadsOneViewOnlyWhenPresent)
{
    display::ScreenDesc desc;
    desc.widthPoints = 320;
    desc.heightPoints = 568;
    desc.scale = 2;
    display::SetMainScreen(desc);
    WriteBundleFile("LaunchScreen-iPhone.nib", "");
    EXPECT_TRUE(display::BundleHasInterfaceFile("LaunchScreen-iPhone"));
    EXPECT_FALSE(display::BundleHasInterfaceFile("LaunchScreen-iPad"));
    EXPECT_TRUE(display::LoadInterfaceFile("LaunchScreen-iPad").empty());
    std::vector<std::unique_ptr<display::View>> objects = display::LoadInterfaceFile("LaunchScreen-iPhone");
    ASSERT_EQ(1u, objects.size());
    EXPECT_EQ((display::Rect{ 0, 0, 320, 568 }), objects[0]->Frame());
    EXPECT_EQ("LaunchScreen-iPhone.nib", static_cast<display::InterfaceFileView&>(*objects[0]).FileName());
}
}
