#include "UIFramework/EventSystem/ExecuteEvents.h"

#include <string>

#include "UIFramework/EventSystem/EventSystem.h"

namespace ZuvevEngine::EventSystems
{
    UI::ObjectPool<ExecuteEvents::HandlerList*>* ExecuteEvents::s_HandlerListPool = nullptr;

    namespace
    {
        std::string FullNameOf(Vu2RidClass* klass)
        {
            std::string nameSpace = vu2rid_class_get_namespace(klass);
            return (nameSpace.empty() ? "" : nameSpace + ".") + vu2rid_class_get_name(klass);
        }
    }

    UI::ObjectPool<ExecuteEvents::HandlerList*>* ExecuteEvents::HandlerListPool()
    {
        if (__builtin_expect(s_HandlerListPool == nullptr, 0))
        {
            typedef UI::ObjectPool<HandlerList*>::Action Action;
            s_HandlerListPool = Vu2Rid::New<UI::ObjectPool<HandlerList*>>(static_cast<Action*>(nullptr),
                                                                          Vu2Rid::NewDelegate<Action, &UI::ListPool<System::Object*>::ClearList>());
        }
        return s_HandlerListPool;
    }

    void ExecuteEvents::GetEventChain(GameObject* root, TransformList* eventChain)
    {
        eventChain->Clear();
        if (!ObjectRef<GameObject>(root))
            return;
        ObjectRef<Transform> t = root->get_transform();
        while (t)
        {
            eventChain->Add(t.Get());
            t = t->get_parent();
        }
    }

    void ExecuteEvents::RaiseInvalidEventData(BaseEventData* data, Vu2RidClass* expected)
    {
        std::string message = "The event data is a " + FullNameOf(vu2rid_object_get_class(data)) + ", not the " + FullNameOf(expected) +
                              " the event expects.";
        Vu2Rid::RaiseException("System", "ArgumentException", message.c_str());
    }

    void ExecuteEvents::RaiseNullResults()
    {
        auto* error = Vu2Rid::New<System::ArgumentException>(Vu2Rid::NewString("Results array is null"));
        error->m_ParamName = Vu2Rid::NewString("results");
        vu2rid_raise_exception(error);
    }

    void ExecuteEvents::LogNotAHandler(System::Object* handler, Vu2RidClass* expected)
    {
        std::string message = FullNameOf(vu2rid_object_get_class(handler)) + " is no " + FullNameOf(expected) + ".";
        Debug::LogException(Vu2Rid::New<System::Exception>(Vu2Rid::NewString(message.c_str())));
    }

    namespace
    {
        // The closed event function and dispatch operations of each interface.
        struct RegisterHandlerInterface
        {
            Vu2RidImage* image;
            const char* nameSpace;
            Vu2RidClass* eventFunctionDefinition;
            template<class I>
            void operator()() const
            {
                Vu2Rid::RegisterInterface<I>(image, nameSpace, HandlerTraits<I>::kName);
                Vu2Rid::RegisterGenericInstanceOnce<EventFunction<I>>(eventFunctionDefinition, {Vu2Rid::ClassOf<I>()});
            }
        };
    }

    void RegisterExecuteEventsClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterInterface<IEventSystemHandler>(image, nameSpace, "IEventSystemHandler");
        Vu2RidClass* eventFunction = Vu2Rid::RegisterGenericDefinition(image, nameSpace, "EventFunction`1", Vu2Rid::ClassOf<System::MulticastDelegate>());
        ForEachHandlerInterface(RegisterHandlerInterface{image, nameSpace, eventFunction});
        UI::RegisterListPool<Component*>();
        UI::RegisterListPool<Transform*>();
        UI::RegisterListPool<System::Object*>();
        UI::RegisterObjectPool<ExecuteEvents::HandlerList*>();
        Vu2Rid::RegisterClass<ExecuteEvents>(image, nameSpace, "ExecuteEvents");
    }
}

namespace
{
    using ZuvevEngine::EventSystems::ExecuteEvents;

    // Each interface's event function (its static and accessor), adapter
    // ("Execute") and closed dispatch operations.
    struct DescribeInterfaceMembers
    {
        Vu2Rid::ClassBuilder<ExecuteEvents>& c;
        Vu2Rid::MemberBuilder<Vu2RidMethod> adapter, execute, hierarchy, handler, canHandle, eventList, shouldSend;
        template<class I>
        void operator()() const
        {
            typedef ZuvevEngine::EventSystems::HandlerTraits<I> Traits;
            std::string function = Traits::kFunctionName;
            std::string field = "s_" + function;
            field[2] = static_cast<char>(field[2] - 'a' + 'A');
            c.StaticField<&ExecuteEvents::s_EventFunction<I>>(field.c_str(), kVu2RidFieldPrivate);
            c.Method<&ExecuteEvents::EventFunctionOf<I>>(("get_" + function).c_str());
            c.Inflated<&ExecuteEvents::Adapter<I>>("Execute", adapter);
            c.Inflated<&ExecuteEvents::Execute<I>>("Execute", execute);
            c.Inflated<&ExecuteEvents::ExecuteHierarchy<I>>("ExecuteHierarchy", hierarchy);
            c.Inflated<&ExecuteEvents::GetEventHandler<I>>("GetEventHandler", handler);
            c.Inflated<&ExecuteEvents::CanHandleEvent<I>>("CanHandleEvent", canHandle);
            c.Inflated<&ExecuteEvents::GetEventList<I>>("GetEventList", eventList);
            c.Inflated<&ExecuteEvents::ShouldSendToComponent<I>>("ShouldSendToComponent", shouldSend);
        }
    };
}

VU2RID_DESCRIBE(ZuvevEngine::EventSystems::ExecuteEvents)
{
    using namespace ZuvevEngine;
    using namespace ZuvevEngine::EventSystems;
    c.StaticField<&Self::s_HandlerListPool>("s_HandlerListPool", kVu2RidFieldPrivate);
    DescribeInterfaceMembers members{
        c,
        c.GenericDefinition<void(System::Object*, BaseEventData*)>("Execute", true),
        c.GenericDefinition<bool(GameObject*, BaseEventData*, System::Object*)>("Execute", true),
        c.GenericDefinition<GameObject*(GameObject*, BaseEventData*, System::Object*)>("ExecuteHierarchy", true),
        c.GenericDefinition<GameObject*(GameObject*)>("GetEventHandler", true),
        c.GenericDefinition<bool(GameObject*)>("CanHandleEvent", true),
        c.GenericDefinition<void(GameObject*, Self::HandlerList*)>("GetEventList", true),
        c.GenericDefinition<bool(Component*)>("ShouldSendToComponent", true),
    };
    ForEachHandlerInterface(members);
    auto validate = c.GenericDefinition<System::Object*(BaseEventData*)>("ValidateEventData", true);
    c.Inflated<&Self::ValidateEventData<PointerEventData>>("ValidateEventData", validate);
    c.Inflated<&Self::ValidateEventData<AxisEventData>>("ValidateEventData", validate);
    c.Inflated<&Self::ValidateEventData<BaseEventData>>("ValidateEventData", validate);
    VU2RID_PRIVATE_METHOD(GetEventChain);
}
