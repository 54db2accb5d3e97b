#include "CameraRigsAndInput/CrossPlatformInput/DragControls.h"

#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Input/Input.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Objects/Transform.h"

namespace CameraRigsAndInput
{
    using ZuvevEngine::Vector2;
    using ZuvevEngine::Vector3;

    void ControlAxes::Create(AxisOption option, System::String* horizontalName, System::String* verticalName)
    {
        m_UseX = option == AxisOption::Both || option == AxisOption::OnlyHorizontal;
        m_UseY = option == AxisOption::Both || option == AxisOption::OnlyVertical;
        if (m_UseX)
        {
            m_HorizontalVirtualAxis = Vu2Rid::New<VirtualAxis>(horizontalName);
            CrossPlatformInputManager::RegisterVirtualAxis(m_HorizontalVirtualAxis);
        }
        if (m_UseY)
        {
            m_VerticalVirtualAxis = Vu2Rid::New<VirtualAxis>(verticalName);
            CrossPlatformInputManager::RegisterVirtualAxis(m_VerticalVirtualAxis);
        }
    }

    void ControlAxes::Update(float x, float y)
    {
        if (m_UseX)
            m_HorizontalVirtualAxis->Update(x);
        if (m_UseY)
            m_VerticalVirtualAxis->Update(y);
    }

    void Joystick::Ctor()
    {
        Super::Ctor();
        MovementRange = 100;
        horizontalAxisName = Vu2Rid::NewString(kDefaultHorizontalAxis);
        verticalAxisName = Vu2Rid::NewString(kDefaultVerticalAxis);
    }

    void Joystick::OnEnable() { m_Axes.Create(axesToUse, horizontalAxisName, verticalAxisName); }

    void Joystick::Start() { m_StartPos = get_transform()->get_position(); }

    void Joystick::OnDisable()
    {
        if (m_Axes.m_UseX)
            m_Axes.m_HorizontalVirtualAxis->Remove();
        if (m_Axes.m_UseY)
            m_Axes.m_VerticalVirtualAxis->Remove();
    }

    void Joystick::UpdateVirtualAxes(Vector3 position)
    {
        Vector3 delta = m_StartPos - position;
        delta.y = -delta.y;
        delta = delta / static_cast<float>(MovementRange);
        m_Axes.Update(-delta.x, delta.y);
    }

    void Joystick::OnDrag(ZuvevEngine::EventSystems::PointerEventData* data)
    {
        const Vector2 pointer = data->get_position();
        Vector3 offset = Vector3::get_zero();
        if (m_Axes.m_UseX)
            offset.x = static_cast<float>(ZuvevEngine::Mathf::Clamp(static_cast<int32_t>(pointer.x - m_StartPos.x), -MovementRange, MovementRange));
        if (m_Axes.m_UseY)
            offset.y = static_cast<float>(ZuvevEngine::Mathf::Clamp(static_cast<int32_t>(pointer.y - m_StartPos.y), -MovementRange, MovementRange));
        ZuvevEngine::Transform* transform = get_transform();
        transform->set_position(m_StartPos + offset);
        UpdateVirtualAxes(transform->get_position());
    }

    void Joystick::OnPointerUp(ZuvevEngine::EventSystems::PointerEventData* data)
    {
        get_transform()->set_position(m_StartPos);
        UpdateVirtualAxes(m_StartPos);
    }

    void TouchPad::Ctor()
    {
        Super::Ctor();
        horizontalAxisName = Vu2Rid::NewString(kDefaultHorizontalAxis);
        verticalAxisName = Vu2Rid::NewString(kDefaultVerticalAxis);
        Xsensitivity = 1.0F;
        Ysensitivity = 1.0F;
        m_Id = -1;
    }

    void TouchPad::OnEnable() { m_Axes.Create(axesToUse, horizontalAxisName, verticalAxisName); }

    void TouchPad::Start()
    {
        m_Image = GetComponent<ZuvevEngine::UI::Image>();
        m_Center = m_Image->get_transform()->get_position();
    }

    void TouchPad::OnDisable()
    {
        if (CrossPlatformInputManager::AxisExists(horizontalAxisName))
            CrossPlatformInputManager::UnRegisterVirtualAxis(horizontalAxisName);
        if (CrossPlatformInputManager::AxisExists(verticalAxisName))
            CrossPlatformInputManager::UnRegisterVirtualAxis(verticalAxisName);
    }

    void TouchPad::OnPointerDown(ZuvevEngine::EventSystems::PointerEventData* data)
    {
        m_Dragging = true;
        m_Id = data->get_pointerId();
        if (controlStyle == ControlStyle::Absolute)
            return;
        const Vector2 position = data->get_position();
        m_Center = Vector3(position.x, position.y, 0.0F);
        // A swipe's first frame measures from the press, not from wherever the last touch ended.
        m_PreviousTouchPos = position;
    }

