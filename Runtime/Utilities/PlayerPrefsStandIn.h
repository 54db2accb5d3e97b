#pragma once
// Stand-in for the player preferences of the platform layer until it exists:
// exactly the two calls the global preferences make, over a store in memory
// that lives for the process (nothing reaches the disk).
//
// Threads: main thread.

#include <string>

namespace PlayerPrefs
{
    // The text stored under the key; the default when the key is missing.
    std::string GetString(const std::string& key, const std::string& defaultValue = std::string());
    // Always true.
    bool SetString(const std::string& key, const std::string& value);
}
