#include "Runtime/Shaders/ShaderParser/ShaderParser.h"

#include <cstring>

#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderParser/ShaderLexer.h"

namespace DadedoRoz
{
    int g_ParserCurrentRendererType = kGfxRendererNone;
    ShaderErrors* g_ParserCurrentErrors = nullptr;
    ParserShader* g_ParserCurrentShader = nullptr;
    StackAllocator* g_ParserAllocator = nullptr;
    bool s_IgnoreCurrentSubProgram = false;
    ParserProgram* g_CurrentPrograms[kParserProgramSlotCount] = {};

    enum { kParserStringPoolBlockSize = 32 * 1024 };

    void CreateDefaultShaderState(ParserShaderState& state)
    {
        state.m_ZTest = FloatVal(4, -1);
        state.m_ZWrite = FloatVal(1, -1);
        state.m_AlphaTestFunc = 0;
        state.m_Cull = FloatVal(2, -1);
        state.m_SrcBlend = state.m_SrcBlendAlpha = FloatVal(1, -1);
        state.m_DestBlend = state.m_DestBlendAlpha = FloatVal(0, -1);
        state.m_BlendOp = state.m_BlendOpAlpha = FloatVal(0, -1);
        state.m_ColorMask = FloatVal(15, -1);
        state.m_Color.w = FloatVal(1.1f, -1);
        state.m_Diffuse.w = state.m_Ambient.w = state.m_Specular.w = state.m_Emission.w = FloatVal(1, -1);
        for (ParsedStencilOp* op : { &state.m_StencilOp, &state.m_StencilOpFront, &state.m_StencilOpBack })
        {
            op->pass = op->fail = op->zFail = FloatVal(0, -1);
            op->comp = FloatVal(8, -1);
        }
        state.m_StencilReadMask = FloatVal(255, -1);
        state.m_StencilWriteMask = FloatVal(255, -1);
        state.m_StencilRef = FloatVal(0, -1);
        state.m_FogStart = FloatVal(0, FastPropertyName("zuvev_FogStart").index);
        state.m_FogEnd = FloatVal(0, FastPropertyName("zuvev_FogEnd").index);
        state.m_FogDensity = FloatVal(0, FastPropertyName("zuvev_FogDensity").index);
        state.m_FogColor = VectorVal();
        state.m_FogColor.name = FastPropertyName("zuvev_FogColor").index;
        state.m_FogMode = -1;
        state.m_GpuProgramID = -1;
        state.m_ColorMaterial = 0;
    }

    bool ComputeIgnoreCurrentSubProgram(int renderer, const char* platformName)
    {
        if (platformName == nullptr)
            return false;
        const char* required = nullptr;
        switch (renderer)
        {
        case 0: required = "opengl"; break;
        case 1: required = "d3d9"; break;
        case 2: required = "d3d11"; break;
        case 3: required = "ps3"; break;
        case 6: required = "xbox360"; break;
        case 12: required = "psp2"; break;
        case 13: required = "ps4"; break;
        case 14: required = "xboxone"; break;
        case kGfxRendererOpenGLES20:
        case kGfxRendererOpenGLES3x:
        case kGfxRendererOpenGLCore:
        {
            const GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
            for (int i = 0; i < gles.shaderPlatformNameCount && i < 10; ++i)
                if (gles.shaderPlatformNames[i] != nullptr && std::strstr(platformName, gles.shaderPlatformNames[i]) != nullptr)
                    return false;
            return true;
        }
        default:
            return false;
        }
        return std::strstr(platformName, required) == nullptr;
    }

    ParserShader* PreParseShader(const char* text, size_t length, int renderer, ShaderErrors& errors)
    {
        if (text != nullptr && length > 2 && (unsigned char)text[0] == 0xEF && (unsigned char)text[1] == 0xBB && (unsigned char)text[2] == 0xBF)
        {
            text += 3;
            length -= 3;
        }
        g_ParserCurrentRendererType = renderer;

        ParserShaderState base;
        CreateDefaultShaderState(base);
        PushParserState(&base);

        g_LastParsedShaderName.clear();
        g_ParserCurrentErrors = &errors;
        g_ParserCurrentShader = new ParserShader();
        g_ParserAllocator = new StackAllocator(kParserStringPoolBlockSize, "ALLOC_TEMP_STRINGS");
        s_IgnoreCurrentSubProgram = false;

        SetupLexer(text, length);
        const int result = yyparse();
        TearDownLexer();

        delete g_ParserAllocator;
        g_ParserAllocator = nullptr;
        ParserShader* shader = g_ParserCurrentShader;
        g_ParserCurrentShader = nullptr;
        g_ParserCurrentErrors = nullptr;
        s_IgnoreCurrentSubProgram = false;
        // A failed parse leaves the states of its open blocks, and the
        // programs of an unfinished pass.
        while (ParserStateStackSize() > 1)
            delete PopParserState();
        PopParserState();
        ClearParserStateStack();
        for (ParserProgram*& program : g_CurrentPrograms)
        {
            delete program;
            program = nullptr;
        }

        if (result != 0)
        {
            delete shader;
            return nullptr;
        }
        return shader;
    }
}
