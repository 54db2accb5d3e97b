#pragma once
// The launch screen's splash and activity indicator and the on-screen
// keyboard's delegate set-up, as the application delegate calls them: empty
// until those services are built here.
//
// Threads: main thread.

void ShowSplashScreen();
void HideSplashScreen();
// The style from the bundle key "Zuvev_LoadingActivityIndicatorStyle", -1 when absent.
void ShowActivityIndicator(int style);
void HideActivityIndicator();
void InitializeKeyboardDelegate();
