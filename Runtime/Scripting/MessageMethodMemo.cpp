#include "Runtime/Scripting/MessageMethodMemo.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"

MessageMethodMemo::~MessageMethodMemo()
{
    const uint32_t count = m_Count.load(std::memory_order_relaxed);
    for (uint32_t i = 0; i < count; ++i)
        if (m_Entries[i].ownsName)
            ZUVEV_FREE(kMemScriptManager, const_cast<char*>(m_Entries[i].name));
}

void MessageMethodMemo::Remember(const char* name, ScriptingMethodVu2Rid method)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const uint32_t count = m_Count.load(std::memory_order_relaxed);
    ScriptingMethodVu2Rid known;
    if (count == kCapacity || FindIn(count, name, known))
        return;
    if (method.IsNull() && m_Misses == kMaxMisses)
        return;
    Entry& entry = m_Entries[count];
    const char* own = method.IsNull() ? nullptr : scripting_method_get_name(method);
    if (own != nullptr && strcmp(own, name) == 0)
    {
        entry.name = own;
        entry.ownsName = false;
    }
    else
    {
        const size_t bytes = strlen(name) + 1;
        char* copy = static_cast<char*>(ZUVEV_MALLOC(kMemScriptManager, bytes));
        memcpy(copy, name, bytes);
        entry.name = copy;
        entry.ownsName = true;
    }
    entry.method = method;
    if (method.IsNull())
        ++m_Misses;
    m_Count.store(count + 1, std::memory_order_release);
}
