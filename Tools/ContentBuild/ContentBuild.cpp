#include "Tools/ContentBuild/ContentBuild.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <tuple>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Platform/Fonts/PlatformFonts.h"
#include "Platform/ManagedRuntime/Vu2RidRuntime.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/SndfileMemoryIO.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/GameManagers/BuildSettings.h"
#include "Runtime/GameManagers/TagManager.h"
#include "Runtime/Graphics/ImageConversion.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/PlayerClasses.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/SceneManager/SceneManager.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageCreator.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"
#include "Tools/ContentBuild/FieldPatch.h"
#include "Tools/DataWriter/BuiltinSkin.h"
#include "Tools/DataWriter/SerializedFileWriter.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Tools/ShaderBuild/BuiltinShaders.h"
#include "Tools/SampleData/PlayerScriptImages.h"

using nlohmann::json;
using Zuvev::Component;
using Zuvev::GameObject;

namespace ContentBuild
{
namespace
{
    const char* const kDescription = "content.json";
    const char* const kSharedAssets = "sharedassets0.assets";
    // The clips' sound files, one after another (each at a multiple of 16).
    const char* const kSharedResource = "sharedassets0.resource";

    // A failure of the build, located in the description.
    struct BuildError
    {
        std::string file, path, field, message;
        std::string Text() const
        {
            return file + ": " + (path.empty() ? "-" : path) + ": " + (field.empty() ? "-" : field) + ": " + message;
        }
    };

    // A class the description names: an engine class, or a script class
    // (its objects are script components or script assets).
    struct ClassInfo
    {
        int classID = -1;
        ScriptingClassPtr script = nullptr;
        std::string name;
    };

    // One game object of the scene or of a template.
    struct SceneObject
    {
        std::string path;
        const json* description = nullptr;
        GameObject* go = nullptr;
        std::vector<Component*> components;
        std::vector<ClassInfo> classes;  // of the components
    };

    // The game objects of one description file: the scene, or one template.
    struct Scope
    {
        std::string file;
        std::string name;  // a template's name
        std::vector<SceneObject> objects;
        std::map<std::string, size_t> byPath;
    };

    // Description files and the PNG files of textures stay inside its folder.
    bool IsInsideDescription(const std::string& name) { return !name.empty() && name[0] != '/' && name.find("..") == std::string::npos; }

    // The stored fields of a 2D texture that its PNG file sets.
    const char* const kTextureFieldsFromPng[] = {"m_Width",   "m_Height",         "m_CompleteImageSize", "m_TextureFormat", "m_MipCount",
                                                 "m_ImageCount", "m_TextureDimension", "image data",          "m_StreamData"};

    // The stored fields of an audio clip that its sound file sets.
    const char* const kClipFieldsFromAudio[] = {"m_Channels", "m_Frequency", "m_BitsPerSample", "m_Length", "m_IsTrackerFormat",
                                                "m_SubsoundIndex", "m_Resource", "m_CompressionFormat"};


    struct Asset
    {
        std::string name;
        const json* fields = nullptr;
        ClassInfo klass;
        Object* object = nullptr;
    };

}

    class Builder
    {
    public:
        explicit Builder(const Sources& sources) : m_Sources(sources) {}

        ~Builder()
        {
            for (Object* object : m_Made)
            {
                if (Transform* transform = dynamic_instanceID_cast_object<Transform>(object))
                {
                    transform->GetChildrenInternal().clear();
                    transform->GetParentPtrInternal() = nullptr;
                }
                else if (GameObject* go = dynamic_instanceID_cast_object<GameObject>(object))
                    go->GetComponentContainerInternal().clear();
            }
            for (Object* object : m_Made)
                DestroySingleObject(object);
        }

        bool Build(std::vector<BuiltFile>& files)
        {
            return Parse() && MakeManagers() && MakeScripts() && MakeAssets() && MakeShaders() && MakeScopes() && SetAssetFields() &&
                   SetScopeFields() && CheckSingletons() && CheckImages() && Write(files);
        }

        const BuildError& GetError() const { return m_Error; }

        // The four files again from the objects made.
        bool WriteAgain(std::vector<BuiltFile>& files) { return Write(files); }

    private:
        bool Fail(const std::string& file, const std::string& path, const std::string& field, const std::string& message)
        {
            m_Error = {file, path, field, message};
            return false;
        }

        // ---- Reading the description
        bool ParseFile(const std::string& file, json& into)
        {
            auto it = m_Sources.find(file);
            if (it == m_Sources.end())
                return Fail(file, "", "", "the file is missing");
            into = json::parse(it->second, nullptr, false);
            if (into.is_discarded())
                return Fail(file, "", "", "not valid JSON");
            if (!into.is_object())
                return Fail(file, "", "", "expected an object");
            return true;
        }

        bool FileName(const json& value, const char* key, std::string& name)
        {
            if (!value.contains(key) || !value[key].is_string())
                return Fail(kDescription, "", key, "expected a file name");
            name = value[key].get<std::string>();
            return true;
        }

        bool Parse()
        {
            if (!ParseFile(kDescription, m_Root))
                return false;
            if (!FileName(m_Root, "managers", m_ManagersFile) || !FileName(m_Root, "assets", m_AssetsFile) || !FileName(m_Root, "scene", m_SceneFile))
                return false;
            if (!ParseFile(m_ManagersFile, m_Managers) || !ParseFile(m_AssetsFile, m_Assets) || !ParseFile(m_SceneFile, m_Scene))
                return false;
            if (!m_Root.contains("texts") || !m_Root["texts"].is_object())
                return Fail(kDescription, "", "texts", "expected the text files by language");
            for (auto it = m_Root["texts"].begin(); it != m_Root["texts"].end(); ++it)
            {
                if (!it.value().is_string())
                    return Fail(kDescription, "", "texts." + it.key(), "expected a file name");
                const std::string file = it.value().get<std::string>();
                json& texts = m_Texts[it.key()];
                if (!ParseFile(file, texts))
                    return false;
                for (auto text = texts.begin(); text != texts.end(); ++text)
                    if (!text.value().is_string())
                        return Fail(file, "", text.key(), "wrong type: expected a text");
            }
            if (!m_Root.contains("templates") || !m_Root["templates"].is_array())
                return Fail(kDescription, "", "templates", "expected the template files in order");
            for (const json& file : m_Root["templates"])
            {
                if (!file.is_string())
                    return Fail(kDescription, "", "templates", "expected a file name");
                m_TemplateFiles.push_back(file.get<std::string>());
                m_Templates.emplace_back();
                if (!ParseFile(m_TemplateFiles.back(), m_Templates.back()))
                    return false;
            }
            if (m_Root.contains("shaders"))
            {
                if (!m_Root["shaders"].is_array())
                    return Fail(kDescription, "", "shaders", "expected the shader files");
                for (const json& file : m_Root["shaders"])
                {
                    if (!file.is_string())
                        return Fail(kDescription, "", "shaders", "expected a file name");
                    m_ShaderFiles.push_back(file.get<std::string>());
                }
            }
            if (m_Root.contains("singletons"))
            {
                if (!m_Root["singletons"].is_array())
                    return Fail(kDescription, "", "singletons", "expected class names");
                for (const json& name : m_Root["singletons"])
                {
                    if (!name.is_string())
                        return Fail(kDescription, "", "singletons", "expected class names");
                    m_Singletons.push_back(name.get<std::string>());
                }
            }
            return true;
        }

        // ---- Classes
        template<class T>
        T* Produce(int classID)
        {
            Object* object = Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault);
            if (object == nullptr)
                return nullptr;
            object->Reset();
            m_Made.push_back(object);
            return static_cast<T*>(object);
        }

        // Looks a class up by name (once per name); false with a message when
        // it is unknown or cannot be produced.
        bool FindClass(const std::string& name, ClassInfo& info, std::string& message)
        {
            auto cached = m_Classes.find(name);
            if (cached == m_Classes.end())
            {
                FoundClass found;
                found.known = LookUpClass(name, found.info, found.message);
                cached = m_Classes.emplace(name, std::move(found)).first;
            }
            info = cached->second.info;
            message = cached->second.message;
            return cached->second.known;
        }

