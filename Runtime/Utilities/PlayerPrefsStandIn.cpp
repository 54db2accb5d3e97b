#include "Runtime/Utilities/PlayerPrefsStandIn.h"

#include <map>

namespace
{
    std::map<std::string, std::string>& Store()
    {
        static std::map<std::string, std::string> store;
        return store;
    }
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue)
{
    std::map<std::string, std::string>::const_iterator found = Store().find(key);
    return found != Store().end() ? found->second : defaultValue;
}

bool PlayerPrefs::SetString(const std::string& key, const std::string& value)
{
    Store()[key] = value;
    return true;
}
