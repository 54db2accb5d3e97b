#pragma once
// ZuvevEngine.EventSystems.ExecuteEvents: delivers an event to the handler
// components of a game object, or of the nearest object up its hierarchy
// that has one. A handler interface I's event goes through its event
// function (get_pointerDownHandler() and the like), which checks the event
// data's type and calls the interface method.
//
// A handler's managed exception is caught and logged (Debug.LogException),
// and the next handler runs; other C++ exceptions pass. Lists come from
// pools, the event functions are made once: a dispatch allocates nothing in
// the steady state. Main thread.

#include <cstdint>

#include "EngineScriptingAPI/Logging/Debug.h"
#include "UIFramework/EventSystem/EventInterfaces.h"
#include "UIFramework/Utility/ListPool.h"
#include "UIFramework/Utility/ObjectPool.h"

namespace ZuvevEngine::EventSystems
{
    // The delegate type over a handler interface I: (handler, event data).
    // The handler is held as System::Object*, as interface references are.
    template<class I>
    class EventFunction : public Vu2Rid::DelegateOf<void(System::Object*, BaseEventData*)>
    {
        VU2RID_CLASS(EventFunction, Vu2Rid::DelegateOf<void(System::Object*, BaseEventData*)>)
    };
    template<class I>
    void EventFunction<I>::Vu2RidDescribe(::Vu2Rid::ClassBuilder<EventFunction<I>>&) {}

    class ExecuteEvents : public System::Object
    {
        VU2RID_CLASS(ExecuteEvents, System::Object)
    public:
        typedef System::Collections::Generic::List<System::Object*> HandlerList;
        typedef System::Collections::Generic::List<Transform*> TransformList;
        typedef System::Collections::Generic::List<Component*> ComponentList;

        // The event function of each interface, made on first use.
        template<class I>
        static inline EventFunction<I>* s_EventFunction = nullptr;
        static ZuvevEngine::UI::ObjectPool<HandlerList*>* s_HandlerListPool;

        static EventFunction<IPointerEnterHandler>* get_pointerEnterHandler() { return EventFunctionOf<IPointerEnterHandler>(); }
        static EventFunction<IPointerExitHandler>* get_pointerExitHandler() { return EventFunctionOf<IPointerExitHandler>(); }
        static EventFunction<IPointerDownHandler>* get_pointerDownHandler() { return EventFunctionOf<IPointerDownHandler>(); }
        static EventFunction<IPointerUpHandler>* get_pointerUpHandler() { return EventFunctionOf<IPointerUpHandler>(); }
        static EventFunction<IPointerClickHandler>* get_pointerClickHandler() { return EventFunctionOf<IPointerClickHandler>(); }
        static EventFunction<IInitializePotentialDragHandler>* get_initializePotentialDrag()
        {
            return EventFunctionOf<IInitializePotentialDragHandler>();
        }
        static EventFunction<IBeginDragHandler>* get_beginDragHandler() { return EventFunctionOf<IBeginDragHandler>(); }
        static EventFunction<IDragHandler>* get_dragHandler() { return EventFunctionOf<IDragHandler>(); }
        static EventFunction<IEndDragHandler>* get_endDragHandler() { return EventFunctionOf<IEndDragHandler>(); }
        static EventFunction<IDropHandler>* get_dropHandler() { return EventFunctionOf<IDropHandler>(); }
        static EventFunction<IScrollHandler>* get_scrollHandler() { return EventFunctionOf<IScrollHandler>(); }
        static EventFunction<IUpdateSelectedHandler>* get_updateSelectedHandler() { return EventFunctionOf<IUpdateSelectedHandler>(); }
        static EventFunction<ISelectHandler>* get_selectHandler() { return EventFunctionOf<ISelectHandler>(); }
        static EventFunction<IDeselectHandler>* get_deselectHandler() { return EventFunctionOf<IDeselectHandler>(); }
        static EventFunction<IMoveHandler>* get_moveHandler() { return EventFunctionOf<IMoveHandler>(); }
        static EventFunction<ISubmitHandler>* get_submitHandler() { return EventFunctionOf<ISubmitHandler>(); }
        static EventFunction<ICancelHandler>* get_cancelHandler() { return EventFunctionOf<ICancelHandler>(); }

        template<class I>
        static EventFunction<I>* EventFunctionOf()
        {
            if (__builtin_expect(s_EventFunction<I> == nullptr, 0))
                s_EventFunction<I> = Vu2Rid::NewDelegate<EventFunction<I>, &ExecuteEvents::Adapter<I>>();
            return s_EventFunction<I>;
        }

        // The adapter behind I's event function ("Execute" in the image):
        // converts the data to the interface's event data type (an
        // ArgumentException naming both types when it is another) and calls
        // the interface method.
        template<class I>
        static void Adapter(System::Object* handler, BaseEventData* eventData)
        {
            typedef typename HandlerTraits<I>::EventData Data;
            Data* data;
            if constexpr (std::is_same_v<Data, BaseEventData>)
                data = eventData;
            else
                data = ValidateEventData<Data>(eventData);
            Vu2Rid::AsInterface<I>(handler).Call(HandlerTraits<I>::kMethod, data);
        }

