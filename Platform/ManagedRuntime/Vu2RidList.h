#pragma once
// System.Collections.Generic.List<T>: a growable managed array. The backing
// array is at byte 16, the count at 24 and the version at 28 (engine calls
// read and fill lists in place); the static empty array is the first
// declared field. Elements live in the managed array, so the collector and
// the liveness walk see them. Changing the list bumps its version, and an
// enumeration that sees another version raises InvalidOperationException.
//
// Every closed list used is registered once:
//   Vu2Rid::RegisterGenericInstance<List<int32_t>>(Vu2Rid::ListDefinition(), {ClassOf<int32_t>()});
// or, for a list several groups of one assembly use, Vu2Rid::RegisterListOnce<int32_t>().

#include <cstring>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidCollectionSupport.h"

namespace Vu2Rid
{
    // The open "List`1" of the core library, for registering closed lists.
    Vu2RidClass* ListDefinition();
    [[noreturn]] void RaiseListIndex();
}

namespace System::Collections::Generic
{
    template<class T>
    class List : public Object
    {
        VU2RID_CLASS(List, Object)
    public:
        static inline System::Array* s_EmptyArray = nullptr;
        Vu2Rid::ArrayOf<T> _items;
        int32_t _size;
        int32_t _version;

        // A new list of the registered closed type, constructed.
        static List* New(int32_t capacity = 0)
        {
            auto* list = static_cast<List*>(vu2rid_object_new(vu2rid_domain_get(), Vu2Rid::ClassOf<List>()));
            if (list == nullptr)
                Vu2Rid::RaiseException("System", "NotSupportedException", "The list type is not registered.");
            list->Ctor(capacity);
            return list;
        }

        void Ctor() { _items = Empty(); }
        void Ctor(int32_t capacity)
        {
            if (capacity < 0)
                Vu2Rid::RaiseException("System", "ArgumentOutOfRangeException", "Non-negative number required.");
            _items = capacity == 0 ? Empty() : Vu2Rid::ArrayOf<T>::New(static_cast<uintptr_t>(capacity));
        }

        int32_t get_Count() const { return _size; }
        int32_t get_Capacity() const { return static_cast<int32_t>(_items.Length()); }
        void set_Capacity(int32_t capacity)
        {
            if (capacity < _size)
                Vu2Rid::RaiseException("System", "ArgumentOutOfRangeException", "capacity was less than the current size.");
            if (capacity == get_Capacity())
                return;
            Vu2Rid::ArrayOf<T> items = capacity == 0 ? Empty() : Vu2Rid::ArrayOf<T>::New(static_cast<uintptr_t>(capacity));
            if (_size > 0)
                memcpy(static_cast<void*>(Data(items)), Data(_items), static_cast<size_t>(_size) * sizeof(T));
            _items = items;
        }

