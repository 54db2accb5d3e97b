#pragma once
// ZuvevEngine.EventSystems.EventSystem: turns input into UI events. One
// lives on a game object with its input modules; the current one's Update
// (the scripts' update pass) ticks every module, picks the active one and
// lets it process the frame. It owns the selection, the drag threshold and
// the static current event system. Main thread.

#include <cstdint>

#include "UIFramework/EventSystem/BaseEventData.h"
#include "UIFramework/EventSystem/PointerEventData.h"
#include "UIFramework/EventSystem/RaycastResult.h"
#include "UIFramework/EventSystem/UIBehaviour.h"

namespace ZuvevEngine::EventSystems
{
    class BaseInputModule;

    class EventSystem : public UIBehaviour
    {
        VU2RID_CLASS(EventSystem, UIBehaviour)
    public:
        typedef System::Collections::Generic::List<BaseInputModule*> ModuleList;
        typedef System::Collections::Generic::List<RaycastResult> ResultList;
        typedef System::Comparison<RaycastResult> ResultComparison;

        ModuleList* m_InputModules;
        ObjectRef<BaseInputModule> m_CurrentInputModule;
        ObjectRef<GameObject> m_FirstSelected;
        bool m_sendNavigationEvents;
        int32_t m_DragThreshold;
        ObjectRef<GameObject> m_CurrentSelected;
        bool m_SelectionGuard;
        BaseEventData* m_DummyData;

        static ObjectRef<EventSystem> s_Current;
        // Made on first use; every RaycastAll sorts with it.
        static ResultComparison* s_RaycastComparison;

        void Ctor();

        static EventSystem* get_current() { return s_Current.Get(); }
        static void set_current(EventSystem* value) { s_Current = value; }
        BaseInputModule* get_currentInputModule() { return m_CurrentInputModule.Get(); }
        GameObject* get_firstSelectedGameObject() { return m_FirstSelected.Get(); }
        void set_firstSelectedGameObject(GameObject* value) { m_FirstSelected = value; }
        // When false the modules send no move, submit or cancel events.
        bool get_sendNavigationEvents() { return m_sendNavigationEvents; }
        void set_sendNavigationEvents(bool value) { m_sendNavigationEvents = value; }
        // Screen pixels a press travels before a drag starts.
        int32_t get_pixelDragThreshold() { return m_DragThreshold; }
        void set_pixelDragThreshold(int32_t value) { m_DragThreshold = value; }
        GameObject* get_currentSelectedGameObject() { return m_CurrentSelected.Get(); }
        // Obsolete: always null.
        GameObject* get_lastSelectedGameObject() { return nullptr; }
        // True while SetSelectedGameObject dispatches.
        bool get_alreadySelecting() { return m_SelectionGuard; }

        // Refills the module list with the enabled modules of this game object.
        void UpdateModules();
        // Sends deselect to the old selection and select to the new one with
        // pointer; the same object sends nothing. Called again from one of
        // those handlers, it logs an error and changes nothing.
        void SetSelectedGameObject(GameObject* selected, BaseEventData* pointer);
        void SetSelectedGameObject(GameObject* selected);
        // Clears raycastResults, lets every enabled registered raycaster
        // append its hits and sorts them, the first hit first. A null list
        // raises ArgumentNullException.
        void RaycastAll(PointerEventData* eventData, ResultList* raycastResults);
        // The current module's answer for the pointer; false without a module.
        bool IsPointerOverGameObject(int32_t pointerId);
        // For pointer -1, the left mouse button.
        bool IsPointerOverGameObject() { return IsPointerOverGameObject(-1); }

        void OnEnable() override;
        void OnDisable() override;
        virtual void Update();

        // The order of two hits: negative places lhs first.
        static int32_t RaycastComparer(RaycastResult lhs, RaycastResult rhs);

        System::String* ToString() override;

        // The event data reused by selections made without a pointer (an
        // input field activating itself).
        BaseEventData* get_baseEventDataCache();

    private:
        void ChangeEventModule(BaseInputModule* module);
        static ResultComparison* RaycastComparison();
    };

    // Registers UIBehaviour, the event data, RaycastResult and EventSystem.
    void RegisterEventSystemClasses(Vu2RidImage* image, const char* nameSpace);
}
