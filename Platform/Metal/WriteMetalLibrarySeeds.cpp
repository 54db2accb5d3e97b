// Writes the seed corpus of MetalLibraryFuzz into a folder: SPIR-V modules
// of a vertex and two fragment programs, one truncated, and text.
// Usage: WriteMetalLibrarySeeds FOLDER

#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "Platform/Metal/Testing/MetalJournal.h"

namespace
{
    bool WriteSeed(const std::string& path, const void* bytes, size_t size)
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            return false;
        const bool written = std::fwrite(bytes, 1, size, file) == size;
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
    const std::string folder = argv[1];
    mkdir(folder.c_str(), 0755);
    struct Program { const char* name; const char* stage; const char* source; };
    const Program programs[] = {
        { "vertex", "vert", "#version 450\nlayout(location = 0) in vec3 p;\nlayout(set = 0, binding = 0) uniform C { mat4 m; };\nvoid main() { gl_Position = m * vec4(p, 1.0); }\n" },
        { "fragment", "frag", "#version 450\nlayout(set = 0, binding = 1) uniform C { vec4 color; };\nlayout(location = 0) out vec4 o;\nvoid main() { o = color; }\n" },
        { "textured", "frag", "#version 450\nlayout(set = 0, binding = 2) uniform sampler2D t;\nlayout(location = 0) in vec2 uv;\nlayout(location = 0) out vec4 o;\nvoid main() { o = texture(t, uv); }\n" },
    };
    bool ok = true;
    for (const Program& program : programs)
    {
        std::string log;
        const std::vector<uint32_t> words = mtl::testing::CompileGlsl(program.stage, program.source, &log);
        if (words.empty())
        {
            std::fprintf(stderr, "%s: %s\n", program.name, log.c_str());
            return 1;
        }
        ok &= WriteSeed(folder + "/" + program.name + ".spv", words.data(), words.size() * 4);
        if (std::string(program.name) == "textured")
            ok &= WriteSeed(folder + "/truncated.spv", words.data(), words.size() * 2);
    }
    const char text[] = "void main() {}";
    ok &= WriteSeed(folder + "/text", text, sizeof(text) - 1);
    return ok ? 0 : 1;
}
