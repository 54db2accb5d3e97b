#pragma once
// System.Linq.Enumerable.Where for C++ script code: a lazy filtered view of
// a collection of the class library (anything with begin() and end()). The
// predicate runs while the view is enumerated, so changes made to the source
// after Where are seen, and changes during the enumeration raise as the
// source's own enumeration does. The view lives on the C++ stack (it may
// hold a C++ callable); it is not a managed object.
//   for (Foo* foo : System::Linq::Enumerable::Where(list, [](Foo* f) { return f->m_On; }))

#include <utility>

#include "Platform/ManagedRuntime/Vu2RidCollectionSupport.h"

namespace System::Linq
{
    template<class S, class P>
    class WhereView
    {
    public:
        WhereView(S* source, P predicate) : m_Source(source), m_Predicate(std::move(predicate)) {}

        class Iterator
        {
        public:
            typedef decltype(std::declval<const S&>().begin()) Inner;
            Iterator(Inner it, Inner end, const P* predicate, bool skip) : m_It(it), m_End(end), m_Predicate(predicate)
            {
                if (skip)
                    Skip();
            }
            decltype(auto) operator*() const { return *m_It; }
            Iterator& operator++()
            {
                ++m_It;
                Skip();
                return *this;
            }
            bool operator!=(const Iterator&) const { return m_It != m_End; }

        private:
            void Skip()
            {
                while (m_It != m_End && !::Vu2Rid::Detail::Call(*m_Predicate, *m_It))
                    ++m_It;
            }
            Inner m_It;
            Inner m_End;
            const P* m_Predicate;
        };

        Iterator begin() const { return Iterator(m_Source->begin(), m_Source->end(), &m_Predicate, true); }
        Iterator end() const { return Iterator(m_Source->end(), m_Source->end(), &m_Predicate, false); }

    private:
        S* m_Source;
        P m_Predicate;
    };

    struct Enumerable
    {
        template<class S, class P>
        static WhereView<S, P> Where(S* source, P predicate)
        {
            if (source == nullptr)
                ::Vu2Rid::RaiseArgumentNull("source");
            return WhereView<S, P>(source, std::move(predicate));
        }
    };
}