        static bool LookUpClass(const std::string& name, ClassInfo& info, std::string& message)
        {
            info = ClassInfo();
            info.name = name;
            const int classID = Object::StringToClassID(name);
            if (classID >= 0)
            {
                const Object::RTTI* rtti = Object::ClassIDToRTTI(classID);
                if (rtti == nullptr || rtti->isAbstract || rtti->factory == nullptr || rtti->isDeprecated)
                    return (message = "the player cannot produce the class " + name), false;
                if (classID == MonoBehaviour::GetClassIDStatic())
                    return (message = "a script component names its script class, not " + name), false;
                info.classID = classID;
                return true;
            }
            const size_t dot = name.rfind('.');
            const std::string space = dot == std::string::npos ? "" : name.substr(0, dot);
            const std::string shortName = dot == std::string::npos ? name : name.substr(dot + 1);
            ScriptingClassPtr klass = scripting_class_from_fullname("", space.c_str(), shortName.c_str());
            if (klass == nullptr)
                return (message = "unknown class " + name), false;
            info.classID = MonoBehaviour::GetClassIDStatic();
            info.script = klass;
            return true;
        }

        static std::string ScriptFullName(ScriptingClassPtr klass)
        {
            const std::string space = scripting_class_get_namespace(klass);
            return space.empty() ? scripting_class_get_name(klass) : space + "." + scripting_class_get_name(klass);
        }

        // Whether the object (a component or asset) is of the class named;
        // script classes by their inheritance, by name or full name.
        bool IsOfClass(Object& object, const std::string& name)
        {
            auto engine = m_EngineClassIDs.find(name);
            if (engine == m_EngineClassIDs.end())
                engine = m_EngineClassIDs.emplace(name, Object::StringToClassID(name)).first;
            if (engine->second >= 0)
                return Object::IsDerivedFromClassID(object.GetClassID(), engine->second);
            if (object.GetClassID() != MonoBehaviour::GetClassIDStatic())
                return false;
            const bool qualified = name.find('.') != std::string::npos;
            for (ScriptingClassPtr klass = static_cast<MonoBehaviour&>(object).GetClass(); klass != nullptr; klass = scripting_class_get_parent(klass))
                if (qualified ? name == ScriptFullName(klass) : name == scripting_class_get_name(klass))
                    return true;
            return false;
        }

        // The runtime type tree every object of the object's class (or script class) shares.
        const TypeTree& TreeOf(Object& object)
        {
            ScriptingClassPtr script = object.GetClassID() == MonoBehaviour::GetClassIDStatic() ? static_cast<MonoBehaviour&>(object).GetClass() : nullptr;
            std::unique_ptr<TypeTree>& tree = m_Trees[{object.GetClassID(), script}];
            if (tree == nullptr)
            {
                tree = std::make_unique<TypeTree>();
                GenerateTypeTree(object, *tree, 0);
            }
            return *tree;
        }

        static std::string ClassNameOf(Object& object)
        {
            if (MonoBehaviour* behaviour = dynamic_instanceID_cast_object<MonoBehaviour>(&object))
                if (behaviour->GetClass() != nullptr)
                    return scripting_class_get_name(behaviour->GetClass());
            return Object::ClassIDToString(object.GetClassID());
        }

        // A script component or script asset of the class, with its script.
        MonoBehaviour* MakeBehaviour(ScriptingClassPtr klass)
        {
            MonoBehaviour* behaviour = Produce<MonoBehaviour>(MonoBehaviour::GetClassIDStatic());
            behaviour->SetScript(PPtr<MonoScript>(m_Scripts.at(ScriptFullName(klass))));
            return behaviour;
        }

        Object* MakeObject(const ClassInfo& info)
        {
            if (info.script != nullptr)
                return MakeBehaviour(info.script);
            return Produce<Object>(info.classID);
        }

        // ---- Field values
        bool ResolveText(const json& value, std::string& text, std::string& message)
        {
            if (!value.contains("text") || !value["text"].is_string())
                return (message = "wrong type: expected a text or {\"text\": key}"), false;
            const std::string language = value.contains("language") && value["language"].is_string() ? value["language"].get<std::string>() : "en";
            auto texts = m_Texts.find(language);
            if (texts == m_Texts.end())
                return (message = "no texts in language " + language), false;
            const std::string key = value["text"].get<std::string>();
            if (!texts->second.contains(key))
                return (message = "dangling reference: no text " + key + " in language " + language), false;
            text = texts->second[key].get<std::string>();
            return true;
        }

        // Replaces every {"text": key} given where the stored field is a
        // string; other objects pass unchanged to the patcher.
        static bool HasTexts(const json& value)
        {
            if (value.is_object() && value.contains("text"))
                return true;
            if (value.is_object() || value.is_array())
                for (const json& item : value)
                    if (HasTexts(item))
                        return true;
            return false;
        }

        json WithTexts(const json& value, bool& ok, std::string& message)
        {
            if (value.is_object() && value.contains("text") && value.size() <= 2 && (value.size() == 1 || value.contains("language")))
            {
                std::string text;
                ok = ok && ResolveText(value, text, message);
                return text;
            }
            if (value.is_object() || value.is_array())
            {
                json copy = value;
                for (auto& item : copy)
                    item = WithTexts(item, ok, message);
                return copy;
            }
            return value;
        }

        // The referenced object; the scope is that of the field's owner (null for assets).
        bool Resolve(const json& value, const std::string& expected, const Scope* scope, int& instanceID, std::string& message)
        {
            if (!value.is_object())
                return (message = "wrong type: expected a reference"), false;
            Object* target = nullptr;
            std::string described;
            if (value.contains("asset"))
            {
                // The managers are made before the assets and load before the scene's files.
                if (m_SettingManagers)
                    return (message = "a global manager refers to no asset of the scene's files"), false;
                const std::string name = value["asset"].is_string() ? value["asset"].get<std::string>() : "";
                auto it = m_AssetByName.find(name);
                if (it == m_AssetByName.end())
                    return (message = "dangling reference: no asset " + value["asset"].dump()), false;
                target = m_AssetList[it->second].object;
                described = "asset " + name;
            }
            else if (value.contains("object") || value.contains("template"))
            {
                const bool isTemplate = value.contains("template");
                const json& key = isTemplate ? value["template"] : value["object"];
                const std::string path = key.is_string() ? key.get<std::string>() : "";
                const Scope* in = scope;
                std::string objectPath = path;
                if (isTemplate)
                {
                    auto it = m_TemplateByName.find(path);
                    if (it == m_TemplateByName.end())
                        return (message = "dangling reference: no template " + key.dump()), false;
                    in = &m_Scopes[it->second];
                    objectPath = in->objects.front().path;
                }
                if (in == nullptr)
                    return (message = "an asset refers to no scene object"), false;
                auto found = in->byPath.find(objectPath);
                if (found == in->byPath.end())
                    return (message = "dangling reference: no object " + key.dump() + " in " + in->file), false;
                const SceneObject& object = in->objects[found->second];
                described = (isTemplate ? "template " : "object ") + path;
                target = object.go;
                if (value.contains("component"))
                {
                    const std::string component = value["component"].is_string() ? value["component"].get<std::string>() : "";
                    target = nullptr;
                    for (Component* candidate : object.components)
                        if (IsOfClass(*candidate, component))
                        {
                            target = candidate;
                            break;
                        }
                    if (target == nullptr)
                        return (message = "dangling reference: " + described + " has no component " + value["component"].dump()), false;
                    described += " component " + component;
                }
            }
            else if (value.contains("shader"))
            {
                // One of the description's shaders, by the name its text gives.
                const std::string name = value["shader"].is_string() ? value["shader"].get<std::string>() : "";
                for (const GameShader& shader : m_GameShaders)
                    if (shader.name == name)
                        target = shader.reference;
                // Else one of the engine's, in the default resources.
                if (target == nullptr)
                    target = m_BuiltinShaders.FindShader(name);
                if (target == nullptr)
                    return (message = "dangling reference: no shader " + value["shader"].dump()), false;
                described = "shader " + name;
            }
            else
                return (message = "wrong type: a reference names an object, a template, an asset or a shader"), false;
            if (expected != "Object" && !IsOfClass(*target, expected))
                return (message = "wrong type: " + described + " is a " + ClassNameOf(*target) + ", the field holds " + expected), false;
            instanceID = target->GetInstanceID();
            return true;
        }

