// Writes the seed corpus of the GPU program blob fuzz target into a folder:
// blobs written by WriteGpuProgramBlob, one with every kind of field and an
// empty one.
// Usage: WriteGpuProgramBlobSeeds FOLDER

#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/Shaders/ShaderParser/ShaderParserData.h"
#include "Tools/ShaderBuild/GpuProgramBlobWriter.h"

namespace
{
    bool WriteSeed(const std::string& path, const dynamic_array<uint8_t>& bytes)
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            return false;
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        return std::fclose(file) == 0 && written;
    }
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
    bool ok = WriteSeed(folder + "/blob-full", blob);

    DadedoRoz::ParserSubProgram empty;
    dynamic_array<uint8_t> emptyBlob(kMemTempAlloc);
    WriteGpuProgramBlob(empty, emptyBlob);
    ok = WriteSeed(folder + "/blob-empty", emptyBlob) && ok;
    return ok ? 0 : 1;
}
