#pragma once
// On-screen controls that drag: Joystick (a handle moved within a square of
// movementRange pixels around where it started, its offset the axes' value)
// and TouchPad (the direction of a touch from a centre, the axes' value).
// Both write virtual axes of the default horizontal and vertical names
// unless set otherwise, through pointer events of the event system. Main
// thread.

#include "CameraRigsAndInput/CrossPlatformInput/CrossPlatformInputManager.h"
#include "EngineScriptingAPI/Math/Vector2.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "UIFramework/EventSystem/EventInterfaces.h"
#include "UIFramework/Graphics/Image.h"

namespace CameraRigsAndInput
{
    // Which axes a control writes.
    enum class AxisOption : int32_t
    {
        Both = 0,
        OnlyHorizontal = 1,
        OnlyVertical = 2,
    };

    // The axes a control made in OnEnable, by the names it was given.
    struct ControlAxes
    {
        VU2RID_STRUCT(ControlAxes);
        bool m_UseX;
        bool m_UseY;
        VirtualAxis* m_HorizontalVirtualAxis;
        VirtualAxis* m_VerticalVirtualAxis;

        // Makes and registers the axes that option uses.
        void Create(AxisOption option, System::String* horizontalName, System::String* verticalName);
        void Update(float x, float y);
    };

    class Joystick : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Joystick, ZuvevEngine::MonoBehaviour)
    public:
        int32_t MovementRange;
        AxisOption axesToUse;
        System::String* horizontalAxisName;
        System::String* verticalAxisName;
        ZuvevEngine::Vector3 m_StartPos;
        ControlAxes m_Axes;

        void Ctor();
        void OnEnable();
        void Start();
        void OnDisable();
        // The handle follows the pointer per used axis, in whole pixels, at most movementRange from the start.
        void OnDrag(ZuvevEngine::EventSystems::PointerEventData* data);
        void OnPointerDown(ZuvevEngine::EventSystems::PointerEventData* data) {}
        // The handle returns to the start; the axes read 0.
        void OnPointerUp(ZuvevEngine::EventSystems::PointerEventData* data);

    private:
        void UpdateVirtualAxes(ZuvevEngine::Vector3 position);
    };

    enum class ControlStyle : int32_t
    {
        // The direction from the image's position.
        Absolute = 0,
        // The direction from where the touch went down.
        Relative = 1,
        // The direction of the touch's last move.
        Swipe = 2,
    };

    // Needs an Image; reads only its position.
    class TouchPad : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(TouchPad, ZuvevEngine::MonoBehaviour)
    public:
        AxisOption axesToUse;
        ControlStyle controlStyle;
        System::String* horizontalAxisName;
        System::String* verticalAxisName;
        float Xsensitivity;
        float Ysensitivity;
        ControlAxes m_Axes;
        bool m_Dragging;
        int32_t m_Id;
        ZuvevEngine::Vector2 m_PreviousTouchPos;
        ZuvevEngine::Vector3 m_Center;
        ZuvevEngine::ObjectRef<ZuvevEngine::UI::Image> m_Image;

        void Ctor();
        void OnEnable();
        void Start();
        void OnDisable();
        void OnPointerDown(ZuvevEngine::EventSystems::PointerEventData* data);
        // While dragging, from the touch whose index is the pointer's id.
        void Update();
        void OnPointerUp(ZuvevEngine::EventSystems::PointerEventData* data);
    };

    // Registers the drag controls and the types their fields use.
    void RegisterDragControls(Vu2RidImage* image, const char* nameSpace);
}
