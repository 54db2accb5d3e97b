#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Bundle/PlatformBundle.h"
#include "Platform/Device/PlatformDevice.h"
#include "Platform/Folders/PlatformFolders.h"
#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"

namespace
{
    // Leaves the shell settings and the caches as they were.
    class DeviceInfoTest : public ::testing::Test
    {
    protected:
        void SetUp() override { iphone::ResetDeviceInfoCaches(); }
        void TearDown() override
        {
            SetDeviceModel(nullptr);
            SetSystemLanguageFromEnvironment();
            iphone::ResetDeviceInfoCaches();
        }
    };
}

TEST(DeviceInfo, LanguageIdByName_ExactCodeThenTheFirstTwoCharacters)
{
    const struct
    {
        const char* name;
        int id;
    } cases[] = {
        {"en", 10}, {"en-GB", 10}, {"zh-TW", 6}, {"zh-Hant", 41}, {"zh-HK", 41}, {"zh-Hans", 40}, {"pt-BR", 28},
        {"iw", 17}, {"nb", 26}, {"sr-Latn", 31}, {"xx", 42}, {"", 42}, {"e", 42},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.id, iphone::GetLanguageIdByName(c.name)) << '"' << c.name << '"';
    EXPECT_EQ(42, iphone::GetLanguageIdByName(nullptr));
}

TEST_F(DeviceInfoTest, SystemLanguage_IsTheShellsLanguageLookedUpOnce)
{
    SetSystemLanguage("fr-CA");
    EXPECT_EQ(14, systeminfo::GetSystemLanguage());
    SetSystemLanguage("de");
    EXPECT_EQ(14, systeminfo::GetSystemLanguage());  // cached
    iphone::ResetDeviceInfoCaches();
    SetSystemLanguage(nullptr);  // the shell reports none
    EXPECT_EQ(42, iphone::GetSystemLanguage());
}

TEST_F(DeviceInfoTest, Vibration_OnlyOnModelsBeginningWithIPhone)
{
    const struct
    {
        const char* model;
        bool vibrates;
    } cases[] = {{"iPhone8,1", true}, {"iPhone", true}, {"iPad6,7", false}, {"iPhon", false}, {"iphone9,1", false}};
    for (const auto& c : cases)
    {
        iphone::ResetDeviceInfoCaches();
        SetDeviceModel(c.model);
        EXPECT_EQ(c.vibrates, systeminfo::SupportsVibration()) << c.model;
        EXPECT_EQ(c.model, systeminfo::GetDeviceModel());
    }
}

TEST_F(DeviceInfoTest, PhysicalMemory_IsPositiveAndComputedOnce)
{
    const int queries = GetHostPhysicalMemoryQueryCount();
    const int megabytes = systeminfo::GetPhysicalMemoryMB();
    EXPECT_GT(megabytes, 0);
    EXPECT_EQ(megabytes, systeminfo::GetPhysicalMemoryMB());
    EXPECT_EQ(queries + 1, GetHostPhysicalMemoryQueryCount());
}

TEST(DeviceInfo, FixedAnswersOfThisPlatform)
{
    EXPECT_EQ(8, systeminfo::GetRuntimePlatform());
    EXPECT_TRUE(systeminfo::SupportsAccelerometer());
    EXPECT_TRUE(systeminfo::SupportsLocationService());
    EXPECT_EQ(0, systeminfo::GetProcessorFrequencyMHz());
    EXPECT_EQ(0, iphone::GetDeviceGeneration());
    EXPECT_FALSE(systeminfo::IsPlatformWebPlayer(2));
    EXPECT_TRUE(systeminfo::IsPlatformWebPlayer(3));
    EXPECT_TRUE(systeminfo::IsPlatformWebPlayer(5));
    EXPECT_FALSE(systeminfo::IsPlatformWebPlayer(8));
    EXPECT_EQ(systeminfo::GetDeviceSystemName() + " 9.3", systeminfo::GetOperatingSystem());
    EXPECT_NE("", systeminfo::GetProcessorType());
    EXPECT_EQ(36u, systeminfo::GetDeviceUniqueIdentifier().size()) << "the vendor identifier on 9.3";
}

TEST_F(DeviceInfoTest, LaunchScreen_AMissingNameIsNullAndTheBundleIsReadOnce)
{
    char root[] = "/tmp/launchXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(root));
    SetPlatformFoldersRoot(root);
    ResetBundleInfo();
    const int reads = GetBundleInfoReadCount();
    EXPECT_EQ(nullptr, iphone::GetLaunchScreenXib());
    EXPECT_EQ(nullptr, iphone::GetLaunchScreenXib());
    EXPECT_EQ(reads + 1, GetBundleInfoReadCount());

    // The name, once the bundle has one.
    ASSERT_EQ(0, mkdir(ZuvevApplicationDir(), 0755));
    const std::string info = std::string(ZuvevApplicationDir()) + "/" + kBundleInfoFilename;
    std::ofstream(info) << "UILaunchStoryboardName=LaunchScreen\n";
    ResetBundleInfo();
    iphone::ResetDeviceInfoCaches();
    EXPECT_STREQ("LaunchScreen", iphone::GetLaunchScreenXib());
    EXPECT_STREQ("LaunchScreen", iphone::GetLaunchScreenXib());

    unlink(info.c_str());
    rmdir(ZuvevApplicationDir());
    rmdir(root);
    SetPlatformFoldersRoot(nullptr);
    ResetBundleInfo();
}
