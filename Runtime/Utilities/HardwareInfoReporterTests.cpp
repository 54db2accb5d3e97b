#include "Runtime/Utilities/HardwareInfoReporter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "Platform/Bundle/PlatformBundle.h"
#include "Platform/Folders/PlatformFolders.h"
#include "Platform/Http/Testing/FakeHttpTransport.h"
#include "Platform/Preferences/UserDefaults.h"
#include "Runtime/Export/WWW.h"
#include "Runtime/GameManagers/BuildSettings.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/PlayerSettings.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/GlobalPreferences.h"

namespace
{
HardwareInfoValues FixtureDevice()
{
    HardwareInfoValues values;
    values.os = "iPhone OS 9.3";
    values.cpu = "arm64";
    values.gfxName = "Apple A7 GPU";
    values.gfxVendor = "Apple Inc.";
    values.gfxVersion = "OpenGL ES 3.0";
    values.gfxDriver = "IMGSGX543-128.3";
    values.gfxShader = 30;
    values.hasGfxDevice = true;
    values.gfxApi = 11;
    values.gfxTex = 3;
    values.gfxRT = 1;
    values.gfxFlags = 2049;
    values.cpuCount = 2;
    values.cpuFreq = 1300;
    values.ram = 1024;
    values.vram = 512;
    values.screenWidth = 1136;
    values.screenHeight = 640;
    values.dpi = 326;
    values.platform = 8;
    values.flags = (1u << 6) | (1u << 11) | (1u << 30) | (1u << 31);
    values.appId = "com.egg+car game";
    values.uuid = "0123abcd";
    values.model = "iPhone6,1";
    values.build = "1.6.0";
    values.projectId = "";
    return values;
}
}

TEST(HardwareInfoReport, Body_OfAFixtureDevice_IsExact)
{
    const char* expected =
        "os=iPhone+OS+9.3&cpu=arm64&gfxname=Apple+A7+GPU&gfxvendor=Apple+Inc.&gfxversion=OpenGL+ES+3.0"
        "&gfxdriver=IMGSGX543-128.3&gfxshader=30&gfxapi=11&gfxtex=3&gfxrt=1&gfxflags=2049&cpucount=2"
        "&cpufreq=1300&ram=1024&vram=512&screen=1136+x+640&dpi=326&platform=8&flags=-1073739712"
        "&hash=900150983cd24fb0d6963f7d28e17f72&appId=com.egg%2bcar+game&uuid=0123abcd&model=iPhone6,1"
        "&zuvev=5.3.2p4&build=1.6.0";
    EXPECT_EQ(expected, HardwareInfoReporter::BuildBody(FixtureDevice(), "900150983cd24fb0d6963f7d28e17f72"));

    HardwareInfoValues noDevice = FixtureDevice();
    noDevice.hasGfxDevice = false;
    noDevice.projectId = "p&q=r";
    noDevice.uuid = "a&b";
    noDevice.model = "m=1";
    noDevice.build = "2/3";
    std::string body = HardwareInfoReporter::BuildBody(noDevice, "h");
    EXPECT_EQ(std::string::npos, body.find("gfxapi="));
    EXPECT_NE(std::string::npos, body.find("&uuid=a%26b&model=m%3d1&zuvev=5.3.2p4&build=2%2f3&projectId=p%26q%3dr"));
    EXPECT_EQ(std::string::npos, body.find("projectId", body.find("projectId") + 1));
}

