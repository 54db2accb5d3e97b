#pragma once
// System.Collections.Generic.Dictionary<K, V>: a hash table over managed
// arrays (buckets, then per entry its hash and chain link, key and value),
// which the collector and the liveness walk see. Entries are enumerated in
// insertion order; a removed entry's place is taken by the next addition.
// Keys compare by EqualityOf<K> (Equals and GetHashCode), or for text keys
// by the StringComparer given to the constructor.
//
// Every closed dictionary used is registered once:
//   Vu2Rid::RegisterGenericInstance<Dictionary<int32_t, Foo*>>(Vu2Rid::DictionaryDefinition(), {ClassOf<int32_t>(), ClassOf<Foo>()});

#include "Platform/ManagedRuntime/Vu2RidCollectionSupport.h"

namespace System
{
    // Text equality for dictionaries: ordinal, or ignoring case by simple
    // upper-case mapping (Char::ToUpper of each unit).
    class StringComparer : public Object
    {
        VU2RID_CLASS(StringComparer, Object)
    public:
        bool m_IgnoreCase;

        static StringComparer* get_Ordinal();
        static StringComparer* get_OrdinalIgnoreCase();
        bool Equals(String* a, String* b);
        int32_t GetHashCode(String* text);
        int32_t Compare(String* a, String* b);
    };
}

namespace Vu2Rid
{
    Vu2RidClass* DictionaryDefinition();
    [[noreturn]] void RaiseKeyNotFound();
    [[noreturn]] void RaiseDuplicateKey();
}

namespace System::Collections::Generic
{
    template<class K, class V>
    struct KeyValuePair
    {
        K Key;
        V Value;
    };

    template<class K, class V>
    class Dictionary : public Object
    {
        VU2RID_CLASS(Dictionary, Object)
    public:
        Vu2Rid::ArrayOf<int32_t> _buckets;   // 1 + entry index, 0 for none
        Vu2Rid::ArrayOf<int32_t> _entries;   // per entry: hash (-1 when free), next entry (-1 ends)
        Vu2Rid::ArrayOf<K> _keys;
        Vu2Rid::ArrayOf<V> _values;
        StringComparer* _comparer;
        int32_t _count;      // entries in use or freed
        int32_t _freeList;   // first freed entry, -1 for none
        int32_t _freeCount;
        int32_t _version;

        static Dictionary* New(StringComparer* comparer = nullptr)
        {
            auto* dictionary = static_cast<Dictionary*>(vu2rid_object_new(vu2rid_domain_get(), Vu2Rid::ClassOf<Dictionary>()));
            if (dictionary == nullptr)
                Vu2Rid::RaiseException("System", "NotSupportedException", "The dictionary type is not registered.");
            dictionary->Ctor(comparer);
            return dictionary;
        }

        void Ctor() { _freeList = -1; }
        void Ctor(StringComparer* comparer)
        {
            _freeList = -1;
            _comparer = comparer;
        }

        int32_t get_Count() const { return _count - _freeCount; }

        V get_Item(K key) const
        {
            int32_t entry = Find(key);
            if (entry < 0)
                Vu2Rid::RaiseKeyNotFound();
            return _values[static_cast<uintptr_t>(entry)];
        }
        void set_Item(K key, V value) { Insert(key, value, false); }
        void Add(K key, V value) { Insert(key, value, true); }

        bool TryGetValue(K key, V& value) const
        {
            int32_t entry = Find(key);
            value = entry >= 0 ? _values[static_cast<uintptr_t>(entry)] : V{};
            return entry >= 0;
        }
        bool ContainsKey(K key) const { return Find(key) >= 0; }
        bool ContainsValue(V value) const
        {
            for (int32_t i = 0; i < _count; ++i)
                if (Hash(i) >= 0 && Vu2Rid::EqualityOf<V>::Equals(_values[static_cast<uintptr_t>(i)], value))
                    return true;
            return false;
        }

        bool Remove(K key)
        {
            CheckKey(key);
            if (!_buckets)
                return false;
            int32_t hash = HashOf(key);
            uintptr_t bucket = static_cast<uintptr_t>(hash) % _buckets.Length();
            int32_t previous = -1;
            for (int32_t i = _buckets[bucket] - 1; i >= 0; previous = i, i = Next(i))
            {
                if (Hash(i) != hash || !KeysEqual(_keys[static_cast<uintptr_t>(i)], key))
                    continue;
                if (previous < 0)
                    _buckets[bucket] = Next(i) + 1;
                else
                    SetNext(previous, Next(i));
                SetHash(i, -1);
                SetNext(i, _freeList);
                _keys[static_cast<uintptr_t>(i)] = K{};
                _values[static_cast<uintptr_t>(i)] = V{};
                _freeList = i;
                ++_freeCount;
                ++_version;
                return true;
            }
            return false;
        }

