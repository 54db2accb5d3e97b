#pragma once
// Registration of the event classes, and of the closed types that events
// and their entries need: every closed generic in use has its own record,
// so a script library that declares an event over another type registers
// it here, once, with these helpers (each call after the first does
// nothing).
//
// Object-argument listeners stored in data name their parameter type at
// load time; the entry over that type is made through a table that
// RegisterObjectArgumentCalls<T> fills for each engine-object class T.

#include "EngineScriptingAPI/Events/ZuvevEvent.h"

namespace ZuvevEngine::Events
{
    // The event core and the instances the engine assembly uses; called
    // from the assembly's registration, after the engine-object classes.
    void RegisterEventClasses(Vu2RidImage* image);

    namespace Detail
    {
        // The open definition of a family ("ZuvevAction", "InvokableCall",
        // "ZuvevEvent", "CachedInvokableCall") for an arity of 1 to 4.
        Vu2RidClass* GenericDefinition(const char* family, size_t arity);

        using ObjectCallFactory = BaseInvokableCall* (*)(ZuvevEngine::Object* target, System::Reflection::MethodInfo* method,
                                                         ZuvevEngine::Object* argument);
        void AddObjectCallFactory(Vu2RidClass* argumentClass, ObjectCallFactory factory);
        // Null for a class without RegisterObjectArgumentCalls.
        ObjectCallFactory FindObjectCallFactory(Vu2RidClass* argumentClass);

        template<class C, class... T>
        void RegisterInstanceOnce(const char* family)
        {
            static const bool s_Registered =
                Vu2Rid::RegisterGenericInstance<C>(GenericDefinition(family, sizeof...(T)), {ArgumentClass<T>()...}) != nullptr;
            (void)s_Registered;
        }

        template<class T>
        BaseInvokableCall* NewObjectCall(ZuvevEngine::Object* target, System::Reflection::MethodInfo* method, ZuvevEngine::Object* argument)
        {
            return Vu2Rid::New<CachedInvokableCall<T*>>(target, method, static_cast<T*>(argument));
        }
    }

    // ZuvevAction<T...> and InvokableCall<T...> (one to four arguments).
    template<class... T>
    void RegisterListenerTypes()
    {
        static_assert(sizeof...(T) >= 1, "the parameterless types are registered with the event core");
        Detail::RegisterInstanceOnce<ZuvevAction<T...>, T...>("ZuvevAction");
        Detail::RegisterInstanceOnce<InvokableCall<T...>, T...>("InvokableCall");
    }

    // ZuvevEvent<T...> with its listener types.
    template<class... T>
    void RegisterTypedEvent()
    {
        RegisterListenerTypes<T...>();
        Detail::RegisterInstanceOnce<ZuvevEvent<T...>, T...>("ZuvevEvent");
    }

    // CachedInvokableCall<T> with its listener types.
    template<class T>
    void RegisterCachedCall()
    {
        RegisterListenerTypes<T>();
        Detail::RegisterInstanceOnce<CachedInvokableCall<T>, T>("CachedInvokableCall");
    }

    // The cached call over the engine-object class T, and its entry in the
    // table of object-argument listeners.
    template<class T>
    void RegisterObjectArgumentCalls()
    {
        static_assert(std::is_base_of_v<ZuvevEngine::Object, T>);
        RegisterCachedCall<T*>();
        Detail::AddObjectCallFactory(Vu2Rid::ClassOf<T>(), &Detail::NewObjectCall<T>);
    }
}
