// Writes the player's sample data folder: the data archive "data.rodov3i"
// (LZ4 blocks) holding the global managers ("globalgamemanagers", with the
// script manager listing the sample scripts' image, and
// "globalgamemanagers.assets") and the first scene ("level0", a few hundred
// game objects with transforms in a hierarchy, three sample cars and a touch
// counter, and "sharedassets0.assets" with the script assets and a settings
// asset).
//
//   WriteSampleData <folder>
//   WriteSampleData --data-file-seeds <folder>   the seed corpus of PersistentLoadFuzz
//   WriteSampleData --archive-seeds <folder>     the seed corpus of PersistentArchiveLoadFuzz
//   WriteSampleData --check-seeds <folder>       fails naming each class the player can make
//                                                that no data-file seed in folder holds
//
// The seeds are these files, one more pair, "level1" whose preload table
// names two objects of its external "sharedassets1.assets" (which also holds
// a canvas with a group and two renderers), and one file per class of the
// class table the player can make ("class-<ID>-<Name>", one object with its
// fields set) and the files of faults the targets found ("finding-..."):
// loose files, or archives of them (the table at the start and at the end;
// one archive per class or finding file).
//
// Exit code 0 when everything was written, 1 otherwise (the reason printed).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Animation/Animator.h"
#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/GameManagers/BuildSettings.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/GameManagers/TagManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/GameManagers/PlayerSettings.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/SpriteRenderer.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Substance/ProceduralMaterial.h"
#include "Runtime/Graphics/Substance/ProceduralTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/SceneManager/SceneManager.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageCreator.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"
#include "Tools/DataWriter/BuiltinSkin.h"
#include "Tools/DataWriter/LightProbeMeshes.h"
#include "Tools/DataWriter/SerializedFileWriter.h"
#include "Platform/ManagedRuntime/Vu2RidRuntime.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Tools/SampleData/PlayerScriptImages.h"
#include "Tools/SampleData/SampleScripts.h"
#include "Runtime/Misc/PlayerClasses.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Tools/ShaderBuild/BuiltinShaders.h"

namespace
{
using Zuvev::Component;
using Zuvev::GameObject;

const int kRoots = 4;
const int kPerRoot = 75;  // each root the top of a tree, three children a node

struct Entry
{
    std::string name;
    std::vector<uint8_t> bytes;
};

// Objects made for one file; destroyed once it is written.
class Made
{
public:
    ~Made()
    {
        for (Object* object : m_Objects)
        {
            if (Transform* transform = dynamic_instanceID_cast_object<Transform>(object))
            {
                transform->GetChildrenInternal().clear();
                transform->GetParentPtrInternal() = nullptr;
            }
            else if (GameObject* go = dynamic_instanceID_cast_object<GameObject>(object))
                go->GetComponentContainerInternal().clear();
        }
        for (Object* object : m_Objects)
            DestroySingleObject(object);
    }

