#include "UIFramework/EventSystem/StandaloneInputModule.h"

#include "EngineScriptingAPI/Attributes/FormerlySerializedAsAttribute.h"
#include "EngineScriptingAPI/Attributes/SerializeField.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Time.h"
#include "UIFramework/EventSystem/EventSystem.h"
#include "UIFramework/EventSystem/ExecuteEvents.h"
#include "UIFramework/EventSystem/PointerEventData.h"

VU2RID_DESCRIBE(ZuvevEngine::EventSystems::StandaloneInputModule)
{
    using ZuvevEngine::SerializeField;
    using ZuvevEngine::Serialization::FormerlySerializedAsAttribute;
    VU2RID_PRIVATE_FIELD(m_HorizontalAxis).Attribute<SerializeField>();
    VU2RID_PRIVATE_FIELD(m_VerticalAxis).Attribute<SerializeField>();
    VU2RID_PRIVATE_FIELD(m_SubmitButton).Attribute<SerializeField>();
    VU2RID_PRIVATE_FIELD(m_CancelButton).Attribute<SerializeField>();
    VU2RID_PRIVATE_FIELD(m_InputActionsPerSecond).Attribute<SerializeField>();
    VU2RID_PRIVATE_FIELD(m_RepeatDelay).Attribute<SerializeField>();
    VU2RID_PRIVATE_FIELD(m_ForceModuleActive).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("m_AllowActivationOnMobileDevice");
    VU2RID_PRIVATE_FIELD(m_LastActionTime);
    VU2RID_PRIVATE_FIELD(m_LastMoveVector);
    VU2RID_PRIVATE_FIELD(m_MoveRepeatCount);
    VU2RID_PRIVATE_FIELD(m_LastMousePosition);
    VU2RID_PRIVATE_FIELD(m_MousePosition);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_VIRTUAL(UpdateModule);
    VU2RID_VIRTUAL(IsModuleSupported);
    VU2RID_VIRTUAL(ShouldActivateModule);
    VU2RID_VIRTUAL(ActivateModule);
    VU2RID_VIRTUAL(DeactivateModule);
    VU2RID_VIRTUAL(Process);
    VU2RID_METHOD(get_inputMode);
    VU2RID_METHOD(get_allowActivationOnMobileDevice);
    VU2RID_METHOD(set_allowActivationOnMobileDevice);
    VU2RID_METHOD(get_forceModuleActive);
    VU2RID_METHOD(set_forceModuleActive);
    VU2RID_METHOD(get_inputActionsPerSecond);
    VU2RID_METHOD(set_inputActionsPerSecond);
    VU2RID_METHOD(get_repeatDelay);
    VU2RID_METHOD(set_repeatDelay);
    VU2RID_METHOD(get_horizontalAxis);
    VU2RID_METHOD(set_horizontalAxis);
    VU2RID_METHOD(get_verticalAxis);
    VU2RID_METHOD(set_verticalAxis);
    VU2RID_METHOD(get_submitButton);
    VU2RID_METHOD(set_submitButton);
    VU2RID_METHOD(get_cancelButton);
    VU2RID_METHOD(set_cancelButton);
    VU2RID_METHOD(SendUpdateEventToSelectedObject);
    VU2RID_METHOD(SendMoveEventToSelectedObject);
    VU2RID_METHOD(SendSubmitEventToSelectedObject);
    VU2RID_METHOD(GetRawMoveVector);
    VU2RID_METHOD(ProcessTouchEvents);
    c.Method<static_cast<void (Self::*)()>(&Self::ProcessMouseEvent)>("ProcessMouseEvent");
    c.Method<static_cast<void (Self::*)(int32_t)>(&Self::ProcessMouseEvent)>("ProcessMouseEvent");
    VU2RID_METHOD(ProcessMousePress);
}

namespace ZuvevEngine::EventSystems
{
    namespace
    {
        // The move direction's dead zone of navigation.
        constexpr float kMoveDeadZone = 0.6F;
    }

    void StandaloneInputModule::Ctor()
    {
        Super::Ctor();
        m_HorizontalAxis = Vu2Rid::NewString("Horizontal");
        m_VerticalAxis = Vu2Rid::NewString("Vertical");
        m_SubmitButton = Vu2Rid::NewString("Submit");
        m_CancelButton = Vu2Rid::NewString("Cancel");
        m_InputActionsPerSecond = 10.0F;
        m_RepeatDelay = 0.5F;
    }

    void StandaloneInputModule::UpdateModule()
    {
        m_LastMousePosition = m_MousePosition;
        m_MousePosition = Input::get_mousePosition();
    }

    bool StandaloneInputModule::IsModuleSupported()
    {
        return m_ForceModuleActive || Input::get_mousePresent() || Input::get_touchSupported();
    }

    bool StandaloneInputModule::ShouldActivateModule()
    {
        if (!Super::ShouldActivateModule())
            return false;
        bool shouldActivate = m_ForceModuleActive;
        shouldActivate |= Input::GetButtonDown(m_SubmitButton);
        shouldActivate |= Input::GetButtonDown(m_CancelButton);
        shouldActivate |= !Mathf::Approximately(Input::GetAxisRaw(m_HorizontalAxis), 0.0F);
        shouldActivate |= !Mathf::Approximately(Input::GetAxisRaw(m_VerticalAxis), 0.0F);
        shouldActivate |= Vector2::SqrMagnitude(m_MousePosition - m_LastMousePosition) > 0.0F;
        shouldActivate |= Input::GetMouseButtonDown(0);
        return shouldActivate || AnyTouchDown();
    }

