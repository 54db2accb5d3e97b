// Device creation on the machine's driver: the shell's selection, batch mode,
// the creation flags and the steps in their order, each recorded by the
// queries, services and callbacks creation reaches.
#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Device/ShellContextGLES.h"
#include "Platform/Device/Testing/TestShell.h"
#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/PluginInterfaces.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/Testing/TestContextGLES.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/Utilities/Argv.h"

namespace
{
    std::vector<std::string> s_Steps;
    void Step(const std::string& step) { s_Steps.push_back(step); }
    std::string Current() { return GetUncheckedGfxDevice() != nullptr ? " (current)" : ""; }

    const void* TouchSettings()
    {
        Step("player settings");
        return nullptr;
    }
    void BeforeCreation() { Step("before creation"); }
    // The client's maker as start-up installs it, noting the call and its flags.
    unsigned s_ClientFlags = 0;
    GfxDevice* MakeClientDevice(GfxDeviceRenderer renderer, unsigned flags)
    {
        Step("CreateClientGfxDevice");
        s_ClientFlags = flags;
        return CreateClientGfxDevice(renderer, flags);
    }
    int QueryColorSpace()
    {
        Step("colour space" + Current());
        return kUninitializedColorSpace;
    }
    // The back-end's own capability detection reads it too, before its device is current.
    int PhysicalMemory()
    {
        if (GetUncheckedGfxDevice() != nullptr)
            Step("capabilities completed");
        return 0;
    }
    int PluginsRenderer()
    {
        return static_cast<IZuvevGraphics*>(GetZuvevInterfaces()->GetInterfaceImpl(kIZuvevGraphicsGUID))->GetRendererImpl();
    }
    void ResourcesMade() { Step("resources, renderer " + std::to_string(PluginsRenderer())); }
    void ResourcesCleaned() { Step("resources cleaned" + Current()); }
    void DeviceEvent(ZuvevGfxDeviceEventType type) { Step("device event " + std::to_string(int(type)) + Current()); }

    class RecordingTextures : public GfxTextureService
    {
    public:
        void ReloadAllTextures(bool, bool, bool) override {}
        void ReleaseAllRenderTextures() override {}
        void InitializeRenderTextureMap() override
        {
            Step(std::string("render-texture map") + (TextureIdMap::s_Textures != nullptr ? " (texture-ID map made)" : ""));
        }
        void CleanupRenderTextureMap() override { Step("render-texture map cleaned" + Current()); }
        void ActivateBackBuffer(int mipLevel, int face, unsigned flags) override
        {
            Step("back buffer " + std::to_string(mipLevel) + " " + std::to_string(face) + " " + std::to_string(flags));
        }
    };

    GfxDevice* MakeGLESDevice() { return CreateGLESGfxDevice(kGfxLevelES31AEP); }

    // The threads of this process whose name starts with the text.
    int ThreadsNamed(const std::string& prefix)
    {
        int found = 0;
        DIR* tasks = opendir("/proc/self/task");
        if (tasks == nullptr)
            return -1;
        while (dirent* entry = readdir(tasks))
        {
            std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
            std::string name;
            if (std::getline(comm, name) && name.rfind(prefix, 0) == 0)
                ++found;
        }
        closedir(tasks);
        return found;
    }

    const char* kPlainArgs[] = { "test" };
    const char* kBatchModeArgs[] = { "test", "-batchmode" };
    const char* kAutomatedArgs[] = { "test", "-automated" };
}

