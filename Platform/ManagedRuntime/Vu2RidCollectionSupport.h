#pragma once
// What the collections share: the default order of an element type, calling
// a predicate or comparison (a C++ callable, or a delegate object with a
// typed Invoke), sorting a managed array (Array.Sort, std::sort: unstable)
// and the managed enumerator object that the engine's calls by name get.

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "Platform/ManagedRuntime/Vu2RidObjectMethods.h"

namespace System::Collections
{
    // IEnumerator over any collection of the class library: each step asks
    // the collection, which checks its version and boxes value elements.
    class CollectionEnumerator : public Object
    {
        VU2RID_CLASS(CollectionEnumerator, Object)
    public:
        // Sets *current to the first element at or after *position, moves
        // *position past it and answers true; false past the end. Raises
        // InvalidOperationException when version is not the collection's.
        typedef bool (*Step)(Object* collection, int32_t* position, int32_t version, Object** current);

        Object* m_Collection;
        Object* m_Current;
        void* m_Step;
        int32_t m_Position;
        int32_t m_Version;

        static CollectionEnumerator* New(Object* collection, Step step, int32_t version);
        bool MoveNext();
        Object* get_Current();
        void Reset();
    };
}

namespace Vu2Rid
{
    [[noreturn]] void RaiseCollectionModified();
    [[noreturn]] void RaiseIndexOutOfRange();
    // ArgumentNullException with the parameter's name.
    [[noreturn]] void RaiseArgumentNull(const char* paramName);

    namespace Detail
    {
        template<class F>
        constexpr bool kIsDelegatePointer = std::is_pointer_v<F> && std::is_class_v<std::remove_pointer_t<F>>;

        // A predicate or comparison: a delegate object (its Invoke) or a C++ callable.
        template<class F, class... A>
        decltype(auto) Call(const F& function, const A&... args)
        {
            if constexpr (kIsDelegatePointer<F>)
            {
                if (function == nullptr)
                    RaiseArgumentNull("match");
                return function->Invoke(args...);
            }
            else
                return function(args...);
        }
    }

    // The default order (Comparer<T>.Default): numbers by value with NaN
    // first, texts ordinal, nulls first, else the element's CompareTo.
    template<class T>
    struct ComparerOf
    {
        static int32_t Compare(const T& a, const T& b)
        {
            if constexpr (std::is_floating_point_v<T>)
            {
                if (std::isnan(a) || std::isnan(b))
                    return std::isnan(a) ? (std::isnan(b) ? 0 : -1) : 1;
                return a < b ? -1 : a > b ? 1 : 0;
            }
            else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
                return a < b ? -1 : a > b ? 1 : 0;
            else if constexpr (std::is_same_v<T, System::String*>)
                return System::String::CompareOrdinal(a, b);
            else if constexpr (std::is_pointer_v<T>)
            {
                static_assert(requires { a->CompareTo(b); }, "the element class has no CompareTo: pass a comparison");
                if (a == nullptr || b == nullptr)
                    return a == b ? 0 : a == nullptr ? -1 : 1;
                return a->CompareTo(b);
            }
            else
            {
                static_assert(requires { a.CompareTo(b); }, "the element type has no CompareTo: pass a comparison");
                return a.CompareTo(b);
            }
        }
    };

    // Array.Sort over elements [start, start + count) of a managed array.
    template<class T, class C>
    void SortRange(ArrayOf<T> array, int32_t start, int32_t count, const C& comparison)
    {
        if (count < 2)
            return;
        T* first = array.array->template Data<T>() + start;
        std::sort(first, first + count, [&comparison](const T& a, const T& b) { return Detail::Call(comparison, a, b) < 0; });
    }

    template<class T>
    void Sort(ArrayOf<T> array)
    {
        if (!array)
            RaiseArgumentNull("array");
        SortRange(array, 0, static_cast<int32_t>(array.Length()), [](const T& a, const T& b) { return ComparerOf<T>::Compare(a, b); });
    }

    template<class T, class C>
    void Sort(ArrayOf<T> array, const C& comparison)
    {
        if (!array)
            RaiseArgumentNull("array");
        SortRange(array, 0, static_cast<int32_t>(array.Length()), comparison);
    }

    // Array.GetEnumerator: the IEnumerator object over the elements (boxed
    // when they are values). An array has no version: it cannot change size.
    template<class T>
    System::Collections::CollectionEnumerator* GetEnumerator(ArrayOf<T> array)
    {
        if (!array)
            RaiseNullReference();
        auto step = [](System::Object* collection, int32_t* position, int32_t, System::Object** current) {
            ArrayOf<T> elements{static_cast<System::Array*>(collection)};
            if (static_cast<uintptr_t>(*position) >= elements.Length())
                return false;
            *current = AsObject(elements.array->template Data<T>()[(*position)++]);
            return true;
        };
        return System::Collections::CollectionEnumerator::New(array.array, step, 0);
    }

    // Range-for over a managed array: for (T value : array).
    template<class T>
    T* begin(ArrayOf<T> array) { return array ? array.array->template Data<T>() : nullptr; }
    template<class T>
    T* end(ArrayOf<T> array) { return array ? array.array->template Data<T>() + array.Length() : nullptr; }
}
