#include "Runtime/Shaders/FastPropertyNameStandIn.h"

#include <deque>
#include <string>
#include <unordered_map>

#include "Runtime/GfxDevice/Types/BuiltinShaderParams.h"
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
        InitializeBuiltinShaderParamNames();
        int builtin = -1;
        if (IsVectorBuiltinParam(name, &builtin))
        {
            index = builtin | kShaderPropBuiltinVectorBits;
            return;
        }
        if (IsMatrixBuiltinParam(name, &builtin))
        {
            index = builtin | kShaderPropBuiltinMatrixBits;
            return;
        }
        if (IsTexEnvBuiltinParam(name, &builtin))
        {
            index = builtin | kShaderPropBuiltinTexEnvBits;
            return;
        }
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
        if (IsBuiltinVector())
            return GetBuiltinVectorParamName(BuiltinIndex());
        if (IsBuiltinMatrix())
            return GetBuiltinMatrixParamName(BuiltinIndex());
        if (IsBuiltinTexEnv())
            return GetBuiltinTexEnvParamName(BuiltinIndex());
        PropertyNameTable& table = Table();
        Mutex::AutoLock lock(table.mutex);
        return index >= 0 && index < (int)table.names.size() ? table.names[(size_t)index].c_str() : "";
    }
}
