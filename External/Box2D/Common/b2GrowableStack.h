#pragma once
// A stack with N entries of in-place storage that doubles into the heap when
// full. Used by the tree's queries and ray casts, so shallow traversals never allocate.

#include <cstring>

#include "External/Box2D/Common/b2Settings.h"

template<typename T, int32 N>
class b2GrowableStack
{
public:
    b2GrowableStack() : m_stack(m_array), m_count(0), m_capacity(N) {}
    ~b2GrowableStack()
    {
        if (m_stack != m_array)
            b2Free(m_stack);
    }
    b2GrowableStack(const b2GrowableStack&) = delete;
    b2GrowableStack& operator=(const b2GrowableStack&) = delete;

    void Push(const T& element) { PushIf(element, true); }

    // Pushes the element when push is true, without a branch on it: the slot
    // above the top is written either way (hot traversals whose choice is
    // unpredictable).
    void PushIf(const T& element, bool push)
    {
        if (m_count == m_capacity)
            Grow();
        m_stack[m_count] = element;
        m_count += push ? 1 : 0;
    }

    // The stack must not be empty.
    T Pop()
    {
        --m_count;
        return m_stack[m_count];
    }

    int32 GetCount() const { return m_count; }
    int32 GetCapacity() const { return m_capacity; }

private:
    void Grow()
    {
        T* old = m_stack;
        m_capacity *= 2;
        m_stack = (T*)b2Alloc(m_capacity * (int32)sizeof(T));
        memcpy(m_stack, old, m_count * sizeof(T));
        if (old != m_array)
            b2Free(old);
    }

    T* m_stack;
    T m_array[N];
    int32 m_count;
    int32 m_capacity;
};
