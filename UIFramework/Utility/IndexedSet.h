#pragma once
// ZuvevEngine.UI.IndexedSet<T>: a list of unique elements that are found,
// tested and removed in constant time; removal moves the last element into
// the freed place, so the set keeps no order. Elements compare by their
// default equality (engine objects by instance ID). Walk it by index from 0
// to Count - 1: the enumerators are refused. Main thread.
//
// Each closed set is registered once (RegisterIndexedSet<T>).

#include <cstdint>

#include "Platform/ManagedRuntime/Vu2RidDictionary.h"
#include "UIFramework/Utility/ObjectPool.h"

namespace ZuvevEngine::UI
{
    template<class T>
    class IndexedSet : public System::Object
    {
        VU2RID_CLASS(IndexedSet, System::Object)
    public:
        typedef System::Collections::Generic::List<T> List;
        typedef System::Collections::Generic::Dictionary<T, int32_t> Map;

        List* m_List;
        Map* m_Dictionary;

        void Ctor()
        {
            m_List = List::New();
            m_Dictionary = Map::New();
        }

        // The element must not be present: the map refuses a duplicate with
        // its ArgumentException before the list changes (AddUnique tests first).
        void Add(T item)
        {
            m_Dictionary->Add(item, m_List->get_Count());
            m_List->Add(item);
        }
        bool AddUnique(T item)
        {
            if (m_Dictionary->ContainsKey(item))
                return false;
            Add(item);
            return true;
        }
        bool Remove(T item)
        {
            int32_t index = -1;
            if (!m_Dictionary->TryGetValue(item, index))
                return false;
            RemoveAt(index);
            return true;
        }
        // An index outside 0 to Count - 1 raises the list's ArgumentOutOfRangeException.
        void RemoveAt(int32_t index)
        {
            T item = m_List->get_Item(index);
            m_Dictionary->Remove(item);
            int32_t last = m_List->get_Count() - 1;
            if (index != last)
            {
                T moved = m_List->get_Item(last);
                m_List->set_Item(index, moved);
                m_Dictionary->set_Item(moved, index);
            }
            m_List->RemoveAt(last);
        }
        bool Contains(T item) { return m_Dictionary->ContainsKey(item); }
        int32_t IndexOf(T item)
        {
            int32_t index = -1;
            return m_Dictionary->TryGetValue(item, index) ? index : -1;
        }
        T get_Item(int32_t index) { return m_List->get_Item(index); }
        void set_Item(int32_t index, T item)
        {
            T old = m_List->get_Item(index);
            m_Dictionary->Remove(old);
            m_List->set_Item(index, item);
            m_Dictionary->Add(item, index);
        }
        int32_t get_Count() { return m_List->get_Count(); }
        bool get_IsReadOnly() { return false; }
        void Clear()
        {
            m_List->Clear();
            m_Dictionary->Clear();
        }
        void CopyTo(Vu2Rid::ArrayOf<T> array, int32_t arrayIndex)
        {
            if (!array)
                Vu2Rid::RaiseArgumentNull("array");
            int32_t count = m_List->get_Count();
            if (arrayIndex < 0 || static_cast<uintptr_t>(arrayIndex) + static_cast<uintptr_t>(count) > array.Length())
                Vu2Rid::RaiseException("System", "ArgumentException", "Destination array is not long enough to copy all the items.");
            for (int32_t i = 0; i < count; ++i)
                array[static_cast<uintptr_t>(arrayIndex + i)] = m_List->get_Item(i);
        }
        void Insert(int32_t, T)
        {
            Vu2Rid::RaiseException("System", "NotSupportedException",
                                   "Random Access is not supported by IndexedSet: it keeps no order, so a position to insert at means nothing.");
        }
        System::Object* GetEnumerator()
        {
            Vu2Rid::RaiseException("System", "NotImplementedException", "IndexedSet is walked by index, not enumerated.");
        }

        // Removes every element the predicate accepts; the element moved
        // into a freed place is tested next. A Predicate delegate or a C++ callable.
        template<class P>
        void RemoveAll(const P& match)
        {
            int32_t i = 0;
            while (i < m_List->get_Count())
            {
                T item = m_List->get_Item(i);
                if (Vu2Rid::Detail::Call(match, item))
                    Remove(item);
                else
                    ++i;
            }
        }
        // Sorts with the comparison (unstable; a Comparison delegate or a C++
        // callable), then maps every element to its new index.
        template<class C>
        void Sort(const C& comparison)
        {
            m_List->Sort(comparison);
            for (int32_t i = 0; i < m_List->get_Count(); ++i)
                m_Dictionary->set_Item(m_List->get_Item(i), i);
        }
    };

    template<class T>
    void IndexedSet<T>::Vu2RidDescribe(::Vu2Rid::ClassBuilder<IndexedSet<T>>& c)
    {
        typedef IndexedSet<T> S;
        c.template Field<&S::m_List>("m_List", kVu2RidFieldPrivate);
        c.template Field<&S::m_Dictionary>("m_Dictionary", kVu2RidFieldPrivate);
        c.template Constructor<&S::Ctor>();
        c.template Method<&S::Add>("Add");
        c.template Method<&S::AddUnique>("AddUnique");
        c.template Method<&S::Remove>("Remove");
        c.template Method<&S::RemoveAt>("RemoveAt");
        c.template Method<&S::Contains>("Contains");
        c.template Method<&S::IndexOf>("IndexOf");
        c.template Method<&S::get_Item>("get_Item");
        c.template Method<&S::set_Item>("set_Item");
        c.template Method<&S::get_Count>("get_Count");
        c.template Method<&S::get_IsReadOnly>("get_IsReadOnly");
        c.template Method<&S::Clear>("Clear");
        c.template Method<&S::CopyTo>("CopyTo");
        c.template Method<&S::Insert>("Insert");
        c.template Method<&S::GetEnumerator>("GetEnumerator");
    }

    // Registers IndexedSet<T> with its list and map, once.
    template<class T>
    void RegisterIndexedSet()
    {
        Vu2RidClass* element = Detail::ArgumentClass<T>();
        Vu2Rid::RegisterListOnce<T>();
        Vu2Rid::RegisterGenericInstanceOnce<System::Collections::Generic::Dictionary<T, int32_t>>(
            Vu2Rid::DictionaryDefinition(), {element, Vu2Rid::ClassOf<int32_t>()});
        Vu2Rid::RegisterGenericInstanceOnce<IndexedSet<T>>(Detail::IndexedSetDefinition(), {element});
    }
}
