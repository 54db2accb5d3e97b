#include "Runtime/Graphics/QualitySettings.h"

#include <algorithm>

#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"
#include "Runtime/Graphics/LOD/LODGroupManager.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/Utilities/PlayerPrefs.h"

namespace
{
    const char* const kDefaultLevelNames[QualitySettings::kDefaultLevelCount] = {
        "Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic",
    };
    const int kGoodLevel = 3;

    // The upload manager's settings: the current level's; without a manager
    // (or a level) the query leaves the caller's defaults.
    void GetAsyncUploadSettings(int& timeSliceMs, int& bufferSizeMB)
    {
        const QualitySettings* settings = GetQualitySettingsPtr();
        if (settings == nullptr || !settings->HasCurrentLevel())
            return;
        timeSliceMs = settings->GetCurrent().asyncUploadTimeSlice;
        bufferSizeMB = settings->GetCurrent().asyncUploadBufferSize;
    }
    const bool s_AsyncUploadSettingsInstalled = (g_GfxAsyncUploadSettings = &GetAsyncUploadSettings, true);

    int Clamp(int value, int low, int high) { return std::min(std::max(value, low), high); }

    int SnapAntiAliasing(int samples)
    {
        if (samples <= 1)
            return 0;
        if (samples < 4)
            return 2;
        if (samples < 8)
            return 4;
        return 8;
    }

    void ClampLevel(QualitySettings::QualitySetting& level)
    {
        level.pixelLightCount = std::max(level.pixelLightCount, 0);
        level.shadows = Clamp(level.shadows, 0, 2);
        level.shadowResolution = Clamp(level.shadowResolution, 0, 3);
        level.shadowProjection = Clamp(level.shadowProjection, 0, 1);
        level.shadowCascades = Clamp(level.shadowCascades, 1, 4);
        if (level.shadowCascades == 3)
            level.shadowCascades = 2;
        level.antiAliasing = SnapAntiAliasing(level.antiAliasing);
        if (!(level.shadowDistance >= 0.0F))
            level.shadowDistance = 0.0F;
        if (!(level.shadowNearPlaneOffset >= 0.0F))
            level.shadowNearPlaneOffset = 0.0F;
        level.blendWeights = Clamp(level.blendWeights, 1, 4);
        if (level.blendWeights == 3)
            level.blendWeights = 2;
        level.textureQuality = Clamp(level.textureQuality, 0, 10);
        level.anisotropicTextures = Clamp(level.anisotropicTextures, 0, 2);
        level.vSyncCount = Clamp(level.vSyncCount, 0, 2);
        if (!(level.lodBias > 0.0F))
            level.lodBias = 0.0F;
        level.maximumLODLevel = Clamp(level.maximumLODLevel, 0, 7);
    }
}

void QualitySettings::InitializeDefaultQualitySettings(QualitySetting (&levels)[kDefaultLevelCount])
{
    const QualitySetting base;
    for (int i = 0; i < kDefaultLevelCount; ++i)
    {
        levels[i] = base;
        levels[i].name = kDefaultLevelNames[i];
    }

    // Per level: pixel lights, shadows, shadow resolution, cascades, shadow
    // distance, blend weights, texture quality, anisotropic mode,
    // anti-aliasing, vertical syncs, the four feature flags, LOD bias and
    // particle raycast budget.
    struct Row
    {
        int pixelLights, shadows, shadowResolution, cascades;
        float shadowDistance;
        int blendWeights, textureQuality, aniso, antiAliasing, vSync;
        bool features[4];
        float lodBias;
        int raycastBudget;
    };
    static const Row kRows[kDefaultLevelCount] = {
        {0, 0, 0, 1, 15.0F, 1, 1, 0, 0, 0, {false, false, false, false}, 0.3F, 4},
        {0, 0, 0, 1, 20.0F, 2, 0, 0, 0, 0, {false, false, false, false}, 0.4F, 16},
        {1, 1, 0, 1, 20.0F, 2, 0, 1, 0, 0, {false, false, false, false}, 0.7F, 64},
        {2, 2, 1, 2, 40.0F, 2, 0, 1, 0, 1, {false, true, true, true}, 1.0F, 256},
        {3, 2, 2, 2, 70.0F, 4, 0, 2, 2, 1, {true, true, true, true}, 1.5F, 1024},
        {4, 2, 2, 4, 150.0F, 4, 0, 2, 2, 1, {true, true, true, true}, 2.0F, 4096},
    };
    for (int i = 0; i < kDefaultLevelCount; ++i)
    {
        const Row& row = kRows[i];
        QualitySetting& level = levels[i];
        level.pixelLightCount = row.pixelLights;
        level.shadows = row.shadows;
        level.shadowResolution = row.shadowResolution;
        level.shadowCascades = row.cascades;
        level.shadowDistance = row.shadowDistance;
        level.blendWeights = row.blendWeights;
        level.textureQuality = row.textureQuality;
        level.anisotropicTextures = row.aniso;
        level.antiAliasing = row.antiAliasing;
        level.vSyncCount = row.vSync;
        level.softParticles = row.features[0];
        level.softVegetation = row.features[1];
        level.realtimeReflectionProbes = row.features[2];
        level.billboardsFaceCameraPosition = row.features[3];
        level.lodBias = row.lodBias;
        level.particleRaycastBudget = row.raycastBudget;
    }
}

