// The content build over a small description (TestContent/) and over the
// game's own (Content/): byte-identical builds, files the engine's reader
// opens with their type trees and objects holding the described values,
// textures equal to their PNG files, and descriptions the build refuses,
// naming where, and writing nothing.

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "Platform/Audio/AudioOutput.h"
#include "Platform/Clock/PlatformClock.h"
#include "Platform/Fonts/PlatformFonts.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveFileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/WheelJoint2D.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Graphics/Mesh/SpriteRenderer.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/Serialize/PersistentIDConversion.h"
#include "Game/GameLogic.h"
#include "Game/Road/LevelSection.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "UIFramework/Controls/Button.h"
#include "Tools/ContentBuild/ContentBuild.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

using nlohmann::json;

namespace
{
    class SessionEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            std::string error;
            m_Session = std::make_unique<ContentBuild::ContentBuildSession>();
            ASSERT_TRUE(m_Session->Start(error)) << error;
        }
        void TearDown() override { m_Session.reset(); }

    private:
        std::unique_ptr<ContentBuild::ContentBuildSession> m_Session;
    };
    ::testing::Environment* const gSession = ::testing::AddGlobalTestEnvironment(new SessionEnvironment);

    ContentBuild::Sources Read(const std::string& folder)
    {
        ContentBuild::Sources sources;
        std::string error;
        EXPECT_TRUE(ContentBuild::ReadSources(folder, sources, error)) << error;
        return sources;
    }

    std::vector<ContentBuild::BuiltFile> Build(const ContentBuild::Sources& sources)
    {
        std::vector<ContentBuild::BuiltFile> files;
        std::string error;
        EXPECT_TRUE(ContentBuild::BuildFiles(sources, files, error)) << error;
        return files;
    }

    const std::vector<uint8_t>& FileBytes(const std::vector<ContentBuild::BuiltFile>& files, const std::string& name)
    {
        for (const ContentBuild::BuiltFile& file : files)
            if (file.name == name)
                return file.bytes;
        static const std::vector<uint8_t> none;
        ADD_FAILURE() << "no file " << name;
        return none;
    }

    // The first object of the class in the file, in local-ID order; 0 when none.
    int64_t FirstOfClass(SerializedFile& file, int classID)
    {
        dynamic_array<int64_t> ids(kMemTempAlloc);
        file.GetAllFileIDs(ids);
        std::sort(ids.begin(), ids.end());
        for (int64_t id : ids)
            if (file.GetClassID(id) == classID)
                return id;
        return 0;
    }

    // Reads the stored object into a fresh object of its class, through its stored type tree.
    template<class T>
    T* ReadStored(SerializedFile& file, int64_t localID)
    {
        T* object = static_cast<T*>(Object::Produce(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        object->Reset();
        const TypeTree* stored = nullptr;
        bool changed = false;
        file.ReadObject(localID, kCreateObjectDefault, false, &stored, &changed, *object);
        EXPECT_NE(nullptr, stored) << "the file keeps the object's type tree";
        return object;
    }

    // While alive, references read from a file resolve through this map of
    // (file index, local ID) to live objects; any other reads as null.
    class ReferenceMap
    {
    public:
        ReferenceMap()
        {
            GetSerializedFileIDConversion(m_ToInstance, m_ToLocal);
            gCurrent = this;
            SetSerializedFileIDConversion(&ToInstanceID, m_ToLocal);
        }
        ~ReferenceMap()
        {
            SetSerializedFileIDConversion(m_ToInstance, m_ToLocal);
            gCurrent = nullptr;
        }
        std::map<std::pair<int32_t, int64_t>, int> ids;

    private:
        static void ToInstanceID(const LocalSerializedObjectIdentifier& identifier, int& instanceID)
        {
            auto it = gCurrent->ids.find({identifier.localSerializedFileIndex, identifier.localIdentifierInFile});
            instanceID = it == gCurrent->ids.end() ? 0 : it->second;
        }
        static inline ReferenceMap* gCurrent = nullptr;
        LocalToInstanceIDFunction* m_ToInstance = nullptr;
        InstanceIDToLocalFunction* m_ToLocal = nullptr;
    };

    // The live script assets the reads below made, destroyed after the table.
    std::vector<MonoScript*> gLiveScripts;

    // The stored script components of the class, in local-ID order: its script
    // asset, stored in the shared assets (external 1 of the level), is mapped
    // to a live script of the class, so that the components read their fields.
    std::vector<MonoBehaviour*> ReadScriptComponents(SerializedFile& level, SerializedFile& shared, const char* nameSpace, const char* className,
                                                     size_t most = SIZE_MAX)
    {
        ReferenceMap references;
        ScriptingClassPtr klass = scripting_class_from_fullname("", nameSpace, className);
        MonoScript* live = CreateMonoScriptFromScriptingType(klass);
        const std::string fullName = *nameSpace ? std::string(nameSpace) + "." + className : className;
        dynamic_array<int64_t> ids(kMemTempAlloc);
        shared.GetAllFileIDs(ids);
        for (int64_t id : ids)
            if (shared.GetClassID(id) == MonoScript::GetClassIDStatic())
            {
                MonoScript* stored = ReadStored<MonoScript>(shared, id);
                if (stored->GetScriptFullClassName() == fullName)
                    references.ids[{1, id}] = live->GetInstanceID();
                DestroySingleObject(stored);
            }
        EXPECT_EQ(1u, references.ids.size()) << "one script asset of " << fullName;
        std::vector<MonoBehaviour*> behaviours;
        ids.clear();
        level.GetAllFileIDs(ids);
        std::sort(ids.begin(), ids.end());
        for (int64_t id : ids)
        {
            if (behaviours.size() == most || level.GetClassID(id) != MonoBehaviour::GetClassIDStatic())
                continue;
            MonoBehaviour* read = ReadStored<MonoBehaviour>(level, id);
            if (read->GetInstance() != nullptr && read->GetClass() == klass)
                behaviours.push_back(read);
            else
                DestroySingleObject(read);
        }
        gLiveScripts.push_back(live);
        return behaviours;
    }

    // The first stored script component of the class.
    template<class T>
    T* ReadScriptComponent(SerializedFile& level, SerializedFile& shared, const char* className, MonoBehaviour*& behaviour)
    {
        const std::vector<MonoBehaviour*> read = ReadScriptComponents(level, shared, "", className, 1);
        behaviour = read.empty() ? nullptr : read[0];
        return behaviour != nullptr ? static_cast<T*>(behaviour->GetInstance()) : nullptr;
    }

    const char* const kTestContent = CONTENT_BUILD_TEST_CONTENT;
    const char* const kGameContent = CONTENT_BUILD_GAME_CONTENT;

    // A folder of this process under the shared temporary folder: test
    // processes of other trees and checkouts run at the same time.
    std::string TemporaryFolder(const char* name) { return ::testing::TempDir() + name + "-" + std::to_string(getpid()); }
}

TEST(ContentBuildTests, TwoBuilds_GiveByteIdenticalFiles_AndTheArchiveOfThem)
{
    for (const char* folder : {kTestContent, kGameContent})
    {
        const ContentBuild::Sources sources = Read(folder);
        const std::vector<ContentBuild::BuiltFile> first = Build(sources);
        const std::vector<ContentBuild::BuiltFile> second = Build(sources);
        // The clips bring their sound files in one resource file.
        const size_t count = 6;
        ASSERT_EQ(count, first.size()) << folder;
        const char* const names[] = {"globalgamemanagers", "globalgamemanagers.assets", "level0", "sharedassets0.assets", "zuvev default resources",
                                     "sharedassets0.resource"};
        for (size_t i = 0; i < count; ++i)
        {
            EXPECT_EQ(names[i], first[i].name);
            EXPECT_TRUE(first[i].bytes == second[i].bytes) << folder << " " << first[i].name;
        }
    }
    const std::string root = TemporaryFolder("content-build-twice");
    std::filesystem::remove_all(root);
    std::string error;
    ASSERT_TRUE(ContentBuild::BuildContent(kTestContent, root + "/a", error)) << error;
    ASSERT_TRUE(ContentBuild::BuildContent(kTestContent, root + "/b", error)) << error;
    for (const char* name : {"/Data/data.rodov3i", "/Data/Managed/global-metadata.dat"})
    {
        std::ifstream a(root + "/a" + name, std::ios::binary), b(root + "/b" + name, std::ios::binary);
        const std::string bytesA((std::istreambuf_iterator<char>(a)), {}), bytesB((std::istreambuf_iterator<char>(b)), {});
        EXPECT_FALSE(bytesA.empty()) << name;
        EXPECT_EQ(bytesA, bytesB) << name;
    }
    std::filesystem::remove_all(root);
}

// The game's shaders go to the shared assets, the engine's to the built-in
// resources (with the sprites' material and the built-in font's), each once.
TEST(ContentBuildTests, Shaders_GoToTheSharedAssetsAndTheBuiltinResources)
{
    const std::vector<ContentBuild::BuiltFile> files = Build(Read(kGameContent));
    const struct { const char* file; int shaders; int materials; } kCases[] = {
        { "sharedassets0.assets", 2, -1 },
        { "zuvev default resources", 22, 2 },
    };
    for (const auto& c : kCases)
    {
        SerializedFilePtr file;
        ASSERT_EQ(0, OpenSerializedFileInMemory(FileBytes(files, c.file), file, 0, c.file));
        dynamic_array<int64_t> ids(kMemTempAlloc);
        file->GetAllFileIDs(ids);
        std::map<int, int> stored;
        for (int64_t id : ids)
            ++stored[file->GetClassID(id)];
        EXPECT_EQ(c.shaders, stored[48]) << c.file;
        if (c.materials >= 0)
            EXPECT_EQ(c.materials, stored[21]) << c.file;
    }
}

// The game's quality settings: the six standard levels, "Beautiful" current.
TEST(ContentBuildTests, QualitySettings_AreTheSixStandardLevels_WithTheGamesCurrentLevel)
{
    const std::vector<ContentBuild::BuiltFile> files = Build(Read(kGameContent));
    SerializedFilePtr managers;
    ASSERT_EQ(0, OpenSerializedFileInMemory(FileBytes(files, "globalgamemanagers"), managers, 0, "globalgamemanagers"));
    ASSERT_EQ(QualitySettings::GetClassIDStatic(), managers->GetClassID(ManagerContext::kQualitySettings + 1));
    QualitySettings* quality = ReadStored<QualitySettings>(*managers, ManagerContext::kQualitySettings + 1);
    ASSERT_EQ(6u, quality->GetQualitySettings().size());
    EXPECT_EQ("Fastest", quality->GetQualitySettings()[0].name);
    EXPECT_EQ(4, quality->GetCurrentIndex());
    EXPECT_EQ("Beautiful", quality->GetCurrent().name);
    DestroySingleObject(quality);
}

// A material names its shader by the text's name; a name no shader gives is refused.
TEST(ContentBuildTests, AMaterialsShader_IsADescribedShaderByName)
{
    ContentBuild::Sources sources = Read(kGameContent);
    std::string& assets = sources.at("assets.json");
    const std::string named = "\"shader\": \"Sprites/Default\"";
    const size_t at = assets.find(named);
    ASSERT_NE(std::string::npos, at) << "the eggs draw with the engine's sprite shader";
    assets.replace(at, named.size(), "\"shader\": \"Sprites/Defaults\"");
    std::vector<ContentBuild::BuiltFile> files;
    std::string error;
    EXPECT_FALSE(ContentBuild::BuildFiles(sources, files, error));
    EXPECT_NE(std::string::npos, error.find("assets.json: Materials/Egg1: m_Shader: dangling reference: no shader \"Sprites/Defaults\"")) << error;
}

TEST(ContentBuildTests, EveryFile_ReadsBackWithItsTypeTrees_AndHoldsTheDescribedValues)
{
    for (const char* folder : {kTestContent, kGameContent})
    {
        const std::vector<ContentBuild::BuiltFile> files = Build(Read(folder));
        ASSERT_EQ(6u, files.size());
        for (const ContentBuild::BuiltFile& built : files)
        {
            if (built.name == "sharedassets0.resource")
                continue; // the clips' sound files, no serialized file
            SerializedFilePtr file;
            EXPECT_EQ(0, OpenSerializedFileInMemory(built.bytes, file, 0, built.name)) << folder << " " << built.name;
        }
    }

    // The scene's objects, class by class, are the description's, and its
    // render and lightmap settings.
    for (const char* folder : {kTestContent, kGameContent})
    {
        const ContentBuild::Sources sources = Read(folder);
        std::map<int, int> described;
        const json scene = json::parse(sources.at("scene.json"));
        for (const json& object : scene["objects"])
        {
            ++described[Object::StringToClassID("GameObject")];
            const json components = object.value("components", json::array());
            const bool hasTransform = !components.empty() && (components[0]["class"] == "Transform" || components[0]["class"] == "RectTransform");
            if (!hasTransform)
                ++described[Object::StringToClassID("Transform")];
            for (const json& component : components)
            {
                const int classID = Object::StringToClassID(component["class"].get<std::string>());
                ++described[classID >= 0 ? classID : MonoBehaviour::GetClassIDStatic()];
            }
        }
        ++described[Object::StringToClassID("RenderSettings")];
        ++described[Object::StringToClassID("LightmapSettings")];
        SerializedFilePtr file;
        ASSERT_EQ(0, OpenSerializedFileInMemory(FileBytes(Build(sources), "level0"), file, 0, "level0"));
        dynamic_array<int64_t> ids(kMemTempAlloc);
        file->GetAllFileIDs(ids);
        std::map<int, int> stored;
        for (int64_t id : ids)
            ++stored[file->GetClassID(id)];
        EXPECT_EQ(described, stored) << folder;
    }

    const std::vector<ContentBuild::BuiltFile> files = Build(Read(kTestContent));
    SerializedFilePtr managers, level, shared;
    ASSERT_EQ(0, OpenSerializedFileInMemory(FileBytes(files, "globalgamemanagers"), managers, 0, "globalgamemanagers"));
    ASSERT_EQ(0, OpenSerializedFileInMemory(FileBytes(files, "level0"), level, 0, "level0"));
    ASSERT_EQ(0, OpenSerializedFileInMemory(FileBytes(files, "sharedassets0.assets"), shared, 0, "sharedassets0.assets"));
    // Each manager at its slot + 1: the 2D settings at 17.
    EXPECT_EQ(Physics2DSettings::GetClassIDStatic(), managers->GetClassID(ManagerContext::kPhysics2DSettings + 1));
    EXPECT_EQ(ManagerContext::kPhysics2DSettings + 1, 17);

    struct Sample
    {
        const char* what;
        std::function<void()> check;
    };
    const Sample samples[] = {
        {"Physics2DSettings", [&] {
             Physics2DSettings* settings = ReadStored<Physics2DSettings>(*managers, 17);
             EXPECT_FLOAT_EQ(-12.5F, settings->GetGravity().y);
             EXPECT_EQ(9, settings->GetVelocityIterations());
             DestroySingleObject(settings);
         }},
        {"the car's Rigidbody2D", [&] {
             Rigidbody2D* body = ReadStored<Rigidbody2D>(*level, FirstOfClass(*level, Rigidbody2D::GetClassIDStatic()));
             EXPECT_FLOAT_EQ(1.5F, body->GetMass());
             EXPECT_EQ(1, body->GetCollisionDetection());
             DestroySingleObject(body);
         }},
        {"a WheelJoint2D", [&] {
             WheelJoint2D* joint = ReadStored<WheelJoint2D>(*level, FirstOfClass(*level, WheelJoint2D::GetClassIDStatic()));
             EXPECT_FALSE(joint->GetUseMotor());
             EXPECT_TRUE(std::isinf(joint->GetBreakForce())) << "unbreakable: a field left out keeps its Reset value";
             DestroySingleObject(joint);
         }},
        {"an AudioSource", [&] {
             AudioSource* source = ReadStored<AudioSource>(*level, FirstOfClass(*level, AudioSource::GetClassIDStatic()));
             EXPECT_FLOAT_EQ(1.25F, source->m_Pitch);
             EXPECT_FALSE(source->m_Mute) << "left out: the Reset value";
             DestroySingleObject(source);
         }},
        {"the scene's LightmapSettings", [&] {
             LightmapSettings* settings = ReadStored<LightmapSettings>(*level, FirstOfClass(*level, LightmapSettings::GetClassIDStatic()));
             EXPECT_TRUE(settings->GetLightmaps().empty());
             EXPECT_EQ(1, settings->GetLightmapsMode());
             DestroySingleObject(settings);
         }},
        {"the render texture", [&] {
             RenderTexture* texture = ReadStored<RenderTexture>(*shared, FirstOfClass(*shared, RenderTexture::GetClassIDStatic()));
             EXPECT_EQ(512, texture->GetWidth());
             EXPECT_EQ(512, texture->GetHeight());
             EXPECT_STREQ("Textures/Share", texture->GetName());
             DestroySingleObject(texture);
         }},
        {"GameLogic", [&] {
             MonoBehaviour* behaviour = nullptr;
             Game::GameLogic* logic = ReadScriptComponent<Game::GameLogic>(*level, *shared, "GameLogic", behaviour);
             ASSERT_NE(nullptr, logic);
             EXPECT_FLOAT_EQ(1.4F, logic->timeScalePlay);
             EXPECT_FLOAT_EQ(0.5F, logic->timeScaleGameOver) << "left out: the script's default";
             DestroySingleObject(behaviour);
         }},
        {"a LevelSection", [&] {
             MonoBehaviour* behaviour = nullptr;
             Game::LevelSection* section = ReadScriptComponent<Game::LevelSection>(*level, *shared, "LevelSection", behaviour);
             ASSERT_NE(nullptr, section);
             EXPECT_EQ(3, section->sectionID);
             DestroySingleObject(behaviour);
         }},
    };
    for (const Sample& sample : samples)
    {
        SCOPED_TRACE(sample.what);
        sample.check();
    }
    for (MonoScript* script : gLiveScripts)
        DestroySingleObject(script);
    gLiveScripts.clear();
}

// The game's two cameras read back with their described values, the
// fields left out with a new camera's.
TEST(ContentBuildTests, TheGamesCameras_ReadBackWithTheirDescribedValues)
{
    const std::vector<ContentBuild::BuiltFile> files = Build(Read(kGameContent));
    SerializedFilePtr level, shared;
    ASSERT_EQ(0, OpenSerializedFileInMemory(FileBytes(files, "level0"), level, 0, "level0"));
    ASSERT_EQ(0, OpenSerializedFileInMemory(FileBytes(files, "sharedassets0.assets"), shared, 0, "sharedassets0.assets"));
    RenderTexture* share = CreateObjectFromCode<RenderTexture>();
    ReferenceMap references;
    references.ids[{1, FirstOfClass(*shared, RenderTexture::GetClassIDStatic())}] = share->GetInstanceID();

    std::vector<Camera*> cameras;
    dynamic_array<int64_t> ids(kMemTempAlloc);
    level->GetAllFileIDs(ids);
    std::sort(ids.begin(), ids.end());
    for (int64_t id : ids)
        if (level->GetClassID(id) == Camera::GetClassIDStatic())
            cameras.push_back(ReadStored<Camera>(*level, id));
    ASSERT_EQ(2u, cameras.size());

    const Camera& main = *cameras[0];
    EXPECT_TRUE(main.GetEnabled());
    EXPECT_EQ(2, main.GetClearFlags());
    EXPECT_EQ(ColorRGBAf(0.55F, 0.78F, 0.95F, 1.0F), main.GetBackgroundColor());
    EXPECT_EQ(60.0F, main.GetFov());
    EXPECT_EQ(0.3F, main.GetNear());
    EXPECT_EQ(200.0F, main.GetFar());
    EXPECT_FALSE(main.GetOrthographic());
    EXPECT_EQ(0xFFFFFFFFu, main.GetCullingMask());
    EXPECT_EQ(nullptr, (RenderTexture*)main.GetTargetTexture());

    const Camera& screenshot = *cameras[1];
    EXPECT_FALSE(screenshot.GetEnabled());
    EXPECT_EQ(2, screenshot.GetClearFlags());
    EXPECT_TRUE(screenshot.GetOrthographic());
    EXPECT_EQ(5.0F, screenshot.GetOrthographicSize());
    EXPECT_EQ(-1, screenshot.GetRenderingPath());
    EXPECT_EQ(share, (RenderTexture*)screenshot.GetTargetTexture());
    for (Camera* camera : cameras)
        DestroySingleObject(camera);
    DestroySingleObject(share);
}

// Each 2D texture of a description reads back through its stored type tree
// as its PNG file: the file's size, ARGB32, level 0 equal to libpng's own
// decoding of the file (rows bottom first), the whole mip chain when the
// description asks, and the described sampler settings and readability.
TEST(ContentBuildTests, EveryTexture_ReadsBackAsItsPngFile_WithTheDescribedSettings)
{
    for (const char* folder : {kTestContent, kGameContent})
    {
        const ContentBuild::Sources sources = Read(folder);
        SerializedFilePtr shared;
        ASSERT_EQ(0, OpenSerializedFileInMemory(FileBytes(Build(sources), "sharedassets0.assets"), shared, 0, "sharedassets0.assets"));
        std::map<std::string, Texture2D*> stored;
        dynamic_array<int64_t> ids(kMemTempAlloc);
        shared->GetAllFileIDs(ids);
        for (int64_t id : ids)
            if (shared->GetClassID(id) == Texture2D::GetClassIDStatic())
            {
                Texture2D* texture = ReadStored<Texture2D>(*shared, id);
                stored[texture->GetName()] = texture;
            }
        size_t described = 0;
        const json assets = json::parse(sources.at("assets.json"));
        for (const json& asset : assets["assets"])
        {
            // A font embedding an installed face brings its glyph cache texture.
            if (asset["class"] == "Font" && asset.contains("font"))
            {
                ++described;
                const std::string name = asset["name"].get<std::string>();
                ASSERT_EQ(1u, stored.count(name)) << name;
                EXPECT_EQ(kTexFormatAlpha8, stored[name]->GetDataFormat());
            }
            if (asset["class"] != "Texture2D")
                continue;
            ++described;
            const std::string name = asset["name"].get<std::string>();
            SCOPED_TRACE(std::string(folder) + ": " + name);
            ASSERT_EQ(1u, stored.count(name));
            const Texture2D& texture = *stored[name];
            const std::string& file = sources.at(asset["png"].get<std::string>());
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            ASSERT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size()));
            image.format = PNG_FORMAT_ARGB;
            std::vector<uint8_t> expected(PNG_IMAGE_SIZE(image));
            // A negative row stride puts the file's first row last.
            ASSERT_TRUE(png_image_finish_read(&image, nullptr, expected.data(), -(png_int_32)PNG_IMAGE_ROW_STRIDE(image), nullptr));
            EXPECT_EQ((int)image.width, texture.GetDataWidth());
            EXPECT_EQ((int)image.height, texture.GetDataHeight());
            EXPECT_EQ(kTexFormatARGB32, texture.GetDataFormat());
            const SharedTextureData* data = texture.GetTextureData();
            ASSERT_TRUE(data != nullptr && data->HasStorage() && data->GetDataSize() >= expected.size());
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), data->GetData())) << "level 0 is the PNG's pixels";
            const json fields = asset.value("fields", json::object());
            const json settings = fields.value("m_TextureSettings", json::object());
            EXPECT_EQ(asset.value("mipMaps", false) ? CalculateMipMapCount3D(texture.GetDataWidth(), texture.GetDataHeight(), 1) : 1,
                      texture.CountMipmaps());
            EXPECT_EQ(settings.value("m_FilterMode", 1), texture.GetSettings().m_FilterMode);
            EXPECT_EQ(settings.value("m_Aniso", 1), texture.GetSettings().m_Aniso);
            EXPECT_EQ(settings.value("m_WrapMode", 0), texture.GetSettings().m_WrapMode);
            EXPECT_EQ(fields.value("m_IsReadable", true), texture.IsReadable());
        }
        EXPECT_LT(0u, described) << folder;
        EXPECT_EQ(described, stored.size()) << folder;
        for (const auto& [name, texture] : stored)
            DestroySingleObject(texture);
    }
}

