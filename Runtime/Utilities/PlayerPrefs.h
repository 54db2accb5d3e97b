#pragma once
// The player preferences: small typed values under text keys that survive
// between runs, over the platform's user-defaults store (GetStandardUserDefaults;
// tests install a store in memory). Every call goes straight to the store.
//
// Keys are cleaned first: each "@" becomes "_", so "a@b" and "a_b" name one
// entry. A value reads back only as the kind it was written as: an integer
// entry (or a boolean written by other code, as 0 or 1) for GetInt, a float
// or double entry for GetFloat, a string for GetString; any other entry, or
// none, answers the caller's default.
//
// Threads: main thread.

#include <string>

namespace PlayerPrefs
{
    // The setters always succeed on this platform and answer true.
    bool SetInt(const std::string& key, int value);
    bool SetFloat(const std::string& key, float value);
    bool SetString(const std::string& key, const std::string& value);

    int GetInt(const std::string& key, int defaultValue = 0);
    float GetFloat(const std::string& key, float defaultValue = 0.0f);
    // A copy of the default when nothing readable is stored.
    std::string GetString(const std::string& key, const std::string& defaultValue = std::string());

    bool HasKey(const std::string& key);
    void DeleteKey(const std::string& key);
    // Removes every key the store held when it was called.
    void DeleteAll();
    // Writes the store to storage.
    void Sync();
}
