#include "Classes/ShellEngine.h"

#include "Classes/Zuvev/DisplayManager.h"
#include "Platform/Notifications/PlatformNotifications.h"
#include "Platform/PropertyList/PropertyList.h"
#include "PlatformDependent/iPhonePlayer/EngineEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "PlatformDependent/iPhonePlayer/iPhoneLocalNotification.h"
#include "PlatformDependent/iPhonePlayer/iPhoneRemoteNotification.h"
#include "Runtime/Input/InputManager.h"

void ShellEngine::InitApplicationNoGraphics(const char* bundlePath) { ZuvevInitApplicationNoGraphics(bundlePath); }
void ShellEngine::InitApplicationGraphics() { ZuvevInitApplicationGraphics(); }
void ShellEngine::LoadApplication() { ZuvevLoadApplication(); }
void ShellEngine::PlayerLoop() { ZuvevPlayerLoop(); }
void ShellEngine::Cleanup() { ZuvevCleanup(); }
void ShellEngine::SetPlayerFocus(int focused) { ZuvevSetPlayerFocus(focused); }
void ShellEngine::Pause(int pause) { ZuvevPause(pause); }
int ShellEngine::IsPaused() { return ZuvevIsPaused(); }
void ShellEngine::WillPause(int) { ZuvevWillPause(); }
void ShellEngine::WillResume() { ZuvevWillResume(); }
int ShellEngine::GetAppBackgroundBehavior() { return ZuvevGetAppBackgroundBehavior(); }
void ShellEngine::InputProcess() { ZuvevInputProcess(); }
void ShellEngine::DeliverUIEvents() { ZuvevDeliverUIEvents(); }
int ShellEngine::GetTargetFPS() { return ZuvevGetTargetFPS(); }
int ShellEngine::GetRenderingAPIs(int capacity, int* apis) { return ZuvevGetRenderingAPIs(capacity, apis); }
void ShellEngine::StartFrame(ZuvevRenderSurface* color, ZuvevRenderSurface* depth) { ZuvevStartFrame(color, depth); }
void ShellEngine::EndFrame() { ZuvevEndFrame(); }
void ShellEngine::UpdateDisplayList() { DisplayManager::Instance().updateDisplayListInZuvev(); }

void ShellEngine::SendLocalNotification(const void* notification)
{
    if (notification != nullptr)
        ZuvevSendLocalNotification(*static_cast<const PlatformLocalNotification*>(notification));
}

void ShellEngine::SendRemoteNotification(const void* userInfo)
{
    if (userInfo != nullptr)
        ZuvevSendRemoteNotification(*static_cast<const PropertyList*>(userInfo));
}

void ShellEngine::SendDeviceToken(const void* bytes, unsigned length) { ZuvevSendDeviceToken(bytes, length); }
void ShellEngine::SendRemoteNotificationError(const char* description) { ZuvevSendRemoteNotificationError(description); }
bool ShellEngine::QuitRequestedByScripts() { return GetInputManagerPtr() != nullptr && GetInputManager().ShouldQuit(); }

ShellEngine& DefaultShellEngine()
{
    static ShellEngine s_Engine;
    return s_Engine;
}
