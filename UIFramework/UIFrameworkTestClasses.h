#pragma once
// Script classes for the UI framework's tests and benchmarks (image
// "Assembly-UIFrameworkTests.dll"): handlers that record what reaches them,
// an input module and a raycaster whose answers the test sets.
//
// Records go to ScriptTrace() (Runtime/Mono/ScriptComponentTestSupport.h)
// as "<game object>.<method>", pointer events with "(<pointer id>)".

#include <cstdint>

#include "UIFramework/EventSystem/BaseInputModule.h"
#include "UIFramework/EventSystem/BaseRaycaster.h"
#include "UIFramework/EventSystem/EventInterfaces.h"
#include "UIFramework/EventSystem/EventSystem.h"
#include "UIFramework/EventSystem/EventTrigger.h"
#include "UIFramework/EventSystem/ExecuteEvents.h"

namespace UIFrameworkTest
{
    namespace ES = ZuvevEngine::EventSystems;

    inline constexpr const char kAssemblyName[] = "Assembly-UIFrameworkTests.dll";
    inline constexpr const char kNamespace[] = "UIFrameworkTest";

    // Registers the UI image and then this one, once per process (main thread).
    void RegisterImagesOnce();

    // The event data the last recorded event carried (for identity checks
    // only: never dereferenced).
    const void*& LastEventData();

    // Handles every event; records each. With m_Throws set, each handler
    // raises InvalidOperationException after recording.
    class RecordingHandler : public ES::UIBehaviour
    {
        VU2RID_CLASS(RecordingHandler, ES::UIBehaviour)
    public:
        bool m_Throws;

        virtual void OnPointerEnter(ES::PointerEventData* eventData) { Record("OnPointerEnter", eventData); }
        virtual void OnPointerExit(ES::PointerEventData* eventData) { Record("OnPointerExit", eventData); }
        virtual void OnPointerDown(ES::PointerEventData* eventData) { Record("OnPointerDown", eventData); }
        virtual void OnPointerUp(ES::PointerEventData* eventData) { Record("OnPointerUp", eventData); }
        virtual void OnPointerClick(ES::PointerEventData* eventData) { Record("OnPointerClick", eventData); }
        virtual void OnInitializePotentialDrag(ES::PointerEventData* eventData) { Record("OnInitializePotentialDrag", eventData); }
        virtual void OnBeginDrag(ES::PointerEventData* eventData) { Record("OnBeginDrag", eventData); }
        virtual void OnDrag(ES::PointerEventData* eventData) { Record("OnDrag", eventData); }
        virtual void OnEndDrag(ES::PointerEventData* eventData) { Record("OnEndDrag", eventData); }
        virtual void OnDrop(ES::PointerEventData* eventData) { Record("OnDrop", eventData); }
        virtual void OnScroll(ES::PointerEventData* eventData) { Record("OnScroll", eventData); }
        virtual void OnUpdateSelected(ES::BaseEventData* eventData) { Record("OnUpdateSelected", eventData); }
        virtual void OnSelect(ES::BaseEventData* eventData) { Record("OnSelect", eventData); }
        virtual void OnDeselect(ES::BaseEventData* eventData) { Record("OnDeselect", eventData); }
        virtual void OnMove(ES::AxisEventData* eventData) { Record("OnMove", eventData); }
        virtual void OnSubmit(ES::BaseEventData* eventData) { Record("OnSubmit", eventData); }
        virtual void OnCancel(ES::BaseEventData* eventData) { Record("OnCancel", eventData); }

    protected:
        void Record(const char* method, ES::BaseEventData* eventData);
    };

    // Overrides hooks of UIBehaviour without registering them: the base's
    // registered virtuals reach them. Records each.
    class HookRecorder : public ES::UIBehaviour
    {
        VU2RID_CLASS(HookRecorder, ES::UIBehaviour)
    public:
        void Awake() override;
        void OnEnable() override;
        void OnDisable() override;
        void OnRectTransformDimensionsChange() override;
    };