        bool SetFields(Object& object, const std::string& className, const json& fields, const Scope* scope, const std::string& file,
                       const std::string& path, const std::string& fieldPrefix)
        {
            bool ok = true;
            std::string message;
            json withTexts;
            if (HasTexts(fields))
                withTexts = WithTexts(fields, ok, message);
            const json& values = HasTexts(fields) ? withTexts : fields;
            if (!ok)
                return Fail(file, path, fieldPrefix, message);
            PatchError error;
            const ReferenceResolver resolve = [&](const json& value, const std::string& expected, int& instanceID, std::string& text) {
                return Resolve(value, expected, scope, instanceID, text);
            };
            if (!PatchObjectFields(object, className, values, resolve, error, &TreeOf(object)))
                return Fail(file, path, error.field.empty() ? fieldPrefix : fieldPrefix.empty() ? error.field : fieldPrefix + "." + error.field,
                            error.message);
            return true;
        }

        // ---- Managers
        bool MakeManagers()
        {
            const json empty = json::object();
            const json& given = m_Managers.contains("managers") ? m_Managers["managers"] : empty;
            if (!given.is_object())
                return Fail(m_ManagersFile, "", "managers", "expected the managers' fields by class");
            std::map<std::string, int> slots;
            for (int slot = 0; slot < ManagerContext::kGlobalManagerCount; ++slot)
                slots[GetManagerContextSlotClassName(slot)] = slot;
            for (auto it = given.begin(); it != given.end(); ++it)
            {
                auto slot = slots.find(it.key());
                if (slot == slots.end())
                    return Fail(m_ManagersFile, it.key(), "", "unknown class " + it.key() + ": no global manager slot holds it");
                if (Object::StringToClassID(it.key()) < 0)
                    return Fail(m_ManagersFile, it.key(), "", "the player cannot produce the class " + it.key());
            }
            // The tag manager first: the scene's tags are its names.
            std::vector<int> order = {ManagerContext::kTagManager};
            for (int slot = 0; slot < ManagerContext::kGlobalManagerCount; ++slot)
                if (slot != ManagerContext::kTagManager)
                    order.push_back(slot);
            for (int slot : order)
            {
                const std::string name = GetManagerContextSlotClassName(slot);
                const int classID = Object::StringToClassID(name);
                if (classID < 0)
                    continue;
                Object* manager = slot == ManagerContext::kMonoManager ? &GetMonoManager() : Produce<Object>(classID);
                if (manager == nullptr)
                    continue;
                m_SettingManagers = true;
                const bool set = !given.contains(name) || slot == ManagerContext::kMonoManager ||
                                 SetFields(*manager, name, given[name], nullptr, m_ManagersFile, name, "");
                m_SettingManagers = false;
                if (!set)
                    return false;
                m_ManagerObjects[slot] = manager;
            }
            m_TagManager = static_cast<TagManager*>(m_ManagerObjects.at(ManagerContext::kTagManager));
            auto build = m_ManagerObjects.find(ManagerContext::kBuildSettings);
            if (build == m_ManagerObjects.end() || static_cast<BuildSettings*>(build->second)->scenes.size() != 1)
                return Fail(m_ManagersFile, "BuildSettings", "scenes", "the build lists exactly one scene, loaded as level0");
            return true;
        }

        // ---- Script assets
        void NoteScript(const ClassInfo& info)
        {
            if (info.script != nullptr)
                m_ScriptClasses[ScriptFullName(info.script)] = info.script;
        }

        // Every script class named anywhere, with the script settings of the assets file.
        bool MakeScripts()
        {
            auto note = [&](const json& components, const std::string& file, const std::string& path) {
                for (const json& component : components)
                {
                    if (!component.is_object() || !component.contains("class") || !component["class"].is_string())
                        return Fail(file, path, "", "a component names its class");
                    ClassInfo info;
                    std::string message;
                    if (!FindClass(component["class"].get<std::string>(), info, message))
                        return Fail(file, path, "", message);
                    NoteScript(info);
                }
                return true;
            };
            std::vector<std::pair<const json*, std::string>> files = {{&m_Scene, m_SceneFile}};
            for (size_t i = 0; i < m_Templates.size(); ++i)
                files.push_back({&m_Templates[i], m_TemplateFiles[i]});
            for (const auto& [description, file] : files)
            {
                if (!description->contains("objects") || !(*description)["objects"].is_array())
                    return Fail(file, "", "objects", "expected the game objects in order");
                for (const json& object : (*description)["objects"])
                {
                    const std::string path = object.contains("path") && object["path"].is_string() ? object["path"].get<std::string>() : "";
                    if (object.contains("components") && !note(object["components"], file, path))
                        return false;
                }
            }
            if (m_Assets.contains("assets"))
                for (const json& asset : m_Assets["assets"])
                    if (asset.is_object() && asset.contains("class") && !note(json::array({asset}), m_AssetsFile, asset.value("name", "")))
                        return false;
            const json empty = json::object();
            const json& settings = m_Assets.contains("scripts") ? m_Assets["scripts"] : empty;
            if (!settings.is_object())
                return Fail(m_AssetsFile, "", "scripts", "expected the script assets' fields by class");
            for (auto it = settings.begin(); it != settings.end(); ++it)
            {
                ClassInfo info;
                std::string message;
                if (!FindClass(it.key(), info, message))
                    return Fail(m_AssetsFile, it.key(), "", message);
                if (info.script == nullptr)
                    return Fail(m_AssetsFile, it.key(), "", it.key() + " is no script class");
                NoteScript(info);
            }
            for (const auto& [name, klass] : m_ScriptClasses)
            {
                MonoScript* script = CreateMonoScriptFromScriptingType(klass);
                if (script == nullptr)
                    return Fail(m_AssetsFile, name, "", "the script class has no script asset");
                m_Made.push_back(script);
                m_Scripts[name] = script;
            }
            for (auto it = settings.begin(); it != settings.end(); ++it)
            {
                ClassInfo info;
                std::string message;
                FindClass(it.key(), info, message);
                if (!SetFields(*m_Scripts.at(ScriptFullName(info.script)), "MonoScript", it.value(), nullptr, m_AssetsFile, it.key(), ""))
                    return false;
            }
            return true;
        }

        // ---- Assets
        bool MakeAssets()
        {
            if (!m_Assets.contains("assets"))
                return true;
            if (!m_Assets["assets"].is_array())
                return Fail(m_AssetsFile, "", "assets", "expected the assets in order");
            for (const json& description : m_Assets["assets"])
            {
                Asset asset;
                if (!description.is_object() || !description.contains("name") || !description["name"].is_string())
                    return Fail(m_AssetsFile, "", "name", "an asset has a name");
                asset.name = description["name"].get<std::string>();
                if (m_AssetByName.count(asset.name) != 0)
                    return Fail(m_AssetsFile, asset.name, "", "two assets of one name");
                std::string message;
                if (!description.contains("class") || !description["class"].is_string() ||
                    !FindClass(description["class"].get<std::string>(), asset.klass, message))
                    return Fail(m_AssetsFile, asset.name, "class", message.empty() ? "an asset names its class" : message);
                if (Object::IsDerivedFromClassID(asset.klass.classID, Component::GetClassIDStatic()) ||
                    asset.klass.classID == GameObject::GetClassIDStatic())
                    return Fail(m_AssetsFile, asset.name, "class", "an asset is no game object or component");
                const bool isTexture = asset.klass.classID == Texture2D::GetClassIDStatic();
                const bool isSprite = asset.klass.classID == Sprite::GetClassIDStatic();
                const bool isFont = asset.klass.classID == TextRenderingPrivate::Font::GetClassIDStatic();
                const bool isClip = asset.klass.classID == AudioClip::GetClassIDStatic();
                for (auto it = description.begin(); it != description.end(); ++it)
                    if (it.key() != "name" && it.key() != "class" && it.key() != "fields" && !(isTexture && (it.key() == "png" || it.key() == "mipMaps")) &&
                        !(isSprite && it.key() == "sprite") && !(isFont && it.key() == "font") && !(isClip && it.key() == "audio"))
                        return Fail(m_AssetsFile, asset.name, it.key(), "unknown field of an asset");
                asset.fields = description.contains("fields") ? &description["fields"] : nullptr;
                if (isSprite && asset.fields != nullptr)
                    return Fail(m_AssetsFile, asset.name, "fields", "a sprite is cut from its texture: its \"sprite\" sets it");
                asset.object = MakeObject(asset.klass);
                if (asset.object == nullptr)
                    return Fail(m_AssetsFile, asset.name, "class", "the player cannot produce the class " + asset.klass.name);
                asset.object->SetName(asset.name.c_str());
                if (isTexture && !LoadTexture(static_cast<Texture2D&>(*asset.object), description, asset))
                    return false;
                if (isSprite && !CutSprite(static_cast<Sprite&>(*asset.object), description, asset))
                    return false;
                if (isClip && !LoadClip(static_cast<AudioClip&>(*asset.object), description, asset))
                    return false;
                m_AssetByName[asset.name] = m_AssetList.size();
                m_AssetList.push_back(asset);
                if (isFont && description.contains("font") &&
                    !EmbedFont(static_cast<TextRenderingPrivate::Font&>(*asset.object), description["font"], asset))
                    return false;
            }
            return true;
        }

