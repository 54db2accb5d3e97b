// Fuzz target: any bytes as a package (pushed, one output linked, loaded and
// started at 16 x 16) and as a linked graph (loaded and started).

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Platform/Substance/Substance.h"
#include "Platform/Substance/SubstancePackage.h"

namespace
{
void OnOutput(SubstanceHandle_*, unsigned int, void*, SubstanceTexture_* texture)
{
    std::free(texture->buffer);
}

void* OnMalloc(size_t bytes, size_t alignment)
{
    return std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
}

// A linked graph is only loaded and described: its sizes are constants the
// fuzz input chooses, up to 4096 x 4096 a node.
void LoadLinked(SubstanceContext* context, const void* linked, size_t size)
{
    SubstanceHandle_* handle = nullptr;
    if (substanceHandleInit(&handle, context, linked, size, nullptr) != 0)
        return;
    SubstanceInputDesc desc;
    for (unsigned int i = 0; substanceHandleGetInputDesc(handle, i, &desc) == 0; ++i)
        substanceHandlePushSetInput(handle, 0x800, i, desc.inputType, nullptr, nullptr);
    substanceHandleRelease(handle);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const SubstanceCallbacks callbacks{&OnOutput, &OnMalloc, nullptr};
    SubstanceContext* context = nullptr;
    substanceContextInit(&context, &callbacks);

    SubstancePackage::Package package;
    if (SubstancePackage::Read(data, size, package))
    {
        SubstanceLinkerContext* linkerContext = nullptr;
        SubstanceLinkerHandle* linker = nullptr;
        substanceLinkerContextInit(&linkerContext, Substance_Linker_Version, 27);
        substanceLinkerHandleInit(&linker, linkerContext);
        if (substanceLinkerHandlePushAssemblyMemory(linker, reinterpret_cast<const char*>(data), size) == 0)
        {
            // Graph 0's first output at 16 x 16: its "$outputsize" fixed.
            const SubstancePackage::Graph& graph = package.graphs[0];
            bool sized = false;
            for (const SubstancePackage::Input& input : graph.inputs)
                if (input.name == "$outputsize" && input.kind == 8)
                {
                    const int size16[4] = {4, 4, 0, 0};
                    sized = substanceLinkerConstifyInput(linker, input.identifier, size16) == 0;
                }
            unsigned int uid = 0;
            bool created = false;
            if (sized && !graph.outputs.empty())
            {
                SubstanceLinkerShuffle shuffle{};
                for (unsigned int c = 0; c < 4; ++c)
                    shuffle.channels[c] = {graph.outputs[0].uid, c, 1.0f, 0.0f};
                shuffle.levelsUsed = 1;
                created = substanceLinkerHandleCreateOutput(linker, &uid, size % 2 ? Substance_PF_PVRTC4 : Substance_PF_RGBA, 0, 2,
                                                            &shuffle) == 0;
                substanceLinkerHandleSelectOutputs(linker, Substance_Linker_Select_Select, graph.outputs[0].uid);
            }
            const unsigned char* linked = nullptr;
            size_t linkedSize = 0;
            if (created && substanceLinkerHandleLink(linker, &linked, &linkedSize) == 0)
            {
                SubstanceHandle_* handle = nullptr;
                if (substanceHandleInit(&handle, context, linked, linkedSize, nullptr) == 0)
                {
                    if (substanceHandlePushOutputs(handle, 2, &uid, 1, 0) == 0)
                        substanceHandleStart(handle, 0);
                    substanceHandleRelease(handle);
                }
            }
        }
        substanceLinkerHandleRelease(linker);
        substanceLinkerContextRelease(linkerContext);
    }
    else if (size > 0) // size 0 asks the engine to trust the header's size: only for its own stored graphs
        LoadLinked(context, data, size);
    substanceContextRelease(context);
    return 0;
}
