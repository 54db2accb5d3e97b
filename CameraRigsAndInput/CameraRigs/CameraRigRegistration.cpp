#include "CameraRigsAndInput/CameraRigs/CameraRigRegistration.h"

#include "Platform/ManagedRuntime/Vu2RidClassDeclaration.h"

namespace CameraRigsAndInput
{
    void RegisterCameraRigClasses(Vu2RidImage* image) { (void)image; }
}