        // A 2D texture is its PNG file of the description, decoded as the
        // player decodes downloads (into ARGB32, rows bottom first), with
        // the whole mip chain when "mipMaps" is true. Its sampler settings
        // and readability come from its fields; its size, format and pixels
        // from the file alone.
        bool LoadTexture(Texture2D& texture, const json& description, const Asset& asset)
        {
            if (!description.contains("png") || !description["png"].is_string())
                return Fail(m_AssetsFile, asset.name, "png", "a Texture2D names its PNG file");
            const std::string file = description["png"].get<std::string>();
            if (!IsInsideDescription(file))
                return Fail(m_AssetsFile, asset.name, "png", "a file outside the description: " + file);
            bool mipMaps = false;
            if (description.contains("mipMaps"))
            {
                if (!description["mipMaps"].is_boolean())
                    return Fail(m_AssetsFile, asset.name, "mipMaps", "wrong type: expected true or false");
                mipMaps = description["mipMaps"].get<bool>();
            }
            if (asset.fields != nullptr && asset.fields->is_object())
                for (const char* field : kTextureFieldsFromPng)
                    if (asset.fields->contains(field))
                        return Fail(m_AssetsFile, asset.name, field, "set from the PNG file, not the description");
            auto bytes = m_Sources.find(file);
            if (bytes == m_Sources.end())
                return Fail(m_AssetsFile, asset.name, "png", "cannot read " + file);
            // The loader keeps the texture's mip setting: two levels ask for the chain.
            if (mipMaps && !texture.InitTexture(2, 2, kTexFormatARGB32, kTextureCreateMipMap, 1, -1, 0))
                return Fail(m_AssetsFile, asset.name, "mipMaps", "the texture cannot be made");
            const std::string& png = bytes->second;
            static const char kSignature[] = "\x89PNG\r\n\x1a\n";
            // Bytes the decoder refuses load as the 8 x 8 error image, in RGB24.
            if (png.compare(0, 8, kSignature, 8) != 0 ||
                !LoadMemoryBufferIntoTexture(texture, png.data(), png.size(), kLoadImageUncompressed, false) ||
                texture.GetDataFormat() != kTexFormatARGB32 || !texture.HasImageData())
                return Fail(m_AssetsFile, asset.name, "png", file + " is no PNG image the player decodes");
            return true;
        }

