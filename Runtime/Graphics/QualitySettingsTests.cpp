#include "Runtime/Graphics/QualitySettings.h"

#include <cmath>
#include <limits>

#include "Platform/Preferences/UserDefaults.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/SettingsTestSupport.h"
#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"
#include "Runtime/Graphics/LOD/LODGroupManager.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/Utilities/PlayerPrefs.h"

namespace
{
typedef QualitySettings::QualitySetting Level;

// Two levels are equal when they store the same bytes.
void ExpectSameLevel(const Level& expected, const Level& actual)
{
    Level a = expected, b = actual;
    EXPECT_EQ(WriteToBytes(a), WriteToBytes(b)) << expected.name << " / " << actual.name;
}

Level DefaultLevel(int index)
{
    Level levels[QualitySettings::kDefaultLevelCount];
    QualitySettings::InitializeDefaultQualitySettings(levels);
    return levels[index];
}

int s_Reloads = 0;
void CountReloads(bool, bool) { ++s_Reloads; }

class QualitySettingsTest : public ManagerContextTest
{
protected:
    void SetUp() override
    {
        ManagerContextTest::SetUp();
        SetStandardUserDefaults(&m_Prefs);
        m_Aniso = Texture::GetAnisoLimit();
        m_MipLimit = Texture::GetMasterTextureLimit();
        m_Quality = MakeManager<QualitySettings>(ManagerContext::kQualitySettings);
        m_Quality->Reset();
    }
    void TearDown() override
    {
        SetScreenManager(nullptr);
        SetStandardUserDefaults(nullptr);
        Texture::s_ReloadProceduralMaterials = nullptr;
        Texture::SetAnisoLimit(m_Aniso);
        Texture::SetMasterTextureLimit(m_MipLimit, false);
        ManagerContextTest::TearDown();
    }

    // One level as given, current.
    void UseLevel(const Level& level) { m_Quality->SetQualitySettings({level}, 0); }
    Level& Current() { return const_cast<Level&>(m_Quality->GetCurrent()); }

