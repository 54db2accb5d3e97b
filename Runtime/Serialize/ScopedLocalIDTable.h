#pragma once
// For tests that read a serialized file outside the persistent manager: the
// file-local references (file index 0) are answered from a table of local ID
// to instance ID while the table lives; other references read as 0.

#include <cstdint>
#include <map>
#include <utility>

#include "Runtime/Serialize/PersistentIDConversion.h"

class ScopedLocalIDTable
{
public:
    explicit ScopedLocalIDTable(std::map<int64_t, int> table)
    {
        s_Table = std::move(table);
        GetSerializedFileIDConversion(m_ToInstanceID, m_ToLocal);
        SetSerializedFileIDConversion(&ToInstanceID, nullptr);
    }
    ~ScopedLocalIDTable() { SetSerializedFileIDConversion(m_ToInstanceID, m_ToLocal); }
    ScopedLocalIDTable(const ScopedLocalIDTable&) = delete;
    ScopedLocalIDTable& operator=(const ScopedLocalIDTable&) = delete;

private:
    static void ToInstanceID(const LocalSerializedObjectIdentifier& local, int& instanceID)
    {
        const auto found = s_Table.find(local.localIdentifierInFile);
        instanceID = local.localSerializedFileIndex == 0 && found != s_Table.end() ? found->second : 0;
    }
    static inline std::map<int64_t, int> s_Table;
    LocalToInstanceIDFunction* m_ToInstanceID = nullptr;
    InstanceIDToLocalFunction* m_ToLocal = nullptr;
};