// Each sprite of a description reads back as its cut: its texture (the
// named asset), rectangle, pivot and scale, and a mesh of whole triangles
// inside the rectangle, in units around the pivot; a tight cut of a picture
// with clear corners traces more than the rectangle's quad. The sprites'
// material draws with the engine's sprite shader, in the default resources.
TEST(ContentBuildTests, EverySprite_ReadsBackAsItsCut_AndTheSpriteMaterialDrawsWithTheBuiltinShader)
{
    for (const char* folder : {kTestContent, kGameContent})
    {
        const ContentBuild::Sources sources = Read(folder);
        SerializedFilePtr shared;
        ASSERT_EQ(0, OpenSerializedFileInMemory(FileBytes(Build(sources), "sharedassets0.assets"), shared, 0, "sharedassets0.assets"));
        dynamic_array<int64_t> ids(kMemTempAlloc);
        shared->GetAllFileIDs(ids);
        std::sort(ids.begin(), ids.end());
        std::vector<Object*> made;
        ReferenceMap references;
        std::map<std::string, Texture2D*> textures;
        for (int64_t id : ids)
            if (shared->GetClassID(id) == Texture2D::GetClassIDStatic())
            {
                Texture2D* texture = ReadStored<Texture2D>(*shared, id);
                textures[texture->GetName()] = texture;
                references.ids[{0, id}] = texture->GetInstanceID();
                made.push_back(texture);
            }
        std::map<std::string, Sprite*> sprites;
        for (int64_t id : ids)
            if (shared->GetClassID(id) == Sprite::GetClassIDStatic())
            {
                Sprite* sprite = ReadStored<Sprite>(*shared, id);
                sprites[sprite->GetName()] = sprite;
                made.push_back(sprite);
            }
        size_t described = 0, traced = 0;
        const json assets = json::parse(sources.at("assets.json"));
        for (const json& asset : assets["assets"])
        {
            if (asset["class"] != "Sprite")
                continue;
            ++described;
            const std::string name = asset["name"].get<std::string>();
            SCOPED_TRACE(std::string(folder) + ": " + name);
            ASSERT_EQ(1u, sprites.count(name));
            const Sprite& sprite = *sprites[name];
            const json& cut = asset["sprite"];
            EXPECT_EQ(textures[cut["texture"].get<std::string>()], (Texture2D*)sprite.GetRenderDataForPlayMode().texture);
            const Rectf& rect = sprite.GetRect();
            EXPECT_EQ(cut["rect"], json::array({rect.x, rect.y, rect.width, rect.height}));
            const float ppu = cut.value("pixelsToUnits", 100.0F);
            EXPECT_EQ(ppu, sprite.GetPixelsToUnits());
            const json pivot = cut.value("pivot", json::array({0.5, 0.5}));
            const float px = pivot[0].get<float>(), py = pivot[1].get<float>();
            EXPECT_FLOAT_EQ((px - 0.5F) * rect.width, sprite.GetOffset().x);
            EXPECT_FLOAT_EQ((py - 0.5F) * rect.height, sprite.GetOffset().y);
            const bool tight = cut.value("mesh", std::string("tight")) == "tight";
            EXPECT_EQ(tight ? kSpriteMeshTypeTight : kSpriteMeshTypeFullRect, sprite.GetMeshType());
            const SharedSpriteRenderData& mesh = *sprite.GetRenderDataForPlayMode().GetSharedData();
            ASSERT_LE(3u, mesh.vertices.size());
            ASSERT_EQ(0u, mesh.indices.size() % 3);
            for (uint16_t index : mesh.indices)
                ASSERT_LT(index, mesh.vertices.size());
            const float eps = 1e-4F;
            for (const SpriteVertex& vertex : mesh.vertices)
            {
                EXPECT_LE(-px * rect.width / ppu - eps, vertex.pos.x);
                EXPECT_GE((1.0F - px) * rect.width / ppu + eps, vertex.pos.x);
                EXPECT_LE(-py * rect.height / ppu - eps, vertex.pos.y);
                EXPECT_GE((1.0F - py) * rect.height / ppu + eps, vertex.pos.y);
            }
            if (!tight)
                EXPECT_EQ(4u, mesh.vertices.size());
            traced += tight && mesh.vertices.size() > 4 ? 1 : 0;
        }
        EXPECT_LT(0u, described) << folder;
        EXPECT_EQ(described, sprites.size()) << folder;
        if (std::string(folder) == kGameContent)
            EXPECT_LT(0u, traced) << "a tight cut follows the picture's alpha";

        // The sprites' material refers to the sprite shader's local ID in the default resources.
        Shader* builtin = static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        made.push_back(builtin);
        int32_t external = 0;
        for (int32_t i = 1; shared->GetExternal(i) != nullptr; ++i)
            if (shared->GetExternal(i)->pathName == "library/zuvev default resources")
                external = i;
        ASSERT_NE(0, external) << folder;
        references.ids[{external, 10753}] = builtin->GetInstanceID();
        bool found = false;
        for (int64_t id : ids)
            if (shared->GetClassID(id) == Zuvev::Material::GetClassIDStatic())
            {
                Zuvev::Material* material = ReadStored<Zuvev::Material>(*shared, id);
                made.push_back(material);
                if (std::string(material->GetName()) == "Materials/Sprites")
                {
                    found = true;
                    EXPECT_EQ(builtin->GetInstanceID(), material->GetShaderPPtr().GetInstanceID()) << folder;
                }
            }
        EXPECT_TRUE(found) << folder;
        for (Object* object : made)
            DestroySingleObject(object);
    }
}

