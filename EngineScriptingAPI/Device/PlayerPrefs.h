#pragma once
// ZuvevEngine.PlayerPrefs: integers, floats and strings under text keys that
// survive between runs, in the player's preferences store (each call goes
// straight to it). A value reads back only as the kind it was stored as: a
// missing key or another kind answers the default. The setters raise
// PlayerPrefsException when the store refuses a value (the value is then not
// stored); this platform's store accepts every value. Save writes pending
// changes to storage.

#include <cstdint>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    class PlayerPrefsException : public System::Exception
    {
        VU2RID_CLASS(PlayerPrefsException, System::Exception)
    public:
        void Ctor(System::String* message) { Super::Ctor(message); }
    };

    class PlayerPrefs : public System::Object
    {
        VU2RID_CLASS(PlayerPrefs, System::Object)
    public:
        static constexpr const char* kRefusedMessage = "Could not store preference value";

        static void SetInt(System::String* key, int32_t value);
        static void SetFloat(System::String* key, float value);
        static void SetString(System::String* key, System::String* value);
        static int32_t GetInt(System::String* key, int32_t defaultValue);
        static int32_t GetInt(System::String* key) { return GetInt(key, 0); }
        static float GetFloat(System::String* key, float defaultValue);
        static float GetFloat(System::String* key) { return GetFloat(key, 0.0F); }
        static System::String* GetString(System::String* key, System::String* defaultValue);
        static System::String* GetString(System::String* key);
        static bool HasKey(System::String* key);
        static void DeleteKey(System::String* key);
        static void DeleteAll();
        static void Save();

    private:
        static bool TrySetInt(System::String* key, int32_t value);
        static bool TrySetFloat(System::String* key, float value);
        static bool TrySetSetString(System::String* key, System::String* value);
    };
}
