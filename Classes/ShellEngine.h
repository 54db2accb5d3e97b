#pragma once
// The engine as the application delegate sees it: the entry points it calls,
// one virtual each. DefaultShellEngine calls the player's entry points
// (PlatformDependent/iPhonePlayer/EngineEntryPoints.h); tests record the
// calls with a subclass of their own.
//
// Threads: main thread.

struct ZuvevRenderSurface;

class ShellEngine
{
public:
    virtual ~ShellEngine() {}
    virtual void InitApplicationNoGraphics(const char* bundlePath);
    virtual void InitApplicationGraphics();
    virtual void LoadApplication();
    virtual void PlayerLoop();
    virtual void Cleanup();
    virtual void SetPlayerFocus(int focused);
    virtual void Pause(int pause);
    virtual int IsPaused();
    virtual void WillPause(int backgroundBehavior);
    virtual void WillResume();
    virtual int GetAppBackgroundBehavior();
    virtual void InputProcess();
    virtual void DeliverUIEvents();
    virtual int GetTargetFPS();
    virtual int GetRenderingAPIs(int capacity, int* apis);
    virtual void StartFrame(ZuvevRenderSurface* color, ZuvevRenderSurface* depth);
    virtual void EndFrame();
    // The display manager tells the scripts the displays changed.
    virtual void UpdateDisplayList();
    // A PlatformLocalNotification and a PropertyList (Platform/Notifications,
    // Platform/PropertyList); the token's bytes; the error's description.
    virtual void SendLocalNotification(const void* notification);
    virtual void SendRemoteNotification(const void* userInfo);
    virtual void SendDeviceToken(const void* bytes, unsigned length);
    virtual void SendRemoteNotificationError(const char* description);
    // Whether a script asked the application to quit (the loop's check).
    virtual bool QuitRequestedByScripts();
};

// The player's entry points (a process-wide instance).
ShellEngine& DefaultShellEngine();