// Every sprite renderer of the game, in the scene and in the templates,
// draws a sprite of the shared assets with one material that draws with the
// engine's sprite shader: with the game's opaque colour shader, or none, the
// sprite's texture would not show. The car, its wheels, the egg's shells and
// pieces, the coins, the letters, the road's grounds and the scenery carry one.
TEST(ContentBuildTests, EverySpriteRenderer_DrawsASpriteWithTheSpriteShader)
{
    const ContentBuild::Sources sources = Read(kGameContent);
    const std::vector<ContentBuild::BuiltFile> files = Build(sources);
    SerializedFilePtr level, shared;
    ASSERT_EQ(0, OpenSerializedFileInMemory(FileBytes(files, "level0"), level, 0, "level0"));
    ASSERT_EQ(0, OpenSerializedFileInMemory(FileBytes(files, "sharedassets0.assets"), shared, 0, "sharedassets0.assets"));
    int32_t resources = 0;
    for (int32_t i = 1; shared->GetExternal(i) != nullptr; ++i)
        if (shared->GetExternal(i)->pathName == "library/zuvev default resources")
            resources = i;
    ASSERT_NE(0, resources);

    // Live copies of the shared sprites and materials, by local ID; the
    // sprite shader of the default resources.
    std::vector<Object*> made;
    Shader* spriteShader = static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    made.push_back(spriteShader);
    std::map<int64_t, Object*> assets;
    {
        ReferenceMap references;
        references.ids[{resources, 10753}] = spriteShader->GetInstanceID();
        dynamic_array<int64_t> ids(kMemTempAlloc);
        shared->GetAllFileIDs(ids);
        for (int64_t id : ids)
        {
            Object* object = nullptr;
            if (shared->GetClassID(id) == Sprite::GetClassIDStatic())
                object = ReadStored<Sprite>(*shared, id);
            else if (shared->GetClassID(id) == Zuvev::Material::GetClassIDStatic())
                object = ReadStored<Zuvev::Material>(*shared, id);
            if (object != nullptr)
            {
                assets[id] = object;
                made.push_back(object);
            }
        }
    }
    size_t described = 0;
    for (const std::string file : {"scene.json", "templates/egg.json", "templates/section-start.json", "templates/section-1.json",
                                   "templates/section-2.json", "templates/section-3.json", "templates/section-4.json"})
    {
        const json objects = json::parse(sources.at(file))["objects"];
        for (const json& object : objects)
            for (const json& component : object.value("components", json::array()))
                described += component["class"] == "SpriteRenderer" ? 1 : 0;
    }
    EXPECT_LT(40u, described) << "the car, the egg, the road, the pickups and the scenery";

    size_t read = 0;
    for (auto [file, index] : {std::pair<SerializedFile*, int32_t>{level.get(), 1}, std::pair<SerializedFile*, int32_t>{shared.get(), 0}})
    {
        ReferenceMap references;
        for (const auto& [id, object] : assets)
            references.ids[{index, id}] = object->GetInstanceID();
        dynamic_array<int64_t> ids(kMemTempAlloc);
        file->GetAllFileIDs(ids);
        for (int64_t id : ids)
        {
            if (file->GetClassID(id) != SpriteRenderer::GetClassIDStatic())
                continue;
            ++read;
            SpriteRenderer* renderer = ReadStored<SpriteRenderer>(*file, id);
            SCOPED_TRACE((index == 1 ? "level0 " : "sharedassets0 ") + std::to_string(id));
            EXPECT_NE(nullptr, renderer->GetSprite()) << "a sprite of the shared assets";
            ASSERT_EQ(1, renderer->GetMaterialCount());
            Zuvev::Material* material = renderer->GetMaterial(0);
            ASSERT_NE(nullptr, material) << "a material of the shared assets";
            EXPECT_EQ(spriteShader->GetInstanceID(), material->GetShaderPPtr().GetInstanceID()) << material->GetName();
            EXPECT_TRUE(renderer->GetEnabled());
            DestroySingleObject(renderer);
        }
    }
    EXPECT_EQ(described, read);
    for (Object* object : made)
        DestroySingleObject(object);
}

