// The event data classes and RaycastResult: bodies and registration.
#include <string>

#include "EngineScriptingAPI/Attributes/FormerlySerializedAsAttribute.h"
#include "EngineScriptingAPI/Camera/Camera.h"
#include "Platform/ManagedRuntime/Vu2RidObjectMethods.h"
#include "UIFramework/EventSystem/AxisEventData.h"
#include "UIFramework/EventSystem/BaseInputModule.h"
#include "UIFramework/EventSystem/BaseRaycaster.h"
#include "UIFramework/EventSystem/EventSystem.h"
#include "UIFramework/EventSystem/PointerEventData.h"

namespace ZuvevEngine::EventSystems
{
    namespace
    {
        template<class T>
        void AppendLine(std::u16string& out, const char16_t* label, const T& value)
        {
            out += label;
            Vu2Rid::AppendText(out, value);
            out += u'\n';
        }

        Camera* EventCameraOf(const RaycastResult& result)
        {
            return result.raycaster ? result.raycaster->get_eventCamera() : nullptr;
        }
    }

    // ---- RaycastResult ----------------------------------------------------

    bool RaycastResult::get_isValid() const
    {
        return raycaster && m_GameObject;
    }

    void RaycastResult::Clear()
    {
        *this = RaycastResult{};
        worldNormal = Vector3::get_up();
    }

    System::String* RaycastResult::ToString() const
    {
        if (!get_isValid())
            return Vu2Rid::NewString("");
        std::u16string text;
        AppendLine(text, u"gameObject: ", m_GameObject.Get());
        AppendLine(text, u"raycaster: ", raycaster.Get());
        AppendLine(text, u"eventCamera: ", EventCameraOf(*this));
        AppendLine(text, u"distance: ", distance);
        AppendLine(text, u"index: ", index);
        AppendLine(text, u"depth: ", depth);
        AppendLine(text, u"worldNormal: ", worldNormal);
        AppendLine(text, u"worldPosition: ", worldPosition);
        AppendLine(text, u"screenPosition: ", screenPosition);
        AppendLine(text, u"sortOrderPriority: ", raycaster->get_sortOrderPriority());
        AppendLine(text, u"renderOrderPriority: ", raycaster->get_renderOrderPriority());
        AppendLine(text, u"sortingLayer: ", sortingLayer);
        text += u"sortingOrder: ";
        Vu2Rid::AppendText(text, sortingOrder);
        return System::String::New(text);
    }

    // ---- BaseEventData ----------------------------------------------------

    void BaseEventData::Ctor(EventSystem* eventSystem)
    {
        m_OwnerSystem = eventSystem;
    }

    BaseInputModule* BaseEventData::get_currentInputModule()
    {
        return m_OwnerSystem->get_currentInputModule();
    }

    GameObject* BaseEventData::get_selectedObject()
    {
        return m_OwnerSystem->get_currentSelectedGameObject();
    }

    void BaseEventData::set_selectedObject(GameObject* value)
    {
        m_OwnerSystem->SetSelectedGameObject(value, this);
    }

    // ---- PointerEventData ---------------------------------------------------

    void PointerEventData::Ctor(EventSystem* eventSystem)
    {
        Super::Ctor(eventSystem);
        enteredObjects = GameObjectList::New();
        m_PointerCurrentRaycast.Clear();
        m_PointerPressRaycast.Clear();
        m_PointerId = -1;
        m_UseDragThreshold = true;
        m_Button = InputButton::Left;
    }

    void PointerEventData::set_pointerPress(GameObject* value)
    {
        if (m_PointerPress == ObjectRef<GameObject>(value))
            return;
        m_LastPress = m_PointerPress;
        m_PointerPress = value;
    }

    Camera* PointerEventData::get_enterEventCamera()
    {
        return EventCameraOf(m_PointerCurrentRaycast);
    }

    Camera* PointerEventData::get_pressEventCamera()
    {
        return EventCameraOf(m_PointerPressRaycast);
    }

