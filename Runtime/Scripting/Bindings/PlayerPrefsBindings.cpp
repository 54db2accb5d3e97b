// ZuvevEngine.PlayerPrefs: the player preferences store, keyed by UTF-8
// texts (a null key or text is the empty text).
#include <cstdint>
#include <string>

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingUTF16Conversion.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Utilities/PlayerPrefs.h"

namespace
{
    // The key as UTF-8 (empty for null and ill-formed text, as
    // ICallString::AsStdString), in a buffer the thread keeps: games read
    // preferences every frame, and keys are mostly longer than a short
    // string holds, so a fresh string would cost an allocation per call.
    // Valid until the thread's next call.
    const std::string& KeyText(ICallString key)
    {
        static thread_local std::string s_Key;
        std::string& text = s_Key;
        if (key.IsNull())
        {
            text.clear();
            return text;
        }
        const int32_t length = vu2rid_string_length(key.str);
        const char16_t* units = reinterpret_cast<const char16_t*>(vu2rid_string_chars(key.str));
        // ASCII, the common key, is narrowed unit by unit; anything else is
        // converted. The test and the narrowing are separate loops without
        // early exits, so both run several units at a time.
        char16_t allUnits = 0;
        for (int32_t i = 0; i < length; ++i)
            allUnits |= units[i];
        if (allUnits >= 0x80)
        {
            text.resize(static_cast<size_t>(length) * 4);
            int converted = 0;
            ConvertManagedUTF16ToUTF8(reinterpret_cast<const uint16_t*>(units), length, text.data(), converted);
            text.resize(static_cast<size_t>(converted));
            return text;
        }
        text.resize(static_cast<size_t>(length));
        char* out = text.data();
        for (int32_t i = 0; i < length; ++i)
            out[i] = static_cast<char>(units[i]);
        return text;
    }
}

static bool PlayerPrefs_CUSTOM_TrySetInt(ICallString key, int value) { return PlayerPrefs::SetInt(KeyText(key), value); }
static bool PlayerPrefs_CUSTOM_TrySetFloat(ICallString key, float value) { return PlayerPrefs::SetFloat(KeyText(key), value); }
static bool PlayerPrefs_CUSTOM_TrySetSetString(ICallString key, ICallString value)
{
    return PlayerPrefs::SetString(KeyText(key), value.AsStdString());
}
static int PlayerPrefs_CUSTOM_GetInt(ICallString key, int defaultValue) { return PlayerPrefs::GetInt(KeyText(key), defaultValue); }
static float PlayerPrefs_CUSTOM_GetFloat(ICallString key, float defaultValue) { return PlayerPrefs::GetFloat(KeyText(key), defaultValue); }
static ScriptingStringPtr PlayerPrefs_CUSTOM_GetString(ICallString key, ICallString defaultValue)
{
    const std::string text = PlayerPrefs::GetString(KeyText(key), defaultValue.AsStdString());
    return scripting_string_new(text.c_str(), (unsigned)text.size());
}
static bool PlayerPrefs_CUSTOM_HasKey(ICallString key) { return PlayerPrefs::HasKey(KeyText(key)); }
static void PlayerPrefs_CUSTOM_DeleteKey(ICallString key) { PlayerPrefs::DeleteKey(KeyText(key)); }
static void PlayerPrefs_CUSTOM_DeleteAll() { PlayerPrefs::DeleteAll(); }
static void PlayerPrefs_CUSTOM_Save() { PlayerPrefs::Sync(); }

ZUVEV_BINDING(ZuvevEngine_PlayerPrefs_TrySetInt, "ZuvevEngine.PlayerPrefs::TrySetInt", &PlayerPrefs_CUSTOM_TrySetInt)
ZUVEV_BINDING(ZuvevEngine_PlayerPrefs_TrySetFloat, "ZuvevEngine.PlayerPrefs::TrySetFloat", &PlayerPrefs_CUSTOM_TrySetFloat)
ZUVEV_BINDING(ZuvevEngine_PlayerPrefs_TrySetSetString, "ZuvevEngine.PlayerPrefs::TrySetSetString", &PlayerPrefs_CUSTOM_TrySetSetString)
ZUVEV_BINDING(ZuvevEngine_PlayerPrefs_GetInt, "ZuvevEngine.PlayerPrefs::GetInt", &PlayerPrefs_CUSTOM_GetInt)
ZUVEV_BINDING(ZuvevEngine_PlayerPrefs_GetFloat, "ZuvevEngine.PlayerPrefs::GetFloat", &PlayerPrefs_CUSTOM_GetFloat)
ZUVEV_BINDING(ZuvevEngine_PlayerPrefs_GetString, "ZuvevEngine.PlayerPrefs::GetString", &PlayerPrefs_CUSTOM_GetString)
ZUVEV_BINDING(ZuvevEngine_PlayerPrefs_HasKey, "ZuvevEngine.PlayerPrefs::HasKey", &PlayerPrefs_CUSTOM_HasKey)
ZUVEV_BINDING(ZuvevEngine_PlayerPrefs_DeleteKey, "ZuvevEngine.PlayerPrefs::DeleteKey", &PlayerPrefs_CUSTOM_DeleteKey)
ZUVEV_BINDING(ZuvevEngine_PlayerPrefs_DeleteAll, "ZuvevEngine.PlayerPrefs::DeleteAll", &PlayerPrefs_CUSTOM_DeleteAll)
ZUVEV_BINDING(ZuvevEngine_PlayerPrefs_Save, "ZuvevEngine.PlayerPrefs::Save", &PlayerPrefs_CUSTOM_Save)
