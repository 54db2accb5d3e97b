// The windowed player's splash: in a window, the launch picture is on
// screen before the first frame (pixels read through X).
#include "Classes/UI/SplashScreen.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "Classes/ShellGlobals.h"
#include "Platform/Bundle/PlatformBundle.h"
#include "Platform/Folders/PlatformFolders.h"
#include "Platform/Window/Window.h"
#include "Runtime/Graphics/ImageConversionCore.h"

TEST(SplashWindow, InAWindow_ThePictureIsOnScreenBeforeTheFirstFrame)
{
    std::string error;
    std::unique_ptr<window::Window> shown = window::Window::Open("Splash", 32, 48, error);
    ASSERT_NE(nullptr, shown) << error;

    // A phone of 32 x 48 points at scale 1 on 9.3 asks for "LaunchImage-700"
    // (type png): a 2 x 1 picture, left (200, 0, 0), right (0, 0, 255).
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("SplashWindow" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "Application");
    SetPlatformFoldersRoot(root.c_str());
    ResetBundleInfo();
    const uint8_t pixels[8] = { 200, 0, 0, 255, 0, 0, 255, 255 };
    std::vector<uint8_t> png;
    ConvertBufferToPNGBuffer(pixels, 2, 1, 8, kTexFormatRGBA32, &png, [](void* user, const void* bytes, size_t count) {
        auto& out = *static_cast<std::vector<uint8_t>*>(user);
        out.insert(out.end(), static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + count);
    });
    std::ofstream(root / "Application" / "LaunchImage-700.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    display::ScreenDesc desc;
    desc.widthPoints = 32;
    desc.heightPoints = 48;
    desc.scale = 1;
    display::SetMainScreen(desc);
    SetShellSystemVersionFlags("9.3");
    display::Window window(display::MainScreen()->Bounds());

    ShowSplashScreen(&window);
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(shown->ReadPixels(rgba));
    int wrong = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 32; ++x)
        {
            const uint8_t* p = &rgba[(size_t(y) * 32 + size_t(x)) * 4];
            const bool left = x < 16;
            wrong += p[0] != (left ? 200 : 0) || p[1] != 0 || p[2] != (left ? 0 : 255);
        }
    EXPECT_EQ(0, wrong) << "pixels not the splash's";
    HideSplashScreen();

    SetPlatformFoldersRoot(nullptr);
    ResetBundleInfo();
    std::filesystem::remove_all(root);
}
