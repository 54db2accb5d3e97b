#pragma once
// The shell-wide state the application delegate keeps: the rendering API
// codes, the life-cycle flags and the system-version flags (one-byte
// booleans, all false until set).
//
// Threads: main thread.

enum ZuvevRenderingAPI
{
    apiNone = 0,
    apiOpenGLES2 = 2,
    apiOpenGLES3 = 3,
    apiMetal = 4,
};

// The rendering API the application delegate's selection chose: apiNone
// until it ran (or when nothing could be made). The engine reads it through
// ZuvevSelectedRenderingAPI. Set by the selection only, and by tests that
// bring a display up without a delegate.
int ShellSelectedRenderingAPI();
void ShellSetSelectedRenderingAPI(int api);

// The back-end supports multisampled surfaces (set by InitRenderingGLES).
extern bool _supportsMSAA;
// The engine's graphics are up and the main display was handed to the render delegate.
extern bool _renderingInited;
// The game view is shown: the engine started and its first scene loaded.
extern bool _zuvevAppReady;
// At the last resign active the engine was already paused (not by the shell).
extern bool _wasPausedExternal;
// Around frames that are rendered but not shown: present shows nothing.
extern bool _skipPresent;
// Resigned (or quitting): no frame is repainted or presented.
extern bool _didResignActive;

// The running system's version, compared numerically ("9.3" >= "9.1").
extern bool _ios42orNewer, _ios43orNewer, _ios50orNewer, _ios60orNewer, _ios70orNewer, _ios80orNewer, _ios81orNewer,
    _ios82orNewer, _ios90orNewer, _ios91orNewer;
// Sets the version flags from the version text (ZuvevInitTrampoline does, from
// the system's); tests call it to move the system.
void SetShellSystemVersionFlags(const char* version);
// Clears the life-cycle flags (tests).
void ResetShellFlagsForTests();