    template<class T>
    T* Make()
    {
        T* object = static_cast<T*>(Object::Produce(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        if (object == nullptr)
        {
            fprintf(stderr, "WriteSampleData: class %d is not linked into the tool\n", T::GetClassIDStatic());
            exit(1);
        }
        object->Reset();
        m_Objects.push_back(object);
        return object;
    }

    // An object made elsewhere, destroyed with the others.
    template<class T>
    T* Adopt(T* object)
    {
        m_Objects.push_back(object);
        return object;
    }

private:
    std::vector<Object*> m_Objects;
};

bool Write(SerializedFileWriter& writer, const char* name, std::vector<Entry>& entries)
{
    Entry entry;
    entry.name = name;
    if (!writer.WriteToMemory(entry.bytes))
    {
        fprintf(stderr, "WriteSampleData: %s: %s\n", name, writer.GetError().c_str());
        return false;
    }
    entries.push_back(std::move(entry));
    return true;
}

// The global managers, each at its slot + 1.
bool WriteGlobalManagers(const BuiltinShaderSet& shaders, std::vector<Entry>& entries)
{
    Made made;
    SerializedFileWriter writer;
    ScriptMapper* registry = made.Make<ScriptMapper>();
    shaders.RegisterIn(*registry, writer);
    writer.AddObject(*registry, ManagerContext::kScriptMapper + 1);
    writer.AddObject(*made.Make<PlayerSettings>(), ManagerContext::kPlayerSettings + 1);
    writer.AddObject(*made.Make<InputManager>(), ManagerContext::kInputManager + 1);
    writer.AddObject(*made.Make<TagManager>(), ManagerContext::kTagManager + 1);
    // The deferred loops' light passes, the built-in ones.
    GraphicsSettings* graphics = made.Make<GraphicsSettings>();
    graphics->GetBuiltinShaderSettings(GraphicsSettings::kDeferredShading).m_Shader =
        PPtr<Shader>(static_cast<Shader*>(shaders.FindShader("Hidden/Internal-DeferredShading")));
    graphics->GetBuiltinShaderSettings(GraphicsSettings::kLegacyDeferredLighting).m_Shader =
        PPtr<Shader>(static_cast<Shader*>(shaders.FindShader("Hidden/Internal-PrePassLighting")));
    writer.AddObject(*graphics, ManagerContext::kGraphicsSettings + 1);
    writer.AddObject(*made.Make<TimeManager>(), ManagerContext::kTimeManager + 1);
    writer.AddObject(*made.Make<Physics2DSettings>(), ManagerContext::kPhysics2DSettings + 1);
    writer.AddObject(*made.Make<DelayedCallManager>(), ManagerContext::kDelayedCallManager + 1);
    BuildSettings* build = made.Make<BuildSettings>();
    build->scenes = { "Assets/Scenes/Road.zuvev" };  // "level0"
    build->m_GraphicsAPIs = { 11 };  // OpenGL ES 3.x: the player runs at ES 3.0
    writer.AddObject(*build, ManagerContext::kBuildSettings + 1);
    // The six standard levels; "Beautiful" current, as the game's content chooses.
    QualitySettings* quality = made.Make<QualitySettings>();
    quality->SetQualitySettings(quality->GetQualitySettings(), 4);
    writer.AddObject(*quality, ManagerContext::kQualitySettings + 1);
    writer.AddObject(*made.Make<ResourceManager>(), ManagerContext::kResourceManager + 1);
    writer.AddObject(*made.Make<RuntimeInitializeOnLoadManager>(), ManagerContext::kRuntimeInitializeOnLoadManager + 1);
    // The tool's own script manager (a second one would take over the runtime's class lookup).
    writer.AddObject(GetMonoManager(), ManagerContext::kMonoManager + 1);
    return Write(writer, "globalgamemanagers", entries);
}

// An asset file holding only its (empty) preload table.
bool WritePreloadTableOnly(const char* name, std::vector<Entry>& entries)
{
    Made made;
    SerializedFileWriter writer;
    writer.AddObject(*made.Make<PreloadData>(), 1);
    return Write(writer, name, entries);
}

// The sample scripts' components, their script assets and the settings asset.
class SampleComponents
{
public:
    explicit SampleComponents(Made& made) : m_Made(made)
    {
        m_CarScript = Script("Car");
        m_SettingsScript = Script("RaceSettings");
        m_TouchScript = Script("TouchCounter");
        m_GUIScript = Script("GUICounter");
        m_Settings = Behaviour(m_SettingsScript);
        m_Settings->SetName("Race settings");
        auto* settings = static_cast<SampleGame::RaceSettings*>(m_Settings->GetInstance());
        settings->m_Rounds = SampleScripts::Stored::kRounds;
        settings->m_Title = Vu2Rid::NewString(SampleScripts::Stored::kTitle);
        int64_t local = 2;  // after the preload table
        for (Object* asset : Assets())
            m_Local.push_back({ asset->GetInstanceID(), local++ });
    }

    bool Valid() const
    {
        return m_CarScript != nullptr && m_SettingsScript != nullptr && m_TouchScript != nullptr && m_GUIScript != nullptr &&
               m_Settings->GetInstance() != nullptr;
    }

    // A car with the stored values, a component of go.
    MonoBehaviour* Car(GameObject& go, bool enabled)
    {
        using SampleScripts::Stored;
        MonoBehaviour* behaviour = Behaviour(m_CarScript);
        auto* car = static_cast<SampleGame::Car*>(behaviour->GetInstance());
        car->m_Laps = Stored::kLaps;
        car->m_Speed = Stored::kSpeed;
        car->m_Driver = Vu2Rid::NewString(Stored::kDriver);
        car->m_Settings = static_cast<SampleGame::RaceSettings*>(m_Settings->GetInstance());
        car->m_Tuning = Vu2Rid::New<SampleGame::Tuning>();
        car->m_Tuning->m_Gears = Stored::kGears;
        car->m_Tuning->m_Grip = Stored::kGrip;
        car->m_Checkpoints = Vu2Rid::New<System::Collections::Generic::List<int32_t>>();
        for (int32_t checkpoint : Stored::kCheckpoints)
            car->m_Checkpoints->Add(checkpoint);
        car->m_Heading = ZuvevEngine::Vector3(Stored::kHeading[0], Stored::kHeading[1], Stored::kHeading[2]);
        car->m_Gear = Stored::kGear;
        if (!enabled)
            behaviour->SetEnabled(false);
        return Attach(go, behaviour);
    }

    // The interface's touch counter, a component of go.
    MonoBehaviour* TouchCounter(GameObject& go) { return Attach(go, Behaviour(m_TouchScript)); }
    // The interface's GUI counter, a component of go.
    MonoBehaviour* GUICounter(GameObject& go) { return Attach(go, Behaviour(m_GUIScript)); }

    // "sharedassets0.assets": its preload table, then the script assets and the settings.
    bool WriteShared(std::vector<Entry>& entries)
    {
        PreloadData* table = m_Made.Make<PreloadData>();
        SerializedFileWriter shared;
        shared.AddObject(*table, 1);
        for (size_t i = 0; i < m_Local.size(); ++i)
        {
            table->m_Assets.push_back(PPtr<Object>(m_Local[i].first));
            shared.AddObject(*Assets()[i], m_Local[i].second);
        }
        return Write(shared, "sharedassets0.assets", entries);
    }

    // The level's references into "sharedassets0.assets" (its external 1).
    void MapShared(SerializedFileWriter& level) const
    {
        level.AddExternal("sharedassets0.assets");
        for (const auto& [instanceID, local] : m_Local)
            level.MapInstanceID(instanceID, 1, local);
    }

private:
    std::vector<Object*> Assets() const { return { m_CarScript, m_SettingsScript, m_Settings, m_TouchScript, m_GUIScript }; }

    static MonoBehaviour* Attach(GameObject& go, MonoBehaviour* behaviour)
    {
        go.GetComponentContainerInternal().push_back(GameObject::ComponentPair(behaviour->GetClassID(), ImmediatePtr<Component>(behaviour)));
        behaviour->SetGameObjectInternal(&go);
        return behaviour;
    }

    MonoScript* Script(const char* name)
    {
        ScriptingClassPtr klass = scripting_class_from_fullname("", "SampleGame", name);
        if (klass == nullptr)
        {
            fprintf(stderr, "WriteSampleData: the sample script SampleGame.%s is not linked into the tool\n", name);
            exit(1);
        }
        return m_Made.Adopt(CreateMonoScriptFromScriptingType(klass));
    }

    MonoBehaviour* Behaviour(MonoScript* script)
    {
        MonoBehaviour* behaviour = m_Made.Make<MonoBehaviour>();
        behaviour->SetScript(PPtr<MonoScript>(script));
        return behaviour;
    }

    Made& m_Made;
    MonoScript* m_CarScript = nullptr;
    MonoScript* m_SettingsScript = nullptr;
    MonoScript* m_TouchScript = nullptr;
    MonoScript* m_GUIScript = nullptr;
    MonoBehaviour* m_Settings = nullptr;
    std::vector<std::pair<int, int64_t>> m_Local;
};

// The first scene: kRoots trees of kPerRoot game objects with transforms.
// The first three roots carry a car: enabled on "Car", disabled on "Road",
// and on "Scenery", whose game object is inactive, one that never wakes;
// "Interface" carries the touch and GUI counters. The shared assets are written with it.
bool WriteLevel(std::vector<Entry>& entries)
{
    static const char* const kRootNames[kRoots] = { "Car", "Road", "Scenery", "Interface" };
    Made made;
    SampleComponents samples(made);
    if (!samples.Valid())
    {
        fprintf(stderr, "WriteSampleData: the sample scripts have no script objects\n");
        return false;
    }
    SerializedFileWriter writer;
    samples.MapShared(writer);
    std::vector<Transform*> transforms;
    std::vector<MonoBehaviour*> scripts;
    int64_t local = 1;
    for (int i = 0; i < kRoots * kPerRoot; ++i)
    {
        const int inTree = i % kPerRoot;
        const int root = i / kPerRoot;
        GameObject* go = made.Make<GameObject>();
        const std::string name = inTree == 0 ? std::string(kRootNames[root]) : std::string(kRootNames[root]) + "Part" + std::to_string(inTree);
        go->SetName(name.c_str());
        go->SetSelfActive(!(inTree == 0 && root == 2));
        Transform* transform = made.Make<Transform>();
        go->GetComponentContainerInternal().push_back(GameObject::ComponentPair(transform->GetClassID(), ImmediatePtr<Component>(transform)));
        transform->SetGameObjectInternal(go);
        if (inTree != 0)
        {
            Transform* parent = transforms[(size_t)(i - inTree + (inTree - 1) / 3)];
            transform->GetParentPtrInternal() = parent;
            parent->GetChildrenInternal().push_back(ImmediatePtr<Transform>(transform));
        }
        else if (root < 3)
            scripts.push_back(samples.Car(*go, root != 1));
        else
        {
            scripts.push_back(samples.TouchCounter(*go));
            scripts.push_back(samples.GUICounter(*go));
        }
        transforms.push_back(transform);
        writer.AddObject(*go, local++);
        writer.AddObject(*transform, local++);
    }
    for (MonoBehaviour* script : scripts)
        writer.AddObject(*script, local++);
    // Every scene carries its lightmap settings: no lightmaps, mode 1.
    writer.AddObject(*made.Make<LightmapSettings>(), local++);
    if (!Write(writer, "level0", entries))
        return false;
    return samples.WriteShared(entries);
}

// "level1", whose preload table lists a game object and its transform kept in
// "sharedassets1.assets", its external 1; externals 2 and 3 lie outside the folder.
bool WriteLevelWithExternal(std::vector<Entry>& entries)
{
    Made made;
    GameObject* go = made.Make<GameObject>();
    go->SetName("Shared");
    Transform* transform = made.Make<Transform>();
    go->GetComponentContainerInternal().push_back(GameObject::ComponentPair(transform->GetClassID(), ImmediatePtr<Component>(transform)));
    transform->SetGameObjectInternal(go);
    SerializedFileWriter shared;
    shared.AddObject(*go, 1);
    shared.AddObject(*transform, 2);
    // A canvas with a group and two renderers below it, for the loading fuzz targets.
    int64_t local = 3;
    auto addComponent = [&](GameObject& owner, Component& component) {
        owner.GetComponentContainerInternal().push_back(GameObject::ComponentPair(component.GetClassID(), ImmediatePtr<Component>(&component)));
        component.SetGameObjectInternal(&owner);
        shared.AddObject(component, local++);
    };
    GameObject* canvasObject = made.Make<GameObject>();
    canvasObject->SetName("Canvas");
    shared.AddObject(*canvasObject, local++);
    UI::RectTransform* canvasRect = made.Make<UI::RectTransform>();
    addComponent(*canvasObject, *canvasRect);
    UI::Canvas* canvas = made.Make<UI::Canvas>();
    canvas->m_RenderMode = UI::kScreenSpaceOverlay;
    addComponent(*canvasObject, *canvas);
    UI::CanvasGroup* group = made.Make<UI::CanvasGroup>();
    group->m_Alpha = 0.5F;
    addComponent(*canvasObject, *group);
    for (const char* name : {"Image", "Label"})
    {
        GameObject* child = made.Make<GameObject>();
        child->SetName(name);
        shared.AddObject(*child, local++);
        UI::RectTransform* rect = made.Make<UI::RectTransform>();
        addComponent(*child, *rect);
        rect->GetParentPtrInternal() = canvasRect;
        canvasRect->GetChildrenInternal().push_back(ImmediatePtr<Transform>(rect));
        addComponent(*child, *made.Make<UI::CanvasRenderer>());
    }

    PreloadData* preload = made.Make<PreloadData>();
    preload->m_Assets.push_back(PPtr<Object>(go->GetInstanceID()));
    preload->m_Assets.push_back(PPtr<Object>(transform->GetInstanceID()));
    SerializedFileWriter level;
    level.AddExternal("sharedassets1.assets");
    // Paths outside the data folder, which loading must never open.
    level.AddExternal("../outside.assets");
    level.AddExternal("/outside.assets");
    level.MapInstanceID(go->GetInstanceID(), 1, 1);
    level.MapInstanceID(transform->GetInstanceID(), 1, 2);
    level.AddObject(*preload, 1);
    level.AddObject(*made.Make<LightmapSettings>(), 2);
    return Write(level, "level1", entries) && Write(shared, "sharedassets1.assets", entries);
}

bool WriteArchive(const std::string& path, const std::vector<Entry>& entries, bool tableAtStart = true)
{
    ArchiveStorageCreator creator;
    if (!creator.Initialize(path.c_str(), tableAtStart, false) || !creator.BeginBlock(kCompressionLz4, 1, 128 * 1024))
        return false;
    uint64_t offset = 0;
    for (const Entry& entry : entries)
    {
        if (!creator.AppendData(entry.bytes.data(), entry.bytes.size()) || !creator.AppendRawNode(entry.name.c_str(), 0, offset, entry.bytes.size()))
            return false;
        offset += entry.bytes.size();
    }
    uint32_t crc = 0;
    return creator.Finalize(crc);
}

// The built-in resources: the engine's shaders, the sprites' material and the
// deferred loops' meshes.
bool WriteDefaultResources(BuiltinShaderSet& shaders, std::vector<Entry>& entries)
{
    Entry entry;
    entry.name = BuiltinShaderSet::kFileName;
    std::string error;
    if (!shaders.WriteDefaultResources(entry.bytes, error, &BuiltinSkin::AddBuiltinsTo))
    {
        fprintf(stderr, "WriteSampleData: %s: %s\n", BuiltinShaderSet::kFileName, error.c_str());
        return false;
    }
    entries.push_back(std::move(entry));
    return true;
}

bool WriteSampleEntries(std::vector<Entry>& entries)
{
    BuiltinShaderSet shaders;
    std::string error;
    if (!shaders.Build(error))
    {
        fprintf(stderr, "WriteSampleData: %s\n", error.c_str());
        return false;
    }
    return WriteGlobalManagers(shaders, entries) && WritePreloadTableOnly("globalgamemanagers.assets", entries) && WriteLevel(entries) &&
           WriteDefaultResources(shaders, entries);
}

// The class-table rows the player can make objects of: those it registers
// with their own code (NATIVE and LINKED rows; the player's start-up fails
// when its link dropped one) or a stand-in, leaving out abstract ones; the
// classes the player leaves out count too, linked here for the load seeds.
std::vector<const ClassTableRecord*> PlayerObjectClasses()
{
    std::vector<const ClassTableRecord*> rows;
    for (size_t i = 0; i < GetClassTableSize(); ++i)
    {
        const ClassTableRecord& row = GetClassTable()[i];
        if (!row.isAbstract && (row.isNative || HasClassTableStandIn(row.classID)) &&
            (!IsClassLeftOutOfThePlayer(row.classID) || IsClassRegistrationLinked(row.classID)))
            rows.push_back(&row);
    }
    return rows;
}

std::string ClassSeedName(const ClassTableRecord& row)
{
    return "class-" + std::to_string(row.classID) + "-" + row.name;
}

// Fields a freshly reset object leaves at their defaults, set to other values,
// for the classes whose stored form holds enums, counts and arrays the
// loaders check. Answers the objects the seed's file holds beside it (a
// sprite's texture).
std::vector<Object*> SetSeedFields(Object& object, Made& made)
{
    object.SetName(("Seed " + std::string(object.GetClassName())).c_str());
    std::vector<Object*> companions;
    if (ProceduralMaterial* procedural = dynamic_instanceID_cast_object<ProceduralMaterial>(&object))
    {
        // An enumeration and an image input, clamped, a fixed size and a hash.
        SubstanceInput size;
        size.name = "$outputsize";
        size.internalType = 8;
        size.type = 7;
        size.value.scalar[0] = size.value.scalar[1] = 8.0F;
        size.enumValues = { { 8, "256" }, { 9, "512" } };
        size.flags |= kSubstanceInputClamp;
        size.minimum = 4.0F;
        size.maximum = 11.0F;
        size.alteredTexturesUID = { 3, 4 };
        SubstanceInput image;
        image.name = "basecolor";
        image.internalType = kSubstanceInputImage;
        image.type = 8;
        image.componentLabels = { "rgba" };
        procedural->GetInputs() = { size, image };
        procedural->SetPrototypeName("Seed");
        procedural->SetSize(8, 8);
        procedural->SetLoadingBehavior(kProceduralLoadingCache);
        procedural->GetData().m_Flags = kProceduralAnimated | kProceduralReadable;
        procedural->GetData().m_Hash = Hash128(0x0102030405060708ull, 0x1112131415161718ull);
    }
    else if (ProceduralTexture* output = dynamic_instanceID_cast_object<ProceduralTexture>(&object))
    {
        output->GetData().substanceTextureUID = 0x0000000700000001ull;
        output->GetData().type = 1;
        output->GetData().alphaSource = 2;
        output->GetData().format = 1;
        output->GetBakedParameters() = { 2, 2, 2, kTexFormatRGBA32 };
        output->GetBakedData().assign((size_t)CalculateMipMapOffset(2, 2, kTexFormatRGBA32, 2), 0x80);
    }
    else if (Cubemap* cubemap = dynamic_instanceID_cast_object<Cubemap>(&object))
    {
        cubemap->InitTexture(4, 4, kTexFormatRGBA32, 0, 6, -1, 0);
        cubemap->GetSettings().m_FilterMode = kTexFilterNearest;
        cubemap->GetSettings().m_Aniso = 2;
    }
    else if (Texture2D* texture = dynamic_instanceID_cast_object<Texture2D>(&object))
    {
        texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, -1, 0);
        texture->GetSettings().m_FilterMode = kTexFilterTrilinear;
        texture->GetSettings().m_Aniso = 4;
        texture->GetSettings().m_MipBias = -0.5F;
        texture->GetSettings().m_WrapMode = kTexWrapClamp;
        texture->SetStoredColorSpace(kTexColorSpaceSRGB);
    }
    else if (RenderTexture* target = dynamic_instanceID_cast_object<RenderTexture>(&object))
    {
        target->SetWidth(64);
        target->SetHeight(32);
        target->GetSettings().m_FilterMode = kTexFilterNearest;
        target->GetSettings().m_WrapMode = kTexWrapClamp;
    }
    else if (Sprite* sprite = dynamic_instanceID_cast_object<Sprite>(&object))
    {
        Texture2D* texture = made.Make<Texture2D>();
        texture->InitTexture(64, 32, kTexFormatRGBA32, 0, 1, -1, 0);
        sprite->Initialize(texture, Rectf(8, 4, 32, 16), Vector2f(0.25F, 0.75F), 50.0F, 1, kSpriteMeshTypeFullRect, Vector4f(1, 2, 3, 4), false,
                           nullptr);
        sprite->GetRenderDataForPlayMode().SetPackingRotation(kSPRFlipVertical);
        companions.push_back(texture);
    }
    else if (SpriteRenderer* spriteRenderer = dynamic_instanceID_cast_object<SpriteRenderer>(&object))
    {
        spriteRenderer->SetColor(ColorRGBAf(0.25F, 0.5F, 0.75F, 0.5F));
        spriteRenderer->SetFlipX(true);
        spriteRenderer->SetFlipY(true);
        spriteRenderer->SetShadowCastingMode(kShadowCastingTwoSided);
    }
    else if (Renderer* renderer = dynamic_instanceID_cast_object<Renderer>(&object))
        renderer->SetShadowCastingMode(kShadowCastingShadowsOnly);
    else if (Mesh* mesh = dynamic_instanceID_cast_object<Mesh>(&object))
    {
        const Vector3f positions[] = { {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.5F} };
        mesh->SetVertices(positions, 4);
        const Vector2f uv[] = { {0, 0}, {1, 0}, {0, 1}, {1, 1} };
        mesh->SetUv(0, uv, 4);
        const ColorRGBA32 colors[] = { {255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {10, 20, 30, 40} };
        mesh->SetColors(colors, 4);
        const uint32_t triangles[] = { 0, 1, 2, 2, 1, 3 }, strip[] = { 0, 1, 2, 3 };
        mesh->SetSubMeshCount(2);
        mesh->SetIndices(triangles, 6, 0, kPrimitiveTriangles);
        mesh->SetIndices(strip, 4, 1, kPrimitiveTriangleStrip);
    }
    else if (MeshCollider* collider = dynamic_instanceID_cast_object<MeshCollider>(&object))
    {
        // A convex collider of a small tetrahedron beside it.
        Mesh* mesh = made.Make<Mesh>();
        const Vector3f positions[] = { {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1} };
        mesh->SetVertices(positions, 4);
        const uint32_t triangles[] = { 0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3 };
        mesh->SetIndices(triangles, 12, 0, kPrimitiveTriangles);
        collider->m_Convex = true;
        collider->m_Mesh = mesh;
        companions.push_back(mesh);
    }
    else if (Camera* camera = dynamic_instanceID_cast_object<Camera>(&object))
    {
        camera->SetClearFlags(2);
        camera->SetRenderingPath(1);
        camera->SetTargetEye(1);
        camera->SetFov(40.0F);
        camera->SetNear(0.5F);
        camera->SetFar(250.0F);
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(3.0F);
        camera->SetDepth(2.0F);
        camera->SetCullingMask(0x5u);
        camera->SetBackgroundColor(ColorRGBAf(0.1F, 0.2F, 0.3F, 1.0F));
        camera->SetNormalizedViewportRect(Rectf(0.1F, 0.2F, 0.5F, 0.6F));
        camera->SetTargetDisplay(1);
        camera->SetHDR(true);
    }
    else if (QualitySettings* quality = dynamic_instanceID_cast_object<QualitySettings>(&object))
        quality->SetQualitySettings(quality->GetQualitySettings(), 1);
    else if (LightProbes* probes = dynamic_instanceID_cast_object<LightProbes>(&object))
    {
        // One tetrahedron, its four outer cells, one probe set.
        LightProbeMesh mesh;
        mesh.positions = { { 0, 0, 0 }, { 2, 0, 0 }, { 0, 2, 0 }, { 0, 0, 2 } };
        mesh.tetrahedra = { { 0, 1, 2, 3 } };
        for (int i = 0; i < 4; ++i)
        {
            SphericalHarmonicsL2 sh;
            sh.SetZero();
            sh.sh[0] = sh.sh[9] = sh.sh[18] = 0.25F * (float)(i + 1);
            mesh.coefficients.push_back(sh);
        }
        BuildLightProbes(mesh, *probes);
        ProbeSetIndex set;
        set.m_Hash = Hash128(1, 2);
        set.m_Size = 4;
        probes->GetDataForWriting().m_ProbeSets.push_back(set);
        probes->GetDataForWriting().m_NonTetrahedralizedProbeSetIndexMap.push_unsorted(Hash128(3, 4), 0);
    }
    else if (NetworkManager* network = dynamic_instanceID_cast_object<NetworkManager>(&object))
    {
        // A prefab entry whose reference names no object.
        network->SetDebugLevel(2);
        network->SetSendRate(30.0F);
        network->GetAssetToPrefab()[ZuvevGUID(1, 2, 3, 4)] = PPtr<Zuvev::GameObject>();
    }
    else if (NetworkView* view = dynamic_instanceID_cast_object<NetworkView>(&object))
        view->SetStateSynchronization(NetworkView::kUnreliable);
    else if (Animator* animator = dynamic_instanceID_cast_object<Animator>(&object))
    {
        animator->SetCullingMode(Animator::kCullCompletely);
        animator->SetUpdateMode(Animator::kUnscaledTime);
        animator->SetApplyRootMotion(true);
        animator->SetAllowConstantClipSamplingOptimization(false);
    }
    else if (LightmapSettings* lightmaps = dynamic_instanceID_cast_object<LightmapSettings>(&object))
    {
        lightmaps->SetLightmapsMode(2);
        dynamic_array<LightmapData> maps(kMemTempAlloc);
        maps.push_back(LightmapData());
        lightmaps->SetLightmaps(maps);
        GISettings& gi = lightmaps->GetGISettingsForWriting();
        gi.m_BounceScale = 2.0F;
        gi.m_IndirectOutputScale = 0.5F;
        gi.m_AlbedoBoost = 1.5F;
        gi.m_EnvironmentLightingMode = 1;
        gi.m_EnableRealtimeLightmaps = true;
        // The realtime-GI mapping: one system of one renderer entry in one atlas.
        RazeradovSceneMapping& mapping = lightmaps->GetRazeradovSceneMapping();
        RazeradovRendererInformation entry;
        entry.dynamicLightmapSTInSystem = Vector4f(0.5F, 0.5F, 0.25F, 0.0F);
        mapping.GetRenderersForWriting().push_back(entry);
        RazeradovSystemInformation system;
        system.rendererSize = 1;
        mapping.GetSystemsForWriting().push_back(system);
        mapping.GetSystemAtlasesForWriting().push_back(RazeradovSystemAtlasInformation{ 256, Hash128(), 0 });
        mapping.GetTerrainChunksForWriting().push_back(RazeradovTerrainChunksInformation{ 0, 2, 2 });
        mapping.GetProbesetsForWriting().push_back(Hash128());
        mapping.BuildRemapTables();
    }
    return companions;
}

// One file per class the player can make: an object of the class, reset and
// given the fields above, at local ID 1. The script manager written is the
// tool's own (a second one would take over the runtime's class lookup).
bool WriteClassSeeds(std::vector<Entry>& entries)
{
    bool written = true;
    for (const ClassTableRecord* row : PlayerObjectClasses())
    {
        Made made;
        Object* object = row->classID == MonoManager::GetClassIDStatic() ? &GetMonoManager()
                                                                          : Object::Produce(row->classID, 0, kMemBaseObject, kCreateObjectDefault);
        if (object == nullptr)
        {
            fprintf(stderr, "WriteSampleData: class %d %s is registered without a factory in the tool\n", row->classID, row->name);
            written = false;
            continue;
        }
        std::vector<Object*> companions;
        if (object != &GetMonoManager())
        {
            made.Adopt(object);
            object->Reset();
            companions = SetSeedFields(*object, made);
        }
        SerializedFileWriter writer;
        // A class without stored fields (EditorExtension) has a type tree of
        // its root alone, which the reader refuses: its seed goes without trees.
        TypeTree tree;
        GenerateTypeTree(*object, tree, 0);
        writer.SetTypeTrees(!tree.Root().Children().IsNull());
        writer.AddObject(*object, 1);
        int64_t local = 2;
        for (Object* companion : companions)
            writer.AddObject(*companion, local++);
        written = Write(writer, ClassSeedName(*row).c_str(), entries) && written;
    }
    return written;
}

// Files of faults the loading fuzz targets found, kept as seeds: quality
// levels whose current one stores anisotropic mode 4 (no such mode), and a
// game object whose stored component list names its camera a transform.
bool WriteFindingSeeds(std::vector<Entry>& entries)
{
    Made made;
    QualitySettings* quality = made.Make<QualitySettings>();
    std::vector<QualitySettings::QualitySetting> levels = quality->GetQualitySettings();
    levels.back().anisotropicTextures = 4;
    quality->SetQualitySettings(levels, (int)levels.size() - 1);
    SerializedFileWriter managers;
    managers.AddObject(*quality, ManagerContext::kQualitySettings + 1);

    GameObject* go = made.Make<GameObject>();
    go->SetName("Stale component class");
    Transform* transform = made.Make<Transform>();
    Camera* camera = made.Make<Camera>();
    go->GetComponentContainerInternal().push_back(GameObject::ComponentPair(camera->GetClassID(), ImmediatePtr<Component>(transform)));
    go->GetComponentContainerInternal().push_back(GameObject::ComponentPair(transform->GetClassID(), ImmediatePtr<Component>(camera)));
    transform->SetGameObjectInternal(go);
    camera->SetGameObjectInternal(go);
    SerializedFileWriter scene;
    scene.AddObject(*go, 1);
    scene.AddObject(*transform, 2);
    scene.AddObject(*camera, 3);
    return Write(managers, "finding-quality-anisotropic-4", entries) && Write(scene, "finding-stale-component-class", entries);
}

// The seeds of the loading fuzz targets into folder (made when missing).
bool WriteFuzzSeeds(const std::string& folder, bool archives)
{
    std::vector<Entry> sample;
    std::vector<Entry> withExternal;
    std::vector<Entry> classes;
    if (!WriteSampleEntries(sample) || !WriteLevelWithExternal(withExternal) || !WriteClassSeeds(classes) || !WriteFindingSeeds(classes))
        return false;
    FileSystemEntry(folder.c_str()).CreateAsDir();
    if (archives)
    {
        bool written = WriteArchive(folder + "/sample.archive", sample) && WriteArchive(folder + "/external.archive", withExternal) &&
                       WriteArchive(folder + "/external-table-at-end.archive", withExternal, false);
        for (const Entry& entry : classes)
            written = written && WriteArchive(folder + "/" + entry.name + ".archive", { entry });
        return written;
    }
    for (const std::vector<Entry>* list : { &sample, &withExternal, &classes })
        for (const Entry& entry : *list)
            if (!WriteBytesToFile(entry.bytes.data(), entry.bytes.size(), folder + "/" + entry.name))
                return false;
    return true;
}

// Checks a folder of data-file seeds: every class the player can make has an
// object in one of its files. Prints each class that has none.
bool CheckClassSeeds(const std::string& folder)
{
    std::set<int> stored;
    std::error_code error;
    for (const std::filesystem::directory_entry& file : std::filesystem::directory_iterator(folder, error))
    {
        std::ifstream in(file.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SerializedFilePtr serialized;
        if (OpenSerializedFileInMemory(bytes, serialized) != 0)
            continue;
        for (const auto& object : serialized->GetObjects().c)
            stored.insert(serialized->GetClassID(object.first));
    }
    bool complete = !error;
    if (error)
        fprintf(stderr, "WriteSampleData: cannot list %s\n", folder.c_str());
    for (const ClassTableRecord* row : PlayerObjectClasses())
        if (stored.count(row->classID) == 0)
        {
            fprintf(stderr, "WriteSampleData: no seed in %s holds an object of class %d %s\n", folder.c_str(), row->classID, row->name);
            complete = false;
        }
    if (complete)
        printf("WriteSampleData: every class the player can make has a seed in %s\n", folder.c_str());
    return complete;
}

// The bundle in folder (made when missing): under "Data" the archive of the
// four files, and under "Data/Managed" the script metadata of the images
// this program links, which are the player's.
bool WriteSampleData(const std::string& bundle)
{
    const std::string folder = bundle + "/Data";
    FileSystemEntry(bundle.c_str()).CreateAsDir();
    const std::string archive = folder + "/" + kPlayerDataBundleFilename;
    bool written = false;
    {
        std::vector<Entry> entries;
        written = WriteSampleEntries(entries);
        if (written)
        {
            FileSystemEntry(folder.c_str()).CreateAsDir();
            written = WriteArchive(archive, entries);
        }
    }
    const std::string managed = folder + "/Managed";
    if (written)
    {
        FileSystemEntry(managed.c_str()).CreateAsDir();
        written = Vu2Rid::WriteMetadataFile((managed + "/global-metadata.dat").c_str());
    }
    if (written)
        printf("WriteSampleData: wrote %s (%d game objects in the first scene) and the script metadata\n", archive.c_str(), kRoots * kPerRoot);
    else
        fprintf(stderr, "WriteSampleData: could not write %s\n", archive.c_str());
    return written;
}
}

int main(int argc, char** argv)
{
    const std::string mode = argc == 3 ? argv[1] : "";
    if (argc != 2 && mode != "--data-file-seeds" && mode != "--archive-seeds" && mode != "--check-seeds")
    {
        fprintf(stderr, "usage: WriteSampleData [--data-file-seeds|--archive-seeds|--check-seeds] <folder>\n");
        return 1;
    }
    if (!RuntimeInitialize())
    {
        fprintf(stderr, "WriteSampleData: runtime initialization failed\n");
        return 1;
    }
    RegisterPlayerStandIns();
    InitializeSceneClasses();
    FileSystem::Start();
    // The script components are made with script objects: the runtime runs
    // with the script manager of the written data in its slot.
    PlayerScriptImages::QueueAll();
    const char* runtimeArguments[] = { "" };
    bool written = InitializeVu2RidFromMain(nullptr, nullptr, 1, runtimeArguments);
    // The field serializer knows GUI styles through the GUI module: without
    // it the skin's styles are written without their native records.
    if (written)
        InitializeIMGUIModule();
    MonoManager* scripts = written ? static_cast<MonoManager*>(Object::Produce(MonoManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)) : nullptr;
    if (scripts != nullptr)
    {
        scripts->Reset();
        scripts->SetAssemblyNames(PlayerScriptImages::AssemblyNames());
        SetManagerPtrInContext(ManagerContext::kMonoManager, scripts);
        scripts->AwakeFromLoad(kDefaultAwakeFromLoad);
        written = mode.empty() ? WriteSampleData(argv[1]) : mode == "--check-seeds" ? CheckClassSeeds(argv[2]) : WriteFuzzSeeds(argv[2], mode == "--archive-seeds");
        SetManagerPtrInContext(ManagerContext::kMonoManager, nullptr);
        DestroySingleObject(scripts);
    }
    else
        fprintf(stderr, "WriteSampleData: the scripting runtime did not start\n");
    CleanupIMGUIModule();
    CleanupVu2Rid();
    if (!written && !mode.empty())
        fprintf(stderr, "WriteSampleData: could not write the seeds into %s\n", argv[2]);
    FileSystem::Shutdown();
    RuntimeCleanup();
    return written ? 0 : 1;
}
