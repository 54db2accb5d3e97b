#pragma once
// Tests of the shell: a headless main screen of 64 x 96 points at scale 2
// (128 x 192 pixels) with its launch window and rendering view, the display
// manager over it, the shell installed behind the engine's forwarders and the
// OpenGL ES device created through them (so it renders in the main display's
// context). Assertions go to a recording handler.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/Zuvev/ContextEAGL.h"
#include "Classes/Zuvev/DisplayManager.h"
#include "Classes/Zuvev/DisplaySurfaceGLES.h"
#include "Platform/Application/PlatformApplication.h"
#include "Platform/Device/ShellContextGLES.h"
#include "Platform/Device/ShellFunctions.h"
#include "Platform/Device/ShellPlayer.h"
#include "Platform/Display/PlatformDisplay.h"
#include "PlatformDependent/iPhonePlayer/ContextGLES.h"
#include "PlatformDependent/iPhonePlayer/EngineEntryPoints.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/ScreenManagerStandIn.h"

class ShellTest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 192;

    void SetUp() override { StartShell(apiOpenGLES3); }

    void StartShell(int api)
    {
        app::SetAssertionHandler([this](const char* message, const char*, int) { assertions.push_back(message); });
        SetShellSelectedRenderingAPI(api);
        display::ScreenDesc desc;
        desc.widthPoints = 64;
        desc.heightPoints = 96;
        desc.scale = 2;
        screen = display::SetMainScreen(desc);
        window = std::make_unique<display::Window>(screen->Bounds());
        window->SetScreen(screen);
        view = std::make_unique<display::View>(screen->Bounds(), display::View::kRendering);
        view->SetContentScaleFactor(2);
        window->SetRootView(view.get());
        window->SetHidden(false);
        DisplayManager::Initialize();
        DisplayManager::Instance().mainDisplay()->createWithWindow(window.get(), view.get());
        InstallShellFunctions();
        InitScreenManager();
        device = CreateGLESGfxDevice(api == apiOpenGLES2 ? kGfxLevelES2 : kGfxLevelES3);
        ASSERT_NE(nullptr, device);
        SetRealGfxDevice(device);
        InitRenderingGLES();
    }

    void TearDown() override
    {
        ShellSetRenderDelegate(nullptr);
        // The engine's surfaces go with the device, which goes in the main
        // display's context; then the displays and their GL objects.
        DisplayManager::Instance().enumerateDisplaysWithBlock([](DisplayConnection& c) { DestroyZuvevRenderBuffersGLES(c.surfaceGLES()); });
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        if (device != nullptr)
            ZUVEV_DELETE(device, kMemGfxDevice);
        device = nullptr;
        DisplayManager::DestroyInstance();
        if (GetScreenManagerPtr() != nullptr && GetScreenManager().GetBlitTexture()->GetTextureID() != 0)
            TextureIdMap::RemoveTexture(TextureID(GetScreenManager().GetBlitTexture()->GetTextureID()));
        ReleaseScreenManager();
        ZuvevShellSetFunctions(nullptr);
        app::SetAssertionHandler(nullptr);
        window.reset();
        view.reset();
    }

    DisplayConnection& Main() { return *DisplayManager::Instance().mainDisplay(); }
    ZuvevDisplaySurfaceGLES& Surface() { return *Main().surfaceGLES(); }

    static RenderingSurfaceParams Params(int samples, int width = -1, int height = -1)
    {
        return RenderingSurfaceParams{ samples, width, height, 0, 0, 0 };
    }

    // The device clears what the engine renders into, as a frame would.
    void ClearEngineColor(DisplayConnection& display, ColorRGBAf color)
    {
        ZuvevDisplaySurfaceBase* surface = display.surface();
        ZuvevSetRenderTarget(surface->engineColorBuffer, surface->engineDepthBuffer);
        device->SetViewport(RectT<int>(0, 0, (int)surface->targetWidth, (int)surface->targetHeight));
        device->DisableScissor();
        device->Clear(1 | 2 | 4, color, 1.0F, 0);
    }

    static ColorRGBAf Bytes(int r, int g, int b, int a) { return ColorRGBAf(r / 255.0F, g / 255.0F, b / 255.0F, a / 255.0F); }

    // Pixels of the shown image that are not the colour (0: all of it).
    static int PixelsNotOf(const display::LayerImage& image, int r, int g, int b, int a)
    {
        int wrong = 0;
        for (size_t i = 0; i + 3 < image.pixels.size(); i += 4)
            wrong += image.pixels[i] != r || image.pixels[i + 1] != g || image.pixels[i + 2] != b || image.pixels[i + 3] != a;
        return wrong;
    }

    display::Screen* screen = nullptr;
    std::unique_ptr<display::Window> window;
    std::unique_ptr<display::View> view;
    GfxDeviceGLES* device = nullptr;
    std::vector<std::string> assertions;
};
