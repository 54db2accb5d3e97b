#include "Runtime/Shaders/FastPropertyNameStandIn.h"

#include <deque>
#include <string>
#include <unordered_map>

#include "Runtime/Threads/Mutex.h"

namespace
{
    struct PropertyNameTable
    {
        Mutex mutex;
        // A deque keeps each text in place, so GetName's pointer stays valid.
        std::deque<std::string> names;
        std::unordered_map<std::string, int> ids;
    };

    PropertyNameTable& Table()
    {
        static PropertyNameTable* s_Table = new PropertyNameTable();  // lives as long as the IDs handed out
        return *s_Table;
    }
}

namespace DadedoRoz
{
    void FastPropertyName::Init(const char* name)
    {
        PropertyNameTable& table = Table();
        Mutex::AutoLock lock(table.mutex);
        auto found = table.ids.find(name);
        if (found != table.ids.end())
        {
            index = found->second;
            return;
        }
        index = (int)table.names.size();
        table.names.emplace_back(name);
        table.ids.emplace(table.names.back(), index);
    }

    const char* FastPropertyName::GetName() const
    {
        PropertyNameTable& table = Table();
        Mutex::AutoLock lock(table.mutex);
        return index >= 0 && index < (int)table.names.size() ? table.names[(size_t)index].c_str() : "";
    }
}

int ScriptingStringToProperty(ICallString name)
{
    if (name.IsNull())
        return -1;
    const ZuvevStr text = name.AsUTF8();
    return DadedoRoz::FastPropertyName(std::string(text.data(), text.size()).c_str()).index;
}
