#include "UIFramework/EventSystem/PointerInputModule.h"

#include <string>

#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Time.h"
#include "Platform/ManagedRuntime/Vu2RidObjectMethods.h"
#include "UIFramework/EventSystem/EventSystem.h"
#include "UIFramework/EventSystem/ExecuteEvents.h"
#include "UIFramework/EventSystem/PointerEventData.h"

VU2RID_DESCRIBE(ZuvevEngine::EventSystems::MouseButtonEventData)
{
    VU2RID_FIELD(pressState);
    VU2RID_FIELD(pointerData);
    VU2RID_METHOD(PressedThisFrame);
    VU2RID_METHOD(ReleasedThisFrame);
}

VU2RID_DESCRIBE(ZuvevEngine::EventSystems::ButtonState)
{
    VU2RID_PRIVATE_FIELD(m_Button);
    VU2RID_PRIVATE_FIELD(m_EventData);
    VU2RID_METHOD(get_button);
    VU2RID_METHOD(set_button);
    VU2RID_METHOD(get_eventData);
    VU2RID_METHOD(set_eventData);
}

VU2RID_DESCRIBE(ZuvevEngine::EventSystems::MouseState)
{
    VU2RID_PRIVATE_FIELD(m_ButtonStates);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(AnyPressesThisFrame);
    VU2RID_METHOD(AnyReleasesThisFrame);
    VU2RID_METHOD(GetButtonState);
    VU2RID_METHOD(SetButtonState);
}

VU2RID_DESCRIBE(ZuvevEngine::EventSystems::PointerInputModule)
{
    VU2RID_PRIVATE_FIELD(m_PointerDataById);
    VU2RID_PRIVATE_FIELD(m_MouseState);
    VU2RID_CONSTRUCTOR(Ctor);
    c.Virtual<static_cast<ZuvevEngine::EventSystems::MouseState* (Self::*)()>(&Self::GetMousePointerEventData)>("GetMousePointerEventData");
    c.Virtual<static_cast<ZuvevEngine::EventSystems::MouseState* (Self::*)(int32_t)>(&Self::GetMousePointerEventData)>(
        "GetMousePointerEventData");
    VU2RID_VIRTUAL(ProcessMove);
    VU2RID_VIRTUAL(ProcessDrag);
    VU2RID_VIRTUAL(IsPointerOverGameObject);
    VU2RID_VIRTUAL(ToString);
    VU2RID_METHOD(GetPointerData);
    VU2RID_METHOD(RemovePointerData);
    VU2RID_METHOD(GetTouchPointerEventData);
    VU2RID_METHOD(CopyFromTo);
    VU2RID_METHOD(StateForMouseButton);
    VU2RID_METHOD(GetLastPointerEventData);
    VU2RID_METHOD(ShouldStartDrag);
    VU2RID_METHOD(ClearSelection);
    VU2RID_METHOD(DeselectIfSelectionChanged);
}

namespace ZuvevEngine::EventSystems
{
    using System::Collections::Generic::Dictionary;
    using System::Collections::Generic::List;

    void MouseState::Ctor()
    {
        m_ButtonStates = Vu2Rid::New<List<ButtonState*>>();
    }

    bool MouseState::AnyPressesThisFrame()
    {
        for (int32_t i = 0; i < m_ButtonStates->get_Count(); ++i)
            if (m_ButtonStates->get_Item(i)->get_eventData()->PressedThisFrame())
                return true;
        return false;
    }

    bool MouseState::AnyReleasesThisFrame()
    {
        for (int32_t i = 0; i < m_ButtonStates->get_Count(); ++i)
            if (m_ButtonStates->get_Item(i)->get_eventData()->ReleasedThisFrame())
                return true;
        return false;
    }

    ButtonState* MouseState::GetButtonState(InputButton button)
    {
        for (int32_t i = 0; i < m_ButtonStates->get_Count(); ++i)
        {
            ButtonState* state = m_ButtonStates->get_Item(i);
            if (state->get_button() == button)
                return state;
        }
        ButtonState* state = Vu2Rid::New<ButtonState>();
        state->set_button(button);
        state->set_eventData(Vu2Rid::New<MouseButtonEventData>());
        m_ButtonStates->Add(state);
        return state;
    }

    void MouseState::SetButtonState(InputButton button, FramePressState stateForMouseButton, PointerEventData* data)
    {
        MouseButtonEventData* eventData = GetButtonState(button)->get_eventData();
        eventData->pressState = stateForMouseButton;
        eventData->pointerData = data;
    }

    void PointerInputModule::Ctor()
    {
        Super::Ctor();
        m_PointerDataById = Vu2Rid::New<Dictionary<int32_t, PointerEventData*>>();
        m_MouseState = Vu2Rid::New<MouseState>();
    }

