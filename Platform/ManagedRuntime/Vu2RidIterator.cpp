// Iterator methods' enumerators over C++20 coroutine frames.

#include "Platform/ManagedRuntime/Vu2RidIterator.h"

#include "Platform/ManagedRuntime/Vu2RidPrivate.h"

namespace Vu2Rid
{
    void* AllocateIteratorFrame(size_t size)
    {
        void* frame = Allocate(size, false);
        if (frame == nullptr)
            throw std::bad_alloc();
        return frame;
    }

    System::Collections::IEnumerator* IteratorPromise::get_return_object()
    {
        enumerator = static_cast<IteratorEnumerator*>(NewObjectOfClass(ClassOf<IteratorEnumerator>()));
        enumerator->m_Frame = std::coroutine_handle<IteratorPromise>::from_promise(*this).address();
        return reinterpret_cast<System::Collections::IEnumerator*>(enumerator);
    }

    bool IteratorEnumerator::MoveNext()
    {
        if (m_Frame == nullptr)
            return false;
        auto handle = std::coroutine_handle<IteratorPromise>::from_address(m_Frame);
        handle.resume();
        if (!handle.done())
            return true;
        std::exception_ptr exception = handle.promise().exception;
        handle.destroy();
        m_Frame = nullptr;
        m_Current = nullptr;
        if (exception)
            std::rethrow_exception(exception);
        return false;
    }

    void IteratorEnumerator::Reset() { RaiseByName("System", "NotSupportedException", "Specified method is not supported."); }

    void IteratorEnumerator::Dispose()
    {
        if (m_Frame == nullptr)
            return;
        std::coroutine_handle<IteratorPromise>::from_address(m_Frame).destroy();
        m_Frame = nullptr;
        m_Current = nullptr;
    }
}

VU2RID_DESCRIBE(Vu2Rid::IteratorEnumerator)
{
    c.Field<&Self::m_Frame>("frame", kVu2RidFieldPrivate);
    c.Field<&Self::m_Current>("current", kVu2RidFieldPrivate);
    c.ScansNativeData();
    VU2RID_METHOD(MoveNext);
    VU2RID_METHOD(get_Current);
    VU2RID_METHOD(Reset);
    VU2RID_METHOD(Dispose);
    c.Implements<System::Collections::IEnumerator>();
    c.Implements<System::IDisposable>();
}
