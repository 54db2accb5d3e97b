#pragma once
// Iterator methods: a method returning System::Collections::IEnumerator* is
// written as a C++20 coroutine whose co_yield gives Current:
//
//   System::Collections::IEnumerator* Blink(int32_t times)
//   {
//       for (int32_t i = 0; i < times; ++i)
//           co_yield i;                       // boxed; an object is yielded as it is
//   }
//
// The coroutine frame lives in the collector's scanned heap and the
// enumerator keeps it alive, so references held across a co_yield stay
// visible to the collector. MoveNext resumes the body; its end answers false;
// Reset raises NotSupportedException; an exception escaping the body leaves
// MoveNext. The rules for script objects hold for the body's locals too: a
// frame abandoned before its end is reclaimed without running destructors.

#include <coroutine>
#include <exception>

#include "Platform/ManagedRuntime/Vu2RidClassDeclaration.h"

namespace System { namespace Collections { class IEnumerator; } }

namespace Vu2Rid
{
    // Zeroed, scanned collector memory for a coroutine frame.
    void* AllocateIteratorFrame(size_t size);

    class IteratorEnumerator : public System::Object
    {
        VU2RID_CLASS(IteratorEnumerator, System::Object)
    public:
        void* m_Frame;               // the coroutine's frame; null once it ended
        System::Object* m_Current;

        bool MoveNext();
        System::Object* get_Current() { return m_Current; }
        void Reset();
        void Dispose();
    };

    struct IteratorPromise
    {
        IteratorEnumerator* enumerator = nullptr;
        std::exception_ptr exception;

        static void* operator new(size_t size) { return AllocateIteratorFrame(size); }
        // The collector reclaims the frame.
        static void operator delete(void*) noexcept {}

        System::Collections::IEnumerator* get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        template<class V>
        std::suspend_always yield_value(const V& value)
        {
            if constexpr (Detail::IsManagedPointer<std::remove_cv_t<V>>::value)
                enumerator->m_Current = value;
            else if constexpr (std::is_same_v<V, std::nullptr_t>)
                enumerator->m_Current = nullptr;
            else
                enumerator->m_Current = Box(value);
            return {};
        }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
}

template<class... A>
struct std::coroutine_traits<System::Collections::IEnumerator*, A...>
{
    using promise_type = Vu2Rid::IteratorPromise;
};