    System::String* PointerEventData::ToString()
    {
        std::u16string text;
        AppendLine(text, u"position: ", m_Position);
        AppendLine(text, u"delta: ", m_Delta);
        AppendLine(text, u"eligibleForClick: ", m_EligibleForClick);
        AppendLine(text, u"pointerEnter: ", m_PointerEnter.Get());
        AppendLine(text, u"pointerPress: ", m_PointerPress.Get());
        AppendLine(text, u"lastPress: ", m_LastPress.Get());
        AppendLine(text, u"pointerDrag: ", m_PointerDrag.Get());
        AppendLine(text, u"useDragThreshold: ", m_UseDragThreshold);
        text += u"Current raycast:\n";
        AppendLine(text, u"", m_PointerCurrentRaycast.ToString());
        text += u"Press raycast:\n";
        Vu2Rid::AppendText(text, m_PointerPressRaycast.ToString());
        return System::String::New(text);
    }
}

using namespace ZuvevEngine;
using namespace ZuvevEngine::EventSystems;

VU2RID_DESCRIBE(ZuvevEngine::EventSystems::RaycastResult)
{
    c.Field<&Self::m_GameObject>("m_GameObject", kVu2RidFieldPrivate);
    VU2RID_FIELD(raycaster);
    VU2RID_FIELD(distance);
    VU2RID_FIELD(index);
    VU2RID_FIELD(depth);
    VU2RID_FIELD(sortingLayer);
    VU2RID_FIELD(sortingOrder);
    VU2RID_FIELD(worldPosition);
    VU2RID_FIELD(worldNormal);
    VU2RID_FIELD(screenPosition);
    VU2RID_METHOD(get_gameObject);
    VU2RID_METHOD(set_gameObject);
    VU2RID_METHOD(get_isValid);
    VU2RID_METHOD(Clear);
    VU2RID_METHOD(ToString);
}

VU2RID_DESCRIBE(ZuvevEngine::EventSystems::AbstractEventData)
{
    c.Field<&Self::m_Used>("m_Used", kVu2RidFieldPrivate);
    VU2RID_VIRTUAL(Reset);
    VU2RID_VIRTUAL(Use);
    VU2RID_VIRTUAL(get_used);
}

VU2RID_DESCRIBE(ZuvevEngine::EventSystems::BaseEventData)
{
    c.Field<&Self::m_OwnerSystem>("m_OwnerSystem", kVu2RidFieldPrivate);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_currentInputModule);
    VU2RID_METHOD(get_selectedObject);
    VU2RID_METHOD(set_selectedObject);
}

VU2RID_DESCRIBE(ZuvevEngine::EventSystems::AxisEventData)
{
    c.Field<&Self::m_MoveVector>("<moveVector>k__BackingField", kVu2RidFieldPrivate);
    c.Field<&Self::m_MoveDir>("<moveDir>k__BackingField", kVu2RidFieldPrivate);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_moveVector);
    VU2RID_METHOD(set_moveVector);
    VU2RID_METHOD(get_moveDir);
    VU2RID_METHOD(set_moveDir);
}

