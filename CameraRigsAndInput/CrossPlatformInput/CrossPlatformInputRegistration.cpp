#include "CameraRigsAndInput/CrossPlatformInput/CrossPlatformInputRegistration.h"

#include "CameraRigsAndInput/CrossPlatformInput/ButtonControls.h"
#include "CameraRigsAndInput/CrossPlatformInput/CrossPlatformInputManager.h"
#include "CameraRigsAndInput/CrossPlatformInput/DragControls.h"
#include "CameraRigsAndInput/CrossPlatformInput/TiltInput.h"

namespace CameraRigsAndInput
{
    void RegisterCrossPlatformInputClasses(Vu2RidImage* image)
    {
        RegisterCrossPlatformInputManager(image, kCrossPlatformInputNamespace);
        RegisterButtonControls(image, kCrossPlatformInputNamespace);
        RegisterDragControls(image, kCrossPlatformInputNamespace);
        RegisterTiltAndRig(image, kCrossPlatformInputNamespace);
    }
}
