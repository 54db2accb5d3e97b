#include <string>
#include <sys/utsname.h>
#include <unistd.h>

#include "EngineScriptingAPI/Device/PlayerPrefs.h"
#include "EngineScriptingAPI/Device/SystemClock.h"
#include "EngineScriptingAPI/Device/SystemInfo.h"
#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "Platform/Device/PlatformDevice.h"
#include "Platform/Preferences/UserDefaults.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Utilities/PlayerPrefs.h"

namespace Script = ZuvevEngine;
using EngineScriptingAPITest::OverTheEngine;
using EngineScriptingAPITest::U8;

namespace
{
    // Preferences over a store in memory, installed for the test.
    class ScriptPreferences : public OverTheEngine
    {
    protected:
        void SetUp() override
        {
            OverTheEngine::SetUp();
            SetStandardUserDefaults(&store);
        }
        void TearDown() override
        {
            SetStandardUserDefaults(nullptr);
            OverTheEngine::TearDown();
        }

        static System::String* S(const char* text) { return Vu2Rid::NewString(text); }

        UserDefaults store;
    };
}

TEST_F(ScriptPreferences, KeysNeverSet_GiveZeroEmptyAndZeroPointZero_OrTheGivenDefault)
{
    EXPECT_EQ(0, Script::PlayerPrefs::GetInt(S("missing")));
    EXPECT_EQ("", U8(Script::PlayerPrefs::GetString(S("missing"))));
    EXPECT_EQ(0.0F, Script::PlayerPrefs::GetFloat(S("missing")));
    EXPECT_EQ(-4, Script::PlayerPrefs::GetInt(S("missing"), -4));
    EXPECT_EQ("fallback", U8(Script::PlayerPrefs::GetString(S("missing"), S("fallback"))));
    EXPECT_FALSE(Script::PlayerPrefs::HasKey(S("missing")));
}

TEST_F(ScriptPreferences, EachKind_ReadsBackOnlyAsItself_AndAnotherKindGivesTheDefault)
{
    Script::PlayerPrefs::SetInt(S("level"), 12);
    Script::PlayerPrefs::SetFloat(S("volume"), 0.75F);
    Script::PlayerPrefs::SetString(S("name"), S("Zo\xC3\xAB"));
    EXPECT_EQ(12, Script::PlayerPrefs::GetInt(S("level")));
    EXPECT_EQ(0.75F, Script::PlayerPrefs::GetFloat(S("volume")));
    EXPECT_EQ("Zo\xC3\xAB", U8(Script::PlayerPrefs::GetString(S("name"))));
    EXPECT_EQ(3, Script::PlayerPrefs::GetInt(S("name"), 3));
    EXPECT_EQ(2.5F, Script::PlayerPrefs::GetFloat(S("level"), 2.5F));
    EXPECT_EQ("none", U8(Script::PlayerPrefs::GetString(S("volume"), S("none"))));
    // What script code stores is what the engine's preferences read, under
    // the UTF-8 of the key.
    EXPECT_EQ(12, PlayerPrefs::GetInt("level"));
    Script::PlayerPrefs::SetInt(S("cl\xC3\xA9"), 5);
    EXPECT_EQ(5, PlayerPrefs::GetInt("cl\xC3\xA9"));
    EXPECT_EQ(5, Script::PlayerPrefs::GetInt(S("cl\xC3\xA9")));
}

TEST_F(ScriptPreferences, HasKey_FollowsSetDeleteKeyAndDeleteAll)
{
    Script::PlayerPrefs::SetInt(S("a"), 1);
    Script::PlayerPrefs::SetString(S("b"), S("x"));
    EXPECT_TRUE(Script::PlayerPrefs::HasKey(S("a")));
    Script::PlayerPrefs::DeleteKey(S("a"));
    EXPECT_FALSE(Script::PlayerPrefs::HasKey(S("a")));
    EXPECT_TRUE(Script::PlayerPrefs::HasKey(S("b")));
    Script::PlayerPrefs::DeleteAll();
    EXPECT_FALSE(Script::PlayerPrefs::HasKey(S("b")));
    Script::PlayerPrefs::Save();
    EXPECT_EQ(0u, store.Count());
}

