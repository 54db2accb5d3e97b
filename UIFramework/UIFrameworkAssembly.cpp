#include "UIFramework/UIFrameworkAssembly.h"

#include "UIFramework/EventSystem/BaseInputModule.h"
#include "UIFramework/EventSystem/BaseRaycaster.h"
#include "UIFramework/EventSystem/EventSystem.h"
#include "UIFramework/EventSystem/ExecuteEvents.h"
#include "UIFramework/Graphics/VertexHelper.h"
#include "UIFramework/Layout/LayoutInterfaces.h"
#include "UIFramework/Layout/LayoutUtility.h"
#include "UIFramework/Tweens/Tweens.h"
#include "UIFramework/Utility/SetPropertyUtility.h"
#include "UIFramework/Utility/UtilityRegistration.h"

namespace ZuvevEngine::UI
{
    void RegisterUIFrameworkAssembly()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage(kAssemblyName);
        RegisterUtilityClasses(image, kUINamespace);
        EventSystems::RegisterEventSystemClasses(image, kEventSystemsNamespace);
        EventSystems::RegisterExecuteEventsClasses(image, kEventSystemsNamespace);
        EventSystems::RegisterRaycasterClasses(image, kEventSystemsNamespace);
        EventSystems::RegisterInputModuleClasses(image, kEventSystemsNamespace);
        RegisterSetPropertyUtility(image, kUINamespace);
        RegisterVertexHelper(image, kUINamespace);
        RegisterLayoutInterfaces(image, kUINamespace);
        RegisterLayoutUtility(image, kUINamespace);
        CoroutineTween::RegisterTweenClasses(image, "ZuvevEngine.UI.CoroutineTween");
    }

    void QueueRegistration()
    {
        static const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterUIFrameworkAssembly), true);
        (void)s_Queued;
    }
}