        // Keeps the capacity, so a dictionary cleared and refilled every frame
        // allocates nothing; the entries let go of their keys and values.
        void Clear()
        {
            if (_count == 0)
                return;
            for (uintptr_t i = 0; i < _buckets.Length(); ++i)
                _buckets[i] = 0;
            for (uintptr_t i = 0; i < static_cast<uintptr_t>(_count); ++i)
            {
                _keys[i] = K{};
                _values[i] = V{};
            }
            _count = 0;
            _freeList = -1;
            _freeCount = 0;
            ++_version;
        }

        // C++ enumeration in insertion order: for (auto [key, value] : *dictionary).
        class Iterator
        {
        public:
            Iterator(const Dictionary* d, int32_t index) : m_D(d), m_Index(index), m_Version(d->_version) { Skip(); }
            KeyValuePair<K, V> operator*() const
            {
                return {m_D->_keys[static_cast<uintptr_t>(m_Index)], m_D->_values[static_cast<uintptr_t>(m_Index)]};
            }
            Iterator& operator++()
            {
                Check();
                ++m_Index;
                Skip();
                return *this;
            }
            bool operator!=(const Iterator&) const
            {
                Check();
                return m_Index < m_D->_count;
            }

        private:
            void Check() const
            {
                if (m_Version != m_D->_version)
                    Vu2Rid::RaiseCollectionModified();
            }
            void Skip()
            {
                while (m_Index < m_D->_count && m_D->Hash(m_Index) < 0)
                    ++m_Index;
            }
            const Dictionary* m_D;
            int32_t m_Index;
            int32_t m_Version;
        };
        Iterator begin() const { return Iterator(this, 0); }
        Iterator end() const { return Iterator(this, _count); }

        // The values (or keys) as a live C++ range, in enumeration order.
        template<bool kKeys>
        struct Range
        {
            const Dictionary* d;
            struct It
            {
                Iterator it;
                auto operator*() const
                {
                    if constexpr (kKeys)
                        return (*it).Key;
                    else
                        return (*it).Value;
                }
                It& operator++() { ++it; return *this; }
                bool operator!=(const It& other) const { return it != other.it; }
            };
            It begin() const { return It{d->begin()}; }
            It end() const { return It{d->end()}; }
        };
        Range<false> get_Values() const { return Range<false>{this}; }
        Range<true> get_Keys() const { return Range<true>{this}; }

        // The first entry in use at or after position, moving position past
        // it; false at the end. For enumerators that keep a position.
        bool NextEntry(int32_t* position, K* key, V* value) const
        {
            while (*position < _count && Hash(*position) < 0)
                ++*position;
            if (*position >= _count)
                return false;
            *key = _keys[static_cast<uintptr_t>(*position)];
            *value = _values[static_cast<uintptr_t>(*position)];
            ++*position;
            return true;
        }

    private:
        int32_t Hash(int32_t i) const { return _entries[static_cast<uintptr_t>(2 * i)]; }
        int32_t Next(int32_t i) const { return _entries[static_cast<uintptr_t>(2 * i + 1)]; }
        void SetHash(int32_t i, int32_t hash) { _entries[static_cast<uintptr_t>(2 * i)] = hash; }
        void SetNext(int32_t i, int32_t next) { _entries[static_cast<uintptr_t>(2 * i + 1)] = next; }

        static void CheckKey(const K& key)
        {
            if constexpr (std::is_pointer_v<K>)
                if (key == nullptr)
                    Vu2Rid::RaiseArgumentNull("key");
        }

        int32_t HashOf(const K& key) const
        {
            if constexpr (std::is_same_v<K, String*>)
                if (_comparer != nullptr)
                    return _comparer->GetHashCode(key) & 0x7FFFFFFF;
            return Vu2Rid::EqualityOf<K>::Hash(key) & 0x7FFFFFFF;
        }

        bool KeysEqual(const K& a, const K& b) const
        {
            if constexpr (std::is_same_v<K, String*>)
                if (_comparer != nullptr)
                    return _comparer->Equals(a, b);
            return Vu2Rid::EqualityOf<K>::Equals(a, b);
        }