    bool PointerInputModule::GetPointerData(int32_t id, PointerEventData*& data, bool create)
    {
        if (m_PointerDataById->TryGetValue(id, data) || !create)
            return false;
        data = Vu2Rid::New<PointerEventData>(get_eventSystem());
        data->set_pointerId(id);
        m_PointerDataById->Add(id, data);
        return true;
    }

    void PointerInputModule::RemovePointerData(PointerEventData* data)
    {
        m_PointerDataById->Remove(data->get_pointerId());
    }

    PointerEventData* PointerInputModule::GetTouchPointerEventData(Touch input, bool& pressed, bool& released)
    {
        PointerEventData* data = nullptr;
        const bool created = GetPointerData(input.get_fingerId(), data, true);
        data->Reset();
        pressed = created || input.get_phase() == TouchPhase::Began;
        released = input.get_phase() == TouchPhase::Ended || input.get_phase() == TouchPhase::Canceled;
        if (created)
            data->set_position(input.get_position());
        if (pressed)
            data->set_delta(Vector2::get_zero());
        else
            data->set_delta(input.get_position() - data->get_position());
        data->set_position(input.get_position());
        data->set_button(InputButton::Left);
        get_eventSystem()->RaycastAll(data, m_RaycastResults);
        data->set_pointerCurrentRaycast(FindFirstRaycast(m_RaycastResults));
        m_RaycastResults->Clear();
        return data;
    }

    void PointerInputModule::CopyFromTo(PointerEventData* from, PointerEventData* to)
    {
        to->set_position(from->get_position());
        to->set_delta(from->get_delta());
        to->set_scrollDelta(from->get_scrollDelta());
        to->set_pointerCurrentRaycast(from->get_pointerCurrentRaycast());
        to->set_pointerEnter(from->get_pointerEnter());
    }

    FramePressState PointerInputModule::StateForMouseButton(int32_t buttonId)
    {
        const bool pressed = Input::GetMouseButtonDown(buttonId);
        const bool released = Input::GetMouseButtonUp(buttonId);
        if (pressed && released)
            return FramePressState::PressedAndReleased;
        if (pressed)
            return FramePressState::Pressed;
        if (released)
            return FramePressState::Released;
        return FramePressState::NotChanged;
    }

    MouseState* PointerInputModule::GetMousePointerEventData()
    {
        return GetMousePointerEventData(0);
    }

    MouseState* PointerInputModule::GetMousePointerEventData(int32_t)
    {
        PointerEventData* left = nullptr;
        const bool created = GetPointerData(kMouseLeftId, left, true);
        left->Reset();
        const Vector2 mouse = Input::get_mousePosition();
        if (created)
            left->set_position(mouse);
        left->set_delta(mouse - left->get_position());
        left->set_position(mouse);
        left->set_scrollDelta(Input::get_mouseScrollDelta());
        left->set_button(InputButton::Left);
        get_eventSystem()->RaycastAll(left, m_RaycastResults);
        left->set_pointerCurrentRaycast(FindFirstRaycast(m_RaycastResults));
        m_RaycastResults->Clear();

        PointerEventData* right = nullptr;
        GetPointerData(kMouseRightId, right, true);
        CopyFromTo(left, right);
        right->set_button(InputButton::Right);
        PointerEventData* middle = nullptr;
        GetPointerData(kMouseMiddleId, middle, true);
        CopyFromTo(left, middle);
        middle->set_button(InputButton::Middle);

        m_MouseState->SetButtonState(InputButton::Left, StateForMouseButton(0), left);
        m_MouseState->SetButtonState(InputButton::Right, StateForMouseButton(1), right);
        m_MouseState->SetButtonState(InputButton::Middle, StateForMouseButton(2), middle);
        return m_MouseState;
    }

    PointerEventData* PointerInputModule::GetLastPointerEventData(int32_t id)
    {
        PointerEventData* data = nullptr;
        GetPointerData(id, data, false);
        return data;
    }