        // An audio clip is its sound file of the description ("audio"): the
        // bytes go to the shared resource file, which its m_Resource names;
        // its channels, rate, sample size and length come from the file,
        // which libsndfile must decode (PCM: compression format 0). How it
        // loads (m_LoadType, m_PreloadAudioData, m_LoadInBackground) is
        // the description's.
        bool LoadClip(AudioClip& clip, const json& description, const Asset& asset)
        {
            if (!description.contains("audio") || !description["audio"].is_string())
                return Fail(m_AssetsFile, asset.name, "audio", "an AudioClip names its sound file");
            const std::string file = description["audio"].get<std::string>();
            if (!IsInsideDescription(file))
                return Fail(m_AssetsFile, asset.name, "audio", "a file outside the description: " + file);
            if (asset.fields != nullptr && asset.fields->is_object())
                for (const char* field : kClipFieldsFromAudio)
                    if (asset.fields->contains(field))
                        return Fail(m_AssetsFile, asset.name, field, "set from the sound file, not the description");
            auto bytes = m_Sources.find(file);
            if (bytes == m_Sources.end())
                return Fail(m_AssetsFile, asset.name, "audio", "cannot read " + file);
            SndfileMemoryFile memory{bytes->second.data(), (sf_count_t)bytes->second.size()};
            SF_VIRTUAL_IO io = SndfileMemoryIO();
            SF_INFO info{};
            SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &memory);
            int bits = 0;
            if (sound != nullptr)
            {
                switch (info.format & SF_FORMAT_SUBMASK)
                {
                    case SF_FORMAT_PCM_U8: case SF_FORMAT_PCM_S8: bits = 8; break;
                    case SF_FORMAT_PCM_16: bits = 16; break;
                    case SF_FORMAT_PCM_24: bits = 24; break;
                    case SF_FORMAT_PCM_32: case SF_FORMAT_FLOAT: bits = 32; break;
                    default: break;
                }
                // The whole file must decode, not only its header.
                sf_count_t frames = 0;
                std::vector<float> block(4096 * (size_t)std::max(1, info.channels));
                for (sf_count_t got; (got = sf_readf_float(sound, block.data(), 4096)) > 0;)
                    frames += got;
                sf_close(sound);
                if (frames != info.frames)
                    bits = 0;
            }
            if (sound == nullptr || bits == 0 || info.frames <= 0 || info.channels <= 0 || info.samplerate <= 0)
                return Fail(m_AssetsFile, asset.name, "audio", file + " is no sound the player decodes");
            while (m_SharedResource.size() % 16 != 0)
                m_SharedResource.push_back(0);
            clip.m_Resource.m_Source = kSharedResource;
            clip.m_Resource.m_Offset = m_SharedResource.size();
            clip.m_Resource.m_Size = bytes->second.size();
            m_SharedResource.insert(m_SharedResource.end(), bytes->second.begin(), bytes->second.end());
            clip.m_Channels = info.channels;
            clip.m_Frequency = info.samplerate;
            clip.m_BitsPerSample = bits;
            clip.m_Length = (float)((double)info.frames / (double)info.samplerate);
            clip.m_IsTrackerFormat = false;
            clip.m_SubsoundIndex = 0;
            clip.m_CompressionFormat = 0;
            return true;
        }

        // A dynamic font embeds the installed face of "font": {"family",
        // "bold", "italic"} (found through the platform's font lookup; no path
        // comes from the description) and names its family; its glyph cache
        // texture (Alpha8, not readable) and a material drawing it
        // ("_MainTex") follow it, under its name.
        bool EmbedFont(TextRenderingPrivate::Font& font, const json& description, const Asset& asset)
        {
            static const char* const kFieldsFromFont[] = {"m_FontData", "m_FontNames", "m_ConvertCase", "m_Texture", "m_DefaultMaterial"};
            if (!description.is_object() || !description.contains("family") || !description["family"].is_string())
                return Fail(m_AssetsFile, asset.name, "font.family", "a font names the family of an installed font");
            for (auto it = description.begin(); it != description.end(); ++it)
            {
                if (it.key() != "family" && it.key() != "bold" && it.key() != "italic")
                    return Fail(m_AssetsFile, asset.name, "font." + it.key(), "unknown field of a font");
                if (it.key() != "family" && !it.value().is_boolean())
                    return Fail(m_AssetsFile, asset.name, "font." + it.key(), "wrong type: expected true or false");
            }
            if (asset.fields != nullptr && asset.fields->is_object())
                for (const char* field : kFieldsFromFont)
                    if (asset.fields->contains(field))
                        return Fail(m_AssetsFile, asset.name, field, "set from the font, not the description");
            const std::string family = description["family"].get<std::string>();
            PlatformFontDescriptor match;
            if (!PlatformMatchFontDescriptor(family, description.value("bold", false), description.value("italic", false), match))
                return Fail(m_AssetsFile, asset.name, "font.family", "no installed font of the family " + family);
            std::ifstream file(match.path, std::ios::binary);
            std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            if (bytes.empty())
                return Fail(m_AssetsFile, asset.name, "font.family", "cannot read " + match.path);
            font.m_FontData = std::move(bytes);
            font.m_FontNames = {family};
            font.m_ConvertCase = TextRenderingPrivate::kDynamicFont;

            Texture2D* texture = Produce<Texture2D>(Texture2D::GetClassIDStatic());
            Zuvev::Material* material = Produce<Zuvev::Material>(Zuvev::Material::GetClassIDStatic());
            if (texture == nullptr || material == nullptr || !texture->InitTexture(256, 256, kTexFormatAlpha8, 0, 1, 1, 0))
                return Fail(m_AssetsFile, asset.name, "font", "the font's texture and material cannot be made");
            texture->SetIsReadable(false);
            material->GetWritableSavedProperties().m_TexEnvs[DadedoRoz::FastPropertyName("_MainTex")].m_Texture = PPtr<Texture>(texture);
            font.m_Texture = texture;
            font.m_DefaultMaterial = material;
            for (Object* made : {static_cast<Object*>(texture), static_cast<Object*>(material)})
            {
                made->SetName(asset.name.c_str());
                Asset companion;
                companion.name = asset.name;
                companion.klass.classID = made->GetClassID();
                companion.klass.name = Object::ClassIDToString(made->GetClassID());
                companion.object = made;
                m_AssetList.push_back(companion);
            }
            return true;
        }

        // A sprite is cut from a 2D texture listed before it, as the player
        // cuts one at run time, and stores the mesh made here:
        // "sprite": {"texture", "rect" [x, y, width, height] in the texture's
        // pixels (rows bottom first), "pivot" (default the centre),
        // "pixelsToUnits" (default 100), "mesh" "tight" (default: traced from
        // the alpha) or "rect", "extrude" (default 1), "border" [left,
        // bottom, right, top] (default none)}.
        bool CutSprite(Sprite& sprite, const json& description, const Asset& asset)
        {
            static const std::set<std::string> kKeys = {"texture", "rect", "pivot", "pixelsToUnits", "mesh", "extrude", "border"};
            const json empty = json::object();
            const json& cut = description.contains("sprite") ? description["sprite"] : empty;
            if (!cut.is_object())
                return Fail(m_AssetsFile, asset.name, "sprite", "wrong type: expected the sprite's cut");
            for (auto it = cut.begin(); it != cut.end(); ++it)
                if (kKeys.count(it.key()) == 0)
                    return Fail(m_AssetsFile, asset.name, "sprite." + it.key(), "unknown field of a sprite's cut");
            const std::string textureName = cut.contains("texture") && cut["texture"].is_string() ? cut["texture"].get<std::string>() : "";
            auto found = m_AssetByName.find(textureName);
            if (found == m_AssetByName.end() || m_AssetList[found->second].klass.classID != Texture2D::GetClassIDStatic())
                return Fail(m_AssetsFile, asset.name, "sprite.texture", "a sprite names a Texture2D listed before it");
            Texture2D& texture = static_cast<Texture2D&>(*m_AssetList[found->second].object);
            auto numbers = [&](const char* key, std::vector<float> values, size_t count, std::vector<float>& out) {
                out = std::move(values);
                if (!cut.contains(key))
                    return !out.empty() || Fail(m_AssetsFile, asset.name, std::string("sprite.") + key, "missing");
                const json& value = cut[key];
                if (!value.is_array() || value.size() != count)
                    return Fail(m_AssetsFile, asset.name, std::string("sprite.") + key, "wrong type: expected " + std::to_string(count) + " numbers");
                out.clear();
                for (const json& number : value)
                {
                    if (!number.is_number())
                        return Fail(m_AssetsFile, asset.name, std::string("sprite.") + key, "wrong type: expected numbers");
                    out.push_back(number.get<float>());
                }
                return true;
            };
            std::vector<float> rect, pivot, border, pixelsToUnits, extrude;
            if (!numbers("rect", {}, 4, rect) || !numbers("pivot", {0.5F, 0.5F}, 2, pivot) || !numbers("border", {0.0F, 0.0F, 0.0F, 0.0F}, 4, border))
                return false;
            for (auto [key, out, fallback] : {std::tuple<const char*, std::vector<float>*, float>{"pixelsToUnits", &pixelsToUnits, 100.0F},
                                              std::tuple<const char*, std::vector<float>*, float>{"extrude", &extrude, 1.0F}})
            {
                if (cut.contains(key) && !cut[key].is_number())
                    return Fail(m_AssetsFile, asset.name, std::string("sprite.") + key, "wrong type: expected a number");
                out->assign(1, cut.contains(key) ? cut[key].get<float>() : fallback);
            }
            const float width = (float)texture.GetDataWidth(), height = (float)texture.GetDataHeight();
            if (!(rect[0] >= 0.0F && rect[1] >= 0.0F && rect[2] > 0.0F && rect[3] > 0.0F && rect[0] + rect[2] <= width && rect[1] + rect[3] <= height))
                return Fail(m_AssetsFile, asset.name, "sprite.rect",
                            "not inside the texture's " + std::to_string((int)width) + " x " + std::to_string((int)height) + " pixels");
            if (!(border[0] >= 0.0F && border[1] >= 0.0F && border[2] >= 0.0F && border[3] >= 0.0F && border[0] + border[2] <= rect[2] &&
                  border[1] + border[3] <= rect[3]))
                return Fail(m_AssetsFile, asset.name, "sprite.border", "not inside the sprite's rectangle");
            if (!(pixelsToUnits[0] > 0.0F))
                return Fail(m_AssetsFile, asset.name, "sprite.pixelsToUnits", "value not above 0");
            if (!(extrude[0] >= 0.0F && extrude[0] <= 32.0F && extrude[0] == (float)(int)extrude[0]))
                return Fail(m_AssetsFile, asset.name, "sprite.extrude", "value: a whole number from 0 to 32");
            const std::string mesh = !cut.contains("mesh") ? "tight" : cut["mesh"].is_string() ? cut["mesh"].get<std::string>() : "";
            if (mesh != "tight" && mesh != "rect")
                return Fail(m_AssetsFile, asset.name, "sprite.mesh", "value: \"tight\" or \"rect\"");
            sprite.Initialize(&texture, Rectf(rect[0], rect[1], rect[2], rect[3]), Vector2f(pivot[0], pivot[1]), pixelsToUnits[0], (unsigned)extrude[0],
                              mesh == "tight" ? kSpriteMeshTypeTight : kSpriteMeshTypeFullRect, Vector4f(border[0], border[1], border[2], border[3]), false,
                              nullptr);
            if (sprite.GetRenderDataForPlayMode().GetSharedData()->vertices.empty())
                return Fail(m_AssetsFile, asset.name, "sprite.rect", "the cut covers no pixel above the alpha tolerance: no mesh");
            return true;
        }

        bool SetAssetFields()
        {
            for (Asset& asset : m_AssetList)
                if (asset.fields != nullptr && !SetFields(*asset.object, asset.klass.name, *asset.fields, nullptr, m_AssetsFile, asset.name, ""))
                    return false;
            return true;
        }

        // ---- Game objects
        static Component* Attach(GameObject& go, Object* object)
        {
            Component* component = static_cast<Component*>(object);
            go.GetComponentContainerInternal().push_back(GameObject::ComponentPair(component->GetClassID(), ImmediatePtr<Component>(component)));
            component->SetGameObjectInternal(&go);
            return component;
        }

        bool MakeScope(const json& description, const std::string& file, bool isTemplate, Scope& scope)
        {
            static const std::set<std::string> kObjectKeys = {"path", "tag", "layer", "active", "components"};
            scope.file = file;
            for (const json& object : description["objects"])
            {
                SceneObject made;
                if (!object.is_object() || !object.contains("path") || !object["path"].is_string() || object["path"].get<std::string>().empty())
                    return Fail(file, "", "path", "a game object has a hierarchy path");
                made.path = object["path"].get<std::string>();
                made.description = &object;
                for (auto it = object.begin(); it != object.end(); ++it)
                    if (kObjectKeys.count(it.key()) == 0)
                        return Fail(file, made.path, it.key(), "unknown field of a game object");
                if (scope.byPath.count(made.path) != 0)
                    return Fail(file, made.path, "", "two game objects of one path");
                const size_t slash = made.path.rfind('/');
                const std::string parent = slash == std::string::npos ? "" : made.path.substr(0, slash);
                if (!parent.empty() && scope.byPath.count(parent) == 0)
                    return Fail(file, made.path, "", "its parent " + parent + " comes first");
                if (isTemplate && parent.empty() && !scope.objects.empty())
                    return Fail(file, made.path, "", "a template has one root, its first object");
                made.go = Produce<GameObject>(GameObject::GetClassIDStatic());
                made.go->SetName(made.path.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
                if (!SetGameObjectSettings(object, file, made))
                    return false;
                const json empty = json::array();
                const json& components = object.contains("components") ? object["components"] : empty;
                if (!components.is_array())
                    return Fail(file, made.path, "components", "expected the components in order");
                for (size_t i = 0; i < components.size(); ++i)
                {
                    ClassInfo info;
                    std::string message;
                    FindClass(components[i]["class"].get<std::string>(), info, message);
                    if (!Object::IsDerivedFromClassID(info.classID, Component::GetClassIDStatic()))
                        return Fail(file, made.path, info.name, "the class " + info.name + " is no component");
                    const bool isTransform = Object::IsDerivedFromClassID(info.classID, Transform::GetClassIDStatic());
                    if (isTransform && i != 0)
                        return Fail(file, made.path, info.name, "a game object's transform is its first component, and its only one");
                    for (auto it = components[i].begin(); it != components[i].end(); ++it)
                        if (it.key() != "class" && it.key() != "fields" && it.key() != "plain")
                            return Fail(file, made.path, info.name + "." + it.key(), "unknown field of a component");
                    made.classes.push_back(info);
                }
                if (made.classes.empty() || !Object::IsDerivedFromClassID(made.classes.front().classID, Transform::GetClassIDStatic()))
                {
                    ClassInfo transform;
                    transform.classID = Transform::GetClassIDStatic();
                    transform.name = "Transform";
                    made.classes.insert(made.classes.begin(), transform);
                }
                for (const ClassInfo& info : made.classes)
                {
                    Object* component = MakeObject(info);
                    if (component == nullptr)
                        return Fail(file, made.path, info.name, "the player cannot produce the class " + info.name);
                    made.components.push_back(Attach(*made.go, component));
                }
                Transform* transform = static_cast<Transform*>(made.components.front());
                if (!parent.empty())
                {
                    Transform* parentTransform = static_cast<Transform*>(scope.objects[scope.byPath[parent]].components.front());
                    transform->GetParentPtrInternal() = parentTransform;
                    parentTransform->GetChildrenInternal().push_back(ImmediatePtr<Transform>(transform));
                }
                scope.byPath[made.path] = scope.objects.size();
                scope.objects.push_back(std::move(made));
            }
            if (isTemplate && scope.objects.empty())
                return Fail(file, "", "objects", "a template has a root object");
            return true;
        }

        bool SetGameObjectSettings(const json& object, const std::string& file, SceneObject& made)
        {
            // A game object is made inactive; the description's default is active.
            bool active = true;
            if (object.contains("active"))
            {
                if (!object["active"].is_boolean())
                    return Fail(file, made.path, "active", "wrong type: expected true or false");
                active = object["active"].get<bool>();
            }
            made.go->SetSelfActive(active);
            if (object.contains("tag"))
            {
                if (!object["tag"].is_string())
                    return Fail(file, made.path, "tag", "wrong type: expected a tag name");
                const uint32_t tag = m_TagManager->StringToTag(object["tag"].get<std::string>());
                if (tag == TagManager::kUndefinedTag)
                    return Fail(file, made.path, "tag", "unknown tag " + object["tag"].dump());
                made.go->SetTag(tag);
            }
            if (object.contains("layer"))
            {
                const json& layer = object["layer"];
                int number = -1;
                if (layer.is_number_integer())
                    number = layer.get<int>();
                else if (layer.is_string())
                    for (int i = 0; i < TagManager::kLayerCount; ++i)
                        if (!layer.get<std::string>().empty() && m_TagManager->LayerToString((uint32_t)i) == layer.get<std::string>())
                            number = i;
                if (number < 0 || number >= TagManager::kLayerCount)
                    return Fail(file, made.path, "layer", "unknown layer " + layer.dump());
                made.go->SetLayer(number);
            }
            return true;
        }

        bool MakeScopes()
        {
            for (size_t i = 0; i < m_Templates.size(); ++i)
            {
                m_Scopes.emplace_back();
                if (!MakeScope(m_Templates[i], m_TemplateFiles[i], true, m_Scopes.back()))
                    return false;
                Scope& scope = m_Scopes.back();
                scope.name = scope.objects.front().path;
                if (m_TemplateByName.count(scope.name) != 0)
                    return Fail(m_TemplateFiles[i], scope.name, "", "two templates of one name");
                m_TemplateByName[scope.name] = i;
            }
            m_Scopes.emplace_back();
            return MakeScope(m_Scene, m_SceneFile, false, m_Scopes.back());
        }

        // The object's components as its description lists them, and where
        // they start among the components made: a transform the description
        // leaves out was added in front.
        static const json& DescribedComponents(const SceneObject& object, size_t& offset)
        {
            static const json kNone = json::array();
            const json& components = object.description->contains("components") ? (*object.description)["components"] : kNone;
            offset = object.components.size() - components.size();
            return components;
        }

        bool SetScopeFields()
        {
            for (const Scope& scope : m_Scopes)
                for (const SceneObject& object : scope.objects)
                {
                    size_t offset = 0;
                    const json& components = DescribedComponents(object, offset);
                    for (size_t i = 0; i < components.size(); ++i)
                    {
                        const ClassInfo& info = object.classes[i + offset];
                        if (components[i].contains("fields") &&
                            !SetFields(*object.components[i + offset], info.name, components[i]["fields"], &scope, scope.file, object.path, info.name))
                            return false;
                    }
                }
            return true;
        }

        bool CheckSingletons()
        {
            const Scope& scene = m_Scopes.back();
            for (const std::string& name : m_Singletons)
            {
                ClassInfo info;
                std::string message;
                if (!FindClass(name, info, message))
                    return Fail(kDescription, "", "singletons", message);
                std::vector<std::string> holders;
                for (const SceneObject& object : scene.objects)
                    for (Component* component : object.components)
                        if (IsOfClass(*component, name))
                            holders.push_back(object.path);
                if (holders.size() != 1)
                    return Fail(m_SceneFile, holders.empty() ? "" : holders[1], name,
                                holders.empty() ? "missing singleton " + name : "doubled singleton " + name + " (also on " + holders[0] + ")");
                // Inactive objects do not wake, so the singleton would never register.
                for (size_t end = 0; end != std::string::npos;)
                {
                    end = holders[0].find('/', end + 1);
                    const SceneObject& holder = scene.objects[scene.byPath.at(holders[0].substr(0, end))];
                    if (!holder.description->value("active", true))
                        return Fail(m_SceneFile, holders[0], name, "singleton " + name + " under the inactive object " + holder.path + ", which never wakes");
                }
            }
            return true;
        }

        // Every interface image of the scene and the templates draws a sprite,
        // unless its description marks it "plain" (drawn in its colour alone,
        // as a full-screen fade is): an image that lost its sprite would
        // otherwise show as a white rectangle. The fields were set already,
        // so a named sprite exists and is a Sprite.
        bool CheckImages()
        {
            static const std::string kImage = "ZuvevEngine.UI.Image";
            for (const Scope& scope : m_Scopes)
                for (const SceneObject& object : scope.objects)
                {
                    size_t offset = 0;
                    const json& components = DescribedComponents(object, offset);
                    for (size_t i = 0; i < components.size(); ++i)
                    {
                        const json& component = components[i];
                        const std::string& name = object.classes[i + offset].name;
                        const bool isImage = IsOfClass(*object.components[i + offset], kImage);
                        bool plain = false;
                        if (component.contains("plain"))
                        {
                            if (!component["plain"].is_boolean())
                                return Fail(scope.file, object.path, name + ".plain", "wrong type: expected true or false");
                            if (!isImage)
                                return Fail(scope.file, object.path, name + ".plain", "only an image is drawn plain");
                            plain = component["plain"].get<bool>();
                        }
                        if (!isImage)
                            continue;
                        const json* fields = component.contains("fields") && component["fields"].is_object() ? &component["fields"] : nullptr;
                        const bool hasSprite = fields != nullptr && fields->contains("m_Sprite") && !(*fields)["m_Sprite"].is_null();
                        if (plain && hasSprite)
                            return Fail(scope.file, object.path, name + ".m_Sprite", "a plain image names no sprite");
                        if (!plain && !hasSprite)
                            return Fail(scope.file, object.path, name + ".m_Sprite",
                                        "an image names a sprite, or its description marks it \"plain\" to draw its colour alone");
                    }
                }
            return true;
        }

        // The engine's built-in shaders and the description's shaders, built
        // from their texts; each of the latter gets a shader object for its
        // instance ID, which the preload table and the registry refer to.
        bool MakeShaders()
        {
            std::string error;
            if (!m_BuiltinShaders.Build(error))
                return Fail(kDescription, "", "shaders", error);
            for (const std::string& file : m_ShaderFiles)
            {
                const auto source = m_Sources.find(file);
                if (source == m_Sources.end())
                    return Fail(file, "", "", "the file is missing");
                BuiltShaderSource built;
                if (!BuildShaderSource(source->second, built))
                    return Fail(file, "", "", built.error);
                std::string assetName = file.substr(file.rfind('/') + 1);
                assetName = assetName.substr(0, assetName.rfind('.'));
                Shader* reference = Produce<Shader>(Shader::GetClassIDStatic());
                m_GameShaders.push_back({ std::make_unique<ShaderAssetLayout>(built, assetName), built.name, reference });
            }
            return true;
        }

        // ---- Writing
        bool WriteFile(SerializedFileWriter& writer, const char* name, std::vector<BuiltFile>& files)
        {
            BuiltFile file;
            file.name = name;
            if (!writer.WriteToMemory(file.bytes))
                return Fail(name, "", "", writer.GetError());
            files.push_back(std::move(file));
            return true;
        }

        static void AddScope(SerializedFileWriter& writer, const Scope& scope, int64_t& local, std::vector<Object*>* listed)
        {
            for (const SceneObject& object : scope.objects)
            {
                writer.AddObject(*object.go, local++);
                if (listed != nullptr)
                    listed->push_back(object.go);
                for (Component* component : object.components)
                {
                    writer.AddObject(*component, local++);
                    if (listed != nullptr)
                        listed->push_back(component);
                }
            }
        }

        bool Write(std::vector<BuiltFile>& files)
        {
            std::vector<BuiltFile> written;
            SerializedFileWriter managers;
            for (const auto& [slot, manager] : m_ManagerObjects)
                managers.AddObject(*manager, slot + 1);
            // The registry names every shader: the built-in ones in the
            // default resources, the description's in the shared assets.
            if (ScriptMapper* registry = dynamic_instanceID_cast_object<ScriptMapper>(
                    m_ManagerObjects.count(ManagerContext::kScriptMapper) ? m_ManagerObjects[ManagerContext::kScriptMapper] : nullptr))
            {
                m_BuiltinShaders.RegisterIn(*registry, managers);
                const int sharedFile = m_GameShaders.empty() ? 0 : managers.AddExternal(kSharedAssets);
                for (size_t i = 0; i < m_GameShaders.size(); ++i)
                {
                    registry->AddShader(PPtr<Shader>(m_GameShaders[i].reference), m_GameShaders[i].name);
                    managers.MapInstanceID(m_GameShaders[i].reference->GetInstanceID(), sharedFile, GameShaderLocalID(i));
                }
            }
            // The script manager lists this build's script assets, whatever
            // else the process made before (the tool's own manager is written).
            RuntimeScriptSet& runtimeScripts = GetMonoManager().GetRuntimeScripts();
            RuntimeScriptSet kept;
            kept.swap(runtimeScripts);
            for (const auto& [name, script] : m_Scripts)
                runtimeScripts.insert(PPtr<MonoScript>(script));
            const bool managersWritten = WriteFile(managers, "globalgamemanagers", written);
            runtimeScripts.swap(kept);
            if (!managersWritten)
                return false;

            SerializedFileWriter managerAssets;
            managerAssets.AddObject(*Produce<PreloadData>(PreloadData::GetClassIDStatic()), 1);
            if (!WriteFile(managerAssets, "globalgamemanagers.assets", written))
                return false;

            // The shared assets: the preload table, the templates, the assets, the scripts.
            SerializedFileWriter shared;
            // Materials may draw with the engine's shaders (the sprites').
            m_BuiltinShaders.MapIn(shared);
            PreloadData* table = Produce<PreloadData>(PreloadData::GetClassIDStatic());
            shared.AddObject(*table, 1);
            int64_t local = 2;
            std::vector<Object*> listed;
            for (size_t i = 0; i + 1 < m_Scopes.size(); ++i)
                AddScope(shared, m_Scopes[i], local, &listed);
            for (const Asset& asset : m_AssetList)
            {
                shared.AddObject(*asset.object, local++);
                listed.push_back(asset.object);
            }
            for (const auto& [name, script] : m_Scripts)
            {
                shared.AddObject(*script, local++);
                listed.push_back(script);
            }
            for (GameShader& shader : m_GameShaders)
            {
                shared.AddStoredLayout(*shader.layout, "Shader", Shader::GetClassIDStatic(), local);
                shared.MapInstanceID(shader.reference->GetInstanceID(), 0, local++);
                listed.push_back(shader.reference);
            }
            SerializedFileWriter level;
            level.AddExternal(kSharedAssets);
            for (size_t i = 0; i < listed.size(); ++i)
            {
                table->m_Assets.push_back(PPtr<Object>(listed[i]->GetInstanceID()));
                level.MapInstanceID(listed[i]->GetInstanceID(), 1, (int64_t)i + 2);
            }
            int64_t sceneLocal = 1;
            AddScope(level, m_Scopes.back(), sceneLocal, nullptr);
            // The scene's render settings, the defaults. The spot cookie is
            // left empty: the player puts the built-in "Soft.psd" there when
            // the scene's settings become current.
            RenderSettings* renderSettings = Produce<RenderSettings>(RenderSettings::GetClassIDStatic());
            if (renderSettings == nullptr)
                return Fail("level0", "RenderSettings", "", "the render settings class is not linked into the tool");
            renderSettings->m_SpotCookie = nullptr;
            level.AddObject(*renderSettings, sceneLocal++);
            // The scene's lightmap settings: no lightmaps, mode 1.
            LightmapSettings* lightmapSettings = Produce<LightmapSettings>(LightmapSettings::GetClassIDStatic());
            if (lightmapSettings == nullptr)
                return Fail("level0", "LightmapSettings", "", "the lightmap settings class is not linked into the tool");
            level.AddObject(*lightmapSettings, sceneLocal++);
            if (!WriteFile(level, "level0", written) || !WriteFile(shared, kSharedAssets, written))
                return false;
            BuiltFile resources;
            resources.name = BuiltinShaderSet::kFileName;
            std::string error;
            if (!m_BuiltinShaders.WriteDefaultResources(resources.bytes, error, &BuiltinSkin::AddBuiltinsTo))
                return Fail(BuiltinShaderSet::kFileName, "", "", error);
            written.push_back(std::move(resources));
            if (!m_SharedResource.empty())
            {
                BuiltFile clips;
                clips.name = kSharedResource;
                clips.bytes = m_SharedResource;
                written.push_back(std::move(clips));
            }
            files = std::move(written);
            return true;
        }

        const Sources& m_Sources;
        BuildError m_Error;
        json m_Root, m_Managers, m_Assets, m_Scene;
        std::vector<json> m_Templates;
        std::map<std::string, json> m_Texts;
        std::string m_ManagersFile, m_AssetsFile, m_SceneFile;
        std::vector<std::string> m_TemplateFiles;
        std::vector<std::string> m_ShaderFiles;
        std::vector<std::string> m_Singletons;

        std::vector<Object*> m_Made;
        std::map<int, Object*> m_ManagerObjects;
        TagManager* m_TagManager = nullptr;
        bool m_SettingManagers = false;
        std::map<std::string, ScriptingClassPtr> m_ScriptClasses;
        std::map<std::string, MonoScript*> m_Scripts;
        std::vector<Asset> m_AssetList;
        std::vector<uint8_t> m_SharedResource;
        std::map<std::string, size_t> m_AssetByName;
        std::vector<Scope> m_Scopes;  // the templates in order, then the scene
        std::map<std::string, size_t> m_TemplateByName;
        struct GameShader
        {
            std::unique_ptr<ShaderAssetLayout> layout;
            std::string name;  // the name the text gives
            Shader* reference;
        };
        std::vector<GameShader> m_GameShaders;
        BuiltinShaderSet m_BuiltinShaders;

        // The shared-assets local ID of the description's shader i: after the
        // preload table, the templates' objects, the assets and the scripts.
        int64_t GameShaderLocalID(size_t i) const
        {
            int64_t local = 2;
            for (size_t s = 0; s + 1 < m_Scopes.size(); ++s)
                for (const SceneObject& object : m_Scopes[s].objects)
                    local += 1 + (int64_t)object.components.size();
            return local + (int64_t)m_AssetList.size() + (int64_t)m_Scripts.size() + (int64_t)i;
        }

        struct FoundClass
        {
            bool known = false;
            ClassInfo info;
            std::string message;
        };
        std::map<std::string, FoundClass> m_Classes;
        std::map<std::string, int> m_EngineClassIDs;
        std::map<std::pair<int, ScriptingClassPtr>, std::unique_ptr<TypeTree>> m_Trees;
    };

