#pragma once
// Parsing shader text into the plain tree of ShaderParserData.h, and the
// parse context the scanner and the grammar share (one parse at a time, on
// the thread that loads shaders).

#include <cstddef>

#include "Runtime/Shaders/ShaderParser/ShaderParserData.h"

class StackAllocator;

namespace DadedoRoz
{
    class ShaderErrors;

    // Parses the text (a UTF-8 byte-order mark is skipped) for the renderer
    // (a GfxDeviceRenderer value, which decides the named sub-programs kept).
    // Messages go to errors, each at its line. Null after a syntax or scanner
    // error; the caller owns the tree. Leaves the parser-state stack empty;
    // g_LastParsedShaderName keeps the name the header gave.
    ParserShader* PreParseShader(const char* text, size_t length, int renderer, ShaderErrors& errors);

    // The base state of a parse: ZTest 4, ZWrite 1, Cull 2, blend one/zero,
    // colour mask 15, colour (0, 0, 0, 1.1), material colours (0, 0, 0, 1),
    // stencil keep/always with masks 255, the fog values named after the
    // built-in fog properties, fog mode -1, no GPU program (-1).
    void CreateDefaultShaderState(ParserShaderState& state);

    // Whether a sub-program named for a platform is skipped on the renderer;
    // the OpenGL renderers keep the names holding one of the capability
    // record's shader platform names. A null name is never skipped.
    bool ComputeIgnoreCurrentSubProgram(int renderer, const char* platformName);

    // The parse context (set by PreParseShader around yyparse).
    extern int g_ParserCurrentRendererType;
    extern ShaderErrors* g_ParserCurrentErrors;
    extern ParserShader* g_ParserCurrentShader;
    extern StackAllocator* g_ParserAllocator;      // the string pool of one parse
    extern bool s_IgnoreCurrentSubProgram;         // reading a sub-program for another platform
    extern ParserProgram* g_CurrentPrograms[kParserProgramSlotCount];  // the pass being parsed (owned)
}
