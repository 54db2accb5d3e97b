#pragma once
// CryptoPlayerPrefs: the preferences kit the game saves its progress through,
// 32-bit integers under fixed keys. It stands over the engine's PlayerPrefs
// (one store, written at Save, at pause and when the player cleans up) and
// keeps no store of its own; every call is written to the kits' journal
// (kit "CryptoPlayerPrefs"). Values are stored as they are: they are progress,
// not secrets, and a key shipped inside the program would protect nothing.
//
// Main thread.

#include <cstdint>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

class CryptoPlayerPrefs : public System::Object
{
    VU2RID_CLASS(CryptoPlayerPrefs, System::Object)
public:
    static constexpr const char* kKitName = "CryptoPlayerPrefs";

    // The stored integer, or defaultValue when the key holds none.
    static int32_t GetInt(System::String* key, int32_t defaultValue);
    static void SetInt(System::String* key, int32_t value);
    // Writes the store to storage.
    static void Save();
};