// The game's buttons: a press selects them (each stores the default
// navigation mode, which is not none), and each click calls one
// handler of the menus or the shop by name, without arguments, at run time.
// The labels' font is one the interface can draw with.
TEST(ContentBuildTests, TheGameMenus_ButtonsKeepANavigationModeAndCallAHandlerByName_LabelsHaveADynamicFont)
{
    const ContentBuild::Sources sources = Read(kGameContent);
    size_t described = 0;
    const json scene = json::parse(sources.at("scene.json"));
    for (const json& object : scene["objects"])
        for (const json& component : object.value("components", json::array()))
            described += component["class"] == "ZuvevEngine.UI.Button" ? 1 : 0;
    const std::vector<ContentBuild::BuiltFile> files = Build(sources);
    SerializedFilePtr level, shared;
    ASSERT_EQ(0, OpenSerializedFileInMemory(FileBytes(files, "level0"), level, 0, "level0"));
    ASSERT_EQ(0, OpenSerializedFileInMemory(FileBytes(files, "sharedassets0.assets"), shared, 0, "sharedassets0.assets"));
    const ScriptingClassPtr handlers[] = {scripting_class_from_fullname("", "", "MenuLogic"), scripting_class_from_fullname("", "", "ShopManager")};
    const std::vector<MonoBehaviour*> buttons = ReadScriptComponents(*level, *shared, "ZuvevEngine.UI", "Button");
    EXPECT_LT(15u, described) << "the panels' buttons";
    EXPECT_EQ(described, buttons.size());
    std::set<std::string> names;
    for (MonoBehaviour* behaviour : buttons)
    {
        auto* button = static_cast<ZuvevEngine::UI::Button*>(behaviour->GetInstance());
        auto* calls = button->get_onClick()->m_PersistentCalls->m_Calls;
        ASSERT_EQ(1, calls->get_Count());
        ZuvevEngine::Events::PersistentCall* call = calls->get_Item(0);
        const std::string method = Vu2Rid::ToUTF8(call->m_MethodName);
        const std::string where = "the button calling " + method;
        EXPECT_NE(ZuvevEngine::UI::Navigation::Mode::None, button->get_navigation().get_mode()) << where;
        EXPECT_EQ(ZuvevEngine::Events::PersistentListenerMode::NoArgument, call->m_Mode) << where;
        EXPECT_EQ(ZuvevEngine::Events::ZuvevEventCallState::RuntimeOnly, call->m_CallState) << where;
        const bool found = std::any_of(std::begin(handlers), std::end(handlers),
                                       [&](ScriptingClassPtr klass) { return scripting_class_get_method_from_name(klass, method.c_str(), 0) != ScriptingMethodVu2Rid::Null; });
        EXPECT_TRUE(found) << where;
        names.insert(method);
        DestroySingleObject(behaviour);
    }
    EXPECT_LT(15u, names.size()) << "the handlers differ";

    // The labels' font reads back dynamic, embedding the installed DejaVu
    // Sans Bold file, with its Alpha8 cache texture as its material's "_MainTex".
    // The texture and the material follow the font.
    const int64_t fontID = FirstOfClass(*shared, TextRenderingPrivate::Font::GetClassIDStatic());
    ASSERT_EQ(Texture2D::GetClassIDStatic(), shared->GetClassID(fontID + 1));
    ASSERT_EQ(Zuvev::Material::GetClassIDStatic(), shared->GetClassID(fontID + 2));
    Texture2D* texture = ReadStored<Texture2D>(*shared, fontID + 1);
    EXPECT_STREQ("Fonts/Main", texture->GetName());
    EXPECT_EQ(kTexFormatAlpha8, texture->GetDataFormat());
    EXPECT_FALSE(texture->IsReadable());
    ReferenceMap references;
    references.ids[{0, fontID + 1}] = texture->GetInstanceID();
    Zuvev::Material* material = ReadStored<Zuvev::Material>(*shared, fontID + 2);
    references.ids[{0, fontID + 2}] = material->GetInstanceID();
    EXPECT_EQ(texture, material->GetTexture(DadedoRoz::FastPropertyName("_MainTex")));
    TextRenderingPrivate::Font* font = ReadStored<TextRenderingPrivate::Font>(*shared, fontID);
    EXPECT_STREQ("Fonts/Main", font->GetName());
    EXPECT_TRUE(font->IsDynamic());
    EXPECT_EQ(32, font->m_FontSize);
    EXPECT_EQ(std::vector<std::string>{"DejaVu Sans"}, font->m_FontNames);
    EXPECT_EQ(texture, static_cast<Texture*>(font->m_Texture));
    EXPECT_EQ(material, static_cast<Zuvev::Material*>(font->m_DefaultMaterial));
    PlatformFontDescriptor face;
    ASSERT_TRUE(PlatformMatchFontDescriptor("DejaVu Sans", true, false, face));
    std::ifstream file(face.path, std::ios::binary);
    EXPECT_EQ(std::vector<char>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()), font->m_FontData)
        << "the installed DejaVu Sans Bold file";
    DestroySingleObject(font);
    DestroySingleObject(material);
    DestroySingleObject(texture);
    for (MonoScript* script : gLiveScripts)
        DestroySingleObject(script);
    gLiveScripts.clear();
}

