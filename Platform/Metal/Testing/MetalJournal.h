#pragma once
// Test support of the Metal layer: a journal of the encoded calls, and
// SPIR-V of small GLSL programs for tests, seeds and benchmarks.

#include <cstdint>
#include <string>
#include <vector>

namespace mtl
{
namespace testing
{
    // Records every encoder call and commit, one line each ("setViewport 0 0
    // 64 64 0 1", "drawPrimitives 3 0 3 1", "commit"; a pass also its
    // attachments' actions, "colorAttachment 0 load 2 store 1 level 0 slice
    // 0"), while it lives. One
    // at a time; lines from any thread.
    class MetalJournal
    {
    public:
        MetalJournal();
        ~MetalJournal();
        std::vector<std::string> Lines() const;
        // The lines that start with `prefix`.
        std::vector<std::string> Lines(const std::string& prefix) const;
        void Clear();
    };

    // GLSL 4.50 of one stage ("vert" or "frag") as a SPIR-V module for
    // Vulkan 1.3 whose entry point (the source's "main") takes the given
    // name; empty with the compiler's message in `log` when it fails.
    std::vector<uint32_t> CompileGlsl(const std::string& stage, const std::string& source, std::string* log = nullptr,
                                      const std::string& entryPoint = "main");
}
}
