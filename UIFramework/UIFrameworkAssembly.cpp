#include "UIFramework/UIFrameworkAssembly.h"

#include "UIFramework/Controls/Button.h"
#include "UIFramework/Controls/ColorBlock.h"
#include "UIFramework/Controls/DefaultControls.h"
#include "UIFramework/Controls/Dropdown.h"
#include "UIFramework/Controls/InputField.h"
#include "UIFramework/Controls/ScrollRect.h"
#include "UIFramework/Controls/Scrollbar.h"
#include "UIFramework/Controls/Selectable.h"
#include "UIFramework/Controls/Slider.h"
#include "UIFramework/Controls/Toggle.h"
#include "UIFramework/EventSystem/BaseInputModule.h"
#include "UIFramework/EventSystem/BaseRaycaster.h"
#include "UIFramework/EventSystem/EventSystem.h"
#include "UIFramework/EventSystem/EventTrigger.h"
#include "UIFramework/EventSystem/ExecuteEvents.h"
#include "UIFramework/Graphics/CanvasUpdateRegistry.h"
#include "UIFramework/Graphics/Graphic.h"
#include "UIFramework/Graphics/Image.h"
#include "UIFramework/Graphics/GraphicRaycaster.h"
#include "UIFramework/Graphics/Mask.h"
#include "UIFramework/Graphics/MaskableGraphic.h"
#include "UIFramework/Graphics/MeshEffects.h"
#include "UIFramework/Graphics/RawImage.h"
#include "UIFramework/Graphics/RectMask2D.h"
#include "UIFramework/Graphics/TweenRunner.h"
#include "UIFramework/Graphics/VertexHelper.h"
#include "UIFramework/Layout/AspectRatioFitter.h"
#include "UIFramework/Layout/CanvasScaler.h"
#include "UIFramework/Layout/ContentSizeFitter.h"
#include "UIFramework/Layout/GridLayoutGroup.h"
#include "UIFramework/Layout/HorizontalOrVerticalLayoutGroup.h"
#include "UIFramework/Layout/LayoutElement.h"
#include "UIFramework/Layout/LayoutGroup.h"
#include "UIFramework/Layout/LayoutInterfaces.h"
#include "UIFramework/Layout/LayoutRebuilder.h"
#include "UIFramework/Layout/LayoutUtility.h"
#include "UIFramework/Text/FontData.h"
#include "UIFramework/Text/Text.h"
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
        EventSystems::RegisterEventTrigger(image, kEventSystemsNamespace);
        RegisterSetPropertyUtility(image, kUINamespace);
        RegisterTweenClasses(image, kUINamespace);
        RegisterVertexHelper(image, kUINamespace);
        RegisterCanvasUpdateClasses(image, kUINamespace);
        RegisterGraphicClasses(image, kUINamespace);
        RegisterMaskableGraphicClasses(image, kUINamespace);
        RegisterRectMaskClasses(image, kUINamespace);
        RegisterMaskClasses(image, kUINamespace);
        RegisterGraphicRaycasterClasses(image, kUINamespace);
        RegisterMeshEffects(image, kUINamespace);
        RegisterLayoutInterfaces(image, kUINamespace);
        RegisterLayoutUtility(image, kUINamespace);
        RegisterLayoutRebuilder(image, kUINamespace);
        RegisterLayoutElement(image, kUINamespace);
        RegisterLayoutGroup(image, kUINamespace);
        RegisterLinearLayoutGroups(image, kUINamespace);
        RegisterGridLayoutGroup(image, kUINamespace);
        RegisterAspectRatioFitter(image, kUINamespace);
        RegisterContentSizeFitter(image, kUINamespace);
        RegisterCanvasScaler(image, kUINamespace);
        RegisterImageClasses(image, kUINamespace);
        RegisterColorBlockClasses(image, kUINamespace);
        RegisterSelectableClasses(image, kUINamespace);
        RegisterButtonClasses(image, kUINamespace);
        RegisterFontClasses(image, kUINamespace);
        RegisterTextGraphic(image, kUINamespace);
        RegisterRawImage(image, kUINamespace);
        RegisterToggleClasses(image, kUINamespace);
        RegisterSliderClasses(image, kUINamespace);
        RegisterScrollbarClasses(image, kUINamespace);
        RegisterScrollRectClasses(image, kUINamespace);
        RegisterDropdownClasses(image, kUINamespace);
        RegisterInputFieldClasses(image, kUINamespace);
        RegisterDefaultControls(image, kUINamespace);
    }

    void QueueRegistration()
    {
        static const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterUIFrameworkAssembly), true);
        (void)s_Queued;
    }
}