        T get_Item(int32_t index) const
        {
            if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(_size))
                Vu2Rid::RaiseListIndex();
            return Elements()[index];
        }
        void set_Item(int32_t index, T value)
        {
            if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(_size))
                Vu2Rid::RaiseListIndex();
            Elements()[index] = value;
            ++_version;
        }

        void Add(T value)
        {
            if (__builtin_expect(static_cast<uintptr_t>(_size) == _items.Length(), 0))
                Grow(_size + 1);
            Elements()[_size++] = value;
            ++_version;
        }
        void AddRange(List* other)
        {
            if (other == nullptr)
                Vu2Rid::RaiseArgumentNull("collection");
            InsertRange(_size, Data(other->_items), other->_size);
        }
        void AddRange(Vu2Rid::ArrayOf<T> values)
        {
            if (!values)
                Vu2Rid::RaiseArgumentNull("collection");
            InsertRange(_size, Data(values), static_cast<int32_t>(values.Length()));
        }
        void Insert(int32_t index, T value)
        {
            if (static_cast<uint32_t>(index) > static_cast<uint32_t>(_size))
                Vu2Rid::RaiseException("System", "ArgumentOutOfRangeException", "Index must be within the bounds of the List.");
            InsertRange(index, &value, 1);
        }

        bool Remove(T value)
        {
            int32_t index = IndexOf(value);
            if (index < 0)
                return false;
            RemoveAt(index);
            return true;
        }
        void RemoveAt(int32_t index)
        {
            if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(_size))
                Vu2Rid::RaiseListIndex();
            T* data = Data(_items);
            memmove(static_cast<void*>(data + index), data + index + 1, static_cast<size_t>(_size - index - 1) * sizeof(T));
            --_size;
            memset(static_cast<void*>(data + _size), 0, sizeof(T));
            ++_version;
        }
        // Removes the elements the predicate (a Predicate delegate or a C++
        // callable) matches, keeping the others' order; answers how many went.
        template<class P>
        int32_t RemoveAll(const P& match)
        {
            T* data = Data(_items);
            int32_t kept = 0;
            for (int32_t i = 0; i < _size; ++i)
            {
                T value = data[i];
                if (!Vu2Rid::Detail::Call(match, value))
                    data[kept++] = value;
            }
            int32_t removed = _size - kept;
            if (removed > 0)
            {
                memset(static_cast<void*>(data + kept), 0, static_cast<size_t>(removed) * sizeof(T));
                _size = kept;
                ++_version;
            }
            return removed;
        }
        void Clear()
        {
            if (_size > 0)
                memset(static_cast<void*>(Data(_items)), 0, static_cast<size_t>(_size) * sizeof(T));
            _size = 0;
            ++_version;
        }

        bool Contains(T value) const { return IndexOf(value) >= 0; }
        int32_t IndexOf(T value) const
        {
            const T* data = Data(_items);
            for (int32_t i = 0; i < _size; ++i)
                if (Vu2Rid::EqualityOf<T>::Equals(data[i], value))
                    return i;
            return -1;
        }
        // The first element the predicate matches, else the default value.
        template<class P>
        T Find(const P& match) const
        {
            const T* data = Data(_items);
            for (int32_t i = 0; i < _size; ++i)
                if (Vu2Rid::Detail::Call(match, data[i]))
                    return data[i];
            return T{};
        }

        void Sort()
        {
            Vu2Rid::SortRange(_items, 0, _size, [](const T& a, const T& b) { return Vu2Rid::ComparerOf<T>::Compare(a, b); });
            ++_version;
        }
        // comparison: a Comparison delegate or a C++ callable answering <0, 0, >0.
        template<class C>
        void Sort(const C& comparison)
        {
            Vu2Rid::SortRange(_items, 0, _size, comparison);
            ++_version;
        }

        Vu2Rid::ArrayOf<T> ToArray() const
        {
            Vu2Rid::ArrayOf<T> copy = Vu2Rid::ArrayOf<T>::New(static_cast<uintptr_t>(_size));
            if (_size > 0)
                memcpy(static_cast<void*>(Data(copy)), Data(_items), static_cast<size_t>(_size) * sizeof(T));
            return copy;
        }

        // C++ enumeration, as foreach: for (T value : *list). Checks the version at each step.
        class Iterator
        {
        public:
            Iterator(const List* list, int32_t index) : m_List(list), m_Index(index), m_Version(list->_version) {}
            T operator*() const { return Data(m_List->_items)[m_Index]; }
            Iterator& operator++()
            {
                if (m_Version != m_List->_version)
                    Vu2Rid::RaiseCollectionModified();
                ++m_Index;
                return *this;
            }
            bool operator!=(const Iterator&) const
            {
                if (m_Version != m_List->_version)
                    Vu2Rid::RaiseCollectionModified();
                return m_Index < m_List->_size;
            }

        private:
            const List* m_List;
            int32_t m_Index;
            int32_t m_Version;
        };
        Iterator begin() const { return Iterator(this, 0); }
        Iterator end() const { return Iterator(this, _size); }

        // The IEnumerator object (boxing value elements), for calls by name.
        System::Collections::CollectionEnumerator* GetEnumerator()
        {
            return System::Collections::CollectionEnumerator::New(this, &Step, _version);
        }

    private:
        // The backing array's elements where it is known to exist (an index
        // below the count, or after growing).
        T* Elements() const { return _items.array->template Data<T>(); }
        // Null before the constructor ran (the list is empty then).
        static T* Data(Vu2Rid::ArrayOf<T> items) { return items.array != nullptr ? items.array->template Data<T>() : nullptr; }

        static Vu2Rid::ArrayOf<T> Empty()
        {
            if (s_EmptyArray == nullptr)
                s_EmptyArray = Vu2Rid::ArrayOf<T>::New(0).array;
            return Vu2Rid::ArrayOf<T>{s_EmptyArray};
        }

        __attribute__((noinline)) void Grow(int32_t needed)
        {
            int32_t capacity = _items.Length() == 0 ? 4 : static_cast<int32_t>(_items.Length()) * 2;
            set_Capacity(capacity < needed ? needed : capacity);
        }

        void InsertRange(int32_t index, const T* values, int32_t count)
        {
            if (count == 0)
                return;
            // values may be this list's own elements: copy them before moving.
            Vu2Rid::ArrayOf<T> source = Vu2Rid::ArrayOf<T>::New(static_cast<uintptr_t>(count));
            memcpy(static_cast<void*>(Data(source)), values, static_cast<size_t>(count) * sizeof(T));
            if (static_cast<uintptr_t>(_size + count) > _items.Length())
                Grow(_size + count);
            T* data = Data(_items);
            memmove(static_cast<void*>(data + index + count), data + index, static_cast<size_t>(_size - index) * sizeof(T));
            memcpy(static_cast<void*>(data + index), Data(source), static_cast<size_t>(count) * sizeof(T));
            _size += count;
            ++_version;
        }

        static bool Step(Object* collection, int32_t* position, int32_t version, Object** current)
        {
            auto* list = static_cast<List*>(collection);
            if (version != list->_version)
                Vu2Rid::RaiseCollectionModified();
            if (*position >= list->_size)
                return false;
            *current = Vu2Rid::AsObject(Data(list->_items)[(*position)++]);
            return true;
        }
    };

    template<class T>
    void List<T>::Vu2RidDescribe(::Vu2Rid::ClassBuilder<List<T>>& c)
    {
        c.template StaticField<&List<T>::s_EmptyArray>("_emptyArray", kVu2RidFieldPrivate);
        c.template Field<&List<T>::_items>("_items", kVu2RidFieldPrivate);
        c.template Field<&List<T>::_size>("_size", kVu2RidFieldPrivate);
        c.template Field<&List<T>::_version>("_version", kVu2RidFieldPrivate);
        c.template Constructor<static_cast<void (List<T>::*)()>(&List<T>::Ctor)>();
        c.template Constructor<static_cast<void (List<T>::*)(int32_t)>(&List<T>::Ctor)>();
        c.template Method<&List<T>::get_Count>("get_Count");
        c.template Method<&List<T>::get_Capacity>("get_Capacity");
        c.template Method<&List<T>::set_Capacity>("set_Capacity");
        c.template Method<&List<T>::get_Item>("get_Item");
        c.template Method<&List<T>::set_Item>("set_Item");
        c.template Method<&List<T>::Add>("Add");
        c.template Method<&List<T>::Insert>("Insert");
        c.template Method<&List<T>::Remove>("Remove");
        c.template Method<&List<T>::RemoveAt>("RemoveAt");
        c.template Method<&List<T>::Clear>("Clear");
        c.template Method<&List<T>::Contains>("Contains");
        c.template Method<&List<T>::IndexOf>("IndexOf");
        c.template Method<&List<T>::ToArray>("ToArray");
        c.template Method<&List<T>::GetEnumerator>("GetEnumerator");
        c.template Implements<System::Collections::IEnumerable>();
    }
}

namespace Vu2Rid
{
    // The closed List<T> for a list type several groups of one assembly use.
    template<class T>
    void RegisterListOnce()
    {
        RegisterGenericInstanceOnce<System::Collections::Generic::List<T>>(ListDefinition(), {ClassOf<T>()});
    }
}