VU2RID_DESCRIBE(ZuvevEngine::EventSystems::PointerEventData)
{
    c.Field<&Self::m_PointerPress>("m_PointerPress", kVu2RidFieldPrivate);
    VU2RID_FIELD(enteredObjects);
    c.Field<&Self::m_PointerEnter>("<pointerEnter>k__BackingField", kVu2RidFieldPrivate);
    c.Field<&Self::m_LastPress>("<lastPress>k__BackingField", kVu2RidFieldPrivate);
    c.Field<&Self::m_RawPointerPress>("<rawPointerPress>k__BackingField", kVu2RidFieldPrivate);
    c.Field<&Self::m_PointerDrag>("<pointerDrag>k__BackingField", kVu2RidFieldPrivate);
    c.Field<&Self::m_PointerCurrentRaycast>("<pointerCurrentRaycast>k__BackingField", kVu2RidFieldPrivate);
    c.Field<&Self::m_PointerPressRaycast>("<pointerPressRaycast>k__BackingField", kVu2RidFieldPrivate);
    c.Field<&Self::m_EligibleForClick>("<eligibleForClick>k__BackingField", kVu2RidFieldPrivate);
    c.Field<&Self::m_PointerId>("<pointerId>k__BackingField", kVu2RidFieldPrivate);
    c.Field<&Self::m_Position>("<position>k__BackingField", kVu2RidFieldPrivate);
    c.Field<&Self::m_Delta>("<delta>k__BackingField", kVu2RidFieldPrivate);
    c.Field<&Self::m_PressPosition>("<pressPosition>k__BackingField", kVu2RidFieldPrivate);
    c.Field<&Self::m_WorldPosition>("<worldPosition>k__BackingField", kVu2RidFieldPrivate);
    c.Field<&Self::m_WorldNormal>("<worldNormal>k__BackingField", kVu2RidFieldPrivate);
    c.Field<&Self::m_ClickTime>("<clickTime>k__BackingField", kVu2RidFieldPrivate);
    c.Field<&Self::m_ClickCount>("<clickCount>k__BackingField", kVu2RidFieldPrivate);
    c.Field<&Self::m_ScrollDelta>("<scrollDelta>k__BackingField", kVu2RidFieldPrivate);
    c.Field<&Self::m_UseDragThreshold>("<useDragThreshold>k__BackingField", kVu2RidFieldPrivate);
    c.Field<&Self::m_Dragging>("<dragging>k__BackingField", kVu2RidFieldPrivate);
    c.Field<&Self::m_Button>("<button>k__BackingField", kVu2RidFieldPrivate);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_pointerPress);
    VU2RID_METHOD(set_pointerPress);
    VU2RID_METHOD(get_pointerEnter);
    VU2RID_METHOD(set_pointerEnter);
    VU2RID_METHOD(get_lastPress);
    VU2RID_METHOD(set_lastPress);
    VU2RID_METHOD(get_rawPointerPress);
    VU2RID_METHOD(set_rawPointerPress);
    VU2RID_METHOD(get_pointerDrag);
    VU2RID_METHOD(set_pointerDrag);
    VU2RID_METHOD(get_pointerCurrentRaycast);
    VU2RID_METHOD(set_pointerCurrentRaycast);
    VU2RID_METHOD(get_pointerPressRaycast);
    VU2RID_METHOD(set_pointerPressRaycast);
    VU2RID_METHOD(get_eligibleForClick);
    VU2RID_METHOD(set_eligibleForClick);
    VU2RID_METHOD(get_pointerId);
    VU2RID_METHOD(set_pointerId);
    VU2RID_METHOD(get_position);
    VU2RID_METHOD(set_position);
    VU2RID_METHOD(get_delta);
    VU2RID_METHOD(set_delta);
    VU2RID_METHOD(get_pressPosition);
    VU2RID_METHOD(set_pressPosition);
    VU2RID_METHOD(get_worldPosition);
    VU2RID_METHOD(set_worldPosition);
    VU2RID_METHOD(get_worldNormal);
    VU2RID_METHOD(set_worldNormal);
    VU2RID_METHOD(get_clickTime);
    VU2RID_METHOD(set_clickTime);
    VU2RID_METHOD(get_clickCount);
    VU2RID_METHOD(set_clickCount);
    VU2RID_METHOD(get_scrollDelta);
    VU2RID_METHOD(set_scrollDelta);
    VU2RID_METHOD(get_useDragThreshold);
    VU2RID_METHOD(set_useDragThreshold);
    VU2RID_METHOD(get_dragging);
    VU2RID_METHOD(set_dragging);
    VU2RID_METHOD(get_button);
    VU2RID_METHOD(set_button);
    VU2RID_METHOD(IsPointerMoving);
    VU2RID_METHOD(IsScrolling);
    VU2RID_METHOD(get_enterEventCamera);
    VU2RID_METHOD(get_pressEventCamera);
    VU2RID_VIRTUAL(ToString);
}
