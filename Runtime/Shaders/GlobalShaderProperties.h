#pragma once
// What every shader shares: the pass context of the rendering in progress
// (keywords, global property sheet, stencil permission), the per-frame time
// and colour-space constants among the device's built-in vectors, and the
// life cycle of the shader globals with the parser's state stack.
//
// Threads: main thread.

#include <cstdint>
#include <string>

#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

struct ShaderPassContext
{
    uint32_t m_StateWord = 0;          // a word of the render loops, copied with the context
    ShaderKeywordSet m_Keywords;       // the keywords enabled for the draws to come
    ShaderPropertySheet m_GlobalProperties{ kMemShader };
    bool m_AllowStencilState = true;   // deferred loops clear it while they use the stencil
    bool m_ExecutingCommandBuffer = false;  // set while a command buffer runs, restored afterwards

    // Everything but the stencil permission.
    void CopyFrom(const ShaderPassContext& other);
};

// The one shared context; created by its runtime initializer.
extern ShaderPassContext* g_SharedPassContextPtr;
inline ShaderPassContext& GetSharedPassContext() { return *g_SharedPassContextPtr; }

// What the time constants read of the time manager (which lives above the
// shader code): start-up installs it; without one, time and deltas are 0.
struct GlobalShaderTimeQuery
{
    double (*timeSinceSceneLoad)();
    float (*deltaTime)();
    float (*smoothDeltaTime)();
};
void SetGlobalShaderTimeQuery(const GlobalShaderTimeQuery* query);

namespace DadedoRoz
{
    struct ParserShaderState;

    extern int g_GlobalMaximumShaderLOD;  // 2147483647 once InitDadedoRoz ran
    // The scene's fog as the render settings last applied it: 0 none, 1
    // linear, 2 exponential, 3 exponential squared. Main thread.
    extern int g_GlobalFogMode;
    extern std::string g_LastParsedShaderName;

    // Writes "_Time", "_SinTime", "_CosTime", "_PiTime", "zuvev_DeltaTime" and
    // the four colour-space vectors into the current device's built-in values
    // (nothing without a device). A negative time takes the time since the
    // scene loaded.
    void UpdateGlobalShaderProperties(float time);

    // Once: the global LOD limit. Graphics start-up and every new shader call it.
    void InitDadedoRoz();
    bool IsDadedoRozInitialized();
    // Graphics shutdown: InitDadedoRoz runs again next time.
    void CleanupDadedoRoz();
    // The runtime initializer's work (keyword and tag tables, an empty parser
    // stack) and its undoing; public for tests.
    void StaticInitializeDadedoRoz();
    void StaticDestroyDadedoRoz();

    // The parser's state stack (it owns no state). Pop and top need a state.
    void PushParserState(ParserShaderState* state);
    ParserShaderState* PopParserState();
    ParserShaderState* TopParserState();
    size_t ParserStateStackSize();
    // Removes every entry and frees the stack's storage.
    void ClearParserStateStack();
}
