#pragma once
// The non-generic collections of objects that the engine resolves by name:
// System.Collections.Hashtable (keys by Equals and GetHashCode, a missing
// key reads as null, enumeration gives DictionaryEntry boxes),
// System.Collections.ArrayList (Add answers the new index), and the
// interfaces IDictionary and IList they implement.

#include "Platform/ManagedRuntime/Vu2RidDictionary.h"
#include "Platform/ManagedRuntime/Vu2RidList.h"

namespace System::Collections
{
    struct DictionaryEntry
    {
        VU2RID_STRUCT(DictionaryEntry);
        Object* _key;
        Object* _value;
    };

    class IDictionary : public Object
    {
        VU2RID_CLASS(IDictionary, Object)
    };

    class IList : public Object
    {
        VU2RID_CLASS(IList, Object)
    };

    typedef Generic::Dictionary<Object*, Object*> ObjectDictionary;
    class Hashtable : public ObjectDictionary
    {
        VU2RID_CLASS(Hashtable, ObjectDictionary)
    public:
        static Hashtable* New();
        Object* get_Item(Object* key) const;
        bool Contains(Object* key) const { return ContainsKey(key); }
        CollectionEnumerator* GetEnumerator();
    };

    class ArrayList : public Generic::List<Object*>
    {
        VU2RID_CLASS(ArrayList, Generic::List<Object*>)
    public:
        static ArrayList* New();
        int32_t Add(Object* value)
        {
            Super::Add(value);
            return _size - 1;
        }
    };
}
