#include "Runtime/Utilities/GlobalPreferences.h"

#include "Runtime/Utilities/PlayerPrefs.h"

namespace
{
    std::string& CopyPasteBuffer()
    {
        static std::string copyPasteBuffer;
        return copyPasteBuffer;
    }
}

std::string GetGlobalPreference(const std::string& key)
{
    return PlayerPrefs::GetString(key, std::string());
}

void SetGlobalPreference(const std::string& key, const std::string& value)
{
    PlayerPrefs::SetString(key, value);
}

bool GetGlobalBoolPreference(const std::string& key, bool defaultValue)
{
    const std::string value = GetGlobalPreference(key);
    if (value == "yes")
        return true;
    if (value == "no")
        return false;
    return defaultValue;
}

void SetGlobalBoolPreference(const std::string& key, bool value)
{
    SetGlobalPreference(key, value ? "yes" : "no");
}

std::string GetCopyBuffer()
{
    return CopyPasteBuffer();
}

void SetCopyBuffer(const std::string& text)
{
    CopyPasteBuffer() = text;
}
