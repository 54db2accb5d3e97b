#include "Tools/ShaderBuild/BuiltinShaders.h"

#include <cstring>

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Tools/DataWriter/MadeObjects.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace
{
// The local IDs of the built-in resource table (BuiltinResourceManager).
const struct
{
    const char* file;
    int64_t localID;
} kBuiltinShaders[] = {
    { "Internal-ErrorShader.shader", 17 },
    { "Internal-PrePassCollectShadows.shader", 64 },
    { "Internal-CombineDepthNormals.shader", 65 },
    { "Internal-BlitCopy.shader", 66 },
    { "Internal-Clear.shader", 68 },
    { "Internal-Flare.shader", 102 },
    { "Internal-Halo.shader", 105 },
    { "Internal-GUITextureClip.shader", 9000 },
    { "Internal-GUITextureClipText.shader", 9001 },
    { "Internal-GUITexture.shader", 9002 },
    { "Font.shader", 10101 },
    { "Sprites-Default.shader", 10753 },
    // Found by name only (the reflection probes' cube operations): local IDs
    // after the sprites' material, outside the table.
    { "CubeBlend.shader", 10755 },
    { "CubeCopy.shader", 10756 },
    { "CubeBlur.shader", 10757 },
    // The camera's depth-normals texture, found by name.
    { "Camera-DepthNormalTexture.shader", 10758 },
    // The canvas's default material's shader "UI/Default", found by name.
    { "UI-Default.shader", 10759 },
    // The lit shader of the built-in table, and the deferred loops' light
    // passes, which the graphics settings name.
    { "Normal-Diffuse.shader", 10760 },
    { "Internal-DeferredShading.shader", 10761 },
    { "Internal-PrePassLighting.shader", 10762 },
    // The skybox shaders, found by name (the skybox materials' shaders).
    { "Skybox-6Sided.shader", 10763 },
    { "Skybox-Cubed.shader", 10764 },
};
const int64_t kSpritesDefaultShaderID = 10753;
const int64_t kSpritesDefaultMaterialID = 10754;
}

const char* const BuiltinShaderSet::kFileName = "zuvev default resources";
const char* const BuiltinShaderSet::kPath = "library/zuvev default resources";

BuiltinShaderSet::~BuiltinShaderSet()
{
    for (Object* object : m_Made)
        DestroySingleObject(object);
}

bool BuiltinShaderSet::Build(std::string& error)
{
    m_Shaders.clear();
    m_Shaders.reserve(sizeof(kBuiltinShaders) / sizeof(kBuiltinShaders[0]));
    for (const auto& shader : kBuiltinShaders)
    {
        BuiltShaderSource built;
        if (!BuildShaderFile(std::string(BUILTIN_SHADERS_FOLDER "/") + shader.file, built))
            return (error = built.error), false;
        Object* reference = ProduceMadeObject<Shader>(m_Made);
        if (reference == nullptr)
            return (error = "the shader class is not linked"), false;
        std::string assetName = shader.file;
        assetName.resize(assetName.size() - std::strlen(".shader"));
        m_Shaders.push_back({ ShaderAssetLayout(built, assetName), built.name, shader.localID, reference });
    }
    return true;
}

bool BuiltinShaderSet::WriteDefaultResources(std::vector<uint8_t>& bytes, std::string& error, AddResourcesFunction* addResources)
{
    SerializedFileWriter writer;
    Shader* spritesShader = nullptr;
    for (Built& shader : m_Shaders)
    {
        writer.AddStoredLayout(shader.layout, "Shader", Shader::GetClassIDStatic(), shader.localID);
        writer.MapInstanceID(shader.reference->GetInstanceID(), 0, shader.localID);
        if (shader.localID == kSpritesDefaultShaderID)
            spritesShader = static_cast<Shader*>(shader.reference);
    }
    std::vector<Object*> made;
    Zuvev::Material* sprites = ProduceMadeObject<Zuvev::Material>(made);
    if (sprites != nullptr)
    {
        sprites->SetName("Sprites-Default");
        sprites->SetShader(spritesShader);
        writer.AddObject(*sprites, kSpritesDefaultMaterialID);
    }
    if (addResources != nullptr && !addResources(writer, made))
    {
        for (Object* object : made)
            DestroySingleObject(object);
        error = "the built-in meshes and font could not be made";
        return false;
    }
    const bool written = writer.WriteToMemory(bytes);
    for (Object* object : made)
        DestroySingleObject(object);
    if (!written)
        error = writer.GetError();
    return written;
}

void BuiltinShaderSet::RegisterIn(ScriptMapper& registry, SerializedFileWriter& writer) const
{
    MapIn(writer);
    for (const Built& shader : m_Shaders)
        registry.AddShader(PPtr<Shader>(shader.reference->GetInstanceID()), shader.name);
}

void BuiltinShaderSet::MapIn(SerializedFileWriter& writer) const
{
    const int external = writer.AddExternal(kPath);
    for (const Built& shader : m_Shaders)
        writer.MapInstanceID(shader.reference->GetInstanceID(), external, shader.localID);
}

Object* BuiltinShaderSet::FindShader(const std::string& name) const
{
    for (const Built& shader : m_Shaders)
        if (shader.name == name)
            return shader.reference;
    return nullptr;
}
