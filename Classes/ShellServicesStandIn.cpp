#include "Classes/ShellServicesStandIn.h"

void ShowSplashScreen() {}
void HideSplashScreen() {}
void ShowActivityIndicator(int) {}
void HideActivityIndicator() {}
