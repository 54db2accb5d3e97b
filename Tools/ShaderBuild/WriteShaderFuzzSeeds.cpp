// Writes the seed corpus of the shader data fuzz target into a folder: small
// shader texts (first byte 0) and GPU program blobs written by
// WriteGpuProgramBlob (first byte 1).
// Usage: WriteShaderFuzzSeeds FOLDER

#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/Shaders/ShaderParser/ShaderParserData.h"
#include "Tools/ShaderBuild/GpuProgramBlobWriter.h"

namespace
{
    bool WriteSeed(const std::string& path, unsigned char mode, const void* bytes, size_t size)
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            return false;
        const bool written = std::fwrite(&mode, 1, 1, file) == 1 && std::fwrite(bytes, 1, size, file) == size;
        return std::fclose(file) == 0 && written;
    }

    const char* const kTexts[] = {
        "Shader \"A\" { SubShader { Pass { } } }",
        "Shader \"Egg/Shell\" {\n"
        "  Properties { _Color (\"Color\", Color) = (1,1,1,1) [HideInInspector] _MainTex (\"Base\", 2D) = \"white\" {} "
        "_Cut (\"Cut\", Range(0, 1)) = 0.5 }\n"
        "  Category { Tags { \"Queue\"=\"Transparent\" }\n"
        "    SubShader { LOD 200 Pass { Name \"base\" ZTest [_ZTest] ZWrite Off Cull Off Blend SrcAlpha OneMinusSrcAlpha\n"
        "      ColorMask RGB AlphaTest Greater [_Cut] Fog { Mode Off }\n"
        "      BindChannels { Bind \"vertex\", vertex Bind \"texcoord1\", texcoord0 }\n"
        "      SetTexture [_MainTex] { constantColor [_Color] combine texture * primary double, texture }\n"
        "    } }\n"
        "  }\n"
        "  /* a /* nested */ comment */\n"
        "  Fallback \"Diffuse\", 2\n"
        "}\n",
        "#line 40\nShader \"B\" { SubShader { Pass { Stencil { Ref 2 Comp Always Pass Replace } Offset -1, -1 } UsePass \"A/BASE\" GrabPass { \"_Grab\" } } }",
    };
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    RuntimeInitialize();
    const std::string folder = argv[1];
    mkdir(folder.c_str(), 0755);
    bool ok = true;

    int index = 0;
    for (const char* text : kTexts)
        ok = WriteSeed(folder + "/text-" + std::to_string(index++), 0, text, std::string(text).size()) && ok;

    DadedoRoz::ParserSubProgram program;
    program.m_Type = kShaderGpuProgramGLES3;
    const char code[] = "void main() { gl_Position = vec4(0.0); }";
    program.m_Code.assign((const uint8_t*)code, (const uint8_t*)code + sizeof(code) - 1);
    program.SetKeywords({ "SHADOWS_SCREEN", "FOG_LINEAR" });
    program.m_Channels.Bind(kShaderChannelVertex, 0, false, nullptr);
    program.m_Channels.Bind(kShaderChannelTexCoord0, 4, false, nullptr);
    program.AddVectorParam(0, 0, 4, "_Color");
    program.AddMatrixParam(0, 1, "_World", 4);
    program.SetConstBuffer("PerDraw", 80);
    program.AddVectorParam(0, 64, 4, "_Tint");
    program.AddMatrixParam(0, 0, "_Bones", 4);
    program.AddTextureParam(0, "_MainTex", 2, -1);
    program.AddTextureParam(1, "_Cube", 4, 1);
    program.BindCB("PerDraw", 0);
    program.AddBufferParam(2, "_Particles");
    dynamic_array<uint8_t> blob(kMemTempAlloc);
    WriteGpuProgramBlob(program, blob);
    ok = WriteSeed(folder + "/blob-full", 1, blob.data(), blob.size()) && ok;

    DadedoRoz::ParserSubProgram empty;
    dynamic_array<uint8_t> emptyBlob(kMemTempAlloc);
    WriteGpuProgramBlob(empty, emptyBlob);
    ok = WriteSeed(folder + "/blob-empty", 1, emptyBlob.data(), emptyBlob.size()) && ok;
    return ok ? 0 : 1;
}