    void StandaloneInputModule::ActivateModule()
    {
        Super::ActivateModule();
        m_MousePosition = Input::get_mousePosition();
        m_LastMousePosition = m_MousePosition;
        ObjectRef<GameObject> toSelect = get_eventSystem()->get_currentSelectedGameObject();
        if (toSelect == nullptr)
            toSelect = get_eventSystem()->get_firstSelectedGameObject();
        get_eventSystem()->SetSelectedGameObject(toSelect.Get(), GetBaseEventData());
    }

    void StandaloneInputModule::DeactivateModule()
    {
        Super::DeactivateModule();
        ClearSelection();
    }

    void StandaloneInputModule::Process()
    {
        bool usedEvent = SendUpdateEventToSelectedObject();
        if (get_eventSystem()->get_sendNavigationEvents())
        {
            if (!usedEvent)
                usedEvent |= SendMoveEventToSelectedObject();
            if (!usedEvent)
                SendSubmitEventToSelectedObject();
        }
        if (!ProcessTouchEvents())
            ProcessMouseEvent();
    }

    bool StandaloneInputModule::SendUpdateEventToSelectedObject()
    {
        ObjectRef<GameObject> selected = get_eventSystem()->get_currentSelectedGameObject();
        if (selected == nullptr)
            return false;
        BaseEventData* data = GetBaseEventData();
        ExecuteEvents::Execute(selected.Get(), data, ExecuteEvents::get_updateSelectedHandler());
        return data->get_used();
    }

    Vector2 StandaloneInputModule::GetRawMoveVector()
    {
        Vector2 move(Input::GetAxisRaw(m_HorizontalAxis), Input::GetAxisRaw(m_VerticalAxis));
        if (Input::GetButtonDown(m_HorizontalAxis))
        {
            if (move.x < 0.0F)
                move.x = -1.0F;
            if (move.x > 0.0F)
                move.x = 1.0F;
        }
        if (Input::GetButtonDown(m_VerticalAxis))
        {
            if (move.y < 0.0F)
                move.y = -1.0F;
            if (move.y > 0.0F)
                move.y = 1.0F;
        }
        return move;
    }

    bool StandaloneInputModule::SendMoveEventToSelectedObject()
    {
        const float time = Time::get_unscaledTime();
        const Vector2 movement = GetRawMoveVector();
        if (Mathf::Approximately(movement.x, 0.0F) && Mathf::Approximately(movement.y, 0.0F))
        {
            m_MoveRepeatCount = 0;
            return false;
        }
        bool allow = Input::GetButtonDown(m_HorizontalAxis) || Input::GetButtonDown(m_VerticalAxis);
        const bool similarDir = Vector2::Dot(movement, m_LastMoveVector) > 0.0F;
        if (!allow)
        {
            if (similarDir && m_MoveRepeatCount == 1)
                allow = time > m_LastActionTime + m_RepeatDelay;
            else
                allow = time > m_LastActionTime + 1.0F / m_InputActionsPerSecond;
        }
        if (!allow)
            return false;
        AxisEventData* axisEventData = GetAxisEventData(movement.x, movement.y, kMoveDeadZone);
        if (axisEventData->get_moveDir() != MoveDirection::None)
        {
            ExecuteEvents::Execute(get_eventSystem()->get_currentSelectedGameObject(), axisEventData, ExecuteEvents::get_moveHandler());
            if (!similarDir)
                m_MoveRepeatCount = 0;
            ++m_MoveRepeatCount;
            m_LastActionTime = time;
            m_LastMoveVector = movement;
        }
        else
        {
            m_MoveRepeatCount = 0;
        }
        return axisEventData->get_used();
    }

    bool StandaloneInputModule::SendSubmitEventToSelectedObject()
    {
        ObjectRef<GameObject> selected = get_eventSystem()->get_currentSelectedGameObject();
        if (selected == nullptr)
            return false;
        BaseEventData* data = GetBaseEventData();
        if (Input::GetButtonDown(m_SubmitButton))
            ExecuteEvents::Execute(selected.Get(), data, ExecuteEvents::get_submitHandler());
        if (Input::GetButtonDown(m_CancelButton))
            ExecuteEvents::Execute(selected.Get(), data, ExecuteEvents::get_cancelHandler());
        return data->get_used();
    }

    bool StandaloneInputModule::ProcessTouchEvents()
    {
        return ProcessTouches();
    }

    void StandaloneInputModule::ProcessMouseEvent(int32_t id)
    {
        MouseState* mouseData = GetMousePointerEventData(id);
        MouseButtonEventData* leftButtonData = mouseData->GetButtonState(InputButton::Left)->get_eventData();
        ProcessMousePress(leftButtonData);
        ProcessMove(leftButtonData->pointerData);
        ProcessDrag(leftButtonData->pointerData);
        for (InputButton button : {InputButton::Right, InputButton::Middle})
        {
            MouseButtonEventData* buttonData = mouseData->GetButtonState(button)->get_eventData();
            ProcessMousePress(buttonData);
            ProcessDrag(buttonData->pointerData);
        }
        PointerEventData* left = leftButtonData->pointerData;
        if (!Mathf::Approximately(left->get_scrollDelta().get_sqrMagnitude(), 0.0F))
        {
            GameObject* scrollHandler = ExecuteEvents::GetEventHandler<IScrollHandler>(left->get_pointerCurrentRaycast().get_gameObject());
            ExecuteEvents::ExecuteHierarchy(scrollHandler, left, ExecuteEvents::get_scrollHandler());
        }
    }

    void StandaloneInputModule::ProcessMousePress(MouseButtonEventData* data)
    {
        ProcessPress(data->pointerData, data->PressedThisFrame(), data->ReleasedThisFrame(), PressSource::Mouse);
    }
}
