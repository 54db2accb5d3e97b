#pragma once
// The on-screen keyboard's delegate set-up and the sensors' clean-up, as the
// application delegate calls them: empty until those services are built here.
//
// Threads: main thread.

void InitializeKeyboardDelegate();
void CleanupSensors();
