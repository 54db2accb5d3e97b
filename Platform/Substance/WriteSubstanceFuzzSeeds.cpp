// Seed inputs of SubstancePackageFuzz, written into the folder given: one
// package per node type (each graph with "$outputsize", "$randomseed", a
// colour and an image input), one with every node chained over two graphs,
// and the linked graph of the latter.

#include <cstdio>
#include <string>
#include <vector>

#include "Platform/Substance/Substance.h"
#include "Platform/Substance/SubstancePackage.h"

using namespace SubstancePackage;

namespace
{
Graph MakeGraph(const char* name, uint32_t firstId, uint32_t firstUid, std::vector<Node> nodes)
{
    Graph g;
    g.prototypeName = name;
    const char* names[4] = {"$outputsize", "$randomseed", "color", "image"};
    const uint32_t kinds[4] = {8, 4, 3, 5};
    for (uint32_t i = 0; i < 4; ++i)
    {
        Input in;
        in.identifier = firstId + i;
        in.name = names[i];
        in.kind = kinds[i];
        in.defaultValue[0] = in.defaultValue[1] = i == 0 ? 4.0f : 0.5f;
        g.inputs.push_back(in);
    }
    g.nodes = std::move(nodes);
    for (uint32_t n = 0; n < g.nodes.size(); ++n)
        g.outputs.push_back({firstUid + n, n, n % 5});
    return g;
}

Node MakeNode(uint32_t type, uint32_t a = kNone, uint32_t b = kNone)
{
    Node n;
    n.type = type;
    n.sources[0] = a;
    n.sources[1] = b;
    const float params[kNodeParams] = {0.5f, 3.0f, 0.5f, 0.8f, 1.0f, 0.2f, 0.1f, 1.0f, 1.0f, 0.5f, 0.0f, 0.0f};
    for (int i = 0; i < kNodeParams; ++i)
        n.params[i] = params[i];
    if (type == kNodeImageInput)
        n.bindings[0] = Bind(3);
    if (type == kNodeUniformColor)
        n.bindings[1] = Bind(2, 1);
    return n;
}

bool Save(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen((folder + "/" + name).c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: WriteSubstanceFuzzSeeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = true;
    for (uint32_t type = 0; type < kNodeTypeCount; ++type)
    {
        Package p;
        const bool withSource = type == kNodeBlend || type == kNodeLevels || type == kNodeNormalFromHeight;
        std::vector<Node> nodes{MakeNode(kNodePerlinNoise)};
        nodes.push_back(MakeNode(type, withSource ? 0 : kNone, type == kNodeBlend ? 0 : kNone));
        p.graphs.push_back(MakeGraph("node", 1, 100, nodes));
        ok = Save(folder, "node-" + std::to_string(type) + ".sbpk", Write(p)) && ok;
    }
    Package chain;
    chain.graphs.push_back(MakeGraph("chain", 1, 100,
                                     {MakeNode(kNodeLinearGradient), MakeNode(kNodePerlinNoise), MakeNode(kNodeLevels, 1),
                                      MakeNode(kNodeBlend, 0, 2), MakeNode(kNodeNormalFromHeight, 3), MakeNode(kNodeImageInput),
                                      MakeNode(kNodeUniformColor)}));
    chain.graphs.push_back(MakeGraph("second", 10, 200, {MakeNode(kNodeUniformColor)}));
    const std::vector<uint8_t> package = Write(chain);
    ok = Save(folder, "chain.sbpk", package) && ok;

    SubstanceLinkerContext* context = nullptr;
    SubstanceLinkerHandle* linker = nullptr;
    substanceLinkerContextInit(&context, Substance_Linker_Version, 27);
    substanceLinkerHandleInit(&linker, context);
    substanceLinkerHandlePushAssemblyMemory(linker, reinterpret_cast<const char*>(package.data()), package.size());
    SubstanceLinkerShuffle shuffle{};
    for (unsigned int c = 0; c < 4; ++c)
        shuffle.channels[c] = {103, c, 0.0f, 1.0f};
    unsigned int uid = 0;
    substanceLinkerHandleCreateOutput(linker, &uid, Substance_PF_PVRTC4, 0, 2, &shuffle);
    substanceLinkerHandleSelectOutputs(linker, Substance_Linker_Select_Select, 103);
    substanceLinkerHandleSelectOutputs(linker, Substance_Linker_Select_Select, 104);
    const unsigned char* linked = nullptr;
    size_t size = 0;
    ok = substanceLinkerHandleLink(linker, &linked, &size) == 0 && Save(folder, "chain.sblk", std::vector<uint8_t>(linked, linked + size)) && ok;
    substanceLinkerHandleRelease(linker);
    substanceLinkerContextRelease(context);
    if (!ok)
    {
        std::fprintf(stderr, "WriteSubstanceFuzzSeeds: could not write the seeds into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
