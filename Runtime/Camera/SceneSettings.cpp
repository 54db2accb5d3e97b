#include "Runtime/Camera/SceneSettings.h"

#include "Runtime/Logging/LogAssert.h"

static SceneSettings* s_SceneSettings = nullptr;

SceneSettings* GetSceneSettingsPtr()
{
    return s_SceneSettings;
}

SceneSettings& GetSceneSettings()
{
    Assert(s_SceneSettings != nullptr);
    return *s_SceneSettings;
}

void SetSceneSettings(SceneSettings* settings)
{
    s_SceneSettings = settings;
}
