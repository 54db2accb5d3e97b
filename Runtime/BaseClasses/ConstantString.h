#pragma once
// An immutable string for object names. It points either into the common-string
// buffer (shared, never freed, no allocation) or at the characters of a
// reference-counted heap block: a 32-bit header (low 16 bits the holder count,
// high 16 bits the memory label it is freed under), the characters and a NUL.
//
// A block holds at most 65,535 holders; a copy made when the count is full
// gets a private block of its own instead.
//
// Threads: counts change atomically, so copies of one string may be made and
// released on different threads. One ConstantString object is not shared.

#include "Runtime/Allocator/MemoryLabels.h"

class ConstantString
{
public:
    ConstantString() : m_Buffer(nullptr) { create_empty(); }
    ConstantString(const char* text, MemLabelIdentifier label) : m_Buffer(nullptr) { assign(text, label); }
    ConstantString(const ConstantString& other) : m_Buffer(nullptr) { assign(other); }
    ~ConstantString() { cleanup(); }

    ConstantString& operator=(const ConstantString& other) { assign(other); return *this; }

    // Shares the common-string entry when the text is one, else copies it under the label.
    void assign(const char* text, MemLabelIdentifier label);
    void assign(const ConstantString& other);
    // Releases the text and points at the empty common string.
    void create_empty();
    // Releases the text; the pointer becomes null (only the destructor leaves it so).
    void cleanup();

    // Never null after construction.
    const char* c_str() const { return m_Buffer; }
    bool owns_heap_block() const;

    enum { kMaxRefCount = 0xFFFF };

private:
    const char* m_Buffer;
};
