#include "Platform/Preferences/UserDefaults.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Folders/PlatformFolders.h"
#include "Runtime/Logging/LogAssert.h"

const char* const kUserDefaultsFilename = "player.prefs";

namespace
{
    const char kHeader[] = "ZuvevUserDefaults 1\n";
    const char kStringTypeCode[] = "@";
    const char kDictionaryTypeCode[] = "{";

    bool ReadFile(const std::string& path, std::string& bytes, bool& exists)
    {
        FILE* file = fopen(path.c_str(), "rb");
        exists = file != nullptr || errno != ENOENT;
        if (file == nullptr)
            return false;
        char buffer[65536];
        size_t count;
        while ((count = fread(buffer, 1, sizeof(buffer), file)) > 0)
            bytes.append(buffer, count);
        const bool failed = ferror(file) != 0;
        fclose(file);
        return !failed;
    }

    // Reads "<decimal> " at the cursor.
    bool ReadLength(const std::string& bytes, size_t& cursor, size_t& length)
    {
        size_t value = 0;
        const size_t start = cursor;
        while (cursor < bytes.size() && bytes[cursor] >= '0' && bytes[cursor] <= '9' && cursor - start < 12)
            value = value * 10 + static_cast<size_t>(bytes[cursor++] - '0');
        if (cursor == start || cursor >= bytes.size() || bytes[cursor] != ' ')
            return false;
        ++cursor;
        length = value;
        return true;
    }

    bool ReadField(const std::string& bytes, size_t& cursor, std::string& field)
    {
        size_t length = 0;
        if (!ReadLength(bytes, cursor, length) || length > bytes.size() - cursor)
            return false;
        field.assign(bytes, cursor, length);
        cursor += length;
        return true;
    }

    bool CreateFolder(const std::string& path)
    {
        return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
    }

    // A dictionary value: "<length> <key> <length> <value> " pairs to the end.
    bool ParseDictionary(const std::string& bytes, std::map<std::string, std::string>& dictionary)
    {
        size_t cursor = 0;
        std::string key, value;
        while (cursor < bytes.size())
        {
            if (!ReadField(bytes, cursor, key) || cursor >= bytes.size() || bytes[cursor] != ' ')
                return false;
            ++cursor;
            if (!ReadField(bytes, cursor, value) || cursor >= bytes.size() || bytes[cursor] != ' ')
                return false;
            ++cursor;
            dictionary[key] = value;
        }
        return true;
    }

    void AppendField(std::string& bytes, const std::string& field)
    {
        bytes += std::to_string(field.size());
        bytes += ' ';
        bytes += field;
    }

    UserDefaults* s_Installed = nullptr;
}

UserDefaults::UserDefaults() {}

UserDefaults::UserDefaults(const std::string& path) : m_Path(path)
{
    Load();
}

bool UserDefaultsValue::IsInteger() const
{
    return kind == kNumber && typeCode[0] != '\0' && strchr("cCiIsSlLqQ", typeCode[0]) != nullptr;
}

bool UserDefaultsValue::IsReal() const
{
    return kind == kNumber && (strcmp(typeCode, "f") == 0 || strcmp(typeCode, "d") == 0);
}

UserDefaultsValue& UserDefaults::ReplaceEntry(const std::string& key, char typeCode)
{
    UserDefaultsValue& entry = m_Entries[key];
    entry = UserDefaultsValue();
    entry.typeCode[0] = typeCode;
    return entry;
}

void UserDefaults::SetInteger(const std::string& key, int64_t value)
{
    ReplaceEntry(key, 'q').integer = value;
}

void UserDefaults::SetFloat(const std::string& key, float value)
{
    ReplaceEntry(key, 'f').real = value;
}

void UserDefaults::SetDouble(const std::string& key, double value)
{
    ReplaceEntry(key, 'd').real = value;
}

void UserDefaults::SetBool(const std::string& key, bool value)
{
    ReplaceEntry(key, 'c').integer = value ? 1 : 0;
}

void UserDefaults::SetString(const std::string& key, const std::string& value)
{
    UserDefaultsValue& entry = ReplaceEntry(key, '@');
    entry.kind = UserDefaultsValue::kString;
    entry.text = value;
}

void UserDefaults::SetDictionary(const std::string& key, const std::map<std::string, std::string>& value)
{
    UserDefaultsValue& entry = ReplaceEntry(key, '{');
    entry.kind = UserDefaultsValue::kDictionary;
    entry.dictionary = value;
}

bool UserDefaults::GetDictionary(const std::string& key, std::map<std::string, std::string>& value) const
{
    const UserDefaultsValue* entry = ObjectForKey(key);
    if (entry == nullptr || entry->kind != UserDefaultsValue::kDictionary)
        return false;
    value = entry->dictionary;
    return true;
}

void UserDefaults::RemoveObjectForKey(const std::string& key)
{
    m_Entries.erase(key);
}

std::vector<std::string> UserDefaults::Keys() const
{
    std::vector<std::string> keys;
    keys.reserve(m_Entries.size());
    for (const auto& entry : m_Entries)
        keys.push_back(entry.first);
    return keys;
}