namespace
{
    bool ReadText(const std::string& path, std::string& text)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return false;
        std::ostringstream content;
        content << in.rdbuf();
        text = content.str();
        return true;
    }
}

bool ReadSources(const std::string& folder, Sources& sources, std::string& error)
{
    sources.clear();
    std::string text;
    if (!ReadText(folder + "/" + kDescription, text))
        return (error = std::string(kDescription) + ": -: -: cannot read " + folder + "/" + kDescription), false;
    sources[kDescription] = text;
    const json root = json::parse(text, nullptr, false);
    if (!root.is_object())
        return (error = std::string(kDescription) + ": -: -: not valid JSON"), false;
    std::vector<std::string> names;
    for (const char* key : {"managers", "assets", "scene"})
        if (root.contains(key) && root[key].is_string())
            names.push_back(root[key].get<std::string>());
    for (const char* key : {"texts", "templates", "shaders"})
        if (root.contains(key) && (root[key].is_object() || root[key].is_array()))
            for (const json& name : root[key])
                if (name.is_string())
                    names.push_back(name.get<std::string>());
    for (const std::string& name : names)
    {
        if (!IsInsideDescription(name))
            return (error = std::string(kDescription) + ": -: -: a file outside the description: " + name), false;
        if (!ReadText(folder + "/" + name, text))
            return (error = name + ": -: -: cannot read the file"), false;
        sources[name] = text;
    }
    // The textures' PNG files; the build names one that is missing or outside.
    const std::string assetsFile = root.contains("assets") && root["assets"].is_string() ? root["assets"].get<std::string>() : "";
    const json assets = json::parse(sources.count(assetsFile) != 0 ? sources[assetsFile] : std::string(), nullptr, false);
    if (assets.is_object() && assets.contains("assets") && assets["assets"].is_array())
        for (const json& asset : assets["assets"])
            for (const char* key : {"png", "audio"})
                if (asset.is_object() && asset.contains(key) && asset[key].is_string())
                {
                    const std::string name = asset[key].get<std::string>();
                    if (IsInsideDescription(name) && ReadText(folder + "/" + name, text))
                        sources[name] = text;
                }
    return true;
}

