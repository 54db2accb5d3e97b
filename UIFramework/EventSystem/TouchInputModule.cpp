#include "UIFramework/EventSystem/TouchInputModule.h"

#include <string>

#include "EngineScriptingAPI/Attributes/FormerlySerializedAsAttribute.h"
#include "EngineScriptingAPI/Attributes/SerializeField.h"
#include "Platform/ManagedRuntime/Vu2RidObjectMethods.h"
#include "UIFramework/EventSystem/PointerEventData.h"

VU2RID_DESCRIBE(ZuvevEngine::EventSystems::TouchInputModule)
{
    using ZuvevEngine::Serialization::FormerlySerializedAsAttribute;
    VU2RID_PRIVATE_FIELD(m_LastMousePosition);
    VU2RID_PRIVATE_FIELD(m_MousePosition);
    VU2RID_PRIVATE_FIELD(m_ForceModuleActive).Attribute<ZuvevEngine::SerializeField>().Attribute<FormerlySerializedAsAttribute>("m_AllowActivationOnStandalone");
    VU2RID_VIRTUAL(UpdateModule);
    VU2RID_VIRTUAL(IsModuleSupported);
    VU2RID_VIRTUAL(ShouldActivateModule);
    VU2RID_VIRTUAL(DeactivateModule);
    VU2RID_VIRTUAL(Process);
    VU2RID_VIRTUAL(ToString);
    VU2RID_METHOD(get_allowActivationOnStandalone);
    VU2RID_METHOD(set_allowActivationOnStandalone);
    VU2RID_METHOD(get_forceModuleActive);
    VU2RID_METHOD(set_forceModuleActive);
    VU2RID_METHOD(UseFakeInput);
    VU2RID_METHOD(FakeTouches);
    VU2RID_METHOD(ProcessTouchEvents);
}

namespace ZuvevEngine::EventSystems
{
    void TouchInputModule::UpdateModule()
    {
        m_LastMousePosition = m_MousePosition;
        m_MousePosition = Input::get_mousePosition();
    }

    bool TouchInputModule::IsModuleSupported()
    {
        return m_ForceModuleActive || Input::get_touchSupported();
    }

    bool TouchInputModule::ShouldActivateModule()
    {
        if (!Super::ShouldActivateModule())
            return false;
        if (m_ForceModuleActive)
            return true;
        if (UseFakeInput())
            return Input::GetMouseButtonDown(0) || Vector2::SqrMagnitude(m_MousePosition - m_LastMousePosition) > 0.0F;
        return AnyTouchDown();
    }

    bool TouchInputModule::UseFakeInput()
    {
        return !Input::get_touchSupported();
    }

    void TouchInputModule::Process()
    {
        if (UseFakeInput())
            FakeTouches();
        else
            ProcessTouchEvents();
    }

    void TouchInputModule::FakeTouches()
    {
        MouseButtonEventData* leftButtonData = GetMousePointerEventData(0)->GetButtonState(InputButton::Left)->get_eventData();
        PointerEventData* pointerData = leftButtonData->pointerData;
        if (leftButtonData->PressedThisFrame())
            pointerData->set_delta(Vector2::get_zero());
        ProcessTouchPress(pointerData, leftButtonData->PressedThisFrame(), leftButtonData->ReleasedThisFrame());
        if (Input::GetMouseButton(0))
        {
            ProcessMove(pointerData);
            ProcessDrag(pointerData);
        }
    }

    void TouchInputModule::DeactivateModule()
    {
        Super::DeactivateModule();
        ClearSelection();
    }

    System::String* TouchInputModule::ToString()
    {
        std::u16string text = UseFakeInput() ? u"Touches faked with the mouse" : u"Touches";
        if (UseFakeInput())
        {
            if (PointerEventData* pointerData = GetLastPointerEventData(kMouseLeftId))
            {
                text += u"\n";
                Vu2Rid::AppendText(text, pointerData->ToString());
            }
            return System::String::New(text);
        }
        for (const auto& entry : *m_PointerDataById)
        {
            text += u"\nPointer ";
            Vu2Rid::AppendText(text, entry.Key);
            text += u":\n";
            Vu2Rid::AppendText(text, entry.Value->ToString());
        }
        return System::String::New(text);
    }
}
