#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "Platform/Device/PlatformDevice.h"
#include "Platform/Device/ShellAds.h"
#include "Platform/Device/Testing/TestShell.h"
#include "Platform/Device/ShellCrash.h"
#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Platform/Preferences/UserDefaults.h"
#include "Platform/SystemInfo/SystemInfo.h"
#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    class DeviceBindings : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            Vu2Rid::StartRuntimeForTests();
            RegisterAllInternalCalls();
        }
        void SetUp() override { m_SavedCaps = GetGraphicsCaps(); }
        void TearDown() override { GetGraphicsCaps() = m_SavedCaps; }

        template<class Fn>
        static Fn Call(const char* name) { return Vu2Rid::InternalCall<Fn>(name); }
        // The managed string as bytes, with its exact length.
        static std::string Text(ScriptingStringPtr string)
        {
            const ZuvevStr text = scripting_cpp_string_for(string);
            return std::string(text.data(), text.size());
        }

        GraphicsCaps m_SavedCaps;
    };

    typedef bool (*BoolGetter)();
    typedef int (*IntGetter)();
    typedef ScriptingStringPtr (*StringGetter)();

    int s_CrashHookCalls = 0;
    void CountCrash() { ++s_CrashHookCalls; }
}

TEST_F(DeviceBindings, DeviceType_IsAlwaysHandheld)
{
    EXPECT_EQ(1, Call<IntGetter>("ZuvevEngine.SystemInfo::get_deviceType()")());
    EXPECT_EQ(iphone::GetDeviceGeneration(), Call<IntGetter>("ZuvevEngine.iOS.Device::get_generation()")());
}

TEST_F(DeviceBindings, SupportsShadows_NeedsRenderTexturesCubeTargetsShadowMapsAndAnySize)
{
    auto supportsShadows = Call<BoolGetter>("ZuvevEngine.SystemInfo::get_supportsShadows()");
    struct Case
    {
        bool renderTextures, cubeTargets, shadowMaps;
        int npotRenderTextures;
        bool expected;
    } cases[] = {{false, true, true, kNPOTFull, false}, {true, true, true, kNPOTFull, true}, {true, true, true, kNPOTRestricted, true},
                 {true, false, true, kNPOTFull, false}, {true, true, false, kNPOTFull, false}, {true, true, true, kNPOTNone, false}};
    for (const Case& c : cases)
    {
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.hasRenderToTexture = c.renderTextures;
        caps.hasRenderToCubemap = c.cubeTargets;
        caps.hasShadows = c.shadowMaps;
        caps.npotRenderTextures = c.npotRenderTextures;
        EXPECT_EQ(c.expected, supportsShadows()) << c.renderTextures << c.cubeTargets << c.shadowMaps << c.npotRenderTextures;
    }

    auto supportsImageEffects = Call<BoolGetter>("ZuvevEngine.SystemInfo::get_supportsImageEffects()");
    auto supportsRenderTextures = Call<BoolGetter>("ZuvevEngine.SystemInfo::get_supportsRenderTextures()");
    struct EffectsCase
    {
        bool renderTextures;
        int npotRenderTextures;
        bool expected;
    } effects[] = {{true, 0, false}, {true, 1, true}, {true, 2, true}, {false, 2, false}};
    for (const EffectsCase& c : effects)
    {
        GetGraphicsCaps().hasRenderToTexture = c.renderTextures;
        GetGraphicsCaps().npotRenderTextures = c.npotRenderTextures;
        EXPECT_EQ(c.expected, supportsImageEffects()) << c.renderTextures << c.npotRenderTextures;
        EXPECT_EQ(c.renderTextures, supportsRenderTextures());
    }
}