TEST(HardwareInfoReport, EscapeFieldString_TableOfBytes)
{
    struct Case { std::string in, out; };
    Case cases[] = {
        {" ", "+"}, {"+", "%2b"}, {"@&;:<>=?\"'/\\!#%", "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25"},
        {"\t\x7f\xc3\xa9", "%09%7f%c3%a9"}, {"aZ09-_.~,()*$", "aZ09-_.~,()*$"}, {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.out, HardwareInfoReporter::EscapeFieldString(c.in)) << c.in;
}

TEST(HardwareInfoReport, DriverRemoval)
{
    struct Case { const char* version; const char* driver; const char* result; };
    Case cases[] = {
        {"OpenGL ES 3.0 IMG-1.2", "IMG-1.2", "OpenGL ES 3.0"},
        {"IMG-1.2 OpenGL", "IMG-1.2", "IMG-1.2 OpenGL"},      // at position 0
        {"xIMG-1.2", "IMG-1.2", "xIMG-1.2"},                  // at position 1
        {"OpenGL ES 3.0", "IMG-1.2", "OpenGL ES 3.0"},        // absent
        {"OpenGL ES 3.0", "", "OpenGL ES 3.0"},
        {"ab", "longer than the version", "ab"},
        {"A B C B", "B", "A C B"},                            // the first occurrence only
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, HardwareInfoReporter::RemoveDriverText(c.version, c.driver)) << c.version;
}

TEST(HardwareInfoReport, Digest_IsMD5OfSaltThenTheIdentifyingFieldsInOrder)
{
    HardwareInfoValues values;
    values.uuid = "b";
    values.os = "c";
    // MD5("abc"), the published test vector.
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", HardwareInfoReporter::ComputeDigest("a", values));
    HardwareInfoValues spread;
    spread.uuid = "a";
    spread.os = "b";
    spread.cpu = "c";
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", HardwareInfoReporter::ComputeDigest("", spread));
    spread.gfxVersion = "x";
    EXPECT_NE("900150983cd24fb0d6963f7d28e17f72", HardwareInfoReporter::ComputeDigest("", spread));
}

TEST(HardwareInfoReport, Flags_OnlyTheFixedBitsWithoutCapabilities_DepthAndShadowMapsAddTwo)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    GraphicsCaps saved = caps;
    caps.hasNativeDepthTexture = false;
    caps.hasNativeShadowMap = false;
    EXPECT_EQ((1u << 6) | (1u << 11) | (1u << 30) | (1u << 31), HardwareInfoReporter::GatherValues().flags);
    caps.hasNativeDepthTexture = true;
    caps.hasNativeShadowMap = true;
    HardwareInfoValues values = HardwareInfoReporter::GatherValues();
    EXPECT_EQ((1u << 6) | (1u << 11) | (1u << 24) | (1u << 25) | (1u << 30) | (1u << 31), values.flags);
    EXPECT_NE(std::string::npos, HardwareInfoReporter::BuildBody(values, "h").find("&flags=-1023408064&"));
    caps = saved;
}

namespace
{
class HardwareInfoReportRequest : public ManagerContextTest
{
public:
    void SetUp() override
    {
        ManagerContextTest::SetUp();
        char pattern[] = "/tmp/hwstatsXXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_Root = pattern;
        SetPlatformFoldersRoot(m_Root.c_str());
        mkdir(ZuvevApplicationDir(), 0755);
        WriteInfo("ZuvevHardwareStatsHost=stats.test\nZuvevHardwareStatsSalt=0123456789012345678901234567\n");
        FreshPreferences();
        SetupArgv(1, m_HumanArguments);
        settings = MakeManager<PlayerSettings>(ManagerContext::kPlayerSettings);
        settings->submitAnalytics = true;
        settings->bundleIdentifier = "com.test";
        MakeManager<BuildSettings>(ManagerContext::kBuildSettings)->m_Version = "1.6.0";
    }
    void TearDown() override
    {
        GetHardwareInfoReporter().Shutdown();
        SetupArgv(0, nullptr);
        SetStandardUserDefaults(nullptr);
        ResetBundleInfo();
        SetPlatformFoldersRoot(nullptr);
        std::string command = "rm -rf '" + m_Root + "'";
        EXPECT_EQ(0, system(command.c_str()));
        ManagerContextTest::TearDown();
    }
    void FreshPreferences()
    {
        m_Preferences = std::make_unique<UserDefaults>();
        SetStandardUserDefaults(m_Preferences.get());
    }
    void WriteInfo(const std::string& text)
    {
        std::ofstream(std::string(ZuvevApplicationDir()) + "/Info.txt") << text;
        ResetBundleInfo();
    }
    // Reports and answers the requests the transport saw.
    std::vector<HttpRequest> Report()
    {
        FakeHttpTransport transport;
        GetHardwareInfoReporter().ReportHardwareInfo();
        if (WWW* request = GetHardwareInfoReporter().GetRequest())
            request->BlockUntilDone();
        return transport.Requests();
    }

