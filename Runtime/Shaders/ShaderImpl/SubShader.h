#pragma once
// A sub-shader: an ordered list of shared passes with its tags and LOD, and
// what PostLoad derives from them (render paths, lit and forward-add passes,
// shadow casting, queue).
//
// Threads: the thread that loads shaders.

#include <string>
#include <vector>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Shaders/ShaderImpl/Pass.h"
#include "Runtime/Shaders/ShaderImpl/ShaderAssetHooks.h"

namespace DadedoRoz
{
    struct ParserSubShader;

    class SubShader
    {
    public:
        SubShader() = default;
        // Releases every pass.
        ~SubShader();
        SubShader(const SubShader&) = delete;
        SubShader& operator=(const SubShader&) = delete;

        // The same passes (retained), tags, LOD and shadow settings; what
        // PostLoad derives is reset.
        static SubShader* CreateFromSubShader(const SubShader& other);
        // Null when a use-pass finds nothing (the sub-shader is dropped).
        static SubShader* CreateFromParsedSubShader(const ParserSubShader& parsed, ShaderDependencies& dependencies, bool keepDependencies,
                                                    ShaderErrors& errors, Shader* shader);

        // Appends (retained) every pass whose name is exactly the name.
        void FindNamedPasses(const std::string& name, std::vector<Pass*>& out) const;
        // Removes unsupported passes (and the other passes of their render
        // path); false when the whole sub-shader is unusable.
        bool IsSubShaderSupported();
        void PostLoad();

        // Appends the pass (taking the caller's reference).
        void AddPass(Pass* pass);
        int GetPassCount() const { return m_PassCount; }
        Pass* GetPass(int index) const { return m_Passes[(size_t)index]; }
        // The tag's value id, or -1.
        int GetTag(int key) const;
        const ShaderTagMap& GetTags() const { return m_Tags; }
        int GetLOD() const { return m_LOD; }
        int GetRenderPathMask() const { return m_RenderPathMask; }
        bool GetHasForwardAddPass() const { return m_HasForwardAddPass; }
        bool GetForwardAddSupportsShadows() const { return m_ForwardAddSupportsShadows; }
        bool GetHasLitPasses() const { return m_HasLitPasses; }
        bool GetCastsShadows() const { return m_CastsShadows; }
        int GetShadowCasterPassIndex() const { return m_ShadowCasterPassIndex; }
        int GetRenderQueue() const { return m_RenderQueue; }

        dynamic_array<Pass*> m_Passes;
        int m_PassCount = 0;
        ShaderTagMap m_Tags;
        int m_LOD = 0;
        int m_RenderPathMask = 0;
        bool m_HasForwardAddPass = false;
        bool m_ForwardAddSupportsShadows = false;
        bool m_HasLitPasses = false;
        bool m_CastsShadows = true;
        int m_ShadowCasterPassIndex = -1;
        int m_RenderQueue = -1;
    };

    // The first pass whose LightMode value is the light mode's name (any
    // case); -1 when none.
    int FindLightModePass(const SubShader& subShader, ShaderPassType lightMode);
}