class GfxDeviceCreation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GetTestContextGLES().valid);
        s_Steps.clear();
        m_PreviousTextures = GetGfxTextureService();
        SetGfxTextureService(&m_Textures);
        SetGLESGfxDeviceMaker(&MakeGLESDevice);
        SetGfxPlayerSettingsQuery(&TouchSettings);
        SetActiveColorSpaceQuery(&QueryColorSpace);
        SetGraphicsCapsPhysicalMemoryQuery(&PhysicalMemory);
        SetClientGfxDeviceMaker(&MakeClientDevice);
        gGlobalCallback.beforeGfxDeviceCreated.Register(&BeforeCreation);
        GfxDevice::InitializeGfxDeviceResourcesCallbacks.Register(&ResourcesMade);
        GfxDevice::CleanupGfxDeviceResourcesCallbacks.Register(&ResourcesCleaned);
        Graphics().RegisterDeviceEventCallbackImpl(&DeviceEvent);
        TextureIdMap::Uninitialize();
    }

    void TearDown() override
    {
        DestroyGfxDevice();
        SetGfxDevice(nullptr);
        Graphics().UnregisterDeviceEventCallbackImpl(&DeviceEvent);
        GfxDevice::CleanupGfxDeviceResourcesCallbacks.Unregister(&ResourcesCleaned);
        GfxDevice::InitializeGfxDeviceResourcesCallbacks.Unregister(&ResourcesMade);
        gGlobalCallback.beforeGfxDeviceCreated.Unregister(&BeforeCreation);
        SetClientGfxDeviceMaker(nullptr);
        SetGraphicsCapsPhysicalMemoryQuery(nullptr);
        SetActiveColorSpaceQuery(nullptr);
        SetGfxPlayerSettingsQuery(nullptr);
        SetGLESGfxDeviceMaker(nullptr);
        SetGfxTextureService(m_PreviousTextures);
        systeminfo::SetProcessorCountOverride(0);
        SetTestShellRenderingAPI(2);
        SetupArgv(1, kPlainArgs);
    }

    static IZuvevGraphics& Graphics()
    {
        return *static_cast<IZuvevGraphics*>(GetZuvevInterfaces()->GetInterfaceImpl(kIZuvevGraphicsGUID));
    }

    RecordingTextures m_Textures;
    GfxTextureService* m_PreviousTextures = nullptr;
};