        int32_t Find(const K& key) const
        {
            CheckKey(key);
            if (!_buckets)
                return -1;
            int32_t hash = HashOf(key);
            for (int32_t i = _buckets[static_cast<uintptr_t>(hash) % _buckets.Length()] - 1; i >= 0; i = Next(i))
                if (Hash(i) == hash && KeysEqual(_keys[static_cast<uintptr_t>(i)], key))
                    return i;
            return -1;
        }

        void Resize(int32_t capacity)
        {
            Vu2Rid::ArrayOf<int32_t> buckets = Vu2Rid::ArrayOf<int32_t>::New(static_cast<uintptr_t>(capacity));
            Vu2Rid::ArrayOf<int32_t> entries = Vu2Rid::ArrayOf<int32_t>::New(static_cast<uintptr_t>(capacity) * 2);
            Vu2Rid::ArrayOf<K> keys = Vu2Rid::ArrayOf<K>::New(static_cast<uintptr_t>(capacity));
            Vu2Rid::ArrayOf<V> values = Vu2Rid::ArrayOf<V>::New(static_cast<uintptr_t>(capacity));
            for (int32_t i = 0; i < _count; ++i)
            {
                int32_t hash = Hash(i);
                entries[static_cast<uintptr_t>(2 * i)] = hash;
                keys[static_cast<uintptr_t>(i)] = _keys[static_cast<uintptr_t>(i)];
                values[static_cast<uintptr_t>(i)] = _values[static_cast<uintptr_t>(i)];
                if (hash >= 0)
                {
                    uintptr_t bucket = static_cast<uintptr_t>(hash) % static_cast<uintptr_t>(capacity);
                    entries[static_cast<uintptr_t>(2 * i + 1)] = buckets[bucket] - 1;
                    buckets[bucket] = i + 1;
                }
            }
            _buckets = buckets;
            _entries = entries;
            _keys = keys;
            _values = values;
        }

        void Insert(const K& key, const V& value, bool add)
        {
            int32_t existing = Find(key);
            if (existing >= 0)
            {
                if (add)
                    Vu2Rid::RaiseDuplicateKey();
                _values[static_cast<uintptr_t>(existing)] = value;
                ++_version;
                return;
            }
            int32_t hash = HashOf(key);
            int32_t index;
            if (_freeCount > 0)
            {
                index = _freeList;
                _freeList = Next(index);
                --_freeCount;
            }
            else
            {
                if (static_cast<uintptr_t>(_count) == _keys.Length())
                    Resize(_count == 0 ? 3 : _count * 2 + 1);
                index = _count++;
            }
            uintptr_t bucket = static_cast<uintptr_t>(hash) % _buckets.Length();
            SetHash(index, hash);
            SetNext(index, _buckets[bucket] - 1);
            _keys[static_cast<uintptr_t>(index)] = key;
            _values[static_cast<uintptr_t>(index)] = value;
            _buckets[bucket] = index + 1;
            ++_version;
        }
    };

    template<class K, class V>
    void Dictionary<K, V>::Vu2RidDescribe(::Vu2Rid::ClassBuilder<Dictionary<K, V>>& c)
    {
        typedef Dictionary<K, V> D;
        c.template Field<&D::_buckets>("_buckets", kVu2RidFieldPrivate);
        c.template Field<&D::_entries>("_entries", kVu2RidFieldPrivate);
        c.template Field<&D::_keys>("_keys", kVu2RidFieldPrivate);
        c.template Field<&D::_values>("_values", kVu2RidFieldPrivate);
        c.template Field<&D::_comparer>("_comparer", kVu2RidFieldPrivate);
        c.template Field<&D::_count>("_count", kVu2RidFieldPrivate);
        c.template Field<&D::_freeList>("_freeList", kVu2RidFieldPrivate);
        c.template Field<&D::_freeCount>("_freeCount", kVu2RidFieldPrivate);
        c.template Field<&D::_version>("_version", kVu2RidFieldPrivate);
        c.template Constructor<static_cast<void (D::*)()>(&D::Ctor)>();
        c.template Method<&D::get_Count>("get_Count");
        c.template Method<&D::get_Item>("get_Item");
        c.template Method<&D::set_Item>("set_Item");
        c.template Method<&D::Add>("Add");
        c.template Method<&D::ContainsKey>("ContainsKey");
        c.template Method<&D::Remove>("Remove");
        c.template Method<&D::Clear>("Clear");
    }
}
