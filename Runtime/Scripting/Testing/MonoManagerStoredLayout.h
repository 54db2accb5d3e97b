#pragma once
// For tests that write a MonoManager's data themselves: its stored layout,
// with the script list as a file holds it (references by file and path ID),
// so that one script can be listed twice.

#include <cstdint>
#include <string>
#include <vector>

struct StoredScriptReference
{
    int32_t fileID;
    int64_t pathID;
    static const char* GetTypeString() { return "PPtr<MonoScript>"; }
    template<class TF>
    void Transfer(TF& transfer)
    {
        transfer.Transfer(fileID, "m_FileID");
        transfer.Transfer(pathID, "m_PathID");
    }
};

struct StoredMonoManager
{
    std::vector<StoredScriptReference> scripts;
    std::vector<std::string> assemblyNames;
    static const char* GetTypeString() { return "MonoManager"; }
    template<class TF>
    void Transfer(TF& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(scripts, "m_Scripts");
        transfer.Transfer(assemblyNames, "m_AssemblyNames");
    }
};