    // On pointer-down: records, then dispatches pointer-down from m_Target
    // up its hierarchy and records the object that answered.
    class NestingDownHandler : public ES::UIBehaviour
    {
        VU2RID_CLASS(NestingDownHandler, ES::UIBehaviour)
    public:
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> m_Target;

        virtual void OnPointerDown(ES::PointerEventData* eventData);
    };

    // On select: records, then asks the current event system to select m_Other.
    class ReselectingHandler : public ES::UIBehaviour
    {
        VU2RID_CLASS(ReselectingHandler, ES::UIBehaviour)
    public:
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> m_Other;

        virtual void OnSelect(ES::BaseEventData* eventData);
    };

    // An input module whose answers the test sets (default: supported,
    // wants activation, over nothing); records "<object>.<m_Label>.<what>"
    // for Process, ActivateModule, DeactivateModule and the pointer test.
    class TestInputModule : public ES::BaseInputModule
    {
        VU2RID_CLASS(TestInputModule, ES::BaseInputModule)
    public:
        System::String* m_Label;
        bool m_Supported;
        bool m_WantsActivation;
        bool m_PointerOver;

        void Ctor();
        void Process() override;
        bool IsPointerOverGameObject(int32_t pointerId) override;
        bool ShouldActivateModule() override { return m_WantsActivation && Super::ShouldActivateModule(); }
        void DeactivateModule() override;
        void ActivateModule() override;
        bool IsModuleSupported() override { return m_Supported; }

    private:
        void Note(const char* what);
    };

    // A raycaster that appends copies of m_Hits (raycaster and index set as
    // a raycaster sets them), with a camera and priorities the test sets
    // (default: no camera, the lowest priorities).
    class TestRaycaster : public ES::BaseRaycaster
    {
        VU2RID_CLASS(TestRaycaster, ES::BaseRaycaster)
    public:
        System::Collections::Generic::List<ES::RaycastResult>* m_Hits;
        ZuvevEngine::ObjectRef<ZuvevEngine::Camera> m_Camera;
        int32_t m_SortOrderPriority;
        int32_t m_RenderOrderPriority;

        void Ctor();
        void Raycast(ES::PointerEventData* eventData, System::Collections::Generic::List<ES::RaycastResult>* resultAppendList) override;
        ZuvevEngine::Camera* get_eventCamera() override { return m_Camera.Get(); }
        int32_t get_sortOrderPriority() override { return m_SortOrderPriority; }
        int32_t get_renderOrderPriority() override { return m_RenderOrderPriority; }
    };

    // The dispatch benchmark's handler: counts its pointer-downs.
    class CountingDownHandler : public ES::UIBehaviour
    {
        VU2RID_CLASS(CountingDownHandler, ES::UIBehaviour)
    public:
        static int64_t s_Calls;
        virtual void OnPointerDown(ES::PointerEventData*) { ++s_Calls; }
    };

    // A behaviour that handles nothing (the benchmark's other components).
    class IdleBehaviour : public ES::UIBehaviour
    {
        VU2RID_CLASS(IdleBehaviour, ES::UIBehaviour)
    };

    // What the pool tests pool: counts its constructions.
    class PooledThing : public System::Object
    {
        VU2RID_CLASS(PooledThing, System::Object)
    public:
        static int32_t s_Made;
        int32_t m_Serial;
        void Ctor() { m_Serial = ++s_Made; }
    };

    // A listener of event-trigger entries: records "<m_Name>"; then, with
    // m_Throws, raises InvalidOperationException, or, with m_Remove set,
    // removes that entry from m_Trigger's list.
    class TriggerListener : public System::Object
    {
        VU2RID_CLASS(TriggerListener, System::Object)
    public:
        System::String* m_Name;
        bool m_Throws;
        ZuvevEngine::ObjectRef<ES::EventTrigger> m_Trigger;
        ES::EventTrigger::Entry* m_Remove;

        void OnEvent(ES::BaseEventData* eventData);
    };
}