// Each case changes one file of the test description; the build must fail
// naming the file, the object and the field, and write nothing.
TEST(ContentBuildTests, AnInvalidDescription_FailsNamingWhere_AndWritesNothing)
{
    struct Case
    {
        const char* what;
        const char* file;
        std::function<void(json&)> change;
        const char* expected;  // the start of the error
        std::function<void(std::string&)> changeBytes = nullptr;  // for a file that is no JSON
    };
    auto checkerField = [](const char* field, json value) {
        return [=](json& assets) {
            for (json& asset : assets["assets"])
                if (asset["name"] == "Textures/Checker")
                    asset[field] = value;
        };
    };
    auto spriteCut = [](const char* field, json value) {
        return [=](json& assets) {
            for (json& asset : assets["assets"])
                if (asset["name"] == "Sprites/Checker")
                    asset["sprite"][field] = value;
        };
    };
    // A clip of the test content's texture file unless the change names another.
    auto clip = [](const char* field, json value) {
        return [=](json& assets) {
            json beep = {{"name", "Sounds/Beep"}, {"class", "AudioClip"}, {"audio", "Textures/Checker.png"}};
            beep[field] = value;
            assets["assets"].push_back(beep);
        };
    };
    auto carField = [](const char* klass, const char* field, json value) {
        return [=](json& scene) {
            for (json& component : scene["objects"][2]["components"])
                if (component["class"] == klass)
                    component["fields"][field] = value;
        };
    };
    const Case cases[] = {
        {"a dangling reference", "scene.json", carField("Car", "wheel1", json{{"object", "Car/Nowhere"}, {"component", "CarWheel"}}),
         "scene.json: Car: Car.wheel1: dangling reference"},
        {"a reference of the wrong class", "scene.json", carField("Car", "wheel1", json{{"object", "Start"}, {"component", "Transform"}}),
         "scene.json: Car: Car.wheel1: wrong type"},
        {"an unknown field", "scene.json", carField("Rigidbody2D", "m_Weight", 2), "scene.json: Car: Rigidbody2D.m_Weight: unknown field"},
        {"a wrong type", "scene.json", carField("Rigidbody2D", "m_Mass", "heavy"), "scene.json: Car: Rigidbody2D.m_Mass: wrong type"},
        {"an enum out of range", "scene.json", carField("Rigidbody2D", "m_CollisionDetection", 2),
         "scene.json: Car: Rigidbody2D.m_CollisionDetection: enum value 2 out of range"},
        {"an unknown class", "scene.json", [](json& scene) { scene["objects"][2]["components"].push_back({{"class", "Hovercraft"}}); },
         "scene.json: Car: -: unknown class Hovercraft"},
        {"a class the player cannot produce", "scene.json", [](json& scene) { scene["objects"][2]["components"].push_back({{"class", "Collider2D"}}); },
         "scene.json: Car: -: the player cannot produce the class Collider2D"},
        {"a missing singleton", "scene.json", [](json& scene) { scene["objects"].erase(0); }, "scene.json: -: GameLogic: missing singleton"},
        {"a doubled singleton", "scene.json", [](json& scene) { scene["objects"].push_back({{"path", "Game2"}, {"components", {{{"class", "GameLogic"}}}}}); },
         "scene.json: Game2: GameLogic: doubled singleton"},
        {"a singleton that never wakes", "scene.json", [](json& scene) { scene["objects"][0]["active"] = false; },
         "scene.json: Game: GameLogic: singleton GameLogic under the inactive object Game"},
        {"an unknown tag", "scene.json", [](json& scene) { scene["objects"][2]["tag"] = "Truck"; }, "scene.json: Car: tag: unknown tag"},
        {"an unknown text", "scene.json", [](json& scene) { scene["objects"][4]["components"][0]["fields"]["defaultText"]["text"] = "bye"; },
         "scene.json: Label: LocalizeMe: dangling reference"},
        {"a template field of the wrong type", "egg.json", [](json& egg) { egg["objects"][0]["components"][0]["fields"]["m_Mass"] = true; },
         "egg.json: Egg: Rigidbody2D.m_Mass: wrong type"},
        {"a manager field out of range", "managers.json", [](json& managers) { managers["managers"]["Physics2DSettings"]["m_VelocityIterations"] = 1e12; },
         "managers.json: Physics2DSettings: m_VelocityIterations: value"},
        {"a manager's reference to an asset", "managers.json",
         [](json& managers) { managers["managers"]["Physics2DSettings"]["m_DefaultMaterial"] = {{"asset", "Physics/Wheel"}}; },
         "managers.json: Physics2DSettings: m_DefaultMaterial: a global manager refers to no asset"},
        {"a texture's missing PNG file", "assets.json", checkerField("png", "Textures/Missing.png"),
         "assets.json: Textures/Checker: png: cannot read Textures/Missing.png"},
        {"a texture's PNG file outside the description", "assets.json", checkerField("png", "../Content/Textures/Coin.png"),
         "assets.json: Textures/Checker: png: a file outside the description"},
        {"an undecodable PNG file", "Textures/Checker.png", nullptr, "assets.json: Textures/Checker: png: Textures/Checker.png is no PNG image",
         [](std::string& png) { png.resize(60); }},
        {"a texture field its PNG file sets", "assets.json", checkerField("fields", json{{"m_Width", 4}}),
         "assets.json: Textures/Checker: m_Width: set from the PNG file"},
        {"a font family not installed", "assets.json",
         [](json& assets) { assets["assets"].push_back({{"name", "Fonts/Main"}, {"class", "Font"}, {"font", {{"family", "No Such Family"}}}}); },
         "assets.json: Fonts/Main: font.family: no installed font of the family No Such Family"},
        {"a sprite cut past its texture's edge", "assets.json", spriteCut("rect", json::array({6, 0, 4, 4})),
         "assets.json: Sprites/Checker: sprite.rect: not inside the texture's 8 x 4 pixels"},
        {"a sprite's border wider than its rectangle", "assets.json", spriteCut("border", json::array({3, 0, 2, 0})),
         "assets.json: Sprites/Checker: sprite.border: not inside the sprite's rectangle"},
        {"a sprite of no texture", "assets.json", spriteCut("texture", "Physics/Wheel"),
         "assets.json: Sprites/Checker: sprite.texture: a sprite names a Texture2D listed before it"},
        {"a sprite's unknown mesh kind", "assets.json", spriteCut("mesh", "round"), "assets.json: Sprites/Checker: sprite.mesh: value"},
        {"a sprite's mesh kind of the wrong type", "assets.json", spriteCut("mesh", 1), "assets.json: Sprites/Checker: sprite.mesh: value"},
        {"a sprite's stored fields", "assets.json",
         [](json& assets) { assets["assets"][4]["fields"] = {{"m_PixelsToUnits", 2}}; },
         "assets.json: Sprites/Checker: fields: a sprite is cut from its texture"},
        {"an image without a sprite", "scene.json",
         [](json& scene) { scene["objects"].push_back({{"path", "Badge"}, {"components", {{{"class", "ZuvevEngine.UI.Image"}}}}}); },
         "scene.json: Badge: ZuvevEngine.UI.Image.m_Sprite: an image names a sprite, or its description marks it \"plain\""},
        {"a template's image without a sprite", "egg.json",
         [](json& egg) {
             egg["objects"].push_back({{"path", "Egg/Badge"}, {"components", {{{"class", "ZuvevEngine.UI.Image"}, {"fields", {{"m_Sprite", nullptr}}}}}}});
         },
         "egg.json: Egg/Badge: ZuvevEngine.UI.Image.m_Sprite: an image names a sprite"},
        {"a plain image that names a sprite", "scene.json",
         [](json& scene) {
             scene["objects"].push_back({{"path", "Badge"},
                                         {"components", {{{"class", "ZuvevEngine.UI.Image"}, {"plain", true}, {"fields", {{"m_Sprite", {{"asset", "Sprites/Checker"}}}}}}}}});
         },
         "scene.json: Badge: ZuvevEngine.UI.Image.m_Sprite: a plain image names no sprite"},
        {"a plain mark on what is no image", "scene.json", [](json& scene) { scene["objects"][2]["components"][0]["plain"] = true; },
         "scene.json: Car: Rigidbody2D.plain: only an image is drawn plain"},
        {"a plain mark of the wrong type", "scene.json",
         [](json& scene) { scene["objects"].push_back({{"path", "Badge"}, {"components", {{{"class", "ZuvevEngine.UI.Image"}, {"plain", "yes"}}}}}); },
         "scene.json: Badge: ZuvevEngine.UI.Image.plain: wrong type"},
        {"a clip's missing sound file", "assets.json", clip("audio", "Sounds/Missing.wav"), "assets.json: Sounds/Beep: audio: cannot read Sounds/Missing.wav"},
        {"a clip's sound file outside the description", "assets.json", clip("audio", "../Content/Sounds/Coin.wav"),
         "assets.json: Sounds/Beep: audio: a file outside the description"},
        {"an undecodable sound file", "assets.json", clip("audio", "Textures/Checker.png"),
         "assets.json: Sounds/Beep: audio: Textures/Checker.png is no sound the player decodes"},
        {"a clip field its sound file sets", "assets.json", clip("fields", json{{"m_Frequency", 8000}}),
         "assets.json: Sounds/Beep: m_Frequency: set from the sound file"},
        {"a second scene", "managers.json", [](json& managers) { managers["managers"]["BuildSettings"]["scenes"].push_back("Assets/Scenes/Other.zuvev"); },
         "managers.json: BuildSettings: scenes:"},
    };
    const std::string bundle = TemporaryFolder("content-build-invalid");
    const ContentBuild::Sources valid = Read(kTestContent);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        const std::string folder = TemporaryFolder("content-build-description");
        std::filesystem::remove_all(folder);
        std::filesystem::remove_all(bundle);
        std::filesystem::create_directories(folder);
        for (const auto& [name, text] : valid)
        {
            std::filesystem::create_directories(std::filesystem::path(folder + "/" + name).parent_path());
            if (std::filesystem::path(name).extension() == ".png" || std::filesystem::path(name).extension() == ".wav")
            {
                std::string bytes = text;
                if (name == test.file)
                    test.changeBytes(bytes);
                std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
                continue;
            }
            json value = json::parse(text);
            if (name == test.file)
                test.change(value);
            std::ofstream(folder + "/" + name) << value.dump(1);
        }
        std::string error;
        EXPECT_FALSE(ContentBuild::BuildContent(folder, bundle, error));
        EXPECT_EQ(0u, error.rfind(test.expected, 0)) << error;
        EXPECT_FALSE(std::filesystem::exists(bundle)) << "nothing is written";
        std::filesystem::remove_all(folder);
    }
}