TEST_F(DeviceBindings, SystemInformation_ComesFromThePlatformLayerAndTheCapabilityRecord_WithExactLengths)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.deviceName = std::string("Null\0Renderer", 13);
    caps.vendorName = "Test Vendor";
    caps.driverName = "OpenGL ES 3.0 test";
    caps.vendorID = 0x10DE;
    caps.deviceID = 0x1234;
    caps.shaderLevel = 30;
    caps.videoMemoryMB = 512.75F;

    EXPECT_EQ(caps.deviceName, Text(Call<StringGetter>("ZuvevEngine.SystemInfo::get_graphicsDeviceName()")())) << "embedded NUL kept";
    EXPECT_EQ("Test Vendor", Text(Call<StringGetter>("ZuvevEngine.SystemInfo::get_graphicsDeviceVendor()")()));
    EXPECT_EQ("OpenGL ES 3.0 test", Text(Call<StringGetter>("ZuvevEngine.SystemInfo::get_graphicsDeviceVersion()")()));
    EXPECT_EQ(0x10DE, Call<IntGetter>("ZuvevEngine.SystemInfo::get_graphicsDeviceVendorID()")());
    EXPECT_EQ(0x1234, Call<IntGetter>("ZuvevEngine.SystemInfo::get_graphicsDeviceID()")());
    EXPECT_EQ(30, Call<IntGetter>("ZuvevEngine.SystemInfo::get_graphicsShaderLevel()")());
    EXPECT_EQ(512, Call<IntGetter>("ZuvevEngine.SystemInfo::get_graphicsMemorySize()")());

    SetDeviceModel("iPhone8,1");
    SetDeviceName("Test Phone");
    iphone::ResetDeviceInfoCaches();
    EXPECT_EQ("iPhone8,1", Text(Call<StringGetter>("ZuvevEngine.SystemInfo::get_deviceModel()")()));
    EXPECT_EQ("Test Phone", Text(Call<StringGetter>("ZuvevEngine.SystemInfo::get_deviceName()")()));
    EXPECT_EQ(systeminfo::GetDeviceUniqueIdentifier(), Text(Call<StringGetter>("ZuvevEngine.SystemInfo::get_deviceUniqueIdentifier()")()));
    EXPECT_EQ(systeminfo::GetOperatingSystem(), Text(Call<StringGetter>("ZuvevEngine.SystemInfo::get_operatingSystem()")()));
    EXPECT_EQ(systeminfo::GetProcessorType(), Text(Call<StringGetter>("ZuvevEngine.SystemInfo::get_processorType()")()));
    EXPECT_TRUE(Call<BoolGetter>("ZuvevEngine.SystemInfo::get_supportsVibration()")()) << "an iPhone model vibrates";
    EXPECT_EQ(systeminfo::SupportsAccelerometer(), Call<BoolGetter>("ZuvevEngine.SystemInfo::get_supportsAccelerometer()")());
    EXPECT_EQ(systeminfo::SupportsLocationService(), Call<BoolGetter>("ZuvevEngine.SystemInfo::get_supportsLocationService()")());
    EXPECT_EQ(systeminfo::GetPhysicalMemoryMB(), Call<IntGetter>("ZuvevEngine.SystemInfo::get_systemMemorySize()")());
    systeminfo::SetProcessorCountOverride(3);
    EXPECT_EQ(3, Call<IntGetter>("ZuvevEngine.SystemInfo::get_processorCount()")());
    systeminfo::SetProcessorCountOverride(0);
    SetDeviceModel(nullptr);
    SetDeviceName(nullptr);
    iphone::ResetDeviceInfoCaches();
}

TEST_F(DeviceBindings, CursorAndAdCalls_ReachTheScreenManagerAndTheShell)
{
    ScreenManager* previous = GetScreenManagerPtr();
    TestScreenManager screen;
    SetScreenManager(&screen);
    Call<void (*)(bool)>("ZuvevEngine.Cursor::set_visible(System.Boolean)")(false);
    Call<void (*)(int)>("ZuvevEngine.Cursor::set_lockState(ZuvevEngine.CursorLockMode)")(2);
    EXPECT_FALSE(screen.GetShowCursor());
    EXPECT_EQ(2, screen.GetLockCursor());
    SetScreenManager(previous);

    ResetShellAds();
    int banner = 0, interstitial = 0;
    Call<void (*)(void*)>("ZuvevEngine.iOS.ADBannerView::Native_DestroyBanner(System.IntPtr)")(&banner);
    Call<void (*)(void*)>("ZuvevEngine.iOS.ADInterstitialAd::Native_DestroyInterstitial(System.IntPtr)")(&interstitial);
    EXPECT_EQ(std::vector<void*>{&banner}, GetShellDestroyedBanners());
    EXPECT_EQ(std::vector<void*>{&interstitial}, GetShellDestroyedInterstitials());
    ResetShellAds();
}

