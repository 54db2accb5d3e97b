#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "Platform/Device/PlatformDevice.h"
#include "Platform/Device/ShellCrash.h"
#include "Platform/Folders/PlatformFolders.h"

namespace
{
    // Sets LC_ALL and LANG for the test and restores them after.
    class ScopedLocale
    {
    public:
        ScopedLocale(const char* all, const char* lang) : m_All(Get("LC_ALL")), m_Lang(Get("LANG"))
        {
            Set("LC_ALL", all);
            Set("LANG", lang);
            SetSystemLanguageFromEnvironment();
        }
        ~ScopedLocale()
        {
            Set("LC_ALL", m_All.second ? m_All.first.c_str() : nullptr);
            Set("LANG", m_Lang.second ? m_Lang.first.c_str() : nullptr);
            SetSystemLanguageFromEnvironment();
        }

    private:
        static std::pair<std::string, bool> Get(const char* name)
        {
            const char* value = getenv(name);
            return {value != nullptr ? value : "", value != nullptr};
        }
        static void Set(const char* name, const char* value)
        {
            if (value != nullptr)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
        std::pair<std::string, bool> m_All;
        std::pair<std::string, bool> m_Lang;
    };
}

TEST(PlatformDevice, SystemLanguage_ComesFromTheLocaleEnvironment)
{
    struct Case
    {
        const char* all;
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, "en_US.UTF-8", "en-US"},
        {"pt_BR", "en_US.UTF-8", "pt-BR"},
        {"", "de_DE@euro", "de-DE"},
        {nullptr, "C", nullptr},
        {"POSIX", nullptr, nullptr},
        {"C.UTF-8", nullptr, nullptr},
        {nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        ScopedLocale locale(c.all, c.lang);
        const char* language = ZuvevSystemLanguage();
        if (c.expected == nullptr)
            EXPECT_EQ(nullptr, language) << (c.lang ? c.lang : "(none)");
        else
            EXPECT_STREQ(c.expected, language);
    }
}

TEST(PlatformDevice, Settings_ReplaceTheDefaults)
{
    EXPECT_STREQ("9.3", ZuvevSystemVersion());
    EXPECT_STRNE("", ZuvevDeviceModel());
    SetDeviceModel("iPhone8,1");
    SetDeviceName("Test phone");
    SetDeviceSystemVersion("10.2");
    EXPECT_STREQ("iPhone8,1", ZuvevDeviceModel());
    EXPECT_STREQ("Test phone", ZuvevDeviceName());
    EXPECT_STREQ("10.2", ZuvevSystemVersion());
    SetDeviceModel(nullptr);
    SetDeviceName(nullptr);
    SetDeviceSystemVersion(nullptr);
    EXPECT_STREQ("9.3", ZuvevSystemVersion());
    EXPECT_STREQ(ZuvevDeviceName(), ZuvevDeviceModel());
    EXPECT_STRNE("", ZuvevSystemName());
    EXPECT_EQ(0, ZuvevDeviceGeneration());
}

TEST(PlatformDevice, UniqueIdentifier_IsKeptInTheLibraryFolder)
{
    char root[] = "/tmp/deviceXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(root));
    SetPlatformFoldersRoot(root);
    ResetDeviceUniqueIdentifier();
    const std::string first = ZuvevDeviceUniqueIdentifier();
    EXPECT_EQ(32u, first.size());
    ResetDeviceUniqueIdentifier();
    EXPECT_EQ(first, ZuvevDeviceUniqueIdentifier());

    // Another installation gets another identifier.
    const std::string file = std::string(ZuvevLibraryDir()) + "/DeviceIdentifier";
    ASSERT_EQ(0, unlink(file.c_str()));
    ResetDeviceUniqueIdentifier();
    EXPECT_NE(first, ZuvevDeviceUniqueIdentifier());

    unlink(file.c_str());
    rmdir(ZuvevLibraryDir());
    rmdir(root);
    SetPlatformFoldersRoot(nullptr);
    ResetDeviceUniqueIdentifier();
}

TEST(PlatformDevice, HostFacts)
{
    EXPECT_GT(GetHostPhysicalMemoryBytes(), 0u);
    char machine[64];
    ASSERT_TRUE(GetHostMachineName(machine, sizeof(machine)));
    EXPECT_STRNE("", machine);
    EXPECT_FALSE(GetHostMachineName(machine, 0));
}

TEST(PlatformDevice, ReachabilityFlags_AreASettingThatMayBeUnreadable)
{
    uint32_t flags = 99;
    ASSERT_TRUE(GetReachabilityFlags(flags));
    EXPECT_EQ(0u, flags);
    SetReachabilityFlags(kReachabilityFlagReachable);
    ASSERT_TRUE(GetReachabilityFlags(flags));
    EXPECT_EQ(2u, flags);
    SetReachabilityFlagsReadable(false);
    EXPECT_FALSE(GetReachabilityFlags(flags));
    SetReachabilityFlagsReadable(true);
    SetReachabilityFlags(0);
}

TEST(PlatformDeviceDeathTest, CrashStop_EndsTheProcess_UnlessAHookTakesItsPlace)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The reason is logged to the console (standard output), then the process aborts.
    EXPECT_EXIT(CrashedCheckBellowForHintsWhy(), testing::KilledBySignal(SIGABRT), "");

    static int s_Calls = 0;
    SetShellCrashHook([] { ++s_Calls; });
    CrashedCheckBellowForHintsWhy();
    EXPECT_EQ(1, s_Calls);
    SetShellCrashHook(nullptr);
}
