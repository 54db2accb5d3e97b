#include "Game/Layout/LayoutRegistration.h"

#include "Game/Layout/PreviewScreenUtil.h"
#include "Game/Layout/ScreenPlacement.h"
#include "Game/Layout/ScreenScaler.h"
#include "Game/Layout/ShuffleBag.h"
#include "Game/Layout/UIScreenDependence.h"

namespace Game
{
    void RegisterLayoutClasses(Vu2RidImage* image, const char* nameSpace)
    {
        RegisterPreviewScreenUtil(image, nameSpace);
        RegisterScreenPlacementClasses(image, nameSpace);
        RegisterScreenScalerClasses(image, nameSpace);
        RegisterUIScreenDependenceClasses(image, nameSpace);
        RegisterShuffleBag(image, nameSpace);
    }
}
