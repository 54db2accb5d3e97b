#include "UIFramework/EventSystem/EventSystem.h"

#include <string>

#include "EngineScriptingAPI/Attributes/FormerlySerializedAsAttribute.h"
#include "EngineScriptingAPI/Camera/Camera.h"
#include "EngineScriptingAPI/Logging/Debug.h"
#include "EngineScriptingAPI/SortingLayer.h"
#include "Platform/ManagedRuntime/Vu2RidObjectMethods.h"
#include "UIFramework/EventSystem/AxisEventData.h"
#include "UIFramework/EventSystem/BaseInputModule.h"
#include "UIFramework/EventSystem/BaseRaycaster.h"
#include "UIFramework/EventSystem/EventInterfaces.h"
#include "UIFramework/EventSystem/ExecuteEvents.h"
#include "UIFramework/EventSystem/RaycasterManager.h"

namespace ZuvevEngine::EventSystems
{
    ObjectRef<EventSystem> EventSystem::s_Current;
    EventSystem::ResultComparison* EventSystem::s_RaycastComparison = nullptr;

    namespace
    {
        template<class T>
        int32_t CompareValues(T a, T b)
        {
            return Vu2Rid::ComparerOf<T>::Compare(a, b);
        }
    }

    void EventSystem::Ctor()
    {
        m_InputModules = ModuleList::New();
        m_sendNavigationEvents = true;
        m_DragThreshold = 5;
    }

    BaseEventData* EventSystem::get_baseEventDataCache()
    {
        if (m_DummyData == nullptr)
            m_DummyData = Vu2Rid::New<BaseEventData>(this);
        return m_DummyData;
    }

    void EventSystem::UpdateModules()
    {
        GetComponents<BaseInputModule>(m_InputModules);
        for (int32_t i = m_InputModules->get_Count() - 1; i >= 0; --i)
        {
            ObjectRef<BaseInputModule> module = m_InputModules->get_Item(i);
            if (!module || !module->IsActive())
                m_InputModules->RemoveAt(i);
        }
    }