TEST_F(ScriptPreferences, ANullKeyOrValue_IsTheEmptyText)
{
    Script::PlayerPrefs::SetString(nullptr, nullptr);
    EXPECT_TRUE(Script::PlayerPrefs::HasKey(S("")));
    EXPECT_EQ("", U8(Script::PlayerPrefs::GetString(S(""), S("default"))));
}

// The headless shell's device as scripts read it: the host's name as model
// and name until they are set, "9.3" as the system version after the
// kernel's name, the host's architecture as the processor, the kept
// identifier, and what the graphics device put in the capabilities.
TEST_F(OverTheEngine, SystemInfo_IsAHandheldWithAccelerometer_AndAnswersTheHeadlessShellsValues)
{
    EXPECT_EQ(Script::DeviceType::Handheld, Script::SystemInfo::get_deviceType());
    EXPECT_EQ(1, static_cast<int32_t>(Script::SystemInfo::get_deviceType()));
    EXPECT_TRUE(Script::SystemInfo::get_supportsAccelerometer());
    EXPECT_TRUE(Script::SystemInfo::get_supportsLocationService());
    EXPECT_GE(Script::SystemInfo::get_processorCount(), 1);
    EXPECT_GT(Script::SystemInfo::get_systemMemorySize(), 0);

    char host[256] = {};
    ASSERT_EQ(0, gethostname(host, sizeof(host) - 1));
    utsname system;
    ASSERT_EQ(0, uname(&system));
    EXPECT_EQ(host, U8(Script::SystemInfo::get_deviceModel()));
    EXPECT_EQ(host, U8(Script::SystemInfo::get_deviceName()));
    EXPECT_EQ(std::string(system.sysname) + " 9.3", U8(Script::SystemInfo::get_operatingSystem()));
    EXPECT_EQ(system.machine, U8(Script::SystemInfo::get_processorType()));
    const std::string identifier = U8(Script::SystemInfo::get_deviceUniqueIdentifier());
    EXPECT_EQ(ZuvevDeviceUniqueIdentifier(), identifier);
    EXPECT_EQ(36u, identifier.size()) << "the vendor identifier on 9.3";
    EXPECT_EQ(std::string::npos, identifier.find_first_not_of("0123456789ABCDEF-")) << identifier;

    SetDeviceModel("iPhone8,1");
    SetDeviceName("Test Phone");
    SetDeviceSystemVersion("10.2");
    GraphicsCaps& caps = GetGraphicsCaps();
    const GraphicsCaps before = caps;
    caps.deviceName = "Null Renderer";
    caps.vendorName = "Test Vendor";
    caps.driverName = "OpenGL ES 3.0 test";
    EXPECT_EQ("iPhone8,1", U8(Script::SystemInfo::get_deviceModel()));
    EXPECT_EQ("Test Phone", U8(Script::SystemInfo::get_deviceName()));
    EXPECT_EQ(std::string(system.sysname) + " 10.2", U8(Script::SystemInfo::get_operatingSystem()));
    EXPECT_EQ("Null Renderer", U8(Script::SystemInfo::get_graphicsDeviceName()));
    EXPECT_EQ("Test Vendor", U8(Script::SystemInfo::get_graphicsDeviceVendor()));
    EXPECT_EQ("OpenGL ES 3.0 test", U8(Script::SystemInfo::get_graphicsDeviceVersion()));
    caps = before;
    SetDeviceModel(nullptr);
    SetDeviceName(nullptr);
    SetDeviceSystemVersion(nullptr);
}

TEST_F(OverTheEngine, SystemClock_HoldsTheUnixEpochInUTC_AndNowIsTheRuntimeClocksLocalTime)
{
    const System::DateTime epoch = Script::SystemClock::epoch;
    EXPECT_EQ(1970, epoch.get_Year());
    EXPECT_EQ(1, epoch.get_Month());
    EXPECT_EQ(1, epoch.get_Day());
    EXPECT_EQ(0, epoch.get_Hour());
    EXPECT_EQ(System::DateTimeKind::Utc, epoch.get_Kind());
    EXPECT_TRUE(epoch == System::DateTime::New(1970, 1, 1, 0, 0, 0, System::DateTimeKind::Utc));
    const System::DateTime now = Script::SystemClock::get_now();
    EXPECT_EQ(System::DateTimeKind::Local, now.get_Kind());
    EXPECT_TRUE(now > epoch);
}