TEST_F(DeviceBindings, UnhandledException_OnAWorkerReturns_OnTheMainThreadStopsInTheShell)
{
    auto handler = Call<void (*)()>("ZuvevEngine.UnhandledExceptionHandler::NativeUnhandledExceptionHandler()");
    s_CrashHookCalls = 0;
    SetShellCrashHook(&CountCrash);
    std::thread worker(handler);
    worker.join();
    EXPECT_EQ(0, s_CrashHookCalls) << "a worker's exception does not end the application";
    handler();
    EXPECT_EQ(1, s_CrashHookCalls);
    SetShellCrashHook(nullptr);
}

TEST_F(DeviceBindings, PlayerPrefs_StoreAndReadBack_AndAMissingKeyGivesTheDefaultUnchanged)
{
    UserDefaults store;
    SetStandardUserDefaults(&store);
    auto setInt = Call<bool (*)(ICallString, int)>("ZuvevEngine.PlayerPrefs::TrySetInt(System.String,System.Int32)");
    auto setFloat = Call<bool (*)(ICallString, float)>("ZuvevEngine.PlayerPrefs::TrySetFloat(System.String,System.Single)");
    auto setString = Call<bool (*)(ICallString, ICallString)>("ZuvevEngine.PlayerPrefs::TrySetSetString(System.String,System.String)");
    auto getInt = Call<int (*)(ICallString, int)>("ZuvevEngine.PlayerPrefs::GetInt(System.String,System.Int32)");
    auto getFloat = Call<float (*)(ICallString, float)>("ZuvevEngine.PlayerPrefs::GetFloat(System.String,System.Single)");
    auto getString = Call<ScriptingStringPtr (*)(ICallString, ICallString)>("ZuvevEngine.PlayerPrefs::GetString(System.String,System.String)");
    auto hasKey = Call<bool (*)(ICallString)>("ZuvevEngine.PlayerPrefs::HasKey(System.String)");
    auto deleteKey = Call<void (*)(ICallString)>("ZuvevEngine.PlayerPrefs::DeleteKey(System.String)");
    auto deleteAll = Call<void (*)()>("ZuvevEngine.PlayerPrefs::DeleteAll()");
    auto save = Call<void (*)()>("ZuvevEngine.PlayerPrefs::Save()");
    auto S = [](const char* text) { return ICallString{scripting_string_new(text)}; };

    EXPECT_EQ("fallback", Text(getString(S("missing"), S("fallback"))));
    EXPECT_EQ("", Text(getString(S("missing"), S(""))));
    EXPECT_EQ("", Text(getString(S("missing"), ICallString{}))) << "a null default reads as the empty text";

    EXPECT_TRUE(setInt(S("best"), 42));
    EXPECT_TRUE(setFloat(S("volume"), 0.25F));
    EXPECT_TRUE(setString(S("name"), ICallString{scripting_string_new("egg\0car", 7)}));
    EXPECT_TRUE(setInt(ICallString{}, 7)) << "a null key is the empty text";
    EXPECT_EQ(42, getInt(S("best"), -1));
    EXPECT_EQ(0.25F, getFloat(S("volume"), -1.0F));
    EXPECT_EQ(-1.0F, getFloat(S("best"), -1.0F)) << "another kind reads as the default";
    EXPECT_EQ(std::string("egg\0car", 7), Text(getString(S("name"), S(""))));
    EXPECT_EQ(7, getInt(S(""), 0));
    EXPECT_TRUE(hasKey(S("best")));
    // Keys are UTF-8: an ASCII key read after a longer one, and keys with a
    // character beyond ASCII at either end, reach the same entries as the engine's own texts.
    EXPECT_TRUE(setInt(S("progress.level.\xC3\xBC"), 3));
    EXPECT_TRUE(setInt(S("\xE2\x82\xAC"), 4));
    EXPECT_EQ(42, getInt(S("best"), -1));
    EXPECT_EQ(3, getInt(S("progress.level.\xC3\xBC"), -1));
    EXPECT_EQ(4, getInt(S("\xE2\x82\xAC"), -1));
    EXPECT_NE(nullptr, store.ObjectForKey("progress.level.\xC3\xBC"));
    EXPECT_NE(nullptr, store.ObjectForKey("\xE2\x82\xAC"));

    deleteKey(S("best"));
    EXPECT_FALSE(hasKey(S("best")));
    save();
    deleteAll();
    EXPECT_FALSE(hasKey(S("volume")));
    EXPECT_FALSE(hasKey(S("name")));
    SetStandardUserDefaults(nullptr);
}
