#pragma once
// The engine's built-in shaders (Tools/BuiltinResources/Shaders) for the
// built-in resource file "zuvev default resources": each at the local ID the
// built-in resource table gives it, with the sprites' material
// "Sprites-Default.mat", and their entries in a shader name registry. The
// sample data and the content build write them. Not linked into the player.
//
// Threads: the writing thread (the builds parse one at a time).

#include <cstdint>
#include <string>
#include <vector>

#include "Tools/ShaderBuild/ShaderAssetBuilder.h"

class Object;
class ScriptMapper;
class SerializedFileWriter;

class BuiltinShaderSet
{
public:
    BuiltinShaderSet() = default;
    // Destroys the objects it made.
    ~BuiltinShaderSet();
    BuiltinShaderSet(const BuiltinShaderSet&) = delete;
    BuiltinShaderSet& operator=(const BuiltinShaderSet&) = delete;

    // Builds every built-in shader; false with the reason when one fails.
    bool Build(std::string& error);
    // The file's bytes; false with the writer's reason. addResources, when
    // given, adds the tool's further built-in objects (the meshes) to the
    // writer, putting what it makes into made, which is destroyed after the
    // write; false from it fails the write.
    typedef bool AddResourcesFunction(SerializedFileWriter& writer, std::vector<Object*>& made);
    bool WriteDefaultResources(std::vector<uint8_t>& bytes, std::string& error, AddResourcesFunction* addResources = nullptr);
    // Names every built-in shader in the registry, its references going to
    // the default resources through a new external of the writer.
    void RegisterIn(ScriptMapper& registry, SerializedFileWriter& writer) const;
    // Maps every built-in shader to the default resources through a new
    // external of the writer, for a file whose materials draw with them.
    void MapIn(SerializedFileWriter& writer) const;
    // The shader object that references to the built-in shader of that name
    // (the name its text gives) go through; null when there is none.
    Object* FindShader(const std::string& name) const;

    // The name under the data folder, and the path references name.
    static const char* const kFileName;
    static const char* const kPath;

private:
    struct Built
    {
        ShaderAssetLayout layout;
        std::string name;  // the name the text gives
        int64_t localID;
        Object* reference;  // a shader made for its instance ID, which the registry refers to
    };
    std::vector<Built> m_Shaders;
    std::vector<Object*> m_Made;
};
