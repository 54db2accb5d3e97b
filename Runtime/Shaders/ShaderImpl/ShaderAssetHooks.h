#pragma once
// What the runtime shader needs of the shader asset (class 48) and its name
// registry, which live above it: the shader asset installs these hooks. The
// asset is only passed through; nothing here dereferences it.
//
// Without hooks: no error shader, no blob data, nothing found by name, marks
// ignored, every shader persistent and named "<unknown shader>".
//
// Threads: installed at start-up, read on the thread that loads shaders.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/dynamic_array.h"

class Shader;

namespace DadedoRoz
{
    class IntShader;

    // The shaders a shader's fallbacks and use-passes found.
    typedef dynamic_array<PPtr<Shader>> ShaderDependencies;

    struct ShaderAssetHooks
    {
        // The error shader asset (loaded on first use), null when missing.
        Shader* (*getDefaultShader)() = nullptr;
        // The asset's runtime shader, null when it has none.
        IntShader* (*getRuntimeShader)(const Shader* shader) = nullptr;
        // Entry index of the asset's sub-program blob: false when missing.
        bool (*getBlobData)(const Shader* shader, int index, const uint8_t*& data, size_t& size) = nullptr;
        // Loaded from a data file (true), or made at run time.
        bool (*isPersistent)(const Shader* shader) = nullptr;
        // The name messages give the shader, and its instance id (their context).
        std::string (*getName)(const Shader* shader) = nullptr;
        int (*getInstanceID)(const Shader* shader) = nullptr;
        // Finds a shader by name for fallbacks, dependencies and use-passes
        // (from the dependency list when keep is set, else the registry,
        // recording what it found).
        Shader* (*findShader)(const std::string& name, ShaderDependencies& dependencies, bool keepDependencies) = nullptr;
        // Pass set-up found no usable variant, or an unsupported one.
        void (*markShaderHasErrors)(Shader* shader) = nullptr;
        void (*markShaderStateNotSupported)(Shader* shader) = nullptr;
    };

    // Installs the hooks (copied); a default-constructed record removes them.
    void SetShaderAssetHooks(const ShaderAssetHooks& hooks);
    const ShaderAssetHooks& GetShaderAssetHooks();

    // The hooks' answers, with their defaults when a hook is missing.
    namespace shaderasset
    {
        Shader* GetDefault();
        IntShader* GetRuntimeShader(const Shader* shader);
        // The error shader's runtime shader, or null.
        IntShader* GetDefaultRuntimeShader();
        bool GetBlobData(const Shader* shader, int index, const uint8_t*& data, size_t& size);
        bool IsPersistent(const Shader* shader);
        std::string GetName(const Shader* shader);
        int GetInstanceID(const Shader* shader);
        Shader* Find(const std::string& name, ShaderDependencies& dependencies, bool keepDependencies);
        void MarkHasErrors(Shader* shader);
        void MarkStateNotSupported(Shader* shader);
    }
}
