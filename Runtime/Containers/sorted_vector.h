#pragma once
// A set stored as an ascending array without two equivalent elements, searched
// by halving. Contiguous and cheap to walk; insertion and removal move the tail.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "Runtime/Containers/stl_allocator.h"

template<typename T, typename Compare = std::less<T>, typename Allocator = stl_allocator<T, kMemSTL, 16> >
class sorted_vector
{
public:
    typedef std::vector<T, Allocator> container;
    typedef T value_type;
    typedef Compare value_compare;
    typedef typename container::iterator iterator;
    typedef typename container::const_iterator const_iterator;
    typedef typename container::size_type size_type;

    sorted_vector() = default;
    explicit sorted_vector(const Compare& comp) : m_Compare(comp) {}

    // Key is anything the comparison accepts on either side of an element.
    template<typename Key>
    iterator lower_bound(const Key& key) { return std::lower_bound(c.begin(), c.end(), key, m_Compare); }
    template<typename Key>
    const_iterator lower_bound(const Key& key) const { return std::lower_bound(c.begin(), c.end(), key, m_Compare); }

    // The equivalent element, or end().
    template<typename Key>
    iterator find(const Key& key)
    {
        iterator it = lower_bound(key);
        return it != c.end() && !m_Compare(key, *it) ? it : c.end();
    }
    template<typename Key>
    const_iterator find(const Key& key) const
    {
        const_iterator it = lower_bound(key);
        return it != c.end() && !m_Compare(key, *it) ? it : c.end();
    }

    template<typename Key>
    size_type count_one(const Key& key) const { return find(key) != c.end() ? 1 : 0; }

    // (position, true) when inserted; (the existing equivalent element, false) otherwise.
    std::pair<iterator, bool> insert_one(const T& value)
    {
        iterator it = lower_bound(value);
        if (it != c.end() && !m_Compare(value, *it))
            return std::make_pair(it, false);
        return std::make_pair(c.insert(it, value), true);
    }

    // 1 when an equivalent element was removed, else 0.
    template<typename Key>
    size_type erase_one(const Key& key)
    {
        iterator it = find(key);
        if (it == c.end())
            return 0;
        c.erase(it);
        return 1;
    }

    iterator erase(iterator it) { return c.erase(it); }
    iterator erase(iterator first, iterator last) { return c.erase(first, last); }

    // Restores the invariant after unsorted appends: a stable sort, then every
    // element equivalent to its predecessor goes, so the first pushed survives.
    void sort_clear_duplicates()
    {
        std::stable_sort(c.begin(), c.end(), m_Compare);
        const Compare& comp = m_Compare;
        c.erase(std::unique(c.begin(), c.end(),
                            [&comp](const T& previous, const T& current) { return !comp(previous, current); }),
                c.end());
    }

    iterator begin() { return c.begin(); }
    iterator end() { return c.end(); }
    const_iterator begin() const { return c.begin(); }
    const_iterator end() const { return c.end(); }
    size_type size() const { return c.size(); }
    bool empty() const { return c.empty(); }
    void clear() { c.clear(); }
    void reserve(size_type n) { c.reserve(n); }
    const T& operator[](size_type i) const { return c[i]; }
    const value_compare& value_comp() const { return m_Compare; }

    // The underlying array; whoever changes it directly keeps the order.
    container c;

protected:
    Compare m_Compare;
};
