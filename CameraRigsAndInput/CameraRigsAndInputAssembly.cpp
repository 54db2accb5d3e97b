#include "CameraRigsAndInput/CameraRigsAndInputAssembly.h"

#include "CameraRigsAndInput/CameraRigs/CameraRigRegistration.h"
#include "CameraRigsAndInput/CrossPlatformInput/CrossPlatformInputRegistration.h"
#include "Platform/ManagedRuntime/Vu2RidClassDeclaration.h"

namespace CameraRigsAndInput
{
    void RegisterCameraRigsAndInputAssembly()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage(kAssemblyName);
        // The rigs read the virtual input, so its classes come first.
        RegisterCrossPlatformInputClasses(image);
        RegisterCameraRigClasses(image);
    }

    void QueueRegistration()
    {
        static const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterCameraRigsAndInputAssembly), true);
        (void)s_Queued;
    }
}
