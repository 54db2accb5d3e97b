// Hashtable and ArrayList.

#include "Platform/ManagedRuntime/Vu2RidHashtable.h"

namespace
{
    bool HashtableStep(System::Object* collection, int32_t* position, int32_t version, System::Object** current)
    {
        auto* table = static_cast<System::Collections::Hashtable*>(collection);
        if (version != table->_version)
            Vu2Rid::RaiseCollectionModified();
        System::Collections::DictionaryEntry entry;
        if (!table->NextEntry(position, &entry._key, &entry._value))
            return false;
        *current = Vu2Rid::AsObject(entry);
        return true;
    }

    template<class T>
    T* NewConstructed()
    {
        auto* object = static_cast<T*>(vu2rid_object_new(vu2rid_domain_get(), Vu2Rid::ClassOf<T>()));
        object->Ctor();
        return object;
    }
}

namespace System::Collections
{
    Hashtable* Hashtable::New() { return NewConstructed<Hashtable>(); }

    Object* Hashtable::get_Item(Object* key) const
    {
        Object* value = nullptr;
        TryGetValue(key, value);
        return value;
    }

    CollectionEnumerator* Hashtable::GetEnumerator() { return CollectionEnumerator::New(this, &HashtableStep, _version); }

    ArrayList* ArrayList::New() { return NewConstructed<ArrayList>(); }
}

VU2RID_DESCRIBE(System::Collections::DictionaryEntry)
{
    c.Field<&Self::_key>("_key", kVu2RidFieldPrivate);
    c.Field<&Self::_value>("_value", kVu2RidFieldPrivate);
}

VU2RID_DESCRIBE(System::Collections::IDictionary)
{
    c.Abstract<void(System::Object*, System::Object*)>("Add");
    c.Abstract<System::Object*(System::Object*)>("get_Item");
    c.Abstract<void(System::Object*, System::Object*)>("set_Item");
    c.Abstract<bool(System::Object*)>("Contains");
    c.Abstract<int32_t()>("get_Count");
    c.Abstract<void()>("Clear");
}

VU2RID_DESCRIBE(System::Collections::IList)
{
    c.Abstract<int32_t(System::Object*)>("Add");
    c.Abstract<System::Object*(int32_t)>("get_Item");
    c.Abstract<void(int32_t, System::Object*)>("set_Item");
    c.Abstract<bool(System::Object*)>("Contains");
    c.Abstract<int32_t(System::Object*)>("IndexOf");
    c.Abstract<int32_t()>("get_Count");
    c.Abstract<void()>("Clear");
}

VU2RID_DESCRIBE(System::Collections::Hashtable)
{
    c.Method<&Self::get_Item>("get_Item");
    c.Method<&Self::Contains>("Contains");
    c.Method<&Self::GetEnumerator>("GetEnumerator");
    c.Implements<System::Collections::IDictionary>();
    c.Implements<System::Collections::IEnumerable>();
}

VU2RID_DESCRIBE(System::Collections::ArrayList)
{
    c.Method<&Self::Add>("Add");
    c.Implements<System::Collections::IList>();
}
