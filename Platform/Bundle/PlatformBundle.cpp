#include "Platform/Bundle/PlatformBundle.h"

#include <fstream>
#include <map>
#include <mutex>

#include "Platform/Folders/PlatformFolders.h"

const char* const kBundleInfoFilename = "Info.txt";

namespace
{
    std::mutex s_Mutex;
    std::map<std::string, std::string> s_Values;
    bool s_Read = false;
    int s_ReadCount = 0;

    void ReadDictionary()
    {
        s_Values.clear();
        ++s_ReadCount;
        std::ifstream file(std::string(ZuvevApplicationDir()) + "/" + kBundleInfoFilename, std::ios::binary);
        std::string line;
        while (std::getline(file, line))
        {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const size_t equals = line.find('=');
            if (line.empty() || line[0] == '#' || equals == std::string::npos)
                continue;
            s_Values.emplace(line.substr(0, equals), line.substr(equals + 1));
        }
    }
}

bool GetBundleInfoValue(const char* key, std::string& value)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    if (!s_Read)
    {
        ReadDictionary();
        s_Read = true;
    }
    if (key == nullptr)
        return false;
    const auto found = s_Values.find(key);
    if (found == s_Values.end())
        return false;
    value = found->second;
    return true;
}

int GetBundleInfoReadCount()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    return s_ReadCount;
}

void ResetBundleInfo()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_Read = false;
    s_Values.clear();
}