bool BuildFiles(const Sources& sources, std::vector<BuiltFile>& files, std::string& error)
{
    files.clear();
    Builder builder(sources);
    if (builder.Build(files))
        return true;
    files.clear();
    error = builder.GetError().Text();
    return false;
}

MadeContent::MadeContent() = default;
MadeContent::~MadeContent() = default;

bool MadeContent::Build(const Sources& sources, std::vector<BuiltFile>& files, std::string& error)
{
    files.clear();
    m_Builder.reset(new Builder(sources));
    if (m_Builder->Build(files))
        return true;
    error = m_Builder->GetError().Text();
    files.clear();
    m_Builder.reset();
    return false;
}

bool MadeContent::WriteFiles(std::vector<BuiltFile>& files, std::string& error)
{
    files.clear();
    if (m_Builder == nullptr)
        return (error = "nothing was built"), false;
    if (m_Builder->WriteAgain(files))
        return true;
    error = m_Builder->GetError().Text();
    return false;
}

bool WriteBundle(const std::string& bundle, const std::vector<BuiltFile>& files, std::string& error)
{
    const std::string folder = bundle + "/Data";
    std::error_code made;
    std::filesystem::create_directories(folder + "/Managed", made);
    const std::string archive = folder + "/" + kPlayerDataBundleFilename;
    ArchiveStorageCreator creator;
    bool ok = creator.Initialize(archive.c_str(), true, false) && creator.BeginBlock(kCompressionLz4, 1, 128 * 1024);
    uint64_t offset = 0;
    for (const BuiltFile& file : files)
    {
        ok = ok && creator.AppendData(file.bytes.data(), file.bytes.size()) && creator.AppendRawNode(file.name.c_str(), 0, offset, file.bytes.size());
        offset += file.bytes.size();
    }
    uint32_t crc = 0;
    ok = ok && creator.Finalize(crc);
    if (!ok)
        return (error = "cannot write " + archive), false;
    const std::string managed = folder + "/Managed";
    if (!Vu2Rid::WriteMetadataFile((managed + "/global-metadata.dat").c_str()))
        return (error = "cannot write " + managed + "/global-metadata.dat"), false;
    return true;
}

