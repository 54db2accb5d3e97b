#pragma once
// ZuvevEngine.UI.ListPool<T>: one process-wide pool of List<T> per element
// type. A released list is cleared; Get hands out an empty list. Main thread.
//
// Each element type used is registered once (RegisterListPool<T>), which
// registers its list, pool and the pool's types.

#include "UIFramework/Utility/ObjectPool.h"

namespace ZuvevEngine::UI
{
    template<class T>
    class ListPool : public System::Object
    {
        VU2RID_CLASS(ListPool, System::Object)
    public:
        typedef System::Collections::Generic::List<T> List;

        static inline ObjectPool<List*>* s_ListPool = nullptr;

        static List* Get() { return Pool()->Get(); }
        static void Release(List* toRelease) { Pool()->Release(toRelease); }

        // The pool's release action; a null list raises NullReferenceException.
        static void ClearList(List* list)
        {
            if (list == nullptr)
                Vu2Rid::RaiseNullReference();
            list->Clear();
        }

    private:
        // Made on first use.
        static ObjectPool<List*>* Pool()
        {
            if (__builtin_expect(s_ListPool == nullptr, 0))
            {
                typedef typename ObjectPool<List*>::Action Action;
                s_ListPool = Vu2Rid::New<ObjectPool<List*>>(static_cast<Action*>(nullptr),
                                                            Vu2Rid::NewDelegate<Action, &ListPool::ClearList>());
            }
            return s_ListPool;
        }
    };

    template<class T>
    void ListPool<T>::Vu2RidDescribe(::Vu2Rid::ClassBuilder<ListPool<T>>& c)
    {
        c.template StaticField<&ListPool<T>::s_ListPool>("s_ListPool", kVu2RidFieldPrivate);
        c.template Method<&ListPool<T>::Get>("Get");
        c.template Method<&ListPool<T>::Release>("Release");
        c.template PrivateMethod<&ListPool<T>::ClearList>("ClearList");
    }

    // Registers List<T>, its pool and ListPool<T>, once.
    template<class T>
    void RegisterListPool()
    {
        Vu2Rid::RegisterListOnce<T>();
        RegisterObjectPool<System::Collections::Generic::List<T>*>();
        Vu2RidClass* element = Detail::ArgumentClass<T>();
        Vu2Rid::RegisterGenericInstanceOnce<ListPool<T>>(Detail::ListPoolDefinition(), {element});
    }
}
