#include "UIFramework/EventSystem/BaseRaycaster.h"

#include <string>

#include "EngineScriptingAPI/Camera/Camera.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "Platform/ManagedRuntime/Vu2RidObjectMethods.h"
#include "UIFramework/EventSystem/PhysicsRaycaster.h"
#include "UIFramework/EventSystem/RaycasterManager.h"

namespace ZuvevEngine::EventSystems
{
    void BaseRaycaster::OnEnable()
    {
        Super::OnEnable();
        RaycasterManager::AddRaycaster(this);
    }

    void BaseRaycaster::OnDisable()
    {
        RaycasterManager::RemoveRaycasters(this);
        Super::OnDisable();
    }

    System::String* BaseRaycaster::ToString()
    {
        std::u16string text = u"Raycaster: ";
        Vu2Rid::AppendText(text, get_gameObject());
        text += u"\nEvent camera: ";
        Vu2Rid::AppendText(text, get_eventCamera());
        text += u"\nSort order priority: ";
        Vu2Rid::AppendText(text, get_sortOrderPriority());
        text += u"\nRender order priority: ";
        Vu2Rid::AppendText(text, get_renderOrderPriority());
        return System::String::New(text);
    }

    void RegisterRaycasterClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<BaseRaycaster>(image, nameSpace, "BaseRaycaster");
        Vu2Rid::RegisterListOnce<BaseRaycaster*>();
        Vu2Rid::RegisterClass<RaycasterManager>(image, nameSpace, "RaycasterManager");
        Vu2Rid::RegisterClass<PhysicsRaycaster>(image, nameSpace, "PhysicsRaycaster");
        Vu2Rid::RegisterClass<Physics2DRaycaster>(image, nameSpace, "Physics2DRaycaster");
    }
}

VU2RID_DESCRIBE(ZuvevEngine::EventSystems::BaseRaycaster)
{
    VU2RID_VIRTUAL(Raycast);
    VU2RID_VIRTUAL(get_eventCamera);
    VU2RID_VIRTUAL(get_priority);
    VU2RID_VIRTUAL(get_sortOrderPriority);
    VU2RID_VIRTUAL(get_renderOrderPriority);
    VU2RID_VIRTUAL(OnEnable);
    VU2RID_VIRTUAL(OnDisable);
    VU2RID_VIRTUAL(ToString);
}