bool BuildContent(const std::string& folder, const std::string& bundle, std::string& error)
{
    Sources sources;
    std::vector<BuiltFile> files;
    return ReadSources(folder, sources, error) && BuildFiles(sources, files, error) && WriteBundle(bundle, files, error);
}

bool ContentBuildSession::Start(std::string& error)
{
    if (!RuntimeInitialize())
        return (error = "runtime initialization failed"), false;
    m_Runtime = true;
    RegisterPlayerStandIns();
    InitializeSceneClasses();
    FileSystem::Start();
    // Script components are made with script objects: the runtime runs with
    // the script manager of the written data in its slot.
    PlayerScriptImages::QueueAll();
    const char* runtimeArguments[] = {""};
    if (!InitializeVu2RidFromMain(nullptr, nullptr, 1, runtimeArguments))
        return (error = "the scripting runtime did not start"), false;
    m_Scripting = true;
    m_Scripts = static_cast<MonoManager*>(Object::Produce(MonoManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    if (m_Scripts == nullptr)
        return (error = "no script manager"), false;
    m_Scripts->Reset();
    m_Scripts->SetAssemblyNames(PlayerScriptImages::AssemblyNames());
    SetManagerPtrInContext(ManagerContext::kMonoManager, m_Scripts);
    m_Scripts->AwakeFromLoad(kDefaultAwakeFromLoad);
    return true;
}

ContentBuildSession::~ContentBuildSession()
{
    if (m_Scripts != nullptr)
    {
        SetManagerPtrInContext(ManagerContext::kMonoManager, nullptr);
        DestroySingleObject(m_Scripts);
    }
    if (m_Scripting)
        CleanupVu2Rid();
    if (m_Runtime)
    {
        FileSystem::Shutdown();
        RuntimeCleanup();
    }
}

std::vector<std::string> DescribeClassFields(const std::string& className)
{
    Sources sources;
    Builder builder(sources);
    (void)builder;
    const int classID = Object::StringToClassID(className);
    Object* object = nullptr;
    if (classID >= 0)
        object = Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault);
    else
    {
        const size_t dot = className.rfind('.');
        ScriptingClassPtr klass = scripting_class_from_fullname("", dot == std::string::npos ? "" : className.substr(0, dot).c_str(),
                                                                dot == std::string::npos ? className.c_str() : className.substr(dot + 1).c_str());
        if (klass == nullptr)
            return {};
        MonoScript* script = CreateMonoScriptFromScriptingType(klass);
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        behaviour->Reset();
        behaviour->SetScript(PPtr<MonoScript>(script));
        std::vector<std::string> lines = DescribeFields(*behaviour);
        DestroySingleObject(behaviour);
        DestroySingleObject(script);
        return lines;
    }
    if (object == nullptr)
        return {};
    object->Reset();
    std::vector<std::string> lines = DescribeFields(*object);
    DestroySingleObject(object);
    return lines;
}
}
