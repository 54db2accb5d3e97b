// Writes the seed corpus of the clip sampling fuzz target into a folder: a
// clip of each encoding and one of all three, with times that run forwards,
// jump back and fall before and after the clip.
// Usage: WriteClipSamplingFuzzSeeds FOLDER

#include <cstdio>
#include <string>

#include "Runtime/zevuvaz/animation/ClipSamplingFuzzInput.h"

using namespace zevuvaz::animation;

namespace
{
bool WriteSeed(const std::string& path, TestClip& clip)
{
    const std::vector<float> times = {-1.0F, 0.0F, 0.1F, 0.5F, 0.5F, 0.25F, 2.0F, -0.02F};
    const std::vector<uint8_t> bytes = ClipSamplingFuzzInput::Write(clip, times);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

void AddStreamed(TestClip& clip)
{
    clip.AddFrame(0.0F, {{0, 1.0F, 0.5F, -1.0F, 2.0F}, {1, 0.0F, 0.0F, 1.0F, 0.0F}, {2, 0.0F, 0.0F, 0.0F, 5.0F}});
    clip.AddFrame(0.25F, {{1, 0.5F, 0.0F, 0.0F, 0.25F}});
    clip.AddFrame(0.5F, {{0, 0.0F, 0.0F, 0.0F, 1.0F}, {2, 2.0F, -1.0F, 0.0F, 5.0F}});
    clip.AddFrame(1.0F, {{0, 0.0F, 0.0F, 0.0F, 1.0F}, {1, 0.0F, 0.0F, 0.0F, 1.0F}, {2, 0.0F, 0.0F, 0.0F, 6.0F}});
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
    bool ok = true;

    TestClip streamed;
    streamed.SetCounts(3);
    AddStreamed(streamed);
    ok &= WriteSeed(folder + "/streamed", streamed);

    TestClip dense;
    dense.SetCounts(0, 4, 2, 30.0F, 0.0F);
    dense.samples = {0.0F, 1.0F, 2.0F, 3.0F, 4.0F, 5.0F, 6.0F, 7.0F};
    ok &= WriteSeed(folder + "/dense", dense);

    TestClip constant;
    constant.constants = {1.0F, 2.0F, 3.0F};
    ok &= WriteSeed(folder + "/constant", constant);

    TestClip all;
    all.SetCounts(3, 3, 1, 10.0F, 0.1F);
    AddStreamed(all);
    all.samples = {1.0F, 2.0F, 3.0F};
    all.constants = {9.0F, 8.0F};
    ok &= WriteSeed(folder + "/all", all);

    if (!ok)
        std::fprintf(stderr, "could not write the seeds into %s\n", folder.c_str());
    return ok ? 0 : 1;
}
