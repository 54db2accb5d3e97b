#pragma once
// Process-wide preferences kept in the player preferences, and the engine's
// clipboard text. Yes/no preferences are stored as the texts "yes" and "no".
//
// Threads: main thread.

#include <string>

// The empty string when nothing is stored under the key.
std::string GetGlobalPreference(const std::string& key);
void SetGlobalPreference(const std::string& key, const std::string& value);
// True for "yes", false for "no", the default for any other text or none
// (the comparison is case-sensitive).
bool GetGlobalBoolPreference(const std::string& key, bool defaultValue);
void SetGlobalBoolPreference(const std::string& key, bool value);

// A copy of the clipboard text (empty at start).
std::string GetCopyBuffer();
void SetCopyBuffer(const std::string& text);