void UserDefaults::Load()
{
    std::string bytes;
    bool exists = false;
    if (!ReadFile(m_Path, bytes, exists))
    {
        if (exists)
            ErrorString(("The player preferences file \"" + m_Path + "\" could not be read; the preferences start empty").c_str());
        return;
    }
    if (!Parse(bytes))
    {
        m_Entries.clear();
        ErrorString(("The player preferences file \"" + m_Path + "\" is damaged; the preferences start empty").c_str());
    }
}

bool UserDefaults::Parse(const std::string& bytes)
{
    const size_t headerLength = sizeof(kHeader) - 1;
    if (bytes.compare(0, headerLength, kHeader) != 0)
        return false;
    size_t cursor = headerLength;
    std::string key;
    std::string value;
    while (cursor < bytes.size())
    {
        UserDefaultsValue entry;
        size_t codeLength = 0;
        while (cursor + codeLength < bytes.size() && bytes[cursor + codeLength] != ' ' && codeLength < sizeof(entry.typeCode))
            ++codeLength;
        if (codeLength == 0 || codeLength >= sizeof(entry.typeCode) || cursor + codeLength >= bytes.size())
            return false;
        memcpy(entry.typeCode, bytes.data() + cursor, codeLength);
        cursor += codeLength + 1;
        if (!ReadField(bytes, cursor, key) || cursor >= bytes.size() || bytes[cursor] != ' ')
            return false;
        ++cursor;
        if (!ReadField(bytes, cursor, value) || cursor >= bytes.size() || bytes[cursor] != '\n')
            return false;
        ++cursor;

        if (strcmp(entry.typeCode, kStringTypeCode) == 0)
        {
            entry.kind = UserDefaultsValue::kString;
            entry.text = value;
        }
        else if (strcmp(entry.typeCode, kDictionaryTypeCode) == 0)
        {
            entry.kind = UserDefaultsValue::kDictionary;
            if (!ParseDictionary(value, entry.dictionary))
                return false;
        }
        else
        {
            if (value.empty())
                return false;
            char* end = nullptr;
            errno = 0;
            if (entry.IsInteger())
                entry.integer = strtoll(value.c_str(), &end, 10);
            else if (entry.IsReal())
                entry.real = strtod(value.c_str(), &end);
            else
                return false;
            if (end != value.c_str() + value.size() || errno == ERANGE)
                return false;
        }
        m_Entries[key] = std::move(entry);
    }
    return true;
}

std::string UserDefaults::Serialize() const
{
    std::string bytes(kHeader);
    char number[64];
    for (const auto& pair : m_Entries)
    {
        const UserDefaultsValue& entry = pair.second;
        std::string value;
        if (entry.kind == UserDefaultsValue::kString)
            value = entry.text;
        else if (entry.kind == UserDefaultsValue::kDictionary)
        {
            for (const auto& item : entry.dictionary)
            {
                AppendField(value, item.first);
                value += ' ';
                AppendField(value, item.second);
                value += ' ';
            }
        }
        else if (entry.IsReal())
        {
            snprintf(number, sizeof(number), entry.typeCode[0] == 'f' ? "%.9g" : "%.17g", entry.real);
            value = number;
        }
        else
        {
            snprintf(number, sizeof(number), "%" PRId64, entry.integer);
            value = number;
        }
        bytes += entry.typeCode;
        bytes += ' ';
        bytes += std::to_string(pair.first.size());
        bytes += ' ';
        bytes += pair.first;
        bytes += ' ';
        bytes += std::to_string(value.size());
        bytes += ' ';
        bytes += value;
        bytes += '\n';
    }
    return bytes;
}

bool UserDefaults::Synchronize()
{
    if (m_Path.empty())
        return true;
    const size_t slash = m_Path.find_last_of('/');
    if (slash != std::string::npos && slash > 0)
    {
        // The library folder and its "Preferences" folder may not exist yet.
        const std::string folder = m_Path.substr(0, slash);
        const size_t parent = folder.find_last_of('/');
        if (parent != std::string::npos && parent > 0)
            CreateFolder(folder.substr(0, parent));
        CreateFolder(folder);
    }
    const std::string temporary = m_Path + ".tmp";
    const std::string bytes = Serialize();
    FILE* file = fopen(temporary.c_str(), "wb");
    bool written = file != nullptr && fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file != nullptr)
    {
        written = fflush(file) == 0 && fsync(fileno(file)) == 0 && written;
        written = fclose(file) == 0 && written;
    }
    if (written && rename(temporary.c_str(), m_Path.c_str()) == 0)
        return true;
    unlink(temporary.c_str());
    ErrorString(("The player preferences could not be saved to \"" + m_Path + "\"").c_str());
    return false;
}

UserDefaults& GetStandardUserDefaults()
{
    if (s_Installed != nullptr)
        return *s_Installed;
    // Opened on first use and kept for the process, like the platform's.
    static UserDefaults* standard =
        new UserDefaults(std::string(ZuvevLibraryDir()) + "/Preferences/" + kUserDefaultsFilename);
    return *standard;
}

void SetStandardUserDefaults(UserDefaults* defaults)
{
    s_Installed = defaults;
}
