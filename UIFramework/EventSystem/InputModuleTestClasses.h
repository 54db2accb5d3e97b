#pragma once
// Test doubles of the input-module and raycaster tests, in their own image
// "InputModuleTests.dll": handler components that record every event they
// get (event, object, pointer id, click count), and a raycaster that hits
// the objects it is given wherever their screen rectangle holds the pointer;
// for the tap through a whole canvas, recorders of what scripts read before
// and after the event system and a button listener that counts.

#include <string>
#include <vector>

#include "EngineScriptingAPI/Camera/Camera.h"
#include "EngineScriptingAPI/Math/Vector4.h"
#include "UIFramework/EventSystem/BaseRaycaster.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "UIFramework/EventSystem/EventInterfaces.h"
#include "UIFramework/Text/Text.h"

namespace InputModuleTests
{
    using ZuvevEngine::EventSystems::AxisEventData;
    using ZuvevEngine::EventSystems::BaseEventData;
    using ZuvevEngine::EventSystems::PointerEventData;

    struct HeardEvent
    {
        std::string event;    // "Down", "Click", ...
        std::string object;   // the receiver's game object
        int pointerId = 0;    // 0 for other data than pointer data
        int clickCount = 0;
    };
    // Every event heard since the last clear, in order.
    std::vector<HeardEvent>& Heard();
    // "Down X, Up X" of the heard events (with the click count after a
    // click: "Click X 1"), then cleared.
    std::string TakeHeard();

    class RecordingHandler : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(RecordingHandler, ZuvevEngine::MonoBehaviour)
    public:
        void Hear(const char* event, BaseEventData* data);
    };

    // Down, up, click, enter and exit.
    class PointerHandler : public RecordingHandler
    {
        VU2RID_CLASS(PointerHandler, RecordingHandler)
    public:
        virtual void OnPointerEnter(PointerEventData* data) { Hear("Enter", data); }
        virtual void OnPointerExit(PointerEventData* data) { Hear("Exit", data); }
        virtual void OnPointerDown(PointerEventData* data) { Hear("Down", data); }
        virtual void OnPointerUp(PointerEventData* data) { Hear("Up", data); }
        virtual void OnPointerClick(PointerEventData* data) { Hear("Click", data); }
    };

    // Enter and exit only.
    class HoverHandler : public RecordingHandler
    {
        VU2RID_CLASS(HoverHandler, RecordingHandler)
    public:
        virtual void OnPointerEnter(PointerEventData* data) { Hear("Enter", data); }
        virtual void OnPointerExit(PointerEventData* data) { Hear("Exit", data); }
    };

    // The four drag events.
    class DragHandler : public RecordingHandler
    {
        VU2RID_CLASS(DragHandler, RecordingHandler)
    public:
        virtual void OnInitializePotentialDrag(PointerEventData* data) { Hear("InitializePotentialDrag", data); }
        virtual void OnBeginDrag(PointerEventData* data) { Hear("BeginDrag", data); }
        virtual void OnDrag(PointerEventData* data) { Hear("Drag", data); }
        virtual void OnEndDrag(PointerEventData* data) { Hear("EndDrag", data); }
    };

    class DropHandler : public RecordingHandler
    {
        VU2RID_CLASS(DropHandler, RecordingHandler)
    public:
        virtual void OnDrop(PointerEventData* data) { Hear("Drop", data); }
    };

    class ScrollHandler : public RecordingHandler
    {
        VU2RID_CLASS(ScrollHandler, RecordingHandler)
    public:
        virtual void OnScroll(PointerEventData* data) { Hear("Scroll", data); }
    };

    // Select, deselect, update-selected, move (heard as "Move Right" ...),
    // submit and cancel.
    class SelectionHandler : public RecordingHandler
    {
        VU2RID_CLASS(SelectionHandler, RecordingHandler)
    public:
        virtual void OnSelect(BaseEventData* data) { Hear("Select", data); }
        virtual void OnDeselect(BaseEventData* data) { Hear("Deselect", data); }
        virtual void OnUpdateSelected(BaseEventData* data) { Hear("UpdateSelected", data); }
        virtual void OnMove(AxisEventData* data);
        virtual void OnSubmit(BaseEventData* data) { Hear("Submit", data); }
        virtual void OnCancel(BaseEventData* data) { Hear("Cancel", data); }
    };

    // Hits its targets, in the order added, where their screen rectangle
    // (pixels: x min, y min, x max, y max) holds the pointer; the n-th hit
    // found has distance n. Camera, priorities, sorting layer, order and
    // depth are the raycaster's, set by the test.
    class ScreenRectRaycaster : public ZuvevEngine::EventSystems::BaseRaycaster
    {
        VU2RID_CLASS(ScreenRectRaycaster, ZuvevEngine::EventSystems::BaseRaycaster)
    public:
        System::Collections::Generic::List<ZuvevEngine::GameObject*>* m_Targets;
        System::Collections::Generic::List<ZuvevEngine::Vector4>* m_Rects;
        ZuvevEngine::ObjectRef<ZuvevEngine::Camera> m_Camera;
        int32_t m_SortOrderPriority;
        int32_t m_RenderOrderPriority;
        int32_t m_SortingLayer;
        int32_t m_SortingOrder;
        int32_t m_Depth;

        void Ctor();
        void AddTarget(ZuvevEngine::GameObject* target, float xMin, float yMin, float xMax, float yMax);

        void Raycast(PointerEventData* eventData, System::Collections::Generic::List<ZuvevEngine::EventSystems::RaycastResult>* results) override;
        ZuvevEngine::Camera* get_eventCamera() override { return m_Camera.Get(); }
        int32_t get_sortOrderPriority() override { return m_SortOrderPriority; }
        int32_t get_renderOrderPriority() override { return m_RenderOrderPriority; }
    };

    // What a script reads of the event system in its Update: whether finger
    // 0 is over an object, and the selection. The early one runs at
    // execution order -100 (before the event system), the late one at +100
    // (where the game's input handler runs), as the test sets their scripts.
    struct OverReading
    {
        bool over = false;
        ZuvevEngine::GameObject* selected = nullptr;
    };
    OverReading ReadEventSystem();
    class EarlyOverRecorder : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(EarlyOverRecorder, ZuvevEngine::MonoBehaviour)
    public:
        static OverReading s_Last;
        void Update() { s_Last = ReadEventSystem(); }
    };
    class LateOverRecorder : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(LateOverRecorder, ZuvevEngine::MonoBehaviour)
    public:
        static OverReading s_Last;
        void Update() { s_Last = ReadEventSystem(); }
    };

    // A button's listener: counts its calls and shows "Tapped <n>" on its
    // label, when it has one. OnChoice counts too, keeping a dropdown's value.
    class TapCounter : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(TapCounter, ZuvevEngine::MonoBehaviour)
    public:
        ZuvevEngine::ObjectRef<ZuvevEngine::UI::Text> m_Label;
        int32_t m_Taps;
        int32_t m_Choice;
        void OnTap();
        void OnChoice(int32_t value)
        {
            m_Choice = value;
            OnTap();
        }
    };

    // Registers "InputModuleTests.dll" (after the UI framework's image).
    void RegisterInputModuleTestImage();
}