    void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData* pointer)
    {
        if (m_SelectionGuard)
        {
            std::u16string text = u"SetSelectedGameObject(";
            Vu2Rid::AppendText(text, selected);
            text += u") refused: a selection change is already in progress.";
            Debug::LogError(System::String::New(text), this);
            return;
        }
        m_SelectionGuard = true;
        if (m_CurrentSelected == ObjectRef<GameObject>(selected))
        {
            m_SelectionGuard = false;
            return;
        }
        ExecuteEvents::Execute<IDeselectHandler>(m_CurrentSelected.Get(), pointer, ExecuteEvents::get_deselectHandler());
        m_CurrentSelected = selected;
        ExecuteEvents::Execute<ISelectHandler>(m_CurrentSelected.Get(), pointer, ExecuteEvents::get_selectHandler());
        m_SelectionGuard = false;
    }

    void EventSystem::SetSelectedGameObject(GameObject* selected)
    {
        SetSelectedGameObject(selected, get_baseEventDataCache());
    }

    int32_t EventSystem::RaycastComparer(RaycastResult lhs, RaycastResult rhs)
    {
        if (lhs.raycaster != rhs.raycaster)
        {
            ObjectRef<Camera> lhsCamera = lhs.raycaster ? lhs.raycaster->get_eventCamera() : nullptr;
            ObjectRef<Camera> rhsCamera = rhs.raycaster ? rhs.raycaster->get_eventCamera() : nullptr;
            if (lhsCamera && rhsCamera && lhsCamera->get_depth() != rhsCamera->get_depth())
                return lhsCamera->get_depth() < rhsCamera->get_depth() ? 1 : -1;
            int32_t lhsSort = lhs.raycaster ? lhs.raycaster->get_sortOrderPriority() : INT32_MIN;
            int32_t rhsSort = rhs.raycaster ? rhs.raycaster->get_sortOrderPriority() : INT32_MIN;
            if (lhsSort != rhsSort)
                return CompareValues(rhsSort, lhsSort);
            int32_t lhsRender = lhs.raycaster ? lhs.raycaster->get_renderOrderPriority() : INT32_MIN;
            int32_t rhsRender = rhs.raycaster ? rhs.raycaster->get_renderOrderPriority() : INT32_MIN;
            if (lhsRender != rhsRender)
                return CompareValues(rhsRender, lhsRender);
        }
        if (lhs.sortingLayer != rhs.sortingLayer)
            return CompareValues(SortingLayer::GetLayerValueFromID(rhs.sortingLayer), SortingLayer::GetLayerValueFromID(lhs.sortingLayer));
        if (lhs.sortingOrder != rhs.sortingOrder)
            return CompareValues(rhs.sortingOrder, lhs.sortingOrder);
        if (lhs.depth != rhs.depth)
            return CompareValues(rhs.depth, lhs.depth);
        if (lhs.distance != rhs.distance)
            return CompareValues(lhs.distance, rhs.distance);
        return CompareValues(lhs.index, rhs.index);
    }

    EventSystem::ResultComparison* EventSystem::RaycastComparison()
    {
        if (__builtin_expect(s_RaycastComparison == nullptr, 0))
            s_RaycastComparison = Vu2Rid::NewDelegate<ResultComparison, &EventSystem::RaycastComparer>();
        return s_RaycastComparison;
    }

    void EventSystem::RaycastAll(PointerEventData* eventData, ResultList* raycastResults)
    {
        if (raycastResults == nullptr)
            Vu2Rid::RaiseArgumentNull("raycastResults");
        raycastResults->Clear();
        RaycasterManager::RaycasterList* raycasters = RaycasterManager::GetRaycasters();
        for (int32_t i = 0; i < raycasters->get_Count(); ++i)
        {
            ObjectRef<BaseRaycaster> raycaster = raycasters->get_Item(i);
            if (!raycaster || !raycaster->IsActive())
                continue;
            raycaster->Raycast(eventData, raycastResults);
        }
        // An insertion sort: the comparison is no consistent order once
        // raycasters with and without an event camera mix (their results
        // can compare in a cycle), which an introsort may not survive. This
        // stays within the list for any answers and gives the comparison's
        // order whenever it is consistent. Hit lists are short.
        ResultComparison* comparison = RaycastComparison();
        int32_t count = raycastResults->get_Count();
        for (int32_t i = 1; i < count; ++i)
        {
            RaycastResult moving = raycastResults->get_Item(i);
            int32_t j = i - 1;
            for (; j >= 0 && comparison->Invoke(moving, raycastResults->get_Item(j)) < 0; --j)
                raycastResults->set_Item(j + 1, raycastResults->get_Item(j));
            raycastResults->set_Item(j + 1, moving);
        }
    }

    bool EventSystem::IsPointerOverGameObject(int32_t pointerId)
    {
        if (!m_CurrentInputModule)
            return false;
        return m_CurrentInputModule->IsPointerOverGameObject(pointerId);
    }

    void EventSystem::OnEnable()
    {
        Super::OnEnable();
        if (!s_Current)
            s_Current = this;
    }

    void EventSystem::OnDisable()
    {
        if (m_CurrentInputModule)
        {
            m_CurrentInputModule->DeactivateModule();
            m_CurrentInputModule = nullptr;
        }
        if (s_Current == ObjectRef<EventSystem>(this))
            s_Current = nullptr;
        Super::OnDisable();
    }

    void EventSystem::ChangeEventModule(BaseInputModule* module)
    {
        if (m_CurrentInputModule == ObjectRef<BaseInputModule>(module))
            return;
        if (m_CurrentInputModule)
            m_CurrentInputModule->DeactivateModule();
        if (ObjectRef<BaseInputModule>(module))
            module->ActivateModule();
        m_CurrentInputModule = module;
    }

    void EventSystem::Update()
    {
        if (s_Current != ObjectRef<EventSystem>(this))
            return;
        int32_t count = m_InputModules->get_Count();
        for (int32_t i = 0; i < count; ++i)
        {
            ObjectRef<BaseInputModule> module = m_InputModules->get_Item(i);
            if (module)
                module->UpdateModule();
        }
        bool changed = false;
        for (int32_t i = 0; i < count; ++i)
        {
            ObjectRef<BaseInputModule> module = m_InputModules->get_Item(i);
            if (!module || !module->IsModuleSupported() || !module->ShouldActivateModule())
                continue;
            if (m_CurrentInputModule != module)
            {
                ChangeEventModule(module.Get());
                changed = true;
            }
            break;
        }
        if (!m_CurrentInputModule)
        {
            for (int32_t i = 0; i < count; ++i)
            {
                ObjectRef<BaseInputModule> module = m_InputModules->get_Item(i);
                if (module && module->IsModuleSupported())
                {
                    ChangeEventModule(module.Get());
                    changed = true;
                    break;
                }
            }
        }
        if (!changed && m_CurrentInputModule)
            m_CurrentInputModule->Process();
    }

    System::String* EventSystem::ToString()
    {
        std::u16string text = u"Selected: ";
        Vu2Rid::AppendText(text, m_CurrentSelected.Get());
        text += u"\n\n\n";
        if (m_CurrentInputModule)
            Vu2Rid::AppendText(text, m_CurrentInputModule->ToString());
        else
            text += u"No module";
        return System::String::New(text);
    }

    void RegisterEventSystemClasses(Vu2RidImage* image, const char* nameSpace)
    {
        using namespace System::Collections::Generic;
        Vu2Rid::RegisterClass<UIBehaviour>(image, nameSpace, "UIBehaviour");
        Vu2Rid::RegisterEnum<MoveDirection>(image, nameSpace, "MoveDirection",
                                            {{"Left", MoveDirection::Left},
                                             {"Up", MoveDirection::Up},
                                             {"Right", MoveDirection::Right},
                                             {"Down", MoveDirection::Down},
                                             {"None", MoveDirection::None}});
        Vu2Rid::RegisterEnum<InputButton>(image, nameSpace, "InputButton",
                                          {{"Left", InputButton::Left}, {"Right", InputButton::Right}, {"Middle", InputButton::Middle}});
        Vu2Rid::RegisterEnum<FramePressState>(image, nameSpace, "FramePressState",
                                              {{"Pressed", FramePressState::Pressed},
                                               {"Released", FramePressState::Released},
                                               {"PressedAndReleased", FramePressState::PressedAndReleased},
                                               {"NotChanged", FramePressState::NotChanged}});
        Vu2Rid::RegisterValueType<RaycastResult>(image, nameSpace, "RaycastResult");
        Vu2Rid::RegisterListOnce<RaycastResult>();
        Vu2Rid::RegisterGenericInstanceOnce<EventSystem::ResultComparison>(
            vu2rid_class_from_name(vu2rid_get_corlib(), "System", "Comparison`1"), {Vu2Rid::ClassOf<RaycastResult>()});
        Vu2Rid::RegisterListOnce<GameObject*>();
        Vu2Rid::RegisterClass<AbstractEventData>(image, nameSpace, "AbstractEventData");
        Vu2Rid::RegisterClass<BaseEventData>(image, nameSpace, "BaseEventData");
        Vu2Rid::RegisterClass<AxisEventData>(image, nameSpace, "AxisEventData");
        Vu2Rid::RegisterClass<PointerEventData>(image, nameSpace, "PointerEventData");
        Vu2Rid::RegisterListOnce<BaseInputModule*>();
        Vu2Rid::RegisterClass<EventSystem>(image, nameSpace, "EventSystem");
    }
}

