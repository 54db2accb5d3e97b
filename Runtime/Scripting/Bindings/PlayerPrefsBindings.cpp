// ZuvevEngine.PlayerPrefs: the player preferences store, keyed by UTF-8
// texts (a null key or text is the empty text).
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Utilities/PlayerPrefs.h"

static bool PlayerPrefs_CUSTOM_TrySetInt(ICallString key, int value) { return PlayerPrefs::SetInt(key.AsStdString(), value); }
static bool PlayerPrefs_CUSTOM_TrySetFloat(ICallString key, float value) { return PlayerPrefs::SetFloat(key.AsStdString(), value); }
static bool PlayerPrefs_CUSTOM_TrySetSetString(ICallString key, ICallString value)
{
    return PlayerPrefs::SetString(key.AsStdString(), value.AsStdString());
}
static int PlayerPrefs_CUSTOM_GetInt(ICallString key, int defaultValue) { return PlayerPrefs::GetInt(key.AsStdString(), defaultValue); }
static float PlayerPrefs_CUSTOM_GetFloat(ICallString key, float defaultValue) { return PlayerPrefs::GetFloat(key.AsStdString(), defaultValue); }
static ScriptingStringPtr PlayerPrefs_CUSTOM_GetString(ICallString key, ICallString defaultValue)
{
    const std::string text = PlayerPrefs::GetString(key.AsStdString(), defaultValue.AsStdString());
    return scripting_string_new(text.c_str(), (unsigned)text.size());
}
static bool PlayerPrefs_CUSTOM_HasKey(ICallString key) { return PlayerPrefs::HasKey(key.AsStdString()); }
static void PlayerPrefs_CUSTOM_DeleteKey(ICallString key) { PlayerPrefs::DeleteKey(key.AsStdString()); }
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
