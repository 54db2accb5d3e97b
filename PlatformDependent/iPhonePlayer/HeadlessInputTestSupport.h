#pragma once
// For tests of script code that reads touches: the headless driver's view and
// input around the tests' frames. A 320 x 568-point view on a 640 x
// 1136-pixel screen, the player running, input started and the simulated
// mouse and UI events cleared; touches go through the shell's touch entry
// points as the driver's scripted touches. A frame is what the driver's tick
// does around the scripts: the touches of the tick, the shell's UI events and
// input processing before them (BeginInputFrame), the end of the input frame
// after them (EndInputFrame).
//
// Use: call SetUpHeadlessInput after the managers are made (with the input
// manager) and TearDownHeadlessInput before they go. Main thread.
//
// SendTouchesToEngine is the engine's view's touch method (the scripted
// touches' display::TouchScript::TouchMethod): the touch entry points.

#include "Platform/Clock/PlatformClock.h"
#include "Platform/Device/ShellView.h"
#include "Platform/Device/Testing/TestShell.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/SimulateInputEvents.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInputEntryPoints.h"
#include "Platform/Display/TouchScript.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/GUIEventManager.h"
#include "Runtime/Input/InputManager.h"

inline void SendTouchesToEngine(int phase, const ZuvevTouchSet& touches, const ZuvevTouchEvent& event)
{
    switch (phase)
    {
        case ZuvevTouch::kBegan: ZuvevSendTouchesBegin(&touches, &event); break;
        case ZuvevTouch::kMoved: ZuvevSendTouchesMoved(&touches, &event); break;
        case ZuvevTouch::kEnded: ZuvevSendTouchesEnded(&touches, &event); break;
        default: ZuvevSendTouchesCancelled(&touches, &event); break;
    }
}

class HeadlessInputTest
{
protected:
    static constexpr float kScreenWidth = 640.0F;
    static constexpr float kScreenHeight = 1136.0F;

    void SetUpHeadlessInput(InputManager* input)
    {
        m_Input = input;
        g_ViewInfo = ViewInfo();
        InitScreenManager();
        ViewInfo_OnViewResized(int(kScreenWidth), int(kScreenHeight), 1);
        ResetTestShellView();
        display::View& view = TestShellView();
        view.SetFrame({ 0.0, 0.0, double(kScreenWidth / 2.0F), double(kScreenHeight / 2.0F) });
        view.SetMultipleTouchEnabled(true);
        SetPlayerPauseState(kPlayerRunning);
        InputInit();
        ResetSimulatedMouseState();
        GetGUIEventManager().ClearEvents();
    }
    void TearDownHeadlessInput()
    {
        InputShutdown();
        ReleaseScreenManager();
        GetGUIEventManager().ClearEvents();
        ResetTestShellView();
    }

    void BeginInputFrame()
    {
        m_Touches.Deliver(m_Frame, GetTimeSinceStartup(), ZuvevGetGLView(), SendTouchesToEngine);
        ++m_Frame;
        iphone::DeliverZuvevUIEvents();
        ZuvevInputProcess();
        m_Input->ProcessInput();
    }
    void EndInputFrame() { m_Input->InputEndFrame(); }

    // A finger's event before the next frame, at a screen pixel (origin bottom-left).
    void SendTouch(int finger, display::TouchScript::Action phase, float pixelX, float pixelY)
    {
        m_Touches.Add(m_Frame, finger, phase, pixelX / 2.0F, (kScreenHeight - pixelY) / 2.0F);
    }

    InputManager* m_Input = nullptr;
    display::TouchScript m_Touches;
    int m_Frame = 0;
    int m_Fingers = 0;
};
