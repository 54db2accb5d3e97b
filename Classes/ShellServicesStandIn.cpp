#include "Classes/ShellServicesStandIn.h"

void CleanupSensors() {}
