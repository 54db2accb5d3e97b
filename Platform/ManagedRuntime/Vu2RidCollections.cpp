// The collections' shared errors and their managed enumerator.

#include "Platform/ManagedRuntime/Vu2RidCollectionSupport.h"

#include "Platform/ManagedRuntime/Vu2RidPrivate.h"

namespace Vu2Rid
{
    void RaiseCollectionModified()
    {
        RaiseException("System", "InvalidOperationException", "Collection was modified; enumeration operation may not execute.");
    }

    void RaiseIndexOutOfRange() { RaiseException("System", "IndexOutOfRangeException", "Index was outside the bounds of the array."); }

    void RaiseListIndex()
    {
        RaiseException("System", "ArgumentOutOfRangeException", "Index was out of range. Must be non-negative and less than the size of the collection.");
    }

    void RaiseArgumentNull(const char* paramName)
    {
        auto* exception = static_cast<System::ArgumentException*>(
            vu2rid_exception_from_name_msg(vu2rid_get_corlib(), "System", "ArgumentNullException", "Value cannot be null."));
        exception->m_ParamName = vu2rid_string_new_wrapper(paramName);
        vu2rid_raise_exception(exception);
    }
}

namespace System::Collections
{
    CollectionEnumerator* CollectionEnumerator::New(Object* collection, Step step, int32_t version)
    {
        auto* enumerator = static_cast<CollectionEnumerator*>(vu2rid_object_new(vu2rid_domain_get(), Vu2Rid::ClassOf<CollectionEnumerator>()));
        enumerator->m_Collection = collection;
        enumerator->m_Step = reinterpret_cast<void*>(step);
        enumerator->m_Version = version;
        return enumerator;
    }

    bool CollectionEnumerator::MoveNext()
    {
        Object* current = nullptr;
        bool more = reinterpret_cast<Step>(m_Step)(m_Collection, &m_Position, m_Version, &current);
        m_Current = current;
        return more;
    }

    Object* CollectionEnumerator::get_Current() { return m_Current; }

    void CollectionEnumerator::Reset()
    {
        m_Position = 0;
        m_Current = nullptr;
    }
}

VU2RID_DESCRIBE(System::Collections::CollectionEnumerator)
{
    c.Field<&Self::m_Collection>("_collection", kVu2RidFieldPrivate);
    c.Field<&Self::m_Current>("_current", kVu2RidFieldPrivate);
    c.Field<&Self::m_Step>("_step", kVu2RidFieldPrivate);
    c.Field<&Self::m_Position>("_position", kVu2RidFieldPrivate);
    c.Field<&Self::m_Version>("_version", kVu2RidFieldPrivate);
    VU2RID_METHOD(MoveNext);
    VU2RID_METHOD(get_Current);
    VU2RID_METHOD(Reset);
    c.Implements<System::Collections::IEnumerator>();
}
