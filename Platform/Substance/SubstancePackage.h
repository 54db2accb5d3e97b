#pragma once
// The kit's node-graph package: graphs by prototype name, each with its
// inputs, nodes and outputs, and its byte form (README.md gives the layout).
// Write is the writer the tests and the data writer make packages with; Read
// checks everything the linker relies on (counts and indices in bounds, no
// cycle, known node types and input kinds) and fails with a reason otherwise.
//
// Threads: any; pure functions.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace SubstancePackage
{
    enum NodeType : uint32_t
    {
        kNodeUniformColor = 0,
        kNodePerlinNoise = 1,
        kNodeLinearGradient = 2,
        kNodeBlend = 3,
        kNodeLevels = 4,
        kNodeNormalFromHeight = 5,
        kNodeImageInput = 6,
        kNodeTypeCount = 7,
    };

    const uint32_t kNone = 0xFFFFFFFFu;
    const int kNodeParams = 12;
    const int kNodeSources = 2;

    // Bounds a package must keep.
    const uint32_t kMaxGraphs = 64;
    const uint32_t kMaxInputs = 256;
    const uint32_t kMaxNodes = 1024;
    const uint32_t kMaxOutputs = 256;
    const uint32_t kMaxString = 256;
    const uint32_t kMaxInputKind = 10;

    // A parameter bound to an input: (input index + 1) | (component << 16);
    // 0 keeps the node's constant.
    inline uint32_t Bind(uint32_t inputIndex, uint32_t component = 0)
    {
        return (inputIndex + 1) | (component << 16);
    }

    struct Input
    {
        uint32_t identifier = 0;
        std::string name;
        uint32_t kind = 0; // 0-3 one to four floats, 4 one integer, 5 image, 8-10 two to four integers
        float defaultValue[4] = {0, 0, 0, 0};
        float minimum = 0;
        float maximum = 1;
    };

    struct Node
    {
        uint32_t type = kNodeUniformColor;
        uint32_t sources[kNodeSources] = {kNone, kNone}; // node indices within the graph
        float params[kNodeParams] = {};
        uint32_t bindings[kNodeParams] = {};
    };

    struct Output
    {
        uint32_t uid = 0;
        uint32_t node = 0;
        uint32_t usage = 0;
    };

    struct Graph
    {
        std::string prototypeName;
        std::vector<Input> inputs;
        std::vector<Node> nodes;
        std::vector<Output> outputs;
    };

    struct Package
    {
        std::vector<Graph> graphs;
    };

    std::vector<uint8_t> Write(const Package& package);
    // False with a reason for anything that is not a package Write could make
    // and that keeps the bounds above.
    bool Read(const void* data, size_t size, Package& package, std::string* error = nullptr);
}
