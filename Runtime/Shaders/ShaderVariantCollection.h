#pragma once
// A list of shader variants (shader, pass type, keywords) drawn once, off
// screen, so that their GPU programs exist before the first frame needs them.
// A plain class: no class-table row, nothing stored.
//
// Threads: main thread (it draws through the device).

#include <map>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Shaders/ShaderKeywords.h"

class Shader;
class DynamicVBO;
struct DynamicVBOChunkHandle;

class ShaderVariantCollection
{
public:
    struct ShaderVariant
    {
        ShaderKeywordSet keywords;
        int passType;  // a ShaderPassType, 0 to 11
    };
    typedef std::map<PPtr<Shader>, std::vector<ShaderVariant> > Shaders;

    void Add(Shader& shader, int passType, const ShaderKeywordSet& keywords);
    const Shaders& GetShaders() const { return m_Shaders; }
    bool IsWarmedUp() const { return m_IsWarmedUp; }

    // Draws each variant once, the first time only: a triangle of zeroed
    // vertices through the first pass of that pass type in the first
    // sub-shader within the global LOD that has one. Nothing on an invalid
    // device state or without a dynamic-buffer chunk (the null device).
    void WarmupShaders();

    typedef void WarmupFunc(Shader& shader, int subShaderIndex, int passIndex, const ShaderKeywordSet& keywords,
                            DynamicVBO& buffer, const DynamicVBOChunkHandle& chunk);
    // The warm-up loop with the draw of one variant given.
    void WarmupShadersImpl(WarmupFunc* func, DynamicVBO& buffer, const DynamicVBOChunkHandle& chunk);

private:
    Shaders m_Shaders;
    bool m_IsWarmedUp = false;
};

// Applies the pass with the variant's keywords and draws the chunk with the
// warm-up vertex format (channels 0-4 and 7, 60 bytes a vertex).
void ShaderWarmupFuncImpl(Shader& shader, int subShaderIndex, int passIndex, const ShaderKeywordSet& keywords,
                          DynamicVBO& buffer, const DynamicVBOChunkHandle& chunk);
