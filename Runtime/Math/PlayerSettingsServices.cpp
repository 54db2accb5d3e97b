#include "Runtime/Math/PlayerSettingsServices.h"

static PlayerSettings* s_PlayerSettings = nullptr;

PlayerSettings* GetPlayerSettingsPtr()
{
    return s_PlayerSettings;
}

void SetPlayerSettingsPtr(PlayerSettings* settings)
{
    s_PlayerSettings = settings;
}
