#pragma once
// The shell-wide state the application delegate keeps: the rendering API
// codes and the flags the back-ends set (the selected API itself is the
// engine's ZuvevSelectedRenderingAPI, Platform/Device/ShellPlayer.h, which
// the driver and tests set until the launch code does).
//
// Threads: main thread.

enum ZuvevRenderingAPI
{
    apiNone = 0,
    apiOpenGLES2 = 2,
    apiOpenGLES3 = 3,
    apiMetal = 4,
};

// The back-end supports multisampled surfaces (set by InitRenderingGLES).
extern bool _supportsMSAA;
// The engine's graphics are up and the main display was handed to the render delegate.
extern bool _renderingInited;

