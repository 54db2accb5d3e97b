#pragma once
// The launch screen's splash and activity indicator, as the application
// delegate calls them: empty until that service is built here.
//
// Threads: main thread.

void ShowSplashScreen();
void HideSplashScreen();
// The style from the bundle key "Zuvev_LoadingActivityIndicatorStyle", -1 when absent.
void ShowActivityIndicator(int style);
void HideActivityIndicator();
