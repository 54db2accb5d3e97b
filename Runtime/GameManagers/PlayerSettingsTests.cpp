#include "Runtime/GameManagers/PlayerSettings.h"

#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/PlayerSettingsTestSupport.h"
#include "Runtime/GameManagers/SettingsTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Modules/Cursors.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
class PlayerSettingsTest : public ManagerContextTest
{
protected:
    void SetUp() override
    {
        ManagerContextTest::SetUp();
        PlayerSettings::InitializeClass();
        settings = MakeManager<PlayerSettings>();
        settings->Reset();
    }
    void TearDown() override
    {
        GetGraphicsCaps().hasSRGBReadWrite = false;
        ManagerContextTest::TearDown();
    }

    PlayerSettings* settings = nullptr;
};

class NoOpDevice : public GfxDeviceNull
{
};

// Three fields as a file may hold them, out of range.
struct StoredRenderingFields
{
    int renderingPath = 7;
    int mobileRenderingPath = 7;
    int activeColorSpace = -2;
    static const char* GetTypeString() { return "PlayerSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(renderingPath, "m_RenderingPath");
        transfer.Transfer(mobileRenderingPath, "m_MobileRenderingPath");
        transfer.Transfer(activeColorSpace, "m_ActiveColorSpace");
    }
};

const char* const kFieldNames[] = {
    "AndroidProfiler", "defaultScreenOrientation", "targetDevice", "useOnDemandResources", "accelerometerFrequency",
    "companyName", "productName", "defaultCursor", "cursorHotspot", "m_VirtualRealitySplashScreen",
    "defaultScreenWidth", "defaultScreenHeight", "defaultScreenWidthWeb", "defaultScreenHeightWeb", "m_RenderingPath",
    "m_MobileRenderingPath", "m_ActiveColorSpace", "m_MTRendering", "m_MobileMTRendering", "m_Stereoscopic3D",
    "iosShowActivityIndicatorOnLoading", "androidShowActivityIndicatorOnLoading", "iosAppInBackgroundBehavior",
    "displayResolutionDialog", "iosAllowHTTPDownload", "allowedAutorotateToPortrait",
    "allowedAutorotateToPortraitUpsideDown", "allowedAutorotateToLandscapeRight", "allowedAutorotateToLandscapeLeft",
    "useOSAutorotation", "use32BitDisplayBuffer", "disableDepthAndStencilBuffers", "defaultIsFullScreen",
    "defaultIsNativeResolution", "runInBackground", "captureSingleScreen", "Override IPod Music",
    "Prepare IOS For Recording", "submitAnalytics", "usePlayerLog", "bakeCollisionMeshes", "forceSingleInstance",
    "resizableWindow", "gpuSkinning", "xboxPIXTextureCapture", "xboxEnableAvatar", "xboxEnableKinect",
    "xboxEnableKinectAutoTracking", "xboxEnableFitness", "visibleInBackground", "allowFullscreenSwitch",
    "macFullscreenMode", "d3d9FullscreenMode", "d3d11FullscreenMode", "xboxSpeechDB", "xboxEnableHeadOrientation",
    "xboxEnableGuest", "xboxEnablePIXSampling", "n3dsDisableStereoscopicView", "n3dsEnableSharedListOpt",
    "n3dsEnableVSync", "uiUse16BitDepthBuffer", "ignoreAlphaClear", "xboxOneResolution", "ps3SplashScreen",
    "videoMemoryForVertexBuffers", "psp2PowerMode", "psp2AcquireBGM", "wiiUTVResolution", "wiiUGamePadMSAA",
    "wiiUSupportsNunchuk", "wiiUSupportsClassicController", "wiiUSupportsBalanceBoard", "wiiUSupportsMotionPlus",
    "wiiUSupportsProController", "wiiUAllowScreenCapture", "wiiUControllerCount", "m_SupportedAspectRatios",
    "bundleIdentifier", "bundleVersion", "preloadedAssets", "metroEnableIndependentInputSource",
    "metroEnableLowLatencyPresentationAPI", "xboxOneDisableKinectGpuReservation", "virtualRealitySupported",
    "cloudProjectId", "projectName", "organizationId", "cloudEnabled",
};
}

TEST_F(PlayerSettingsTest, TheTypeTree_ListsTheFieldsInOrderWithTheirLiteralNamesAndTypes)
{
    TypeTree tree;
    GenerateTypeTree(*settings, tree, 0);
    EXPECT_EQ("PlayerSettings", tree.Root().Type());
    std::vector<std::string> names;
    for (TypeTreeIterator child = tree.Root().Children(); !child.IsNull(); child = child.Next())
    {
        names.push_back(std::string(child.Name().m_Str));
        const std::string type(child.Type().m_Str);
        const std::string& name = names.back();
        if (name == "Override IPod Music" || name == "AndroidProfiler")
            EXPECT_EQ("bool", type) << name;
        else if (name == "xboxSpeechDB")
            EXPECT_EQ("unsigned int", type);
        else if (name == "defaultCursor" || name == "ps3SplashScreen")
            EXPECT_EQ("PPtr<Texture2D>", type) << name;
        else if (name == "cursorHotspot")
            EXPECT_EQ("Vector2f", type);
        else if (name == "preloadedAssets")
            EXPECT_EQ("vector", type);
        else if (name == "bundleIdentifier")
            EXPECT_EQ("string", type);
        else if (name == "m_SupportedAspectRatios")
        {
            EXPECT_EQ("AspectRatios", type);
            std::vector<std::string> ratios;
            for (TypeTreeIterator ratio = child.Children(); !ratio.IsNull(); ratio = ratio.Next())
                ratios.push_back(std::string(ratio.Name().m_Str));
            EXPECT_EQ((std::vector<std::string>{"4:3", "5:4", "16:10", "16:9", "Others"}), ratios);
        }
        const bool aligned = (child.GetNode()->m_MetaFlag & kAlignBytesFlag) != 0;
        if (name == "AndroidProfiler" || name == "virtualRealitySupported" || name == "wiiUAllowScreenCapture")
        {
            EXPECT_TRUE(aligned) << name;
        }
        if (name == "cloudEnabled" || name == "m_MTRendering")
        {
            EXPECT_FALSE(aligned) << name;
        }
    }
    EXPECT_EQ(std::vector<std::string>(std::begin(kFieldNames), std::end(kFieldNames)), names);
}

