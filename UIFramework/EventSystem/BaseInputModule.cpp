#include "UIFramework/EventSystem/BaseInputModule.h"

#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "UIFramework/EventSystem/EventSystem.h"
#include "UIFramework/EventSystem/ExecuteEvents.h"
#include "UIFramework/EventSystem/PointerEventData.h"
#include "UIFramework/EventSystem/PointerInputModule.h"
#include "UIFramework/EventSystem/StandaloneInputModule.h"
#include "UIFramework/EventSystem/TouchInputModule.h"

VU2RID_DESCRIBE(ZuvevEngine::EventSystems::BaseInputModule)
{
    c.Attribute<ZuvevEngine::RequireComponent>(Vu2Rid::TypeArg<ZuvevEngine::EventSystems::EventSystem>);
    VU2RID_PRIVATE_FIELD(m_RaycastResults);
    VU2RID_PRIVATE_FIELD(m_AxisData);
    VU2RID_PRIVATE_FIELD(m_EventSystem);
    VU2RID_PRIVATE_FIELD(m_BaseData);
    VU2RID_CONSTRUCTOR(Ctor);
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
    VU2RID_METHOD(get_eventSystem);
    VU2RID_METHOD(FindFirstRaycast);
    c.Method<static_cast<ZuvevEngine::EventSystems::MoveDirection (*)(float, float)>(&Self::DetermineMoveDirection)>("DetermineMoveDirection");
    c.Method<static_cast<ZuvevEngine::EventSystems::MoveDirection (*)(float, float, float)>(&Self::DetermineMoveDirection)>(
        "DetermineMoveDirection");
    VU2RID_METHOD(FindCommonRoot);
    VU2RID_METHOD(HandlePointerExitAndEnter);
}

namespace ZuvevEngine::EventSystems
{
    using System::Collections::Generic::List;

    void BaseInputModule::Ctor()
    {
        Super::Ctor();
        m_RaycastResults = List<RaycastResult>::New();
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
            m_AxisData = Vu2Rid::New<AxisEventData>(get_eventSystem());
        m_AxisData->Reset();
        m_AxisData->set_moveVector(Vector2(x, y));
        m_AxisData->set_moveDir(DetermineMoveDirection(x, y, moveDeadZone));
        return m_AxisData;
    }

    BaseEventData* BaseInputModule::GetBaseEventData()
    {
        if (m_BaseData == nullptr)
            m_BaseData = Vu2Rid::New<BaseEventData>(get_eventSystem());
        m_BaseData->Reset();
        return m_BaseData;
    }

    RaycastResult BaseInputModule::FindFirstRaycast(List<RaycastResult>* candidates)
    {
        for (int32_t i = 0; i < candidates->get_Count(); ++i)
        {
            RaycastResult candidate = candidates->get_Item(i);
            if (ObjectRef<GameObject>(candidate.get_gameObject()) != nullptr)
                return candidate;
        }
        return RaycastResult{};
    }

    MoveDirection BaseInputModule::DetermineMoveDirection(float x, float y)
    {
        return DetermineMoveDirection(x, y, 0.6F);
    }

    MoveDirection BaseInputModule::DetermineMoveDirection(float x, float y, float deadZone)
    {
        if (x * x + y * y < deadZone * deadZone)
            return MoveDirection::None;
        if (Mathf::Abs(x) > Mathf::Abs(y))
            return x > 0.0F ? MoveDirection::Right : MoveDirection::Left;
        return y > 0.0F ? MoveDirection::Up : MoveDirection::Down;
    }

    GameObject* BaseInputModule::FindCommonRoot(GameObject* g1, GameObject* g2)
    {
        if (ObjectRef<GameObject>(g1) == nullptr || ObjectRef<GameObject>(g2) == nullptr)
            return nullptr;
        for (ObjectRef<Transform> t1 = g1->get_transform(); t1 != nullptr; t1 = t1->get_parent())
            for (ObjectRef<Transform> t2 = g2->get_transform(); t2 != nullptr; t2 = t2->get_parent())
                if (t1 == t2)
                    return t1->get_gameObject();
        return nullptr;
    }

    void BaseInputModule::HandlePointerExitAndEnter(PointerEventData* currentPointerData, GameObject* newEnterTarget)
    {
        ObjectRef<GameObject> target = newEnterTarget;
        ObjectRef<GameObject> entered = currentPointerData->get_pointerEnter();
        List<GameObject*>* enteredObjects = currentPointerData->enteredObjects;
        if (target == nullptr || entered == nullptr)
        {
            for (int32_t i = 0; i < enteredObjects->get_Count(); ++i)
                ExecuteEvents::Execute(enteredObjects->get_Item(i), currentPointerData, ExecuteEvents::get_pointerExitHandler());
            enteredObjects->Clear();
            if (target == nullptr)
            {
                currentPointerData->set_pointerEnter(nullptr);
                return;
            }
        }
        if (entered == target)
            return;
        ObjectRef<GameObject> commonRoot = FindCommonRoot(entered.Get(), target.Get());
        if (entered != nullptr)
        {
            for (ObjectRef<Transform> t = entered->get_transform(); t != nullptr; t = t->get_parent())
            {
                if (commonRoot != nullptr && ObjectRef<Transform>(commonRoot->get_transform()) == t)
                    break;
                GameObject* exited = t->get_gameObject();
                ExecuteEvents::Execute(exited, currentPointerData, ExecuteEvents::get_pointerExitHandler());
                enteredObjects->Remove(exited);
            }
        }
        currentPointerData->set_pointerEnter(target.Get());
        for (ObjectRef<Transform> t = target->get_transform(); t != nullptr; t = t->get_parent())
        {
            ObjectRef<GameObject> reached = t->get_gameObject();
            if (reached == commonRoot)
                break;
            ExecuteEvents::Execute(reached.Get(), currentPointerData, ExecuteEvents::get_pointerEnterHandler());
            enteredObjects->Add(reached.Get());
        }
    }

    void RegisterInputModuleClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<BaseInputModule>(image, nameSpace, "BaseInputModule");
        RegisterPointerInputModuleClasses(image, nameSpace);
        Vu2Rid::RegisterEnum<StandaloneInputModule::InputMode>(
            image, nameSpace, "InputMode", {{"Mouse", StandaloneInputModule::InputMode::Mouse}, {"Buttons", StandaloneInputModule::InputMode::Buttons}});
        Vu2Rid::RegisterClass<StandaloneInputModule>(image, nameSpace, "StandaloneInputModule");
        Vu2Rid::RegisterClass<TouchInputModule>(image, nameSpace, "TouchInputModule");
    }
}
