#include "Classes/ShellServicesStandIn.h"

void InitializeKeyboardDelegate() {}
void CleanupSensors() {}
