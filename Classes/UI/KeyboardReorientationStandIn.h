#pragma once
// The on-screen keyboard's reorientation calls around an interface rotation:
// empty until the keyboard is built here.
//
// Threads: main thread.

void KeyboardStartReorientation();
void KeyboardFinishReorientation();
