#pragma once
// The user-defaults store in place of the platform's: typed entries under text
// keys, held in memory and, for a store backed by a file, written by
// Synchronize (a temporary file renamed into place, so a crash leaves the old
// file or the new one). Numbers keep the platform's type codes ("q" for a
// 64-bit integer, "f" for a float, "d" for a double, "c" for a boolean), so
// readers can tell how an entry was written.
//
// File format: the line "ZuvevUserDefaults 1", then one entry a line:
// "<type code> <key length> <key> <value length> <value>", lengths in decimal
// bytes, numbers as decimal text, strings with type code "@". A dictionary of
// strings has type code "{" and a value of "<key length> <key> <value length>
// <value> " fields, one pair after the other. A file that does not parse
// leaves the store empty and logs one error.
//
// Threads: main thread; the store has no lock.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

struct UserDefaultsValue
{
    enum Kind
    {
        kNumber,
        kString,
        kDictionary,    // of strings
    };

    Kind kind = kNumber;
    char typeCode[4] = {};  // of a number; "@" for a string
    int64_t integer = 0;    // a number of an integer or boolean type code
    double real = 0.0;      // a number of type code "f" or "d"
    std::string text;       // a string
    std::map<std::string, std::string> dictionary;  // a dictionary, type code "{"

    // A number held in integer (integer type codes, boolean "c") or in real
    // (type code "f" or "d").
    bool IsInteger() const;
    bool IsReal() const;
};

class UserDefaults
{
public:
    // A store in memory only: Synchronize succeeds and writes nothing.
    UserDefaults();
    // A store backed by the file at path, loaded now (a missing file is an
    // empty store).
    explicit UserDefaults(const std::string& path);
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The entry under the key, or null; valid until the store changes.
    const UserDefaultsValue* ObjectForKey(const std::string& key) const
    {
        const auto found = m_Entries.find(key);
        return found != m_Entries.end() ? &found->second : nullptr;
    }

    void SetInteger(const std::string& key, int64_t value);
    void SetFloat(const std::string& key, float value);
    void SetDouble(const std::string& key, double value);
    void SetBool(const std::string& key, bool value);
    void SetString(const std::string& key, const std::string& value);
    void SetDictionary(const std::string& key, const std::map<std::string, std::string>& value);
    // The dictionary under the key; false (and value untouched) when the
    // entry is missing or of another kind.
    bool GetDictionary(const std::string& key, std::map<std::string, std::string>& value) const;
    void RemoveObjectForKey(const std::string& key);
    // The keys of every entry, in no particular order.
    std::vector<std::string> Keys() const;
    size_t Count() const { return m_Entries.size(); }

    // Writes the file of a file-backed store; false (with an error logged)
    // when it cannot be written, and the previous file stays.
    bool Synchronize();

    const std::string& Path() const { return m_Path; }

private:
    // The key's entry, emptied and given the type code.
    UserDefaultsValue& ReplaceEntry(const std::string& key, char typeCode);
    void Load();
    bool Parse(const std::string& bytes);
    std::string Serialize() const;

    std::string m_Path;
    std::unordered_map<std::string, UserDefaultsValue> m_Entries;
};

// The application's store: "Library/Preferences/player.prefs" under
// ZuvevLibraryDir(), opened on first use. A store installed with
// SetStandardUserDefaults (not owned) takes its place; null restores the file.
UserDefaults& GetStandardUserDefaults();
void SetStandardUserDefaults(UserDefaults* defaults);

extern const char* const kUserDefaultsFilename;  // "player.prefs"
