#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "Platform/Bundle/Testing/ScopedBundleInfo.h"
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

    // An environment naming no language is asked again: a language set later is seen.
    ScopedLocale none(nullptr, nullptr);
    EXPECT_EQ(nullptr, ZuvevSystemLanguage());
    setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_STREQ("fr-FR", ZuvevSystemLanguage());
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_STREQ("fr-FR", ZuvevSystemLanguage()) << "a language found is kept";
}

TEST(PlatformDevice, GenerationAndDotsPerInch_ComeFromTheModel)
{
    struct Case
    {
        const char* model;
        int generation;
        float dpi;
    };
    const Case cases[] = {
        {"iPhone5,3", 17, 326}, {"iPhone5,1", 13, 326}, {"iPad4,7", 23, 326},  {"iPad4,5", 20, 326},
        {"iPad4,1", 19, 264},   {"iPad6,8", 27, 264},   {"iPad6,3", 28, 326},  {"iPad6,1", 10002, 264},
        {"iPad5,1", 10002, 264}, {"iPad5,3", 24, 264},  {"iPhone7,1", 22, 401}, {"iPhone7,2", 21, 326},
        {"iPhone2,1", 3, 163},  {"iPhone2,2", 10001, 326}, {"iPod4,1", 9, 326}, {"iPod7,1", 10003, 326},
        {"iPad2,5", 15, 163},   {"iPad2,1", 10, 132},   {"iPhone9,9", 10001, 326}, {"Watch1,1", 0, 0},
    };
    for (const Case& c : cases)
    {
        SetDeviceModel(c.model);
        EXPECT_EQ(c.generation, ZuvevDeviceGeneration()) << c.model;
        EXPECT_EQ(c.dpi, ZuvevDeviceDPI()) << c.model;
    }

    // This host's default model, its name, is no phone: generation 0, asked
    // again every time, and 0 dots per inch, kept.
    SetDeviceModel(nullptr);
    EXPECT_EQ(0, ZuvevDeviceGeneration());
    EXPECT_EQ(0.0F, ZuvevDeviceDPI());
    SetDeviceModel("Watch1,1");
    EXPECT_EQ(0, ZuvevDeviceGeneration());
    EXPECT_EQ(0.0F, ZuvevDeviceDPI());
    SetDeviceModel(nullptr);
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
}

namespace
{
    bool TestLinkAddress(uint8_t address[6])
    {
        const uint8_t bytes[6] = {0x00, 0x1B, 0x63, 0x84, 0x45, 0xE6};
        memcpy(address, bytes, 6);
        return true;
    }
    bool NoLinkAddress(uint8_t[6]) { return false; }

    // The vendor identifier a second process answers.
    std::string VendorIdentifierOfAnotherProcess()
    {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return std::string();
        const pid_t child = fork();
        if (child == 0)
        {
            close(pipeEnds[0]);
            ResetDeviceUniqueIdentifier();
            const char* identifier = ZuvevVendorIdentifier();
            const ssize_t written = write(pipeEnds[1], identifier, strlen(identifier));
            _exit(written > 0 ? 0 : 1);
        }
        close(pipeEnds[1]);
        char buffer[64] = {};
        const ssize_t read = ::read(pipeEnds[0], buffer, sizeof(buffer) - 1);
        close(pipeEnds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        return read > 0 ? std::string(buffer, (size_t)read) : std::string();
    }
}

TEST(PlatformDevice, UniqueIdentifier_IsTheVendorIdentifierFrom7_AndTheAddressDigestBefore)
{
    char root[] = "/tmp/deviceXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(root));
    SetPlatformFoldersRoot(root);
    ResetDeviceUniqueIdentifier();
    const std::string vendor = ZuvevVendorIdentifier();
    ASSERT_EQ(36u, vendor.size());
    EXPECT_EQ(std::string::npos, vendor.find_first_not_of("0123456789ABCDEF-"));
    EXPECT_EQ('-', vendor[8]);
    EXPECT_EQ('-', vendor[23]);
    EXPECT_EQ(vendor, VendorIdentifierOfAnotherProcess());
    EXPECT_EQ(vendor, ZuvevDeviceUniqueIdentifier()) << "9.3";

    struct Case
    {
        const char* version;
        DeviceLinkAddressLookup lookup;
        const char* expected;  // null: the vendor identifier
    };
    const Case cases[] = {
        {"7.0", &TestLinkAddress, nullptr},
        {"6.1", &TestLinkAddress, "21a5c4272ee7a0fc3ecee1c5b6c9d9b9"},
        {"6.1", &NoLinkAddress, nullptr},
        {"10.0", &TestLinkAddress, nullptr},
    };
    for (const Case& c : cases)
    {
        SetDeviceSystemVersion(c.version);
        SetDeviceLinkAddressLookup(c.lookup);
        ResetDeviceUniqueIdentifier();
        EXPECT_EQ(c.expected != nullptr ? std::string(c.expected) : vendor, ZuvevDeviceUniqueIdentifier()) << c.version;
    }
    SetDeviceSystemVersion(nullptr);
    SetDeviceLinkAddressLookup(nullptr);
    ResetDeviceUniqueIdentifier();
    EXPECT_EQ(vendor, ZuvevDeviceUniqueIdentifier());

    // Another installation gets another identifier.
    const std::string file = std::string(ZuvevLibraryDir()) + "/DeviceIdentifier";
    ASSERT_EQ(0, unlink(file.c_str()));
    ResetDeviceUniqueIdentifier();
    EXPECT_NE(vendor, ZuvevDeviceUniqueIdentifier());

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
    ResetReachabilityFlags();
}

TEST(PlatformDevice, ReachabilityFlags_ComeFromTheBundleUntilSet)
{
    ScopedBundleInfo bundle;
    const struct
    {
        const char* text;
        uint32_t flags;
    } cases[] = {{"2", 2u}, {"0x40002", 0x40002u}, {"0x20002", 0x20002u}, {"12x", 0u}, {"-2", 0u}, {"0x1FFFFFFFF", 0u}, {"", 0u}};
    for (const auto& c : cases)
    {
        bundle.Set(std::string("ZuvevReachabilityFlags=") + c.text + "\n");
        uint32_t flags = 99;
        ASSERT_TRUE(GetReachabilityFlags(flags));
        EXPECT_EQ(c.flags, flags) << c.text;
    }
    bundle.Set("ZuvevReachabilityFlags=2\n");
    SetReachabilityFlags(0x40002);
    uint32_t flags = 0;
    ASSERT_TRUE(GetReachabilityFlags(flags));
    EXPECT_EQ(0x40002u, flags);
    ResetReachabilityFlags();
    ASSERT_TRUE(GetReachabilityFlags(flags));
    EXPECT_EQ(2u, flags);
}

TEST(PlatformDeviceDeathTest, CrashStop_EndsTheProcess_UnlessAHookTakesItsPlace)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The reason is logged to the console (standard output), then the process aborts.
    EXPECT_EXIT(CrashedCheckBellowForHintsWhy(), testing::KilledBySignal(SIGABRT), "");

    static int s_Calls;
    s_Calls = 0;
    SetShellCrashHook([] { ++s_Calls; });
    CrashedCheckBellowForHintsWhy();
    EXPECT_EQ(1, s_Calls);
    SetShellCrashHook(nullptr);
}
