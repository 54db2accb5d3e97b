#pragma once
// A map stored as an array of (key, value) pairs sorted by key: map semantics
// with contiguous storage. Bulk loads append with push_unsorted and then call
// sort_clear_duplicates once.

#include <functional>
#include <utility>

#include "Runtime/Containers/sorted_vector.h"

// Orders pairs by key; also compares a pair with a bare key on either side.
template<typename Key, typename Value, typename Compare>
class vector_map_value_compare
{
public:
    typedef std::pair<Key, Value> value_type;

    vector_map_value_compare() = default;
    explicit vector_map_value_compare(const Compare& comp) : m_Key(comp) {}
    bool operator()(const value_type& a, const value_type& b) const { return m_Key(a.first, b.first); }
    bool operator()(const value_type& a, const Key& b) const { return m_Key(a.first, b); }
    bool operator()(const Key& a, const value_type& b) const { return m_Key(a, b.first); }
    const Compare& key_comp() const { return m_Key; }

private:
    Compare m_Key;
};

template<typename Key, typename Value, typename Compare = std::less<Key>,
         typename Allocator = stl_allocator<std::pair<Key, Value>, kMemSTL, 16> >
class vector_map : public sorted_vector<std::pair<Key, Value>, vector_map_value_compare<Key, Value, Compare>, Allocator>
{
    typedef sorted_vector<std::pair<Key, Value>, vector_map_value_compare<Key, Value, Compare>, Allocator> base_type;

public:
    typedef Key key_type;
    typedef Value mapped_type;
    typedef std::pair<Key, Value> value_type;
    typedef vector_map_value_compare<Key, Value, Compare> value_compare;
    typedef typename base_type::iterator iterator;
    typedef typename base_type::const_iterator const_iterator;

    vector_map() = default;
    explicit vector_map(const Compare& comp) : base_type(value_compare(comp)) {}

    using base_type::insert_one;
    std::pair<iterator, bool> insert_one(const Key& key, const Value& value) { return base_type::insert_one(value_type(key, value)); }

    // The value under key, inserting (key, Value()) in order when it is missing.
    Value& find_or_insert(const Key& key)
    {
        iterator it = this->lower_bound(key);
        if (it == this->c.end() || this->m_Compare(key, *it))
            it = this->c.insert(it, value_type(key, Value()));
        return it->second;
    }
    Value& operator[](const Key& key) { return find_or_insert(key); }

    // Appends without keeping the order: call sort_clear_duplicates before the next search.
    void push_unsorted(const Key& key, const Value& value) { this->c.push_back(value_type(key, value)); }
};