// Every clip of the game loads from the built archive through the audio
// kit's file functions and plays its tone: counted by zero crossings of the
// rendered output, its pitch lies in the clip's own band.
// The game's animation clips are legacy clips of 0.3 s that move or scale their object.
TEST(ContentBuildTests, EveryGameAnimationClip_LoadsAsALegacyClipOfItsCurves)
{
    const ContentBuild::Sources sources = Read(kGameContent);
    SerializedFilePtr shared;
    ASSERT_EQ(0, OpenSerializedFileInMemory(FileBytes(Build(sources), "sharedassets0.assets"), shared, 0, "sharedassets0.assets"));
    dynamic_array<int64_t> ids(kMemTempAlloc);
    shared->GetAllFileIDs(ids);
    int clips = 0;
    for (int64_t id : ids)
    {
        if (shared->GetClassID(id) != AnimationClip::GetClassIDStatic())
            continue;
        AnimationClip* clip = ReadStored<AnimationClip>(*shared, id);
        SCOPED_TRACE(clip->GetName());
        ++clips;
        clip->AwakeFromLoad(kDefaultAwakeFromLoad);
        EXPECT_TRUE(clip->IsLegacy());
        EXPECT_EQ(std::make_pair(0.0F, 0.3F), clip->GetRange());
        EXPECT_NE(clip->m_FloatCurves.empty(), clip->m_ScaleCurves.empty()) << "moved or scaled";
        for (const AnimationClip::FloatCurve& curve : clip->m_FloatCurves)
        {
            EXPECT_EQ(224, curve.classID);
            EXPECT_EQ(0, std::string(curve.attribute.c_str()).rfind("m_AnchoredPosition.", 0));
            EXPECT_EQ(kCurveWrapClamp, curve.curve.m_PostInfinity);
        }
        EXPECT_EQ(nullptr, clip->GetRuntimeAsset());
    }
    EXPECT_EQ(15, clips);
}