TEST_F(GfxDeviceCreation, ShellSelection_GivesTheDeviceOrNull_WithEveryStepInOrder)
{
    const struct
    {
        int selection;
        bool batchMode;
        int renderer;  // 0: no device
        int featureLevel;
    } cases[] = {
        { 2, false, kGfxRendererOpenGLES20, 1 },
        { 3, false, kGfxRendererOpenGLES3x, 2 },
        { 0, false, 0, 0 },
        { 5, false, 0, 0 },
        { 4, false, 0, 0 },  // Metal: no device exists for it yet
        { 0, true, kGfxRendererNone, 0 },
        { 3, true, kGfxRendererNone, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("selection " + std::to_string(c.selection) + (c.batchMode ? ", batch mode" : ""));
        s_Steps.clear();
        SetupArgv(c.batchMode ? 2 : 1, c.batchMode ? kBatchModeArgs : kPlainArgs);
        SetTestShellRenderingAPI(c.selection);
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.hasRenderToTexture = false;
        caps.hasSRGBReadWrite = true;
        caps.maxTextureSize = 256;
        // Only what the device reports: not what an earlier case's device left.
        const GraphicsCaps fresh;
        std::copy(std::begin(fresh.supportsRenderTextureFormat), std::end(fresh.supportsRenderTextureFormat), caps.supportsRenderTextureFormat);
        GfxDevice* device = InitializeGfxDevice(0);
        std::vector<std::string> expected = { "player settings", "before creation" };
        if (!c.batchMode)
            expected.push_back("CreateClientGfxDevice");
        if (c.renderer == 0)
        {
            EXPECT_EQ(nullptr, device);
            EXPECT_EQ(nullptr, GetUncheckedGfxDevice());
            EXPECT_EQ(expected, s_Steps);
            EXPECT_EQ(4, Graphics().GetRendererImpl());
            continue;
        }
        ASSERT_NE(nullptr, device);
        EXPECT_EQ(device, GetUncheckedGfxDevice());
        EXPECT_EQ(c.renderer, device->GetRenderer());
        if (c.batchMode)
        {
            EXPECT_NE(nullptr, dynamic_cast<GfxDeviceNull*>(device));
            EXPECT_TRUE(caps.hasRenderToTexture);
            EXPECT_FALSE(caps.hasSRGBReadWrite);
            EXPECT_EQ(4096, caps.maxTextureSize) << "glyph caches grow as on a real device";
            // It makes surfaces of any colour format: the one render textures
            // default to is renderable, the reserved ones are not, and native
            // depth only with the capability.
            for (int format : { 0, 2, 4, 8, 11, 16, 19 })
                EXPECT_TRUE(caps.supportsRenderTextureFormat[format]) << "format " << format;
            for (int format : { 10, 20, 21 })
                EXPECT_FALSE(caps.supportsRenderTextureFormat[format]) << "format " << format;
            EXPECT_EQ(caps.hasNativeDepthTexture, caps.supportsRenderTextureFormat[1]);
            EXPECT_EQ(caps.hasNativeShadowMap, caps.supportsRenderTextureFormat[3]);
        }
        else
            EXPECT_EQ(c.featureLevel, caps.gles.featureLevel);
        const std::vector<std::string> after = { "colour space (current)", "capabilities completed", "render-texture map (texture-ID map made)",
                                                 "back buffer 0 -1 0", "resources, renderer " + std::to_string(c.renderer),
                                                 "device event 0 (current)" };
        expected.insert(expected.end(), after.begin(), after.end());
        EXPECT_EQ(expected, s_Steps);
        EXPECT_EQ(c.renderer, Graphics().GetRendererImpl());

        s_Steps.clear();
        EXPECT_EQ(nullptr, InitializeGfxDevice(0)) << "a second creation";
        // The OpenGL ES device makes its context current to delete its objects.
        const ZuvevEAGLContext context = ZuvevGetCurrentContextEAGL();
        ZuvevMakeCurrentContextEAGL(nullptr);
        DestroyGfxDevice();
        if (!c.batchMode)
            EXPECT_EQ(context, ZuvevGetCurrentContextEAGL());
        ZuvevMakeCurrentContextEAGL(context);
        EXPECT_EQ((std::vector<std::string>{ "device event 1 (current)", "resources cleaned (current)", "render-texture map cleaned (current)" }),
                  s_Steps);
        EXPECT_EQ(nullptr, GetUncheckedGfxDevice());
        EXPECT_EQ(4, Graphics().GetRendererImpl());
    }
}

TEST_F(GfxDeviceCreation, Flag32_ReturnsTheDeviceWithoutMakingItCurrent_TheTextureIDMapStillMade)
{
    SetTestShellRenderingAPI(3);
    GfxDeviceNull previous;
    SetGfxDevice(&previous);
    GfxDevice* device = InitializeGfxDevice(kGfxCreateDontMakeCurrent);
    ASSERT_NE(nullptr, device);
    EXPECT_EQ(kGfxRendererOpenGLES3x, device->GetRenderer());
    EXPECT_EQ(&previous, GetUncheckedGfxDevice());
    EXPECT_NE(nullptr, TextureIdMap::s_Textures);
    DestroyGfxDevice();
    EXPECT_EQ(&previous, GetUncheckedGfxDevice()) << "destroying a device that was not current leaves the current one";
}

// Flag 32 is creation's own ("not made current"); passed on, the client
// would read it as its 0x20 (no worker, never wait).
TEST_F(GfxDeviceCreation, Flag32_IsNotPassedToTheClientsMaker_WhichGetsTheDirectFlag)
{
    SetTestShellRenderingAPI(3);
    LogCapture log;
    GfxDevice* device = InitializeGfxDevice(kGfxCreateDontMakeCurrent | kGfxCreateDeviceFlag);
    ASSERT_NE(nullptr, device);
    EXPECT_EQ(0u, s_ClientFlags & kGfxCreateDontMakeCurrent);
    EXPECT_NE(0u, s_ClientFlags & kGfxCreateDirect);
    EXPECT_NE(0u, s_ClientFlags & kGfxCreateDeviceFlag);
    EXPECT_FALSE(log.Contains("GfxDevice: creating device client"));
    DestroyGfxDevice();

    SetClientGfxDeviceMaker(nullptr);
    EXPECT_EQ(nullptr, InitializeGfxDevice(0)) << "no maker, no device";
}

TEST_F(GfxDeviceCreation, OneOrManyProcessors_PersonOrNot_GiveOneDirectDevice_AndNoRenderThread)
{
    SetTestShellRenderingAPI(3);
    for (int processors : { 1, 8 })
        for (bool person : { true, false })
        {
            SCOPED_TRACE(std::to_string(processors) + (person ? " processors, a person controlling" : " processors, automated"));
            systeminfo::SetProcessorCountOverride(processors);
            SetupArgv(person ? 1 : 2, person ? kPlainArgs : kAutomatedArgs);
            ASSERT_EQ(person, IsHumanControllingUs());
            GfxDevice* device = InitializeGfxDevice(0);
            ASSERT_NE(nullptr, device);
            EXPECT_EQ(kGfxRendererOpenGLES3x, device->GetRenderer());
            EXPECT_EQ(device, &GetRealGfxDevice());
            EXPECT_EQ(kGfxThreadingModeDirect, GetGfxThreadingMode());
            EXPECT_EQ(0, g_ForcedGfxThreadingMode);
            EXPECT_EQ(0, ThreadsNamed("ZuvevGfxDevice"));
            DestroyGfxDevice();
        }
}
