#include "CameraRigsAndInput/CrossPlatformInput/CrossPlatformInputRegistration.h"

#include "Platform/ManagedRuntime/Vu2RidClassDeclaration.h"

namespace CameraRigsAndInput
{
    void RegisterCrossPlatformInputClasses(Vu2RidImage* image) { (void)image; }
}