        // data as T; ArgumentException naming data's type and T when it is
        // another type, NullReferenceException for null.
        template<class T>
        static T* ValidateEventData(BaseEventData* data)
        {
            if (data == nullptr)
                Vu2Rid::RaiseNullReference();
            T* typed = Vu2Rid::As<T>(data);
            if (typed == nullptr)
                RaiseInvalidEventData(data, Vu2Rid::ClassOf<T>());
            return typed;
        }

        // Whether the component implements I and, when it is a behaviour, is
        // active and enabled.
        template<class I>
        static bool ShouldSendToComponent(Component* component)
        {
            if (!Vu2Rid::AsInterface<I>(component))
                return false;
            Behaviour* behaviour = Vu2Rid::As<Behaviour>(component);
            return behaviour == nullptr || behaviour->get_isActiveAndEnabled();
        }

        // Appends go's components for which ShouldSendToComponent<I> holds, in
        // component order; nothing for a null, destroyed or inactive object.
        // A null list raises ArgumentException.
        template<class I>
        static void GetEventList(GameObject* go, HandlerList* results)
        {
            if (results == nullptr)
                RaiseNullResults();
            if (!ObjectRef<GameObject>(go) || !go->get_activeInHierarchy())
                return;
            ComponentList* components = UI::ListPool<Component*>::Get();
            go->GetComponents<Component>(components);
            int32_t count = components->get_Count();
            for (int32_t i = 0; i < count; ++i)
            {
                Component* component = components->get_Item(i);
                if (ShouldSendToComponent<I>(component))
                    results->Add(component);
            }
            UI::ListPool<Component*>::Release(components);
        }

        template<class I>
        static bool CanHandleEvent(GameObject* go)
        {
            HandlerList* handlers = HandlerListPool()->Get();
            GetEventList<I>(go, handlers);
            bool any = handlers->get_Count() != 0;
            HandlerListPool()->Release(handlers);
            return any;
        }

        // root or its nearest ancestor with a handler of I; null when none.
        template<class I>
        static GameObject* GetEventHandler(GameObject* root)
        {
            if (root == nullptr)
                return nullptr;
            ObjectRef<Transform> t = root->get_transform();
            while (t)
            {
                GameObject* go = t->get_gameObject();
                if (CanHandleEvent<I>(go))
                    return go;
                t = t->get_parent();
            }
            return nullptr;
        }

        // Calls functor on every handler of I on target, in component order;
        // true when there was at least one (not that they succeeded). A null
        // functor raises ArgumentNullException.
        template<class I>
        static bool Execute(GameObject* target, BaseEventData* eventData, EventFunction<I>* functor)
        {
            if (functor == nullptr)
                Vu2Rid::RaiseArgumentNull("functor");
            HandlerList* handlers = HandlerListPool()->Get();
            GetEventList<I>(target, handlers);
            int32_t count = handlers->get_Count();
            for (int32_t i = 0; i < count; ++i)
            {
                System::Object* handler = handlers->get_Item(i);
                if (!Vu2Rid::AsInterface<I>(handler))
                {
                    LogNotAHandler(handler, Vu2Rid::ClassOf<I>());
                    continue;
                }
                try
                {
                    functor->Invoke(handler, eventData);
                }
                catch (const Vu2Rid::ManagedException& e)
                {
                    Debug::LogException(e.Get());
                }
            }
            HandlerListPool()->Release(handlers);
            return count > 0;
        }

        // Execute on root and then on each ancestor, stopping at the first
        // that had a handler, which is answered; null when none. The walked
        // chain is this call's own pooled list, so a handler's own dispatch
        // leaves it alone.
        template<class I>
        static GameObject* ExecuteHierarchy(GameObject* root, BaseEventData* eventData, EventFunction<I>* callbackFunction)
        {
            if (callbackFunction == nullptr)
                Vu2Rid::RaiseArgumentNull("functor");
            TransformList* chain = UI::ListPool<Transform*>::Get();
            GetEventChain(root, chain);
            GameObject* handled = nullptr;
            int32_t count = chain->get_Count();
            for (int32_t i = 0; i < count && handled == nullptr; ++i)
            {
                GameObject* go = chain->get_Item(i)->get_gameObject();
                if (Execute<I>(go, eventData, callbackFunction))
                    handled = go;
            }
            UI::ListPool<Transform*>::Release(chain);
            return handled;
        }

        // Clears eventChain, then fills it with root's transform and each of
        // its ancestors, the top-most last; empty for a null root.
        static void GetEventChain(GameObject* root, TransformList* eventChain);

    private:
        static UI::ObjectPool<HandlerList*>* HandlerListPool();
        [[noreturn]] static void RaiseInvalidEventData(BaseEventData* data, Vu2RidClass* expected);
        [[noreturn]] static void RaiseNullResults();
        static void LogNotAHandler(System::Object* handler, Vu2RidClass* expected);
    };

    // Registers the handler interfaces, the event functions, ExecuteEvents
    // with every closed dispatch operation, and the pools it uses.
    void RegisterExecuteEventsClasses(Vu2RidImage* image, const char* nameSpace);
}
