#pragma once
// Building the runtime shader from shader text: one parse, then the parse
// tree converted into an IntShader for the current device. Named
// sub-programs for other platforms are skipped while parsing; variants whose
// program type the device rejects, variants needing native shadow maps on
// devices without them and "Deferred" passes are dropped; a sub-shader whose
// use-pass finds nothing is dropped whole.
//
// Threads: one parse at a time, on the thread that loads shaders (the
// parser's context is global).

#include <cstddef>

#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"

namespace DadedoRoz
{
    struct ParserSubProgram;
    struct ParserProgram;

    // Longest shader name a use-pass may give.
    enum { kMaxUsePassShaderNameLength = 255 };

    // Parses and builds. parsed receives the parse tree (the caller deletes
    // it; null after a syntax error). Null when the text has errors or no
    // sub-shader is usable (then, unless the text said "fallback off", a
    // warning at line -1 tells why).
    IntShader* ParseShader(const char* text, size_t length, ShaderDependencies& dependencies, bool keepDependencies, ParserShader*& parsed,
                           ShaderErrors& errors, int renderer, Shader* shader);

    // Whether the device runs programs of the type; an obsolete type warns.
    bool IsGpuProgramUsable(ShaderGpuProgramType type, const Shader* shader);

    // A stage program from its parsed variants (variant 0 is compiled now).
    Program* CreateFromParsedProgram(const ParserProgram& parsed, ShaderType stage, int gpuProgramID, PropertyNamesSet& names, Shader* shader);
    // One variant, or null when the device cannot run it.
    SubProgram* CreateFromParsedSubProgram(const ParserSubProgram& record, PropertyNamesSet& names, Shader* shader);
}
