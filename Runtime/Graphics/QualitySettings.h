#pragma once
// The quality settings: global manager 47 in manager-context slot 11, the
// list of quality levels and the index of the current one. Every feature
// whose cost can be traded for looks reads its setting from the current level
// (GetCurrent) each time it needs it; ApplySettings pushes the few values
// other systems keep copies of (anisotropic filtering, the texture mip
// limit, the LOD group manager's LOD bias and maximum LOD level), and ApplyExpensiveSettings asks the screen manager to request the
// resolution again so that the back buffer is made with the current
// anti-aliasing and vertical sync.
//
// Loading clamps every level (CheckConsistency) and the awake picks the
// current level from the preference "ZuvevGraphicsQuality" when it is set.
//
// Threads: main thread.

#include <string>
#include <vector>

#include "Runtime/GameManagers/GameManager.h"
#include "Runtime/GameManagers/TagManager.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"

class QualitySettings : public GlobalGameManager
{
public:
    enum ShadowQuality
    {
        kShadowsDisable = 0,
        kShadowsHardOnly = 1,
        kShadowsAll = 2,
    };

    // One quality level; constructed with the values of "Fastest".
    struct QualitySetting
    {
        std::string name = "Fastest";
        int pixelLightCount = 0;
        int shadows = kShadowsDisable;
        int shadowResolution = 0;
        int shadowProjection = 1;
        int shadowCascades = 1;
        float shadowDistance = 15.0F;
        float shadowNearPlaneOffset = 2.0F;
        float shadowCascade2Split = 1.0F / 3.0F;
        Vector3f shadowCascade4Split = Vector3f(1.0F / 15.0F, 3.0F / 15.0F, 7.0F / 15.0F);
        int blendWeights = 1;
        int textureQuality = 1;
        int anisotropicTextures = 0;
        int antiAliasing = 0;
        int vSyncCount = 0;
        bool softParticles = false;
        bool softVegetation = false;
        bool realtimeReflectionProbes = false;
        bool billboardsFaceCameraPosition = false;
        float lodBias = 0.3F;
        int maximumLODLevel = 0;
        int particleRaycastBudget = 4;
        int asyncUploadTimeSlice = 2;
        int asyncUploadBufferSize = 4;

        static const char* GetTypeString() { return "QualitySetting"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };

    static const int kDefaultLevelCount = 6;
    // The six standard levels, "Fastest" first and "Fantastic" last.
    static void InitializeDefaultQualitySettings(QualitySetting (&levels)[kDefaultLevelCount]);
    static const char* GetDefaultLevelName(int index);

    QualitySettings(MemLabelIdentifier label, ObjectCreationMode mode);
    ~QualitySettings() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 47; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    // The six standard levels, "Fantastic" current.
    void Reset() override;
    // Repairs an empty list with the "Good" level and clamps every level and
    // the current index into their valid ranges.
    void CheckConsistency() override;
    // Takes the current level from the preference "ZuvevGraphicsQuality"
    // (clamped to the list) and applies it.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    // The current level; the list is never empty once the manager is reset or awake.
    const QualitySetting& GetCurrent() const { return m_QualitySettings[m_CurrentQuality]; }
    int GetCurrentIndex() const { return m_CurrentQuality; }
    // False until the manager is reset or awake (or while loaded data is not
    // checked yet): early readers test it before GetCurrent.
    bool HasCurrentLevel() const { return m_CurrentQuality >= 0 && m_CurrentQuality < (int)m_QualitySettings.size(); }
    const std::vector<QualitySetting>& GetQualitySettings() const { return m_QualitySettings; }
    // Replaces the levels and the current index as stored; CheckConsistency makes them valid.
    void SetQualitySettings(const std::vector<QualitySetting>& levels, int current);
    int GetStrippedMaximumLODLevel() const { return m_StrippedMaximumLODLevel; }
    void SetStrippedMaximumLODLevel(int level) { m_StrippedMaximumLODLevel = level; }

    // The current level's shadow distance.
    static float GetShadowDistanceForRendering();
    // Writes the current level's shadow distance, a negative one as 0; the
    // caller writes the old value back when done.
    void SetShadowDistanceTemporarily(float distance);
    // Stores a new multisample count (snapped to 0, 2, 4 or 8) and remakes
    // the back buffer; the same count changes nothing.
    void SetAntiAliasing(int samples);

    // Pushes the current level into the textures; with applyExpensive, a
    // change of anti-aliasing or vertical sync from the level at
    // previousIndex remakes the back buffer.
    void ApplySettings(int previousIndex, bool applyExpensive);
    // Asks the screen manager for the pending (else the current) resolution again.
    void ApplyExpensiveSettings();

private:
    // Data of version 4 and older: the current level from
    // "m_DefaultMobileQuality", the standard names, and for version 3 and
    // older the six named records over the default levels.
    template<class TransferFunction>
    void TransferOldVersions(TransferFunction& transfer);

