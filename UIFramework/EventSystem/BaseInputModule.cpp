#include "UIFramework/EventSystem/BaseInputModule.h"

#include "UIFramework/EventSystem/EventSystem.h"

namespace ZuvevEngine::EventSystems
{
    void BaseInputModule::Ctor()
    {
        m_RaycastResults = System::Collections::Generic::List<RaycastResult>::New();
    }

    void BaseInputModule::OnEnable()
    {
        Super::OnEnable();
        m_EventSystem = GetComponent<EventSystem>();
        m_EventSystem->UpdateModules();
    }

    void BaseInputModule::OnDisable()
    {
        m_EventSystem->UpdateModules();
        Super::OnDisable();
    }

    AxisEventData* BaseInputModule::GetAxisEventData(float x, float y, float moveDeadZone)
    {
        if (m_AxisData == nullptr)
            m_AxisData = Vu2Rid::New<AxisEventData>(m_EventSystem.Get());
        m_AxisData->Reset();
        m_AxisData->set_moveVector(Vector2(x, y));
        return m_AxisData;
    }

    BaseEventData* BaseInputModule::GetBaseEventData()
    {
        if (m_BaseData == nullptr)
            m_BaseData = Vu2Rid::New<BaseEventData>(m_EventSystem.Get());
        m_BaseData->Reset();
        return m_BaseData;
    }

    void RegisterInputModuleClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<BaseInputModule>(image, nameSpace, "BaseInputModule");
    }
}

VU2RID_DESCRIBE(ZuvevEngine::EventSystems::BaseInputModule)
{
    c.Field<&Self::m_RaycastResults>("m_RaycastResults", kVu2RidFieldPrivate);
    c.Field<&Self::m_AxisData>("m_AxisData", kVu2RidFieldPrivate);
    c.Field<&Self::m_EventSystem>("m_EventSystem", kVu2RidFieldPrivate);
    c.Field<&Self::m_BaseData>("m_BaseData", kVu2RidFieldPrivate);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_eventSystem);
    VU2RID_VIRTUAL(OnEnable);
    VU2RID_VIRTUAL(OnDisable);
    VU2RID_VIRTUAL(Process);
    VU2RID_VIRTUAL(GetAxisEventData);
    VU2RID_VIRTUAL(GetBaseEventData);
    VU2RID_VIRTUAL(IsPointerOverGameObject);
    VU2RID_VIRTUAL(ShouldActivateModule);
    VU2RID_VIRTUAL(DeactivateModule);
    VU2RID_VIRTUAL(ActivateModule);
    VU2RID_VIRTUAL(UpdateModule);
    VU2RID_VIRTUAL(IsModuleSupported);
}