VU2RID_DESCRIBE(ZuvevEngine::EventSystems::EventSystem)
{
    c.Field<&Self::m_InputModules>("m_InputModules", kVu2RidFieldPrivate);
    c.Field<&Self::m_CurrentInputModule>("m_CurrentInputModule", kVu2RidFieldPrivate);
    c.Field<&Self::m_FirstSelected>("m_FirstSelected", kVu2RidFieldPrivate)
        .Attribute<ZuvevEngine::Serialization::FormerlySerializedAsAttribute>("m_Selected");
    c.Field<&Self::m_sendNavigationEvents>("m_sendNavigationEvents", kVu2RidFieldPrivate);
    c.Field<&Self::m_DragThreshold>("m_DragThreshold", kVu2RidFieldPrivate);
    c.Field<&Self::m_CurrentSelected>("m_CurrentSelected", kVu2RidFieldPrivate);
    c.Field<&Self::m_SelectionGuard>("m_SelectionGuard", kVu2RidFieldPrivate);
    c.Field<&Self::m_DummyData>("m_DummyData", kVu2RidFieldPrivate);
    c.StaticField<&Self::s_Current>("<current>k__BackingField", kVu2RidFieldPrivate);
    c.StaticField<&Self::s_RaycastComparison>("s_RaycastComparison", kVu2RidFieldPrivate);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_current);
    VU2RID_METHOD(set_current);
    VU2RID_METHOD(get_currentInputModule);
    VU2RID_METHOD(get_firstSelectedGameObject);
    VU2RID_METHOD(set_firstSelectedGameObject);
    VU2RID_METHOD(get_sendNavigationEvents);
    VU2RID_METHOD(set_sendNavigationEvents);
    VU2RID_METHOD(get_pixelDragThreshold);
    VU2RID_METHOD(set_pixelDragThreshold);
    VU2RID_METHOD(get_currentSelectedGameObject);
    VU2RID_METHOD(get_lastSelectedGameObject);
    VU2RID_METHOD(get_alreadySelecting);
    VU2RID_PRIVATE_METHOD(get_baseEventDataCache);
    VU2RID_METHOD(UpdateModules);
    c.Method<static_cast<void (Self::*)(ZuvevEngine::GameObject*, ZuvevEngine::EventSystems::BaseEventData*)>(&Self::SetSelectedGameObject)>(
        "SetSelectedGameObject");
    c.Method<static_cast<void (Self::*)(ZuvevEngine::GameObject*)>(&Self::SetSelectedGameObject)>("SetSelectedGameObject");
    VU2RID_METHOD(RaycastAll);
    c.Method<static_cast<bool (Self::*)()>(&Self::IsPointerOverGameObject)>("IsPointerOverGameObject");
    c.Method<static_cast<bool (Self::*)(int32_t)>(&Self::IsPointerOverGameObject)>("IsPointerOverGameObject");
    VU2RID_PRIVATE_METHOD(RaycastComparer);
    VU2RID_VIRTUAL(OnEnable);
    VU2RID_VIRTUAL(OnDisable);
    VU2RID_VIRTUAL(Update);
    VU2RID_PRIVATE_METHOD(ChangeEventModule);
    VU2RID_VIRTUAL(ToString);
}
