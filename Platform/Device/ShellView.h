#pragma once
// The engine's calls about its view, forwarded to what the shell installed
// (ShellFunctions.h): the view it renders into and takes touches from, and
// the request to re-evaluate automatic rotation.
//
// Threads: main thread.

#include "Platform/Display/Touch.h"

// The engine's view; null when no shell is installed.
display::View* ZuvevGetGLView();

// Asks the shell to rotate to the device orientation now, against the
// enabled orientations. Nothing when no shell is installed.
void ZuvevNotifyAutoOrientationChange();
