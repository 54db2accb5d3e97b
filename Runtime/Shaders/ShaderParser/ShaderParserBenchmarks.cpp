// Parsing a 40 KB shader text (4 sub-shaders of 4 passes with states and
// tags, 8 named sub-programs of 1 KB code each) into its tree, against the
// same text through the scanner alone.
#include <benchmark/benchmark.h>

#include <string>

#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderParser/ShaderLexer.h"
#include "Runtime/Shaders/ShaderParser/ShaderParser.h"
#include "ShaderGrammar.hpp"

using namespace DadedoRoz;

namespace
{
    std::string MakeShaderText()
    {
        std::string text = "Shader \"Bench/Fixture\" {\nProperties {\n"
                           "  _Color (\"Main Color\", Color) = (1, 1, 1, 1)\n"
                           "  _MainTex (\"Base (RGB)\", 2D) = \"white\" { }\n"
                           "  _Cutoff (\"Alpha cutoff\", Range(0, 1)) = 0.5\n}\n";
        int subPrograms = 0;
        for (int s = 0; s < 4; ++s)
        {
            text += "SubShader {\n  Tags { \"Queue\" = \"Geometry\" \"RenderType\" = \"Opaque\" \"IgnoreProjector\" = \"True\" }\n  LOD " + std::to_string(100 * (s + 1)) + "\n";
            for (int p = 0; p < 4; ++p)
            {
                text += "  Pass {\n    Name \"PASS" + std::to_string(p) + "\"\n"
                        "    Tags { \"LightMode\" = \"ForwardBase\" }\n"
                        "    ZTest LEqual ZWrite On Cull Back ColorMask RGBA\n"
                        "    Blend SrcAlpha OneMinusSrcAlpha, One Zero BlendOp Add\n"
                        "    AlphaTest Greater [_Cutoff] Offset -1, -1 Lighting Off\n"
                        "    Stencil { Ref 2 ReadMask 255 WriteMask 255 Comp Always Pass Replace Fail Keep ZFail Keep }\n"
                        "    Fog { Mode Off Color (0, 0, 0, 0) }\n"
                        "    Material { Diffuse [_Color] Ambient (1, 1, 1, 1) Shininess 0.5 }\n"
                        "    BindChannels { Bind \"vertex\", vertex Bind \"normal\", normal Bind \"texcoord\", texcoord0 }\n";
                if (subPrograms < 8 && (p == 0 || p == 1))
                {
                    ++subPrograms;
                    text += "    Program \"vp\" {\n      SubProgram \"gles \" {\n"
                            "        Keywords { \"DIRECTIONAL\" \"SHADOWS_SCREEN\" }\n"
                            "        Bind \"vertex\" vertex Bind \"normal\" normal\n"
                            "        Matrix 0 [zuvev_MatrixMVP] Vector 4 [_Color] Vector 5 [_MainTex_ST]\n"
                            "        ConstBuffer \"$Globals\" 64 Vector 0 [_Extra] 3 BindCB \"$Globals\" 0\n"
                            "        SetTexture 0 [_MainTex] 2D 0\n        \"";
                    std::string code;
                    for (int line = 0; code.size() < 1024; ++line)
                        code += "attribute vec4 a" + std::to_string(line) + "; uniform mat4 m" + std::to_string(line) + ";\n";
                    code.resize(1024);
                    text += code + "\"\n      }\n    }\n";
                }
                text += "    SetTexture [_MainTex] { constantColor (1, 1, 1, 1) combine texture * primary double, texture }\n"
                        "    SetTexture [_MainTex] { combine previous * constant, previous }\n  }\n";
                // Comment padding, as exported shaders carry their source notes.
                for (int i = 0; i < 13; ++i)
                    text += "  // pass note: the state above is written out in full for every pass of the export\n";
            }
            text += "}\n";
        }
        text += "Fallback \"Diffuse\"\n}\n";
        return text;
    }

    const std::string& ShaderText()
    {
        static const std::string text = MakeShaderText();
        return text;
    }
}

static void BM_ParseShaderText(benchmark::State& state)
{
    const std::string& text = ShaderText();
    for (auto _ : state)
    {
        ShaderErrors errors;
        ParserShader* shader = PreParseShader(text.data(), text.size(), kGfxRendererNone, errors);
        if (shader == nullptr || errors.GetErrorCount() != 0)
        {
            state.SkipWithError("the fixture does not parse cleanly");
            break;
        }
        benchmark::DoNotOptimize(shader);
        delete shader;
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)text.size());
}
BENCHMARK(BM_ParseShaderText);

static void BM_ParseShaderText_Baseline(benchmark::State& state)
{
    const std::string& text = ShaderText();
    for (auto _ : state)
    {
        ShaderErrors errors;
        g_ParserCurrentErrors = &errors;
        g_ParserAllocator = new StackAllocator(32 * 1024, "ALLOC_TEMP_STRINGS");
        SetupLexer(text.data(), text.size());
        int tokens = 0;
        while (int kind = yylex())
        {
            if (kind == IDENT || kind == STRING || kind == PROPREF)
                g_ParserAllocator->Deallocate(yylval.str);
            ++tokens;
        }
        TearDownLexer();
        delete g_ParserAllocator;
        g_ParserAllocator = nullptr;
        g_ParserCurrentErrors = nullptr;
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)text.size());
}
BENCHMARK(BM_ParseShaderText_Baseline);
