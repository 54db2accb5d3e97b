#pragma once
// ZuvevEngine.UI.ObjectPool<T>: a stack of reusable objects with counters and
// optional actions run on every element handed out and released. T is a
// pointer to a script class with a parameterless constructor. Main thread.
//
// Each closed pool is registered once (RegisterObjectPool<T>); its stack and
// actions are closed types of their own, registered with it.

#include <cstdint>

#include "EngineScriptingAPI/Logging/Debug.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidStack.h"

namespace ZuvevEngine::UI
{
    template<class T>
    class ObjectPool : public System::Object
    {
        static_assert(std::is_pointer_v<T>, "a pool holds references to script objects");
        VU2RID_CLASS(ObjectPool, System::Object)
    public:
        typedef std::remove_pointer_t<T> Element;
        typedef System::Action<T> Action;

        System::Collections::Generic::Stack<T>* m_Stack;
        Action* m_ActionOnGet;
        Action* m_ActionOnRelease;
        int32_t m_CountAll;

        // Either action may be null.
        void Ctor(Action* actionOnGet, Action* actionOnRelease)
        {
            m_Stack = System::Collections::Generic::Stack<T>::New();
            m_ActionOnGet = actionOnGet;
            m_ActionOnRelease = actionOnRelease;
        }

        int32_t get_countAll() { return m_CountAll; }
        int32_t get_countActive() { return m_CountAll - get_countInactive(); }
        int32_t get_countInactive() { return m_Stack->get_Count(); }

        // A released element, or a new one (counted) when none waits.
        T Get()
        {
            T element;
            if (m_Stack->get_Count() == 0)
            {
                element = Vu2Rid::New<Element>();
                ++m_CountAll;
            }
            else
                element = m_Stack->Pop();
            if (m_ActionOnGet != nullptr)
                m_ActionOnGet->Invoke(element);
            return element;
        }

        // Releasing the element on top of the stack again is a caller error:
        // it is logged and the element is not pushed a second time, so it is
        // never handed to two borrowers.
        void Release(T element)
        {
            if (m_Stack->get_Count() > 0 && m_Stack->Peek() == element)
            {
                Debug::LogError(Vu2Rid::NewString("ObjectPool.Release: the element is already in the pool; it is not released again."));
                return;
            }
            if (m_ActionOnRelease != nullptr)
                m_ActionOnRelease->Invoke(element);
            m_Stack->Push(element);
        }
    };

    template<class T>
    void ObjectPool<T>::Vu2RidDescribe(::Vu2Rid::ClassBuilder<ObjectPool<T>>& c)
    {
        typedef ObjectPool<T> P;
        c.template Field<&P::m_Stack>("m_Stack", kVu2RidFieldPrivate);
        c.template Field<&P::m_ActionOnGet>("m_ActionOnGet", kVu2RidFieldPrivate);
        c.template Field<&P::m_ActionOnRelease>("m_ActionOnRelease", kVu2RidFieldPrivate);
        c.template Field<&P::m_CountAll>("<countAll>k__BackingField", kVu2RidFieldPrivate);
        c.template Constructor<&P::Ctor>();
        c.template Method<&P::get_countAll>("get_countAll");
        c.template Method<&P::get_countActive>("get_countActive");
        c.template Method<&P::get_countInactive>("get_countInactive");
        c.template Method<&P::Get>("Get");
        c.template Method<&P::Release>("Release");
    }

    namespace Detail
    {
        // The open "ObjectPool`1", "ListPool`1" and "IndexedSet`1" of the UI
        // image (RegisterUtilityClasses registers them).
        Vu2RidClass* ObjectPoolDefinition();
        Vu2RidClass* ListPoolDefinition();
        Vu2RidClass* IndexedSetDefinition();

        // The class record of a generic argument: a script class for a
        // reference, else the value type.
        template<class T>
        Vu2RidClass* ArgumentClass()
        {
            if constexpr (std::is_pointer_v<T>)
                return Vu2Rid::ClassOf<std::remove_pointer_t<T>>();
            else
                return Vu2Rid::ClassOf<T>();
        }
    }

    // Registers ObjectPool<T> with its stack and action types, once.
    template<class T>
    void RegisterObjectPool()
    {
        typedef std::remove_pointer_t<T> Element;
        Vu2RidClass* element = Vu2Rid::ClassOf<Element>();
        Vu2Rid::RegisterGenericInstanceOnce<System::Collections::Generic::Stack<T>>(Vu2Rid::StackDefinition(), {element});
        Vu2RidClass* action = vu2rid_class_from_name(vu2rid_get_corlib(), "System", "Action`1");
        Vu2Rid::RegisterGenericInstanceOnce<System::Action<T>>(action, {element});
        Vu2Rid::RegisterGenericInstanceOnce<ObjectPool<T>>(Detail::ObjectPoolDefinition(), {element});
    }
}
