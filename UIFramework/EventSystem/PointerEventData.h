#pragma once
// ZuvevEngine.EventSystems.PointerEventData: the event data of one pointer
// (a touch, or a mouse button). The module keeps one per tracked pointer
// and reuses it from frame to frame, so handlers see the press object,
// click count and drag state persist between events.

#include <cstdint>

#include "EngineScriptingAPI/Math/Vector2.h"
#include "EngineScriptingAPI/Math/Vector3.h"
#include "UIFramework/EventSystem/BaseEventData.h"
#include "UIFramework/EventSystem/MoveDirection.h"
#include "UIFramework/EventSystem/RaycastResult.h"

namespace ZuvevEngine
{
    class Camera;
}

namespace ZuvevEngine::EventSystems
{
    class PointerEventData : public BaseEventData
    {
        VU2RID_CLASS(PointerEventData, BaseEventData)
    public:
        typedef System::Collections::Generic::List<GameObject*> GameObjectList;

        ObjectRef<GameObject> m_PointerPress;
        // Every object that received pointer-enter and not yet pointer-exit, in entry order.
        GameObjectList* enteredObjects;
        ObjectRef<GameObject> m_PointerEnter;
        ObjectRef<GameObject> m_LastPress;
        ObjectRef<GameObject> m_RawPointerPress;
        ObjectRef<GameObject> m_PointerDrag;
        RaycastResult m_PointerCurrentRaycast;
        RaycastResult m_PointerPressRaycast;
        bool m_EligibleForClick;
        int32_t m_PointerId;
        Vector2 m_Position;
        Vector2 m_Delta;
        Vector2 m_PressPosition;
        Vector3 m_WorldPosition;
        Vector3 m_WorldNormal;
        float m_ClickTime;
        int32_t m_ClickCount;
        Vector2 m_ScrollDelta;
        bool m_UseDragThreshold;
        bool m_Dragging;
        InputButton m_Button;

        void Ctor(EventSystem* eventSystem);

        // A new press object moves the old one to lastPress; the same one
        // (engine object equality) changes nothing.
        GameObject* get_pointerPress() { return m_PointerPress.Get(); }
        void set_pointerPress(GameObject* value);

        GameObject* get_pointerEnter() { return m_PointerEnter.Get(); }
        void set_pointerEnter(GameObject* value) { m_PointerEnter = value; }
        GameObject* get_lastPress() { return m_LastPress.Get(); }
        void set_lastPress(GameObject* value) { m_LastPress = value; }
        GameObject* get_rawPointerPress() { return m_RawPointerPress.Get(); }
        void set_rawPointerPress(GameObject* value) { m_RawPointerPress = value; }
        GameObject* get_pointerDrag() { return m_PointerDrag.Get(); }
        void set_pointerDrag(GameObject* value) { m_PointerDrag = value; }
        RaycastResult get_pointerCurrentRaycast() { return m_PointerCurrentRaycast; }
        void set_pointerCurrentRaycast(RaycastResult value) { m_PointerCurrentRaycast = value; }
        RaycastResult get_pointerPressRaycast() { return m_PointerPressRaycast; }
        void set_pointerPressRaycast(RaycastResult value) { m_PointerPressRaycast = value; }
        bool get_eligibleForClick() { return m_EligibleForClick; }
        void set_eligibleForClick(bool value) { m_EligibleForClick = value; }
        int32_t get_pointerId() { return m_PointerId; }
        void set_pointerId(int32_t value) { m_PointerId = value; }
        Vector2 get_position() { return m_Position; }
        void set_position(Vector2 value) { m_Position = value; }
        Vector2 get_delta() { return m_Delta; }
        void set_delta(Vector2 value) { m_Delta = value; }
        Vector2 get_pressPosition() { return m_PressPosition; }
        void set_pressPosition(Vector2 value) { m_PressPosition = value; }
        // Obsolete: the framework never writes them.
        Vector3 get_worldPosition() { return m_WorldPosition; }
        void set_worldPosition(Vector3 value) { m_WorldPosition = value; }
        Vector3 get_worldNormal() { return m_WorldNormal; }
        void set_worldNormal(Vector3 value) { m_WorldNormal = value; }
        // Unscaled time of the last press, in seconds.
        float get_clickTime() { return m_ClickTime; }
        void set_clickTime(float value) { m_ClickTime = value; }
        int32_t get_clickCount() { return m_ClickCount; }
        void set_clickCount(int32_t value) { m_ClickCount = value; }
        Vector2 get_scrollDelta() { return m_ScrollDelta; }
        void set_scrollDelta(Vector2 value) { m_ScrollDelta = value; }
        bool get_useDragThreshold() { return m_UseDragThreshold; }
        void set_useDragThreshold(bool value) { m_UseDragThreshold = value; }
        bool get_dragging() { return m_Dragging; }
        void set_dragging(bool value) { m_Dragging = value; }
        InputButton get_button() { return m_Button; }
        void set_button(InputButton value) { m_Button = value; }

        bool IsPointerMoving() { return m_Delta.get_sqrMagnitude() > 0.0F; }
        bool IsScrolling() { return m_ScrollDelta.get_sqrMagnitude() > 0.0F; }
        // The event camera of the current and of the press raycast's
        // raycaster; null without a raycaster.
        Camera* get_enterEventCamera();
        Camera* get_pressEventCamera();

        System::String* ToString() override;
    };
}