    bool PointerInputModule::ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold, bool useDragThreshold)
    {
        if (!useDragThreshold)
            return true;
        return Vector2::SqrMagnitude(pressPos - currentPos) >= threshold * threshold;
    }

    void PointerInputModule::ProcessMove(PointerEventData* pointerEvent)
    {
        HandlePointerExitAndEnter(pointerEvent, pointerEvent->get_pointerCurrentRaycast().get_gameObject());
    }

    void PointerInputModule::ProcessDrag(PointerEventData* pointerEvent)
    {
        if (!pointerEvent->IsPointerMoving())
            return;
        ObjectRef<GameObject> drag = pointerEvent->get_pointerDrag();
        if (drag != nullptr && !pointerEvent->get_dragging() &&
            ShouldStartDrag(pointerEvent->get_pressPosition(), pointerEvent->get_position(),
                            static_cast<float>(get_eventSystem()->get_pixelDragThreshold()), pointerEvent->get_useDragThreshold()))
        {
            ExecuteEvents::Execute(drag.Get(), pointerEvent, ExecuteEvents::get_beginDragHandler());
            pointerEvent->set_dragging(true);
        }
        drag = pointerEvent->get_pointerDrag();
        if (!pointerEvent->get_dragging() || drag == nullptr)
            return;
        if (!(ObjectRef<GameObject>(pointerEvent->get_pointerPress()) == drag))
        {
            ExecuteEvents::Execute(pointerEvent->get_pointerPress(), pointerEvent, ExecuteEvents::get_pointerUpHandler());
            pointerEvent->set_eligibleForClick(false);
            pointerEvent->set_pointerPress(nullptr);
            pointerEvent->set_rawPointerPress(nullptr);
        }
        ExecuteEvents::Execute(pointerEvent->get_pointerDrag(), pointerEvent, ExecuteEvents::get_dragHandler());
    }

    bool PointerInputModule::IsPointerOverGameObject(int32_t pointerId)
    {
        PointerEventData* data = GetLastPointerEventData(pointerId);
        return data != nullptr && ObjectRef<GameObject>(data->get_pointerEnter()) != nullptr;
    }

    void PointerInputModule::ClearSelection()
    {
        BaseEventData* baseEventData = GetBaseEventData();
        for (const auto& entry : *m_PointerDataById)
            HandlePointerExitAndEnter(entry.Value, nullptr);
        m_PointerDataById->Clear();
        get_eventSystem()->SetSelectedGameObject(nullptr, baseEventData);
    }

    void PointerInputModule::DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData* pointerEvent)
    {
        ObjectRef<GameObject> selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
        if (!(selectHandler == ObjectRef<GameObject>(get_eventSystem()->get_currentSelectedGameObject())))
            get_eventSystem()->SetSelectedGameObject(nullptr, pointerEvent);
    }

    void PointerInputModule::ProcessPress(PointerEventData* pointerEvent, bool pressed, bool released, PressSource source)
    {
        const bool touch = source != PressSource::Mouse;
        ObjectRef<GameObject> currentOverGo = pointerEvent->get_pointerCurrentRaycast().get_gameObject();
        if (pressed)
        {
            pointerEvent->set_eligibleForClick(true);
            pointerEvent->set_delta(Vector2::get_zero());
            pointerEvent->set_dragging(false);
            pointerEvent->set_useDragThreshold(true);
            pointerEvent->set_pressPosition(pointerEvent->get_position());
            pointerEvent->set_pointerPressRaycast(pointerEvent->get_pointerCurrentRaycast());
            DeselectIfSelectionChanged(currentOverGo.Get(), pointerEvent);
            if (touch && !(ObjectRef<GameObject>(pointerEvent->get_pointerEnter()) == currentOverGo))
            {
                HandlePointerExitAndEnter(pointerEvent, currentOverGo.Get());
                pointerEvent->set_pointerEnter(currentOverGo.Get());
            }
            ObjectRef<GameObject> newPressed = ExecuteEvents::ExecuteHierarchy(currentOverGo.Get(), pointerEvent, ExecuteEvents::get_pointerDownHandler());
            if (newPressed == nullptr)
                newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo.Get());
            const float time = Time::get_unscaledTime();
            if (newPressed == ObjectRef<GameObject>(pointerEvent->get_lastPress()))
            {
                const float diffTime = time - pointerEvent->get_clickTime();
                pointerEvent->set_clickCount(diffTime < kMultiClickSeconds ? pointerEvent->get_clickCount() + 1 : 1);
                pointerEvent->set_clickTime(time);
            }
            else
            {
                pointerEvent->set_clickCount(1);
            }
            pointerEvent->set_pointerPress(newPressed.Get());
            pointerEvent->set_rawPointerPress(currentOverGo.Get());
            pointerEvent->set_clickTime(time);
            pointerEvent->set_pointerDrag(ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo.Get()));
            if (ObjectRef<GameObject>(pointerEvent->get_pointerDrag()) != nullptr)
                ExecuteEvents::Execute(pointerEvent->get_pointerDrag(), pointerEvent, ExecuteEvents::get_initializePotentialDrag());
        }
        if (!released)
            return;
        // A touch the system took away is no tap and no drop.
        const bool cancelled = source == PressSource::CancelledTouch;
        if (cancelled)
            pointerEvent->set_eligibleForClick(false);
        ExecuteEvents::Execute(pointerEvent->get_pointerPress(), pointerEvent, ExecuteEvents::get_pointerUpHandler());
        ObjectRef<GameObject> pointerUpHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo.Get());
        const bool dragging = ObjectRef<GameObject>(pointerEvent->get_pointerDrag()) != nullptr && pointerEvent->get_dragging();
        if (ObjectRef<GameObject>(pointerEvent->get_pointerPress()) == pointerUpHandler && pointerEvent->get_eligibleForClick())
            ExecuteEvents::Execute(pointerEvent->get_pointerPress(), pointerEvent, ExecuteEvents::get_pointerClickHandler());
        else if (dragging && !cancelled)
            ExecuteEvents::ExecuteHierarchy(currentOverGo.Get(), pointerEvent, ExecuteEvents::get_dropHandler());
        pointerEvent->set_eligibleForClick(false);
        pointerEvent->set_pointerPress(nullptr);
        pointerEvent->set_rawPointerPress(nullptr);
        if (ObjectRef<GameObject>(pointerEvent->get_pointerDrag()) != nullptr && pointerEvent->get_dragging())
            ExecuteEvents::Execute(pointerEvent->get_pointerDrag(), pointerEvent, ExecuteEvents::get_endDragHandler());
        pointerEvent->set_dragging(false);
        pointerEvent->set_pointerDrag(nullptr);
        if (touch)
        {
            ExecuteEvents::ExecuteHierarchy(pointerEvent->get_pointerEnter(), pointerEvent, ExecuteEvents::get_pointerExitHandler());
            pointerEvent->set_pointerEnter(nullptr);
        }
        else if (!(currentOverGo == ObjectRef<GameObject>(pointerEvent->get_pointerEnter())))
        {
            HandlePointerExitAndEnter(pointerEvent, nullptr);
            HandlePointerExitAndEnter(pointerEvent, currentOverGo.Get());
        }
    }

    bool PointerInputModule::AnyTouchDown()
    {
        const int32_t count = Input::get_touchCount();
        for (int32_t i = 0; i < count; ++i)
        {
            const TouchPhase phase = Input::GetTouch(i).get_phase();
            if (phase == TouchPhase::Began || phase == TouchPhase::Moved || phase == TouchPhase::Stationary)
                return true;
        }
        return false;
    }

    bool PointerInputModule::ProcessTouches()
    {
        const int32_t count = Input::get_touchCount();
        for (int32_t i = 0; i < count; ++i)
        {
            const Touch touch = Input::GetTouch(i);
            if (touch.get_type() == TouchType::Indirect)
                continue;
            bool pressed = false;
            bool released = false;
            PointerEventData* pointer = GetTouchPointerEventData(touch, pressed, released);
            ProcessPress(pointer, pressed, released, touch.get_phase() == TouchPhase::Canceled ? PressSource::CancelledTouch : PressSource::Touch);
            if (released)
            {
                RemovePointerData(pointer);
            }
            else
            {
                ProcessMove(pointer);
                ProcessDrag(pointer);
            }
        }
        return count > 0;
    }

    System::String* PointerInputModule::ToString()
    {
        std::u16string text = u"Input module: ";
        for (const char* name = vu2rid_class_get_name(vu2rid_object_get_class(this)); *name != 0; ++name)
            text += static_cast<char16_t>(*name);
        text += u"\n";
        for (const auto& entry : *m_PointerDataById)
        {
            if (entry.Value == nullptr)
                continue;
            text += u"\nPointer ";
            Vu2Rid::AppendText(text, entry.Key);
            text += u":\n";
            Vu2Rid::AppendText(text, entry.Value->ToString());
        }
        return System::String::New(text);
    }
}

namespace ZuvevEngine::EventSystems
{
    void RegisterPointerInputModuleClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<MouseButtonEventData>(image, nameSpace, "MouseButtonEventData");
        Vu2Rid::RegisterClass<ButtonState>(image, nameSpace, "ButtonState");
        Vu2Rid::RegisterListOnce<ButtonState*>();
        Vu2Rid::RegisterClass<MouseState>(image, nameSpace, "MouseState");
        Vu2Rid::RegisterGenericInstanceOnce<System::Collections::Generic::Dictionary<int32_t, PointerEventData*>>(
            Vu2Rid::DictionaryDefinition(), {Vu2Rid::ClassOf<int32_t>(), Vu2Rid::ClassOf<PointerEventData*>()});
        Vu2Rid::RegisterClass<PointerInputModule>(image, nameSpace, "PointerInputModule");
    }
}
