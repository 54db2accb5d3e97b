#include "ServiceKits/CryptoPlayerPrefs.h"

#include "EngineScriptingAPI/Device/PlayerPrefs.h"
#include "ServiceKits/KitJournal.h"

VU2RID_DESCRIBE(CryptoPlayerPrefs)
{
    VU2RID_METHOD(GetInt);
    VU2RID_METHOD(SetInt);
    VU2RID_METHOD(Save);
}

namespace
{
    System::String* KeyAndValue(System::String* key, int32_t value)
    {
        return System::String::Concat(key, Vu2Rid::NewString(","), Vu2Rid::ToString(value));
    }
}

int32_t CryptoPlayerPrefs::GetInt(System::String* key, int32_t defaultValue)
{
    ServiceKits::KitJournal::Write(kKitName, "GetInt", KeyAndValue(key, defaultValue));
    return ZuvevEngine::PlayerPrefs::GetInt(key, defaultValue);
}

void CryptoPlayerPrefs::SetInt(System::String* key, int32_t value)
{
    ServiceKits::KitJournal::Write(kKitName, "SetInt", KeyAndValue(key, value));
    ZuvevEngine::PlayerPrefs::SetInt(key, value);
}

void CryptoPlayerPrefs::Save()
{
    ServiceKits::KitJournal::Write(kKitName, "Save", Vu2Rid::NewString(""));
    ZuvevEngine::PlayerPrefs::Save();
}
