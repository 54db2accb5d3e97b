#include "Runtime/Utilities/PlayerPrefs.h"

#include "Platform/Preferences/UserDefaults.h"

namespace
{
    // The key as the store knows it. Most keys hold no "@": they are used as
    // given, without a copy.
    class CleanKey
    {
    public:
        explicit CleanKey(const std::string& key) : m_Key(&key)
        {
            size_t at = key.find('@');
            if (at == std::string::npos)
                return;
            m_Cleaned = key;
            for (; at != std::string::npos; at = m_Cleaned.find('@', at + 1))
                m_Cleaned[at] = '_';
            m_Key = &m_Cleaned;
        }
        const std::string& operator*() const { return *m_Key; }

    private:
        const std::string* m_Key;
        std::string m_Cleaned;
    };

    const UserDefaultsValue* Find(const std::string& key)
    {
        return GetStandardUserDefaults().ObjectForKey(*CleanKey(key));
    }
}

bool PlayerPrefs::SetInt(const std::string& key, int value)
{
    GetStandardUserDefaults().SetInteger(*CleanKey(key), value);
    return true;
}

bool PlayerPrefs::SetFloat(const std::string& key, float value)
{
    GetStandardUserDefaults().SetFloat(*CleanKey(key), value);
    return true;
}

bool PlayerPrefs::SetString(const std::string& key, const std::string& value)
{
    GetStandardUserDefaults().SetString(*CleanKey(key), value);
    return true;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue)
{
    const UserDefaultsValue* value = Find(key);
    return value != nullptr && value->IsInteger() ? static_cast<int>(value->integer) : defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue)
{
    const UserDefaultsValue* value = Find(key);
    return value != nullptr && value->IsReal() ? static_cast<float>(value->real) : defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue)
{
    const UserDefaultsValue* value = Find(key);
    return value != nullptr && value->kind == UserDefaultsValue::kString ? value->text : defaultValue;
}

bool PlayerPrefs::HasKey(const std::string& key)
{
    return Find(key) != nullptr;
}

void PlayerPrefs::DeleteKey(const std::string& key)
{
    GetStandardUserDefaults().RemoveObjectForKey(*CleanKey(key));
}

void PlayerPrefs::DeleteAll()
{
    UserDefaults& store = GetStandardUserDefaults();
    for (const std::string& key : store.Keys())
        store.RemoveObjectForKey(key);
}

void PlayerPrefs::Sync()
{
    GetStandardUserDefaults().Synchronize();
}