    std::vector<QualitySetting> m_QualitySettings;
    int m_StrippedMaximumLODLevel = 0;
    int m_CurrentQuality = 0;
};

template<class TransferFunction>
void QualitySettings::QualitySetting::Transfer(TransferFunction& transfer)
{
    const int kFlags = kSimpleEditorMask;
    transfer.SetVersion(2);
    transfer.Transfer(name, "name", kFlags);
    transfer.Transfer(pixelLightCount, "pixelLightCount", kFlags);
    transfer.Transfer(shadows, "shadows", kFlags);
    transfer.Transfer(shadowResolution, "shadowResolution", kFlags);
    transfer.Transfer(shadowProjection, "shadowProjection", kFlags);
    transfer.Transfer(shadowCascades, "shadowCascades", kFlags);
    transfer.Transfer(shadowDistance, "shadowDistance", kFlags);
    transfer.Transfer(shadowNearPlaneOffset, "shadowNearPlaneOffset", kFlags);
    transfer.Transfer(shadowCascade2Split, "shadowCascade2Split", kFlags);
    transfer.Transfer(shadowCascade4Split, "shadowCascade4Split", kFlags);
    transfer.Transfer(blendWeights, "blendWeights", kFlags);
    transfer.Transfer(textureQuality, "textureQuality", kFlags);
    transfer.Transfer(anisotropicTextures, "anisotropicTextures", kFlags);
    transfer.Transfer(antiAliasing, "antiAliasing", kFlags);
    transfer.Transfer(softParticles, "softParticles", kFlags);
    transfer.Transfer(softVegetation, "softVegetation", kFlags | kHideInEditorMask);
    transfer.Transfer(realtimeReflectionProbes, "realtimeReflectionProbes", kFlags);
    transfer.Transfer(billboardsFaceCameraPosition, "billboardsFaceCameraPosition", kFlags);
    transfer.Align();
    transfer.Transfer(vSyncCount, "vSyncCount", kFlags);
    transfer.Transfer(lodBias, "lodBias", kFlags);
    transfer.Transfer(maximumLODLevel, "maximumLODLevel", kFlags);
    transfer.Transfer(particleRaycastBudget, "particleRaycastBudget", kFlags);
    transfer.Transfer(asyncUploadTimeSlice, "asyncUploadTimeSlice", kFlags);
    transfer.Transfer(asyncUploadBufferSize, "asyncUploadBufferSize", kFlags);
    transfer.Align();
    if (transfer.IsSafeBinaryRead() && transfer.IsVersionSmallerOrEqual(1))
    {
        // Older levels stored a flag in place of the count; without it the count stays.
        bool syncToVBL = vSyncCount != 0;
        if (HasStoredField(transfer, "syncToVBL"))
        {
            transfer.Transfer(syncToVBL, "syncToVBL");
            vSyncCount = syncToVBL ? 1 : 0;
        }
    }
}

template<class TransferFunction>
void QualitySettings::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.SetVersion(5);
    transfer.Transfer(m_CurrentQuality, "m_CurrentQuality", kSimpleEditorMask);
    transfer.Transfer(m_QualitySettings, "m_QualitySettings", kSimpleEditorMask);
    if (transfer.IsSafeBinaryRead() && transfer.IsVersionSmallerOrEqual(4))
        TransferOldVersions(transfer);
    transfer.Transfer(m_StrippedMaximumLODLevel, "m_StrippedMaximumLODLevel");
}

template<class TransferFunction>
void QualitySettings::TransferOldVersions(TransferFunction& transfer)
{
    if (transfer.IsVersionSmallerOrEqual(3))
    {
        QualitySetting levels[kDefaultLevelCount];
        InitializeDefaultQualitySettings(levels);
        for (int i = 0; i < kDefaultLevelCount; ++i)
        {
            transfer.Transfer(levels[i], GetDefaultLevelName(i));
            if (transfer.IsVersionSmallerOrEqual(2))
                levels[i].shadowProjection = 0;
        }
        m_QualitySettings.assign(levels, levels + kDefaultLevelCount);
    }
    int defaultMobileQuality = 2;
    transfer.Transfer(defaultMobileQuality, "m_DefaultMobileQuality");
    m_CurrentQuality = defaultMobileQuality;
    if (m_QualitySettings.size() == (size_t)kDefaultLevelCount)
    {
        for (int i = 0; i < kDefaultLevelCount; ++i)
            m_QualitySettings[i].name = GetDefaultLevelName(i);
    }
}

// The manager in slot 11; the Ptr form is null before the global managers load.
QualitySettings& GetQualitySettings();
QualitySettings* GetQualitySettingsPtr();

void RegisterClass_QualitySettings();
