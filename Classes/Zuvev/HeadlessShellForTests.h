#pragma once
// The shell on a headless main screen, for tests and benchmarks: 64 x 96
// points at scale 2 (128 x 192 pixels) with its launch window and rendering
// view, the display manager over it, the shell installed behind the engine's
// forwarders and the OpenGL ES device created through them (so that it
// renders in the main display's context). Never linked into the player.

#include <memory>

#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/Zuvev/ContextEAGL.h"
#include "Classes/Zuvev/DisplayManager.h"
#include "Classes/Zuvev/DisplaySurfaceGLES.h"
#include "Platform/Device/ShellFunctions.h"
#include "Platform/Device/ShellPlayer.h"
#include "Platform/Display/PlatformDisplay.h"
#include "PlatformDependent/iPhonePlayer/EngineEntryPoints.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/ScreenManager.h"

struct HeadlessShellForTests
{
    // False when the device cannot be made.
    bool Start(int api)
    {
        // As the delegate's selection would: the API, and a data context at
        // its version (the first one made stays for the process).
        ShellSetSelectedRenderingAPI(api);
        if (ShellDataContext() == nullptr)
            ShellSetDataContext(ZuvevCreateContextEAGL(nullptr, api));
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
        if (device == nullptr)
            return false;
        SetRealGfxDevice(device);
        InitRenderingGLES();
        return true;
    }

    void Stop()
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
        window.reset();
        view.reset();
    }

    DisplayConnection& Main() { return *DisplayManager::Instance().mainDisplay(); }

    // The device clears what the engine renders into, as a frame would.
    void ClearEngineColor(DisplayConnection& display, ColorRGBAf color)
    {
        ZuvevDisplaySurfaceBase* surface = display.surface();
        ZuvevSetRenderTarget(surface->engineColorBuffer, surface->engineDepthBuffer);
        device->SetViewport(RectT<int>(0, 0, (int)surface->targetWidth, (int)surface->targetHeight));
        device->DisableScissor();
        device->Clear(1 | 2 | 4, color, 1.0F, 0);
    }

    display::Screen* screen = nullptr;
    std::unique_ptr<display::Window> window;
    std::unique_ptr<display::View> view;
    GfxDeviceGLES* device = nullptr;
};
