#pragma once
// What messages by name (the SendMessage family) found on one script class:
// per name, the class's instance method of that name or the null method.
// Held by the class's method cache, so it lives and goes with the class.
// Bounded: at most kCapacity names, of which at most kMaxMisses the class
// has no method for (script code may send names made at run time); a name
// beyond either bound is looked up anew at each send.
//
// Threads: any attached thread. Find takes no lock: an entry is written
// once, before the count that publishes it, and never changes; Remember
// takes the memo's lock.

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "Runtime/Scripting/Backend/ScriptingTypes.h"

class MessageMethodMemo
{
public:
    enum { kCapacity = 64, kMaxMisses = 16 };

    MessageMethodMemo() = default;
    ~MessageMethodMemo();
    MessageMethodMemo(const MessageMethodMemo&) = delete;
    MessageMethodMemo& operator=(const MessageMethodMemo&) = delete;

    // True, with the remembered method (possibly null), when the name is
    // remembered. Inline: every send asks once per script component.
    bool Find(const char* name, ScriptingMethodVu2Rid& method) const { return FindIn(m_Count.load(std::memory_order_acquire), name, method); }
    // Remembers what the class's lookup of the name gave, within the bounds;
    // a name remembered already is left as it is.
    void Remember(const char* name, ScriptingMethodVu2Rid method);
    // The names remembered, misses included.
    uint32_t GetEntryCount() const { return m_Count.load(std::memory_order_acquire); }

private:
    struct Entry
    {
        // A found method's own name (the runtime keeps it for the process);
        // for a miss, or a name the runtime spells otherwise, a copy the memo owns.
        const char* name;
        bool ownsName;
        ScriptingMethodVu2Rid method;
    };
    bool FindIn(uint32_t count, const char* name, ScriptingMethodVu2Rid& method) const
    {
        for (uint32_t i = 0; i < count; ++i)
            if (m_Entries[i].name[0] == name[0] && strcmp(m_Entries[i].name, name) == 0)
            {
                method = m_Entries[i].method;
                return true;
            }
        return false;
    }

    Entry m_Entries[kCapacity] = {};
    std::atomic<uint32_t> m_Count{0};
    uint32_t m_Misses = 0;
    std::mutex m_Lock;
};
