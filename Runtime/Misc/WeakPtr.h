#pragma once
// Weak pointers to objects that may die before the pointers do. The observed
// object owns a WeakPtrSharedData block and clears its raw pointer when it
// dies; every WeakPtr holds a reference to the block, which the last release
// destroys and frees with the label it was made with.
//
// Threads: reference counts are atomic, so weak pointers may be copied and
// released on any thread. Reading the raw pointer is only meaningful on the
// thread that may destroy the object.

#include <atomic>
#include <utility>

#include "Runtime/Utilities/ThreadSharedObject.h"

class WeakPtrSharedData : public ThreadSharedObject
{
public:
    // Starts with one reference, held by whoever made the block.
    explicit WeakPtrSharedData(MemLabelIdentifier label) : m_Label(label) {}

    // The observed object, or null once it died.
    virtual void* GetRawPtr() const = 0;

    void Release() { ThreadSharedObject::Release(m_Label); }
    MemLabelIdentifier GetMemoryLabel() const { return m_Label; }

private:
    MemLabelIdentifier m_Label;
};

// The shared block of one observed object of type T.
template<typename T>
class WeakPtrSharedDataOf : public WeakPtrSharedData
{
public:
    WeakPtrSharedDataOf(T* object, MemLabelIdentifier label) : WeakPtrSharedData(label), m_Object(object) {}

    void* GetRawPtr() const override { return m_Object.load(std::memory_order_acquire); }
    T* Get() const { return m_Object.load(std::memory_order_acquire); }
    // Called by the observed object when it dies.
    void Clear() { m_Object.store(nullptr, std::memory_order_release); }

private:
    std::atomic<T*> m_Object;
};

template<typename T>
class WeakPtr
{
public:
    WeakPtr() : m_Data(nullptr) {}
    // Takes a reference of its own on the block.
    explicit WeakPtr(WeakPtrSharedDataOf<T>* data) : m_Data(data) { if (m_Data) m_Data->AddRef(); }
    WeakPtr(const WeakPtr& other) : WeakPtr(other.m_Data) {}
    WeakPtr(WeakPtr&& other) noexcept : m_Data(other.m_Data) { other.m_Data = nullptr; }
    WeakPtr& operator=(WeakPtr other) noexcept { std::swap(m_Data, other.m_Data); return *this; }
    ~WeakPtr() { if (m_Data) m_Data->Release(); }

    // Null when no block is held or the object died.
    T* Get() const { return m_Data != nullptr ? m_Data->Get() : nullptr; }

private:
    WeakPtrSharedDataOf<T>* m_Data;
};