    void TouchPad::Update()
    {
        if (!m_Dragging || m_Id == -1 || ZuvevEngine::Input::get_touchCount() < m_Id + 1)
            return;
        const Vector2 touch = ZuvevEngine::Input::GetTouch(m_Id).get_position();
        if (controlStyle == ControlStyle::Swipe)
        {
            m_Center = Vector3(m_PreviousTouchPos.x, m_PreviousTouchPos.y, 0.0F);
            m_PreviousTouchPos = touch;
        }
        Vector2 delta = Vector2(touch.x - m_Center.x, touch.y - m_Center.y).get_normalized();
        delta.x *= Xsensitivity;
        delta.y *= Ysensitivity;
        const Vector3 value = Vector3(delta.x, delta.y, 0.0F).get_normalized();
        m_Axes.Update(value.x, value.y);
    }

    void TouchPad::OnPointerUp(ZuvevEngine::EventSystems::PointerEventData* data)
    {
        m_Dragging = false;
        m_Id = -1;
        m_Axes.Update(0.0F, 0.0F);
    }

    void RegisterDragControls(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterEnum<AxisOption>(image, nameSpace, "AxisOption",
                                         {{"Both", AxisOption::Both}, {"OnlyHorizontal", AxisOption::OnlyHorizontal},
                                          {"OnlyVertical", AxisOption::OnlyVertical}});
        Vu2Rid::RegisterEnum<ControlStyle>(image, nameSpace, "ControlStyle",
                                           {{"Absolute", ControlStyle::Absolute}, {"Relative", ControlStyle::Relative}, {"Swipe", ControlStyle::Swipe}});
        Vu2Rid::RegisterValueType<ControlAxes>(image, nameSpace, "ControlAxes");
        Vu2Rid::RegisterClass<Joystick>(image, nameSpace, "Joystick");
        Vu2Rid::RegisterClass<TouchPad>(image, nameSpace, "TouchPad");
    }
}

VU2RID_DESCRIBE(CameraRigsAndInput::ControlAxes)
{
    VU2RID_FIELD(m_UseX);
    VU2RID_FIELD(m_UseY);
    VU2RID_FIELD(m_HorizontalVirtualAxis);
    VU2RID_FIELD(m_VerticalVirtualAxis);
}

VU2RID_DESCRIBE(CameraRigsAndInput::Joystick)
{
    VU2RID_FIELD(MovementRange);
    VU2RID_FIELD(axesToUse);
    VU2RID_FIELD(horizontalAxisName);
    VU2RID_FIELD(verticalAxisName);
    VU2RID_PRIVATE_FIELD(m_StartPos);
    VU2RID_PRIVATE_FIELD(m_Axes);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(OnEnable);
    VU2RID_METHOD(Start);
    VU2RID_METHOD(OnDisable);
    VU2RID_METHOD(OnDrag);
    VU2RID_METHOD(OnPointerDown);
    VU2RID_METHOD(OnPointerUp);
    c.Implements<ZuvevEngine::EventSystems::IPointerDownHandler>();
    c.Implements<ZuvevEngine::EventSystems::IPointerUpHandler>();
    c.Implements<ZuvevEngine::EventSystems::IDragHandler>();
}

VU2RID_DESCRIBE(CameraRigsAndInput::TouchPad)
{
    c.Attribute<ZuvevEngine::RequireComponent>(Vu2Rid::TypeArg<ZuvevEngine::UI::Image>);
    VU2RID_FIELD(axesToUse);
    VU2RID_FIELD(controlStyle);
    VU2RID_FIELD(horizontalAxisName);
    VU2RID_FIELD(verticalAxisName);
    VU2RID_FIELD(Xsensitivity);
    VU2RID_FIELD(Ysensitivity);
    VU2RID_PRIVATE_FIELD(m_Axes);
    VU2RID_PRIVATE_FIELD(m_Dragging);
    VU2RID_PRIVATE_FIELD(m_Id);
    VU2RID_PRIVATE_FIELD(m_PreviousTouchPos);
    VU2RID_PRIVATE_FIELD(m_Center);
    VU2RID_PRIVATE_FIELD(m_Image);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(OnEnable);
    VU2RID_METHOD(Start);
    VU2RID_METHOD(OnDisable);
    VU2RID_METHOD(OnPointerDown);
    VU2RID_METHOD(Update);
    VU2RID_METHOD(OnPointerUp);
    c.Implements<ZuvevEngine::EventSystems::IPointerDownHandler>();
    c.Implements<ZuvevEngine::EventSystems::IPointerUpHandler>();
}
