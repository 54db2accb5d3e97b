#pragma once
// The shell's keyboard over a rendering view of the test's, on a main screen
// of the view's size, with no keyboard made yet; Remove leaves no keyboard,
// scheduled call or installed function behind. Never linked into the player.

#include "Classes/UI/Keyboard.h"
#include "Platform/Application/RunLoop.h"
#include "Platform/Device/ShellFunctions.h"
#include "Platform/Device/ShellKeyboard.h"

namespace KeyboardTestSupport
{
    inline display::View*& GLView()
    {
        static display::View* view = nullptr;
        return view;
    }

    inline void Install(display::View& glView)
    {
        display::ScreenDesc screen;
        screen.widthPoints = glView.Frame().width;
        screen.heightPoints = glView.Frame().height;
        display::SetMainScreen(screen);
        textinput::ResetKeyboard();
        KeyboardDelegate::DestroyInstance();
        GLView() = &glView;
        ZuvevShellFunctions functions;
        functions.glView = [] { return GLView(); };
        ZuvevShellSetFunctions(&functions);
        InstallShellKeyboard();
    }

    inline void Remove()
    {
        KeyboardDelegate::DestroyInstance();
        while (app::RunLoop::Main().PendingCallCount() > 0)
            app::RunLoop::Main().RunOnce();
        textinput::ResetKeyboard();
        ZuvevShellSetKeyboardFunctions(nullptr);
        ZuvevShellSetFunctions(nullptr);
        GLView() = nullptr;
    }
}
