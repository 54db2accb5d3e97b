#pragma once
// The runtime form of one shader: an ordered list of sub-shaders (each of
// shared passes), which sub-shader serves each render path, the active one
// under the LOD limit, the queue and flags from its tags, the default
// property values, and the fallback and dependencies by name. The builder
// (ShaderBuilder.h) makes it from a parse; the shader asset owns it and
// post-loads it. Runtime shaders, sub-shaders and passes are allocated under
// kMemShader (ZUVEV_NEW); an owner deletes a runtime shader with
// ZUVEV_DELETE(shader, kMemShader).
//
// Threads: the thread that loads shaders builds it; the main thread uses it.

#include <string>
#include <utility>
#include <vector>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Shaders/ShaderImpl/SubShader.h"

namespace DadedoRoz
{
    struct ParserShader;

    // Reads "Background", "Geometry", "AlphaTest", "Transparent" or
    // "Overlay" (any case), optionally followed by a signed offset; false
    // (queue unchanged) for anything else.
    bool ParseQueueAndOffset(const std::string& text, int& queue);

    class IntShader
    {
    public:
        IntShader();
        // Releases the default properties, then deletes every sub-shader.
        ~IntShader();
        IntShader(const IntShader&) = delete;
        IntShader& operator=(const IntShader&) = delete;

        // Builds the sub-shaders, fallback copies and links them; see ShaderBuilder.h.
        static IntShader* CreateFromParsedShader(const ParserShader& parsed, ShaderDependencies& dependencies, bool keepDependencies,
                                                 ShaderErrors& errors, Shader* shader);

        // The active sub-shader's tag (only active) or the first sub-shader's
        // that has the key; -1 when none.
        int GetTag(int key, bool onlyActive) const;
        // The sub-shader's queue, or the shader's when it has none (or the
        // index names no sub-shader).
        int GetRenderQueue(int subShaderIndex) const;
        int GetRenderQueue() const { return m_RenderQueue; }
        // Appends copies of the fallback's sub-shaders (messages when it is
        // missing or has no runtime shader).
        void ResolveFallback(const ParserShader& parsed, Shader* shader, ShaderDependencies& dependencies, bool keepDependencies);
        // Deletes every sub-shader that IsSubShaderSupported rejects.
        void RemoveUnsupportedSubShaders();
        // Finds the dependencies, removes unsupported sub-shaders and
        // collects the properties that render states depend on.
        void LinkShader(ShaderDependencies& dependencies, bool keepDependencies, ShaderErrors& errors);
        // Device states of every pass for the key.
        void CreateStateBlocksForKey(uint32_t key, const ShaderPropertySheet* local, const ShaderPropertySheet* global);
        // Render paths, the active sub-shader, queue, projector and batching flags.
        void PostLoad();

        // Takes ownership.
        void AddSubShader(SubShader* subShader) { m_SubShaders.push_back(subShader); }
        int GetSubShaderCount() const { return (int)m_SubShaders.size(); }
        // A post-loaded runtime shader has at least one sub-shader.
        SubShader& GetSubShader(int index) const { return *m_SubShaders[(size_t)index]; }
        SubShader& GetActiveSubShader() const { return *m_SubShaders[(size_t)m_ActiveSubShaderIndex]; }
        int GetActiveSubShaderIndex() const { return m_ActiveSubShaderIndex; }
        int GetSubShaderIndexForRenderPath(int path) const { return m_SubShaderIndexForRenderPath[path]; }
        void SetMaximumShaderLOD(int lod) { m_MaximumShaderLOD = lod; }
        int GetMaximumShaderLOD() const { return m_MaximumShaderLOD; }
        bool GetIgnoreProjector() const { return m_IgnoreProjector; }
        int GetDisableBatching() const { return m_DisableBatching; }
        bool GetHasLitPasses() const { return m_HasLitPasses; }
        const dynamic_array<int>& GetPropsAffectingStateBlocks() const { return m_PropsAffectingStateBlocks; }
        // One reference; may be null.
        ShaderPropertySheet* GetDefaultProperties() const { return m_DefaultProperties; }
        // Takes the caller's reference.
        void SetDefaultProperties(ShaderPropertySheet* sheet);
        const std::string& GetCustomEditor() const { return m_CustomEditor; }
        const std::string& GetFallback() const { return m_Fallback; }
        const std::vector<std::pair<std::string, std::string>>& GetDependencies() const { return m_Dependencies; }

        std::vector<SubShader*> m_SubShaders;
        int m_SubShaderIndexForRenderPath[kRenderPathCount];
        int m_ActiveSubShaderIndex;
        int m_RenderQueue;
        int m_MaximumShaderLOD;
        bool m_IgnoreProjector;
        int m_DisableBatching;  // 0 never, 1 always, 2 while LOD fading
        bool m_HasLitPasses;
        dynamic_array<int> m_PropsAffectingStateBlocks;
        ShaderPropertySheet* m_DefaultProperties;
        std::string m_CustomEditor;
        std::string m_Fallback;
        std::vector<std::pair<std::string, std::string>> m_Dependencies;  // (name, shader name)
    };
}