// The menu's entry clip and the coin's shake, read from the built data and
// played by a legacy Animation on a rect transform: the animated value
// follows the curve and ends on its last key, and the state stops there.
TEST(ContentBuildTests, TheBuiltMenuEnterAndCoinShakeClips_MoveAndScaleTheirObjectThroughTheirCurves)
{
    const ContentBuild::Sources sources = Read(kGameContent);
    SerializedFilePtr shared;
    ASSERT_EQ(0, OpenSerializedFileInMemory(FileBytes(Build(sources), "sharedassets0.assets"), shared, 0, "sharedassets0.assets"));
    dynamic_array<int64_t> ids(kMemTempAlloc);
    shared->GetAllFileIDs(ids);
    std::map<std::string, AnimationClip*> clips;
    for (int64_t id : ids)
        if (shared->GetClassID(id) == AnimationClip::GetClassIDStatic())
        {
            AnimationClip* clip = ReadStored<AnimationClip>(*shared, id);
            clip->AwakeFromLoad(kDefaultAwakeFromLoad);
            clips[clip->GetName()] = clip;
        }
    ASSERT_TRUE(clips.count("MenuEnter") && clips.count("CoinShake"));
    for (const char* name : {"MenuEnter", "CoinShake"})
    {
        SCOPED_TRACE(name);
        AnimationClip& clip = *clips[name];
        auto* part = static_cast<Zuvev::GameObject*>(Object::Produce(Zuvev::GameObject::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        part->Reset();
        part->SetName("MenuPart0");
        part->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        part->Activate();
        auto* rect = static_cast<UI::RectTransform*>(AddComponentUnchecked(*part, 224, nullptr, nullptr, nullptr));
        auto* animation = static_cast<Animation*>(AddComponentUnchecked(*part, Animation::GetClassIDStatic(), nullptr, nullptr, nullptr));
        ASSERT_NE(nullptr, rect);
        ASSERT_NE(nullptr, animation);
        animation->m_Animations.push_back(PPtr<AnimationClip>(&clip));
        const double start = GetAnimationCurrentTime();
        ASSERT_TRUE(animation->Play(name, 0));
        for (float t : {0.15F, 0.3F})
        {
            animation->UpdateAnimation(start + t);
            if (!clip.m_FloatCurves.empty())
            {
                const AnimationClip::FloatCurve& curve = clip.m_FloatCurves[0];
                const float expected = t < 0.3F ? curve.curve.EvaluateClamp(t) : curve.curve.GetKey(curve.curve.GetKeyCount() - 1).value;
                const int axis = curve.attribute.back() == 'y' ? 1 : 0;
                EXPECT_NEAR(expected, rect->GetAnchoredPosition()[axis], 1e-3F) << t;
            }
            else
            {
                const AnimationCurveVec3& curve = clip.m_ScaleCurves[0].curve;
                const Vector3f expected = t < 0.3F ? curve.EvaluateClamp(t) : curve.GetKey(curve.GetKeyCount() - 1).value;
                EXPECT_NEAR(expected.x, rect->GetLocalScale().x, 1e-3F) << t;
                if (t < 0.3F)
                    EXPECT_GT(rect->GetLocalScale().x, 1.05F) << "the coin grows";
                else
                    EXPECT_NEAR(1.0F, rect->GetLocalScale().x, 1e-3F) << "and returns to 1";
            }
        }
        animation->UpdateAnimation(start + 0.32);
        EXPECT_FALSE(animation->IsPlaying()) << "its state ends once its time passes the clip's end";
        DestroyObjectHighLevel(part);
    }
    for (auto& clip : clips)
        DestroySingleObject(clip.second);
}

// The explosion template's sparks collide with the 2D world and each spark
// that dies starts its puff: the built systems read back with the world
// collision settings and a death sub-emitter that is the template's other
// system, and both draw with the particle material.
TEST(ContentBuildTests, TheExplosionsSparks_CollideWithThe2DWorld_AndStartThePuffAsTheyDie)
{
    const std::vector<ContentBuild::BuiltFile> files = Build(Read(kGameContent));
    SerializedFilePtr shared;
    ASSERT_EQ(0, OpenSerializedFileInMemory(FileBytes(files, "sharedassets0.assets"), shared, 0, "sharedassets0.assets"));
    dynamic_array<int64_t> ids(kMemTempAlloc);
    shared->GetAllFileIDs(ids);
    std::sort(ids.begin(), ids.end());
    std::vector<int64_t> systems, renderers;
    ReferenceMap references;
    std::vector<Object*> made;
    int particleMaterial = 0;
    for (int64_t id : ids)
    {
        const int classID = shared->GetClassID(id);
        if (classID == ParticleSystem::GetClassIDStatic())
            systems.push_back(id);
        else if (classID == ParticleSystemRenderer::GetClassIDStatic())
            renderers.push_back(id);
        else if (classID == Zuvev::Material::GetClassIDStatic())
        {
            Zuvev::Material* material = ReadStored<Zuvev::Material>(*shared, id);
            references.ids[{0, id}] = material->GetInstanceID();
            made.push_back(material);
            if (std::string(material->GetName()) == "Materials/Particles")
                particleMaterial = material->GetInstanceID();
        }
    }
    ASSERT_EQ(2u, systems.size()) << "the sparks' system and the puff's";
    ASSERT_EQ(2u, renderers.size());
    ASSERT_NE(0, particleMaterial) << "the particle material";

    // The puff's system first (the sparks name it), live, so that the sparks' reference resolves.
    ParticleSystem* puff = ReadStored<ParticleSystem>(*shared, systems[1]);
    made.push_back(puff);
    references.ids[{0, systems[1]}] = puff->GetInstanceID();
    ParticleSystem* sparks = ReadStored<ParticleSystem>(*shared, systems[0]);
    made.push_back(sparks);

    const CollisionModule& collision = sparks->GetCollisionModule();
    EXPECT_TRUE(collision.GetEnabled());
    EXPECT_EQ(1, collision.type) << "the world";
    EXPECT_EQ(1, collision.collisionMode) << "the 2D world";
    EXPECT_EQ(0, collision.quality);
    EXPECT_FLOAT_EQ(0.3F, collision.m_Bounce.scalar);
    EXPECT_FLOAT_EQ(0.2F, collision.m_Dampen.scalar);
    const SubModule& sub = sparks->GetSubModule();
    EXPECT_TRUE(sub.GetEnabled());
    EXPECT_EQ(puff->GetInstanceID(), sub.subEmitterDeath.GetInstanceID()) << "the puff starts where a spark dies";
    for (const PPtr<ParticleSystem>* other : {&sub.subEmitterBirth, &sub.subEmitterBirth1, &sub.subEmitterCollision, &sub.subEmitterCollision1,
                                              &sub.subEmitterDeath1})
        EXPECT_EQ(0, other->GetInstanceID());
    EXPECT_FALSE(puff->GetCollisionModule().GetEnabled());
    EXPECT_FALSE(puff->GetReadOnlyState().playOnAwake) << "the puff only emits from the sparks' deaths";

    for (int64_t id : renderers)
    {
        ParticleSystemRenderer* renderer = ReadStored<ParticleSystemRenderer>(*shared, id);
        made.push_back(renderer);
        ASSERT_LE(1, renderer->GetMaterialCount());
        EXPECT_EQ(particleMaterial, renderer->GetMaterial(0).GetInstanceID()) << id;
    }
    for (Object* object : made)
        DestroySingleObject(object);
}

TEST(ContentBuildTests, EveryGameClip_LoadsFromTheArchive_AndRendersItsBand)
{
    // The bands of Tools/ContentBuild/write-content-sounds.py, in Hz.
    const std::map<std::string, std::pair<int, int>> bands = {
        {"Sounds/Button", {1500, 1600}}, {"Sounds/Coin", {1900, 2100}},       {"Sounds/EggExplosion", {120, 160}},
        {"Sounds/Error", {260, 280}},    {"Sounds/GameOver", {330, 370}},     {"Sounds/GameStart", {600, 700}},
        {"Sounds/Unused", {3000, 3100}}, {"Sounds/Unlock", {1100, 1250}},     {"Sounds/BonusLetter", {2300, 2500}},
        {"Sounds/Score", {1300, 1400}},  {"Sounds/CoinVideoReward", {2700, 2900}}, {"Sounds/WheelHitGround", {180, 220}},
        {"Sounds/Collision", {400, 450}}, {"Sounds/Water", {500, 550}},       {"Sounds/Explosion", {80, 100}},
        {"Sounds/Engine", {800, 800}},
    };
    const std::string root = TemporaryFolder("content-build-clips");
    std::filesystem::remove_all(root);
    std::string error;
    ASSERT_TRUE(ContentBuild::BuildContent(kGameContent, root, error)) << error;
    const std::string data = root + "/Data";
    ArchiveFileSystem archive(data.c_str());
    ASSERT_TRUE(archive.MountArchive((data + "/data.rodov3i").c_str(), ""));
    GetFileSystem()->MountHandler(&archive);
    // The kit opens clips relative to the data folder; the loose resource file is not there.
    const std::string previous = GetFileSystem()->SetCurrentDirectory(data.c_str());
    ASSERT_FALSE(std::filesystem::exists(data + "/sharedassets0.resource"));

    ScopedManualTimeSource clock;
    AudioManager* audio = static_cast<AudioManager*>(Object::Produce(AudioManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
    SetManagerPtrInContext(ManagerContext::kAudioManager, audio);
    audio->Reset();
    audio->AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_NE(nullptr, audio->GetSoundManager());
    int rate = 0;
    audio->GetFMODSystem()->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    struct Tap
    {
        std::vector<float> left;
        static void Take(const float* frames, unsigned int count, int channels, void* user)
        {
            for (unsigned int i = 0; i < count; ++i)
                static_cast<Tap*>(user)->left.push_back(frames[(size_t)i * (size_t)channels]);
        }
    } tap;
    ASSERT_EQ(FMOD_OK, FMOD_System_SetOutputTap(audio->GetFMODSystem(), &Tap::Take, &tap));

    const ContentBuild::Sources sources = Read(kGameContent);
    SerializedFilePtr shared;
    ASSERT_EQ(0, OpenSerializedFileInMemory(FileBytes(Build(sources), "sharedassets0.assets"), shared, 0, "sharedassets0.assets"));
    dynamic_array<int64_t> ids(kMemTempAlloc);
    shared->GetAllFileIDs(ids);
    std::set<std::string> heard;
    for (int64_t id : ids)
    {
        if (shared->GetClassID(id) != AudioClip::GetClassIDStatic())
            continue;
        AudioClip* clip = ReadStored<AudioClip>(*shared, id);
        const std::string name = clip->GetName();
        SCOPED_TRACE(name);
        ASSERT_EQ(1u, bands.count(name));
        EXPECT_EQ("sharedassets0.resource", clip->m_Resource.m_Source);
        EXPECT_EQ(22050, clip->m_Frequency);
        EXPECT_EQ(1, clip->m_Channels);
        EXPECT_EQ(16, clip->m_BitsPerSample);
        EXPECT_EQ(name == "Sounds/Engine" ? (int)SampleClip::kStreaming : (int)SampleClip::kDecompressOnLoad, clip->m_LoadType);
        clip->AwakeFromLoad(kDefaultAwakeFromLoad);
        ASSERT_EQ(SoundHandle::kLoaded, clip->GetLoadState());
        SoundChannel channel = clip->AllocateChannel(false, 0);
        ASSERT_TRUE(channel.IsValid());
        tap.left.clear();
        // The clip's length (the engine loop's first 0.5 s), a block at a time.
        const double seconds = std::min(0.5, (double)clip->m_Length);
        for (int block = 0; block * 1024 < (int)(seconds * rate); ++block)
        {
            clock->AdvanceSeconds(1024.0 / rate);
            audio->Update();
            audio->GetSoundManager()->Update();
        }
        int crossings = 0, first = -1, last = -1;
        for (size_t i = 1; i < tap.left.size() && (double)i < seconds * rate; ++i)
            if (tap.left[i - 1] < 0.0F && tap.left[i] >= 0.0F)
            {
                if (first < 0)
                    first = (int)i;
                last = (int)i;
                ++crossings;
            }
        ASSERT_GT(crossings, 2) << "the clip is heard";
        const double frequency = (crossings - 1) * (double)rate / (double)(last - first);
        EXPECT_GE(frequency, bands.at(name).first * 0.95);
        EXPECT_LE(frequency, bands.at(name).second * 1.05);
        channel->Stop();
        heard.insert(name);
        DestroySingleObject(clip);
    }
    EXPECT_EQ(bands.size(), heard.size());

    FMOD_System_SetOutputTap(audio->GetFMODSystem(), nullptr, nullptr);
    DestroySingleObject(audio);
    SetManagerPtrInContext(ManagerContext::kAudioManager, nullptr);
    GetFileSystem()->SetCurrentDirectory(previous.c_str());
    GetFileSystem()->UnmountHandler(&archive);
    std::filesystem::remove_all(root);
}