TEST_F(PlayerSettingsTest, AWrittenObject_ReadsBackEqualThroughBothReaders)
{
    settings->companyName = "Company";
    settings->productName = "Egg Car";
    settings->defaultScreenOrientation = 3;
    settings->cursorHotspot = Vector2f(2.0F, 3.5F);
    settings->allowedAutorotateToPortraitUpsideDown = false;
    settings->overrideIPodMusic = true;
    settings->xboxSpeechDB = 0xFFFFFFF0u;
    settings->m_SupportedAspectRatios.ratio5x4 = false;
    settings->preloadedAssets.push_back(PPtr<Object>());
    settings->bundleIdentifier = "com.zuvev.eggcar";
    settings->cloudProjectId = "cloud";
    settings->cloudEnabled = true;

    PlayerSettings* streamed = MakeManager<PlayerSettings>();
    PlayerSettings* safe = MakeManager<PlayerSettings>();
    ReadBackThroughBothReaders(*settings, *streamed, *safe);
    const std::vector<uint8_t> bytes = WriteToBytes(*settings);
    EXPECT_EQ(bytes, WriteToBytes(*streamed));
    EXPECT_EQ(bytes, WriteToBytes(*safe));
    EXPECT_EQ("com.zuvev.eggcar", safe->bundleIdentifier);
    EXPECT_FALSE(safe->m_SupportedAspectRatios.ratio5x4);
}

TEST_F(PlayerSettingsTest, DataUnderTheOldNames_FillsTheRenamedFields)
{
    PlayerSettingsWithOldNames stored;
    stored.defaultScreenWidthWeb = 1280;
    stored.defaultScreenHeightWeb = 720;
    stored.bundleIdentifier = "com.old.identifier";
    stored.bundleVersion = "2.5";
    stored.submitAnalytics = false;
    ReadStoredLayout(stored, *settings);
    EXPECT_EQ(1280, settings->defaultScreenWidthWeb);
    EXPECT_EQ(720, settings->defaultScreenHeightWeb);
    EXPECT_EQ("com.old.identifier", settings->bundleIdentifier);
    EXPECT_EQ("2.5", settings->bundleVersion);
    EXPECT_FALSE(settings->GetSubmitAnalytics()) << "enableHWStatistics sets submitAnalytics";
}

TEST_F(PlayerSettingsTest, OutOfRangeRenderingPathAndColourSpace_AreClampedButNotTheMobilePath)
{
    StoredRenderingFields stored;
    ReadStoredLayout(stored, *settings);
    EXPECT_EQ(3, settings->m_RenderingPath);
    EXPECT_EQ(0, settings->m_ActiveColorSpace);
    EXPECT_EQ(7, settings->GetRenderingPathRuntime());
    EXPECT_EQ("com.Company.ProductName", settings->bundleIdentifier) << "fields the data lacks keep their defaults";
}

TEST_F(PlayerSettingsTest, GetAutoRotationAllowed_MapsTheFourOrientationsAndRefusesOthers)
{
    settings->allowedAutorotateToPortrait = false;
    settings->allowedAutorotateToLandscapeLeft = false;
    const bool expected[] = {false, true, true, false};
    for (int orientation = 0; orientation < 4; ++orientation)
        EXPECT_EQ(expected[orientation], settings->GetAutoRotationAllowed(orientation)) << orientation;
    for (int orientation : {4, -1})
    {
        LogCapture log;
        EXPECT_FALSE(settings->GetAutoRotationAllowed(orientation));
        EXPECT_EQ(1u, log.Count("orientation out of range"));
    }
}

TEST_F(PlayerSettingsTest, TheColourSpace_IsValidatedAgainstTheDeviceAndReachesMath)
{
    settings->m_ActiveColorSpace = kLinearColorSpace;
    EXPECT_EQ(kGammaColorSpace, settings->GetValidatedColorSpace()) << "no sRGB support";
    EXPECT_EQ(kUninitializedColorSpace, GetActiveColorSpace()) << "not in the manager context";

    SetManagerPtrInContext(ManagerContext::kPlayerSettings, settings);
    EXPECT_EQ(kGammaColorSpace, GetActiveColorSpace());
    GetGraphicsCaps().hasSRGBReadWrite = true;
    EXPECT_EQ(kLinearColorSpace, GetActiveColorSpace());
}

TEST_F(PlayerSettingsTest, TheDefaultCursor_IsInstalledOnlyWhenLoadedWithADevice)
{
    Cursors::CleanupCursors();
    settings->AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(nullptr, Cursors::GetCursorManagerIfExists()) << "no device";

    NoOpDevice device;
    SetGfxDevice(&device);
    settings->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    EXPECT_EQ(nullptr, Cursors::GetCursorManagerIfExists()) << "not loaded from disk";
    settings->AwakeFromLoad(kDidLoadFromDisk);
    SetGfxDevice(nullptr);
    ASSERT_NE(nullptr, Cursors::GetCursorManagerIfExists());
    EXPECT_EQ(0, Cursors::GetCursorManagerIfExists()->m_DefaultCursor.textureInstanceID) << "the reference resolves to no texture";
    Cursors::CleanupCursors();
}
