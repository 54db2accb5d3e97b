#pragma once
// A fixed-capacity list of plain function callbacks, invoked in registration
// order. No allocation; no locking: register and unregister on the main thread.

#include <cstdint>

#include "Runtime/Logging/LogAssert.h"

template<typename Function>
class CallbackArrayBase
{
public:
    enum { kMaxCallback = 64 };

    // Constant: a static array is ready before any static constructor registers into it.
    constexpr CallbackArrayBase() : m_Callbacks(), m_NumRegistered(0) {}

    // Appends; a full array logs and refuses (returns false, unchanged).
    bool Register(Function function)
    {
        if (m_NumRegistered == kMaxCallback)
        {
            DebugStringToFile("Callback registration failed. Increase kMaxCallback.", 0, __FILE__, __LINE__, kError | kFatal);
            return false;
        }
        m_Callbacks[m_NumRegistered++] = function;
        return true;
    }

    // Removes the first equal entry, keeping the order of the rest; nothing when absent.
    void Unregister(Function function)
    {
        for (uint32_t i = 0; i < m_NumRegistered; ++i)
        {
            if (m_Callbacks[i] != function)
                continue;
            for (uint32_t j = i + 1; j < m_NumRegistered; ++j)
                m_Callbacks[j - 1] = m_Callbacks[j];
            m_Callbacks[--m_NumRegistered] = nullptr;
            return;
        }
    }

    bool IsRegistered(Function function) const
    {
        for (uint32_t i = 0; i < m_NumRegistered; ++i)
            if (m_Callbacks[i] == function)
                return true;
        return false;
    }

    // Calls every entry in registration order. Arguments are passed on as the
    // caller gave them, so a callback taking a reference sees the caller's object.
    template<typename... Args>
    void Invoke(Args&&... args) const
    {
        for (uint32_t i = 0; i < m_NumRegistered; ++i)
            m_Callbacks[i](args...);
    }

    uint32_t GetNumRegistered() const { return m_NumRegistered; }
    Function operator[](uint32_t i) const { return m_Callbacks[i]; }

protected:
    Function m_Callbacks[kMaxCallback];
    uint32_t m_NumRegistered;
};

// The array of callbacks taking Args.
template<typename... Args>
class CallbackArray : public CallbackArrayBase<void (*)(Args...)>
{
};
