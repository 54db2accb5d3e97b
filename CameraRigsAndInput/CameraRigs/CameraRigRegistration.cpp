#include "CameraRigsAndInput/CameraRigs/CameraRigRegistration.h"

#include "CameraRigsAndInput/CameraRigs/AbstractTargetFollower.h"
#include "CameraRigsAndInput/CameraRigs/AutoCam.h"
#include "CameraRigsAndInput/CameraRigs/FreeLookCam.h"
#include "CameraRigsAndInput/CameraRigs/LookatTarget.h"
#include "CameraRigsAndInput/CameraRigs/ProtectCameraFromWallClip.h"
#include "CameraRigsAndInput/CameraRigs/TargetFieldOfView.h"
#include "Platform/ManagedRuntime/Vu2RidClassDeclaration.h"

namespace CameraRigsAndInput
{
    namespace
    {
        // The rigs' script namespace.
        constexpr const char kNameSpace[] = "CameraRigs";
    }

    void RegisterCameraRigClasses(Vu2RidImage* image)
    {
        RegisterTargetFollowerClasses(image, kNameSpace);
        Vu2Rid::RegisterClass<AutoCam>(image, kNameSpace, "AutoCam");
        Vu2Rid::RegisterClass<FreeLookCam>(image, kNameSpace, "FreeLookCam");
        RegisterLookatTargetClasses(image, kNameSpace);
        Vu2Rid::RegisterClass<TargetFieldOfView>(image, kNameSpace, "TargetFieldOfView");
        RegisterWallClipClasses(image, kNameSpace);
    }
}