const char* QualitySettings::GetDefaultLevelName(int index)
{
    return index >= 0 && index < kDefaultLevelCount ? kDefaultLevelNames[index] : "";
}

QualitySettings::QualitySettings(MemLabelIdentifier label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

QualitySettings::~QualitySettings() {}

void QualitySettings::Reset()
{
    GlobalGameManager::Reset();
    QualitySetting levels[kDefaultLevelCount];
    InitializeDefaultQualitySettings(levels);
    m_QualitySettings.assign(levels, levels + kDefaultLevelCount);
    m_CurrentQuality = kDefaultLevelCount - 1;
}

void QualitySettings::CheckConsistency()
{
    GlobalGameManager::CheckConsistency();
    if (m_QualitySettings.empty())
    {
        QualitySetting levels[kDefaultLevelCount];
        InitializeDefaultQualitySettings(levels);
        m_QualitySettings.push_back(levels[kGoodLevel]);
    }
    for (QualitySetting& level : m_QualitySettings)
        ClampLevel(level);
    m_CurrentQuality = Clamp(m_CurrentQuality, 0, (int)m_QualitySettings.size() - 1);
}

void QualitySettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeFromLoad(mode);
    // The load may have skipped the consistency pass: the stored levels are
    // clamped to their ranges (an anisotropic mode of 4 would otherwise reach
    // the texture settings as no mode at all) and a level must exist before
    // one is selected.
    CheckConsistency();
    const int stored = PlayerPrefs::GetInt("ZuvevGraphicsQuality", m_CurrentQuality);
    m_CurrentQuality = Clamp(stored, 0, (int)m_QualitySettings.size() - 1);
    ApplySettings(-1, false);
}

void QualitySettings::SetQualitySettings(const std::vector<QualitySetting>& levels, int current)
{
    m_QualitySettings = levels;
    m_CurrentQuality = current;
}

float QualitySettings::GetShadowDistanceForRendering()
{
    return ::GetQualitySettings().GetCurrent().shadowDistance;
}

void QualitySettings::SetShadowDistanceTemporarily(float distance)
{
    m_QualitySettings[m_CurrentQuality].shadowDistance = distance < 0.0F ? 0.0F : distance;
}

void QualitySettings::SetAntiAliasing(int samples)
{
    if (GetCurrent().antiAliasing == samples)
        return;
    m_QualitySettings[m_CurrentQuality].antiAliasing = samples;
    CheckConsistency();
    ApplyExpensiveSettings();
}

void QualitySettings::ApplySettings(int previousIndex, bool applyExpensive)
{
    const QualitySetting& current = GetCurrent();
    Texture::SetAnisoLimit((Texture::AnisotropicFiltering)current.anisotropicTextures);
    Texture::SetMasterTextureLimit(current.textureQuality, true);
    // While playing, the level never shows LOD levels the build stripped.
    int maximumLODLevel = current.maximumLODLevel;
    if (m_StrippedMaximumLODLevel > maximumLODLevel && IsWorldPlaying())
        maximumLODLevel = m_StrippedMaximumLODLevel;
    if (LODGroupManager* lod = GetLODGroupManagerPtr())
    {
        lod->SetLODBias(current.lodBias);
        lod->SetMaximumLODLevel(maximumLODLevel);
    }
    if (applyExpensive && previousIndex >= 0 && previousIndex < (int)m_QualitySettings.size())
    {
        const QualitySetting& previous = m_QualitySettings[previousIndex];
        if (previous.antiAliasing != current.antiAliasing || previous.vSyncCount != current.vSyncCount)
            ApplyExpensiveSettings();
    }
}

void QualitySettings::ApplyExpensiveSettings()
{
    ScreenManager* screen = GetScreenManagerPtr();
    if (screen == nullptr)
        return;
    const ScreenManager::ResolutionRequest& pending = screen->GetRequestedResolution();
    const int width = pending.width != -1 ? pending.width : screen->GetWidth();
    const int height = pending.height != -1 ? pending.height : screen->GetHeight();
    const bool fullScreen = pending.fullScreen != -1 ? pending.fullScreen == 1 : screen->IsFullScreen();
    const int refreshRate = pending.refreshRate != -1 ? pending.refreshRate : screen->GetCurrentResolution().refreshRate;
    screen->RequestResolution(width, height, fullScreen, refreshRate);
}

Object* QualitySettings::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<QualitySettings>(label, mode);
}

void QualitySettings::RegisterClass()
{
    RegisterManagerClass<QualitySettings, GlobalGameManager>("QualitySettings");
}

IMPLEMENT_OBJECT_SERIALIZE(QualitySettings)

void RegisterClass_QualitySettings()
{
    RegisterInitializeClassCallback(QualitySettings::GetClassIDStatic(), &QualitySettings::RegisterClass, nullptr, nullptr,
                                    nullptr);
}

QualitySettings& GetQualitySettings()
{
    return GetManagerFromContextOfType<QualitySettings>(ManagerContext::kQualitySettings);
}

QualitySettings* GetQualitySettingsPtr()
{
    return GetManagerPtrFromContextOfType<QualitySettings>(ManagerContext::kQualitySettings);
}
