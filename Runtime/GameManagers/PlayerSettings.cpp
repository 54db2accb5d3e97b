#include "Runtime/GameManagers/PlayerSettings.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Modules/Cursors.h"
#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    int QueryActiveColorSpace()
    {
        const PlayerSettings* settings = GetPlayerSettingsPtr();
        return settings != nullptr ? settings->GetValidatedColorSpace() : kUninitializedColorSpace;
    }

    const void* QueryPlayerSettings()
    {
        return GetPlayerSettingsPtr();
    }
}

PlayerSettings::PlayerSettings(MemLabelIdentifier label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
{
}

PlayerSettings::~PlayerSettings()
{
}

void PlayerSettings::Reset()
{
    GlobalGameManager::Reset();
    const AspectRatios aspectRatios = m_SupportedAspectRatios;
    static_cast<PlayerSettingsFields&>(*this) = PlayerSettingsFields();
    m_SupportedAspectRatios = aspectRatios;
    bundleIdentifier = "com.Company.ProductName";
    bundleVersion = "1.0";
}

void PlayerSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeFromLoad(mode);
    if ((mode & kDidLoadFromDisk) != 0 && IsGfxDevice())
        InstallDefaultCursor();
}

void PlayerSettings::InstallDefaultCursor()
{
    Texture2D* cursor = defaultCursor;
    Cursors::InitializeCursors(cursor, cursorHotspot.x, cursorHotspot.y);
}

void PlayerSettings::CheckConsistency()
{
    GlobalGameManager::CheckConsistency();
    m_RenderingPath = std::clamp(m_RenderingPath, 0, 3);
    m_ActiveColorSpace = std::clamp(m_ActiveColorSpace, 0, 1);
}

bool PlayerSettings::GetAutoRotationAllowed(int orientation) const
{
    switch (orientation)
    {
        case 0: return allowedAutorotateToPortrait;
        case 1: return allowedAutorotateToPortraitUpsideDown;
        case 2: return allowedAutorotateToLandscapeRight;
        case 3: return allowedAutorotateToLandscapeLeft;
        default:
            ErrorString("orientation out of range");
            return false;
    }
}

int PlayerSettings::GetValidatedColorSpace() const
{
    return GetGraphicsCaps().hasSRGBReadWrite ? m_ActiveColorSpace : kGammaColorSpace;
}

Object* PlayerSettings::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<PlayerSettings>(label, mode);
}

void PlayerSettings::RegisterClass()
{
    RegisterManagerClass<PlayerSettings, GlobalGameManager>("PlayerSettings");
}

void PlayerSettings::InitializeClass()
{
    RegisterAllowNameConversion("PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb");
    RegisterAllowNameConversion("PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb");
    RegisterAllowNameConversion("PlayerSettings", "iPhoneBundleIdentifier", "bundleIdentifier");
    RegisterAllowNameConversion("PlayerSettings", "iPhoneBundleVersion", "bundleVersion");
    RegisterAllowNameConversion("PlayerSettings", "enableHWStatistics", "submitAnalytics");
    SetActiveColorSpaceQuery(&QueryActiveColorSpace);
    SetGfxPlayerSettingsQuery(&QueryPlayerSettings);
}

void PlayerSettings::PostInitializeClass()
{
    if (PlayerSettings* settings = GetPlayerSettingsPtr())
        settings->InstallDefaultCursor();
}

IMPLEMENT_OBJECT_SERIALIZE(PlayerSettings)

PlayerSettings& GetPlayerSettings()
{
    return GetManagerFromContextOfType<PlayerSettings>(ManagerContext::kPlayerSettings);
}

PlayerSettings* GetPlayerSettingsPtr()
{
    return GetManagerPtrFromContextOfType<PlayerSettings>(ManagerContext::kPlayerSettings);
}

static void CleanupPlayerSettingsClass()
{
}

void RegisterClass_PlayerSettings()
{
    RegisterInitializeClassCallback(PlayerSettings::GetClassIDStatic(), &PlayerSettings::RegisterClass,
                                    &PlayerSettings::InitializeClass, &PlayerSettings::PostInitializeClass,
                                    &CleanupPlayerSettingsClass);
}