    UserDefaults m_Prefs;
    QualitySettings* m_Quality = nullptr;
    Texture::AnisotropicFiltering m_Aniso = Texture::kAnisotropicEnable;
    int m_MipLimit = 0;
};

TEST_F(QualitySettingsTest, Reset_GivesTheSixDefaultLevels_FantasticCurrent)
{
    const std::vector<Level>& levels = m_Quality->GetQualitySettings();
    ASSERT_EQ(6u, levels.size());
    EXPECT_EQ(5, m_Quality->GetCurrentIndex());
    const struct
    {
        const char* name;
        int pixelLights, shadows, shadowResolution, cascades;
        float distance;
        int blendWeights, textureQuality, aniso, antiAliasing, vSync;
        bool softParticles, softVegetation;
        float lodBias;
        int raycasts;
    } expected[] = {
        {"Fastest", 0, 0, 0, 1, 15, 1, 1, 0, 0, 0, false, false, 0.3F, 4},
        {"Fast", 0, 0, 0, 1, 20, 2, 0, 0, 0, 0, false, false, 0.4F, 16},
        {"Simple", 1, 1, 0, 1, 20, 2, 0, 1, 0, 0, false, false, 0.7F, 64},
        {"Good", 2, 2, 1, 2, 40, 2, 0, 1, 0, 1, false, true, 1.0F, 256},
        {"Beautiful", 3, 2, 2, 2, 70, 4, 0, 2, 2, 1, true, true, 1.5F, 1024},
        {"Fantastic", 4, 2, 2, 4, 150, 4, 0, 2, 2, 1, true, true, 2.0F, 4096},
    };
    for (size_t i = 0; i < 6; ++i)
    {
        const Level& level = levels[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(expected[i].name, level.name);
        EXPECT_EQ(expected[i].pixelLights, level.pixelLightCount);
        EXPECT_EQ(expected[i].shadows, level.shadows);
        EXPECT_EQ(expected[i].shadowResolution, level.shadowResolution);
        EXPECT_EQ(1, level.shadowProjection);
        EXPECT_EQ(expected[i].cascades, level.shadowCascades);
        EXPECT_EQ(expected[i].distance, level.shadowDistance);
        EXPECT_EQ(2.0F, level.shadowNearPlaneOffset);
        EXPECT_EQ(0.33333334F, level.shadowCascade2Split);
        EXPECT_EQ(0.06666667F, level.shadowCascade4Split.x);
        EXPECT_EQ(0.2F, level.shadowCascade4Split.y);
        EXPECT_EQ(0.46666667F, level.shadowCascade4Split.z);
        EXPECT_EQ(expected[i].blendWeights, level.blendWeights);
        EXPECT_EQ(expected[i].textureQuality, level.textureQuality);
        EXPECT_EQ(expected[i].aniso, level.anisotropicTextures);
        EXPECT_EQ(expected[i].antiAliasing, level.antiAliasing);
        EXPECT_EQ(expected[i].vSync, level.vSyncCount);
        EXPECT_EQ(expected[i].softParticles, level.softParticles);
        EXPECT_EQ(expected[i].softVegetation, level.softVegetation);
        EXPECT_EQ(expected[i].softVegetation, level.realtimeReflectionProbes);
        EXPECT_EQ(expected[i].softVegetation, level.billboardsFaceCameraPosition);
        EXPECT_EQ(expected[i].lodBias, level.lodBias);
        EXPECT_EQ(0, level.maximumLODLevel);
        EXPECT_EQ(expected[i].raycasts, level.particleRaycastBudget);
        EXPECT_EQ(2, level.asyncUploadTimeSlice);
        EXPECT_EQ(4, level.asyncUploadBufferSize);
    }
    ExpectSameLevel(Level(), levels[0]);
}

TEST_F(QualitySettingsTest, CheckConsistency_ClampsEachField)
{
    const struct
    {
        int Level::*field;
        int stored, expected;
    } ints[] = {
        {&Level::antiAliasing, 1, 0}, {&Level::antiAliasing, 3, 2}, {&Level::antiAliasing, 5, 4},
        {&Level::antiAliasing, 9, 8}, {&Level::shadowCascades, 3, 2}, {&Level::shadowCascades, 0, 1},
        {&Level::blendWeights, 3, 2}, {&Level::blendWeights, 5, 4}, {&Level::textureQuality, 11, 10},
        {&Level::pixelLightCount, -2, 0}, {&Level::vSyncCount, 3, 2}, {&Level::maximumLODLevel, 8, 7},
    };
    for (const auto& c : ints)
    {
        Level level;
        level.*c.field = c.stored;
        UseLevel(level);
        m_Quality->CheckConsistency();
        EXPECT_EQ(c.expected, m_Quality->GetCurrent().*c.field) << c.stored;
    }

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float Level::*field;
        float stored, expected;
    } floats[] = {
        {&Level::lodBias, 0.0F, 0.0F}, {&Level::lodBias, -1.0F, 0.0F}, {&Level::lodBias, nan, 0.0F},
        {&Level::lodBias, 0.5F, 0.5F}, {&Level::shadowDistance, -5.0F, 0.0F},
    };
    for (const auto& c : floats)
    {
        Level level;
        level.*c.field = c.stored;
        UseLevel(level);
        m_Quality->CheckConsistency();
        EXPECT_EQ(c.expected, m_Quality->GetCurrent().*c.field) << c.stored;
    }
}

TEST_F(QualitySettingsTest, CheckConsistency_AnEmptyListBecomesTheGoodLevel_AndTheIndexIsClamped)
{
    m_Quality->SetQualitySettings({}, 4);
    m_Quality->CheckConsistency();
    ASSERT_EQ(1u, m_Quality->GetQualitySettings().size());
    EXPECT_EQ(0, m_Quality->GetCurrentIndex());
    ExpectSameLevel(DefaultLevel(3), m_Quality->GetCurrent());

    m_Quality->Reset();
    m_Quality->SetQualitySettings(m_Quality->GetQualitySettings(), 9);
    m_Quality->CheckConsistency();
    EXPECT_EQ(5, m_Quality->GetCurrentIndex());
}

// Loading may wake the manager without the consistency pass: the awake repairs
// the list before it selects a level.
TEST_F(QualitySettingsTest, AwakeFromLoad_OfAnEmptyList_SelectsTheGoodLevel)
{
    m_Quality->SetQualitySettings({}, 0);
    PlayerPrefs::SetInt("ZuvevGraphicsQuality", 3);
    m_Quality->AwakeFromLoad(kDidLoadFromDisk);
    ASSERT_EQ(1u, m_Quality->GetQualitySettings().size());
    EXPECT_EQ(0, m_Quality->GetCurrentIndex());
    EXPECT_EQ("Good", m_Quality->GetCurrent().name);
}

TEST_F(QualitySettingsTest, AwakeFromLoad_ThePreferenceSelectsTheLevel_Clamped)
{
    const struct
    {
        bool set;
        int preference, expected;
    } cases[] = {{true, 99, 5}, {true, -3, 0}, {true, 1, 1}, {false, 0, 2}};
    for (const auto& c : cases)
    {
        m_Quality->Reset();
        m_Quality->SetQualitySettings(m_Quality->GetQualitySettings(), 2);
        PlayerPrefs::DeleteAll();
        if (c.set)
            PlayerPrefs::SetInt("ZuvevGraphicsQuality", c.preference);
        m_Quality->AwakeFromLoad(kDidLoadFromDisk);
        EXPECT_EQ(c.expected, m_Quality->GetCurrentIndex()) << c.preference;
    }
}

TEST_F(QualitySettingsTest, ApplySettings_HandsTheTexturesTheFilteringModeAndMipLimit)
{
    Level level;
    level.anisotropicTextures = 2;
    level.textureQuality = 3;
    UseLevel(level);
    Texture::SetMasterTextureLimit(0, false);
    Texture::s_ReloadProceduralMaterials = &CountReloads;
    s_Reloads = 0;
    m_Quality->AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(Texture::kAnisotropicForceEnable, Texture::GetAnisoLimit());
    EXPECT_EQ(3, Texture::GetMasterTextureLimit());
    EXPECT_EQ(1, s_Reloads) << "the new limit reloads the textures";

    Current().anisotropicTextures = 0;
    Current().textureQuality = 1;
    m_Quality->ApplySettings(-1, false);
    EXPECT_EQ(Texture::kAnisotropicDisable, Texture::GetAnisoLimit());
    EXPECT_EQ(1, Texture::GetMasterTextureLimit());
}

TEST_F(QualitySettingsTest, AwakeFromLoad_ClampsStoredLevelsBeforeApplying_EvenWithoutTheConsistencyPass)
{
    // As a read leaves the level when the load skips the consistency pass.
    UseLevel(Level());
    Current().anisotropicTextures = 4;
    Current().textureQuality = 99;
    m_Quality->AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(Texture::kAnisotropicForceEnable, Texture::GetAnisoLimit());
    EXPECT_EQ(2, Current().anisotropicTextures);
    EXPECT_EQ(10, Texture::GetMasterTextureLimit());
}

TEST_F(QualitySettingsTest, ApplySettings_SetsTheLODBiasAndMaximumLevel_NotBelowTheStrippedLevelWhilePlaying)
{
    InitializeLODGroupManager();
    LODGroupManager& lod = GetLODGroupManager();
    const std::vector<Level> levels = m_Quality->GetQualitySettings();
    for (int index : {0, 5})
    {
        m_Quality->SetQualitySettings(levels, index);
        m_Quality->ApplySettings(-1, false);
        EXPECT_EQ(levels[index].lodBias, lod.GetLODBias()) << levels[index].name;
    }

    const struct
    {
        bool playing;
        int stripped, levelMaximum, expected;
    } cases[] = {{true, 2, 0, 2}, {false, 2, 0, 0}, {true, 1, 3, 3}, {true, 0, 4, 4}};
    for (const auto& c : cases)
    {
        SetWorldPlayingForTests(c.playing);
        Level level;
        level.maximumLODLevel = c.levelMaximum;
        UseLevel(level);
        m_Quality->SetStrippedMaximumLODLevel(c.stripped);
        lod.SetMaximumLODLevel(-1);
        m_Quality->ApplySettings(-1, false);
        EXPECT_EQ(c.expected, lod.GetMaximumLODLevel()) << c.playing << " " << c.stripped << " " << c.levelMaximum;
    }
    SetWorldPlayingForTests(true);
    CleanupLODGroupManager();
}

TEST_F(QualitySettingsTest, ApplySettings_RemakesTheBackBufferOnlyWhenAskedAndAntiAliasingOrVSyncDiffer)
{
    TestScreenManager screen(800, 600);
    SetScreenManager(&screen);
    m_Quality->SetQualitySettings(m_Quality->GetQualitySettings(), 4);  // "Beautiful": anti-aliasing 2, vSync 1
    const struct
    {
        int previous;
        bool expensive, requested;
    } cases[] = {{5, true, false}, {3, true, true}, {0, true, true}, {0, false, false}, {-1, true, false}};
    for (const auto& c : cases)
    {
        screen.Requested() = ScreenManager::ResolutionRequest();
        m_Quality->ApplySettings(c.previous, c.expensive);
        EXPECT_EQ(c.requested, screen.HasPendingResolution()) << c.previous << " " << c.expensive;
    }
}

TEST_F(QualitySettingsTest, SetAntiAliasing_TheSameCountChangesNothing_AnotherIsSnappedAndRequestsTheResolution)
{
    TestScreenManager screen(800, 600);
    screen.SetFullScreen(true);
    SetScreenManager(&screen);
    m_Quality->SetQualitySettings(m_Quality->GetQualitySettings(), 4);
    Current().shadowDistance = -5.0F;
    m_Quality->SetAntiAliasing(2);
    EXPECT_EQ(-5.0F, m_Quality->GetCurrent().shadowDistance) << "no consistency pass";
    EXPECT_FALSE(screen.HasPendingResolution());

    m_Quality->SetAntiAliasing(3);
    EXPECT_EQ(2, m_Quality->GetCurrent().antiAliasing);
    EXPECT_EQ(0.0F, m_Quality->GetCurrent().shadowDistance);
    EXPECT_TRUE(screen.HasPendingResolution()) << "3 differs from the stored 2, even though it snaps back to it";
}

TEST_F(QualitySettingsTest, SetAntiAliasing_RequestsThePendingValues_ElseTheCurrentOnes)
{
    TestScreenManager screen(800, 600);
    screen.SetFullScreen(true);
    screen.SetRefreshRate(30);
    SetScreenManager(&screen);
    m_Quality->SetQualitySettings(m_Quality->GetQualitySettings(), 0);

    m_Quality->SetAntiAliasing(3);
    EXPECT_EQ(2, m_Quality->GetCurrent().antiAliasing);
    ScreenManager::ResolutionRequest request = screen.GetRequestedResolution();
    EXPECT_EQ(800, request.width);
    EXPECT_EQ(600, request.height);
    EXPECT_EQ(1, request.fullScreen);
    EXPECT_EQ(30, request.refreshRate);

    screen.Requested() = ScreenManager::ResolutionRequest();
    screen.Requested().height = 768;
    screen.Requested().fullScreen = 0;
    m_Quality->SetAntiAliasing(8);
    request = screen.GetRequestedResolution();
    EXPECT_EQ(800, request.width);
    EXPECT_EQ(768, request.height);
    EXPECT_EQ(0, request.fullScreen);
    EXPECT_EQ(30, request.refreshRate);
}

TEST_F(QualitySettingsTest, SetShadowDistanceTemporarily_NegativeGivesZero_TheSavedValueRestoresExactly)
{
    const float saved = QualitySettings::GetShadowDistanceForRendering();
    m_Quality->SetShadowDistanceTemporarily(-1.0F);
    EXPECT_EQ(0.0F, m_Quality->GetCurrent().shadowDistance);
    m_Quality->SetShadowDistanceTemporarily(12.5F);
    EXPECT_EQ(12.5F, QualitySettings::GetShadowDistanceForRendering());
    m_Quality->SetShadowDistanceTemporarily(saved);
    EXPECT_EQ(saved, m_Quality->GetCurrent().shadowDistance);
    EXPECT_EQ(150.0F, saved);
}

// The graphics device's upload manager reads the current level's streaming
// settings through the query the quality settings install; without a
// manager or a level it answers 2 ms and 4 MB.
TEST_F(QualitySettingsTest, UploadQuery_AnswersTheCurrentLevelsStreamingSettings)
{
    ASSERT_NE(nullptr, g_GfxAsyncUploadSettings);
    int slice = 0, size = 0;
    Current().asyncUploadTimeSlice = 0;
    Current().asyncUploadBufferSize = 16;
    GetGfxAsyncUploadSettings(slice, size);
    EXPECT_EQ(0, slice);
    EXPECT_EQ(16, size);

    m_Quality->SetQualitySettings({Current()}, 3);
    GetGfxAsyncUploadSettings(slice, size);
    EXPECT_EQ(2, slice) << "loaded data with its index not checked yet";
    EXPECT_EQ(4, size);
    m_Quality->SetQualitySettings({}, 0);
    GetGfxAsyncUploadSettings(slice, size);
    EXPECT_EQ(2, slice);
    EXPECT_EQ(4, size);
    SetManagerPtrInContext(ManagerContext::kQualitySettings, nullptr);
    slice = size = 0;
    GetGfxAsyncUploadSettings(slice, size);
    EXPECT_EQ(2, slice);
    EXPECT_EQ(4, size);
}

// ---------------------------------------------------------------- stored form

TEST_F(QualitySettingsTest, TypeTree_DescribesTheStoredLayout)
{
    TypeTree tree;
    GenerateTypeTree(*m_Quality, tree, 0);
    const TypeTreeIterator root = tree.Root();
    EXPECT_EQ("QualitySettings", root.Type());
    EXPECT_EQ(5, root.GetNode()->m_Version);
    const TypeTreeIterator current = root.Children();
    EXPECT_EQ("m_CurrentQuality", current.Name());
    EXPECT_EQ(0x800, current.GetNode()->m_MetaFlag);
    const TypeTreeIterator levels = current.Next();
    EXPECT_EQ("m_QualitySettings", levels.Name());
    EXPECT_EQ("vector", levels.Type());
    EXPECT_EQ(0x800, levels.GetNode()->m_MetaFlag & 0x800);
    EXPECT_EQ("m_StrippedMaximumLODLevel", levels.Next().Name());
    EXPECT_EQ(0, levels.Next().GetNode()->m_MetaFlag);
    EXPECT_TRUE(levels.Next().Next().IsNull());

    const TypeTreeIterator level = levels.Children().Children().Next();
    EXPECT_EQ("data", level.Name());
    EXPECT_EQ("QualitySetting", level.Type());
    EXPECT_EQ(2, level.GetNode()->m_Version);
    const char* const names[] = {
        "name", "pixelLightCount", "shadows", "shadowResolution", "shadowProjection", "shadowCascades",
        "shadowDistance", "shadowNearPlaneOffset", "shadowCascade2Split", "shadowCascade4Split", "blendWeights",
        "textureQuality", "anisotropicTextures", "antiAliasing", "softParticles", "softVegetation",
        "realtimeReflectionProbes", "billboardsFaceCameraPosition", "vSyncCount", "lodBias", "maximumLODLevel",
        "particleRaycastBudget", "asyncUploadTimeSlice", "asyncUploadBufferSize",
    };
    TypeTreeIterator field = level.Children();
    for (const char* name : names)
    {
        ASSERT_FALSE(field.IsNull()) << name;
        EXPECT_EQ(name, field.Name());
        const int expected = std::string(name) == "softVegetation" ? 0x801 : 0x800;
        EXPECT_EQ(expected, field.GetNode()->m_MetaFlag & 0xFFF) << name;
        field = field.Next();
    }
    EXPECT_TRUE(field.IsNull());
}

TEST_F(QualitySettingsTest, WrittenManager_ReadsBackEqual_ThroughBothReaders)
{
    std::vector<Level> levels = m_Quality->GetQualitySettings();
    levels[1].name = "Custom";
    levels[1].shadowCascade4Split = Vector3f(0.1F, 0.3F, 0.6F);
    levels[1].softVegetation = true;
    levels[1].lodBias = 1.25F;
    levels[1].asyncUploadBufferSize = 8;
    m_Quality->SetQualitySettings(levels, 1);
    m_Quality->SetStrippedMaximumLODLevel(2);

    QualitySettings* streamed = MakeManager<QualitySettings>();
    QualitySettings* safe = MakeManager<QualitySettings>();
    ReadBackThroughBothReaders(*m_Quality, *streamed, *safe);
    for (QualitySettings* read : {streamed, safe})
    {
        ASSERT_EQ(levels.size(), read->GetQualitySettings().size());
        for (size_t i = 0; i < levels.size(); ++i)
            ExpectSameLevel(levels[i], read->GetQualitySettings()[i]);
        EXPECT_EQ(1, read->GetCurrentIndex());
        EXPECT_EQ(2, read->GetStrippedMaximumLODLevel());
    }
}

// A stored level with only some of its fields.
struct PartialLevel
{
    std::string name = "Partial";
    int pixelLightCount = 6;
    static const char* GetTypeString() { return "QualitySetting"; }
    template<class TF>
    void Transfer(TF& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(name, "name");
        transfer.Transfer(pixelLightCount, "pixelLightCount");
    }
};

struct PartialManager
{
    int current = 0;
    std::vector<PartialLevel> levels = std::vector<PartialLevel>(1);
    static const char* GetTypeString() { return "QualitySettings"; }
    template<class TF>
    void Transfer(TF& transfer)
    {
        transfer.SetVersion(5);
        transfer.Transfer(current, "m_CurrentQuality");
        transfer.Transfer(levels, "m_QualitySettings");
    }
};

TEST_F(QualitySettingsTest, SafeRead_AStoredLevelMissingFields_KeepsTheFastestValues)
{
    PartialManager stored;
    ReadStoredLayout(stored, *m_Quality);
    ASSERT_EQ(1u, m_Quality->GetQualitySettings().size());
    Level expected;
    expected.name = "Partial";
    expected.pixelLightCount = 6;
    ExpectSameLevel(expected, m_Quality->GetCurrent());
}

// Levels of version 1 stored a flag in place of the vertical sync count.
struct Version1Level
{
    std::string name;
    int pixelLightCount = 0;
    bool syncToVBL = false;
    static const char* GetTypeString() { return "QualitySetting"; }
    template<class TF>
    void Transfer(TF& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(name, "name");
        transfer.Transfer(pixelLightCount, "pixelLightCount");
        transfer.Transfer(syncToVBL, "syncToVBL");
        transfer.Align();
    }
};

// Version 4: a list of levels and the per-platform defaults.
struct Version4Manager
{
    int current = 0;
    std::vector<Version1Level> levels;
    int mobile = 1;
    static const char* GetTypeString() { return "QualitySettings"; }
    template<class TF>
    void Transfer(TF& transfer)
    {
        transfer.SetVersion(4);
        transfer.Transfer(current, "m_CurrentQuality");
        transfer.Transfer(levels, "m_QualitySettings");
        transfer.Transfer(mobile, "m_DefaultMobileQuality");
    }
};

// Versions 3 and older: six records named after the levels.
struct NamedRecordsManager
{
    int version = 3;
    Version1Level good, fastest;
    static const char* GetTypeString() { return "QualitySettings"; }
    template<class TF>
    void Transfer(TF& transfer)
    {
        transfer.SetVersion(version);
        transfer.Transfer(fastest, "Fastest");
        transfer.Transfer(good, "Good");
        int mobile = 3;
        transfer.Transfer(mobile, "m_DefaultMobileQuality");
    }
};

TEST_F(QualitySettingsTest, SafeRead_Version4_TakesTheStandardNamesAndTheMobileDefault)
{
    Version4Manager stored;
    stored.levels.resize(6);
    for (size_t i = 0; i < 6; ++i)
        stored.levels[i].name = "Stored " + std::to_string(i);
    stored.levels[2].syncToVBL = true;
    ReadStoredLayout(stored, *m_Quality);
    ASSERT_EQ(6u, m_Quality->GetQualitySettings().size());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(QualitySettings::GetDefaultLevelName(i), m_Quality->GetQualitySettings()[i].name);
    EXPECT_EQ(1, m_Quality->GetCurrentIndex());
    EXPECT_EQ(1, m_Quality->GetQualitySettings()[2].vSyncCount) << "syncToVBL true";
    EXPECT_EQ(0, m_Quality->GetQualitySettings()[3].vSyncCount) << "syncToVBL false";

    stored.levels.resize(2);
    ReadStoredLayout(stored, *m_Quality);
    EXPECT_EQ("Stored 0", m_Quality->GetQualitySettings()[0].name) << "only a list of six is renamed";
}

TEST_F(QualitySettingsTest, SafeRead_NamedRecords_OverlayTheDefaults_Version2WithoutShadowProjection)
{
    for (int version : {3, 2})
    {
        SCOPED_TRACE(version);
        NamedRecordsManager stored;
        stored.version = version;
        stored.good.name = "Good";
        stored.good.pixelLightCount = 7;
        stored.good.syncToVBL = false;
        stored.fastest.syncToVBL = true;
        ReadStoredLayout(stored, *m_Quality);
        const std::vector<Level>& levels = m_Quality->GetQualitySettings();
        ASSERT_EQ(6u, levels.size());
        EXPECT_EQ(3, m_Quality->GetCurrentIndex());
        EXPECT_EQ(7, levels[3].pixelLightCount);
        EXPECT_EQ(0, levels[3].vSyncCount);
        EXPECT_EQ(1, levels[0].vSyncCount);
        EXPECT_EQ(0, levels[0].pixelLightCount);
        EXPECT_EQ(150.0F, levels[5].shadowDistance) << "a level without a record keeps its default";
        for (const Level& level : levels)
            EXPECT_EQ(version == 2 ? 0 : 1, level.shadowProjection) << level.name;
    }
}
}