    std::string m_Root;
    std::unique_ptr<UserDefaults> m_Preferences;
    const char* m_HumanArguments[1] = {"player"};
    PlayerSettings* settings = nullptr;
};

std::string HeaderOf(const HttpRequest& request, const std::string& name)
{
    for (const auto& header : request.headers)
        if (header.first == name)
            return header.second;
    return "<none>";
}
}

TEST_F(HardwareInfoReportRequest, SendsOnePostToTheConfiguredHost_MarksStatsDone_ThenNeverAgain)
{
    std::vector<HttpRequest> requests = Report();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("https://stats.test/HWStats.cgi", requests[0].url);
    EXPECT_EQ("POST", requests[0].method);
    EXPECT_EQ("application/x-www-form-urlencoded", HeaderOf(requests[0], "Content-Type"));
    EXPECT_EQ("5.3.2p4", HeaderOf(requests[0], "X-Zuvev-Version"));
    std::string body(requests[0].body.begin(), requests[0].body.end());
    EXPECT_EQ(0u, body.find("os="));
    EXPECT_NE(std::string::npos, body.find("&appId=com.test&"));
    EXPECT_NE(std::string::npos, body.find("&platform=8&"));
    EXPECT_EQ(std::string::npos, body.find("projectId")) << "an empty project ID sends no pair";
    EXPECT_EQ(body.size() - std::string("&build=1.6.0").size(), body.rfind("&build=1.6.0")) << body;
    EXPECT_EQ("yes", GetGlobalPreference("StatsDone"));

    GetHardwareInfoReporter().Shutdown();
    EXPECT_TRUE(Report().empty()) << "StatsDone is set now";
}

TEST_F(HardwareInfoReportRequest, NothingIsSentOrMarked_WhenAConditionFails)
{
    struct Case { const char* name; std::function<void(HardwareInfoReportRequest&)> arrange; const char* statsDone; };
    static const char* batch[] = {"player", "-batchmode"};
    Case cases[] = {
        {"analytics off", [](HardwareInfoReportRequest& t) { t.settings->submitAnalytics = false; }, ""},
        {"already done", [](HardwareInfoReportRequest&) { SetGlobalPreference("StatsDone", "yes"); }, "yes"},
        {"batch mode", [](HardwareInfoReportRequest&) { SetupArgv(2, batch); }, ""},
        {"no host", [](HardwareInfoReportRequest& t) { t.WriteInfo("ZuvevHardwareStatsSalt=s\n"); }, ""},
        {"no salt", [](HardwareInfoReportRequest& t) { t.WriteInfo("ZuvevHardwareStatsHost=stats.test\n"); }, ""},
        {"empty salt", [](HardwareInfoReportRequest& t) { t.WriteInfo("ZuvevHardwareStatsHost=h\nZuvevHardwareStatsSalt=\n"); }, ""},
    };
    for (const Case& c : cases)
    {
        FreshPreferences();
        SetupArgv(1, m_HumanArguments);
        settings->submitAnalytics = true;
        WriteInfo("ZuvevHardwareStatsHost=stats.test\nZuvevHardwareStatsSalt=0123456789012345678901234567\n");
        c.arrange(*this);
        EXPECT_TRUE(Report().empty()) << c.name;
        EXPECT_EQ(nullptr, GetHardwareInfoReporter().GetRequest()) << c.name;
        EXPECT_EQ(c.statsDone, GetGlobalPreference("StatsDone")) << c.name;
    }
}
