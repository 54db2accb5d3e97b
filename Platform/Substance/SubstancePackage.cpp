#include "Platform/Substance/SubstancePackage.h"

#include <set>

#include "Platform/Substance/SubstancePrivate.h"

using namespace SubstanceDetail;

namespace SubstanceDetail
{
// The fields a package node and a linked node share, in their stored order.
template<class NodeT>
void WriteNodeFields(ByteWriter& w, const NodeT& n)
{
    w.U32(n.type);
    for (uint32_t s : n.sources)
        w.U32(s);
    for (float p : n.params)
        w.F32(p);
    for (uint32_t b : n.bindings)
        w.U32(b);
}

template<class NodeT>
void ReadNodeFields(ByteReader& r, NodeT& n)
{
    n.type = r.U32();
    for (uint32_t& s : n.sources)
        s = r.U32();
    for (float& p : n.params)
        p = r.F32();
    for (uint32_t& b : n.bindings)
        b = r.U32();
}

// A binding refers to one of the inputs and a component 0-3.
bool BindingsInBounds(const uint32_t (&bindings)[SubstancePackage::kNodeParams], uint32_t inputCount)
{
    for (uint32_t b : bindings)
        if (b != 0 && ((b & 0xFFFF) > inputCount || (b >> 16) > 3))
            return false;
    return true;
}
}

namespace SubstancePackage
{
namespace
{
    const char kMagic[4] = {'S', 'B', 'P', 'K'};
    const uint32_t kVersion = 1;

    bool Fail(std::string* error, const char* why)
    {
        if (error)
            *error = why;
        return false;
    }
}

std::vector<uint8_t> Write(const Package& package)
{
    ByteWriter w;
    w.Bytes(kMagic, 4);
    w.U32(kVersion);
    w.U32(uint32_t(package.graphs.size()));
    for (const Graph& g : package.graphs)
    {
        w.String(g.prototypeName);
        w.U32(uint32_t(g.inputs.size()));
        for (const Input& in : g.inputs)
        {
            w.U32(in.identifier);
            w.String(in.name);
            w.U32(in.kind);
            for (float v : in.defaultValue)
                w.F32(v);
            w.F32(in.minimum);
            w.F32(in.maximum);
        }
        w.U32(uint32_t(g.nodes.size()));
        for (const Node& n : g.nodes)
            WriteNodeFields(w, n);
        w.U32(uint32_t(g.outputs.size()));
        for (const Output& o : g.outputs)
        {
            w.U32(o.uid);
            w.U32(o.node);
            w.U32(o.usage);
        }
    }
    return std::move(w.Data());
}

bool Read(const void* data, size_t size, Package& package, std::string* error)
{
    package.graphs.clear();
    ByteReader r(data, size);
    if (!r.Magic(kMagic, 4) || r.U32() != kVersion)
        return Fail(error, "not a package");
    const uint32_t graphCount = r.U32();
    if (!r.Ok() || graphCount == 0 || graphCount > kMaxGraphs)
        return Fail(error, "graph count out of bounds");
    std::set<uint32_t> identifiers, uids;
    std::set<std::string> names;
    package.graphs.resize(graphCount);
    for (Graph& g : package.graphs)
    {
        if (!r.String(g.prototypeName, kMaxString) || !names.insert(g.prototypeName).second)
            return Fail(error, "bad or repeated prototype name");
        const uint32_t inputCount = r.U32();
        if (!r.Ok() || inputCount > kMaxInputs)
            return Fail(error, "input count out of bounds");
        g.inputs.resize(inputCount);
        for (Input& in : g.inputs)
        {
            in.identifier = r.U32();
            if (!r.String(in.name, kMaxString))
                return Fail(error, "truncated input");
            in.kind = r.U32();
            for (float& v : in.defaultValue)
                v = r.F32();
            in.minimum = r.F32();
            in.maximum = r.F32();
            if (!r.Ok())
                return Fail(error, "truncated input");
            if (in.kind > kMaxInputKind)
                return Fail(error, "unknown input kind");
            if (!identifiers.insert(in.identifier).second)
                return Fail(error, "repeated input identifier");
        }
        const uint32_t nodeCount = r.U32();
        if (!r.Ok() || nodeCount == 0 || nodeCount > kMaxNodes)
            return Fail(error, "node count out of bounds");
        g.nodes.resize(nodeCount);
        for (Node& n : g.nodes)
        {
            ReadNodeFields(r, n);
            if (!r.Ok())
                return Fail(error, "truncated node");
            if (n.type >= kNodeTypeCount)
                return Fail(error, "unknown node type");
            for (uint32_t s : n.sources)
                if (s != kNone && s >= nodeCount)
                    return Fail(error, "node source out of bounds");
            if (!BindingsInBounds(n.bindings, inputCount))
                return Fail(error, "node binding out of bounds");
        }
        if (HasCycle(g.nodes))
            return Fail(error, "the graph has a cycle");
        const uint32_t outputCount = r.U32();
        if (!r.Ok() || outputCount > kMaxOutputs)
            return Fail(error, "output count out of bounds");
        g.outputs.resize(outputCount);
        for (Output& o : g.outputs)
        {
            o.uid = r.U32();
            o.node = r.U32();
            o.usage = r.U32();
            if (!r.Ok())
                return Fail(error, "truncated output");
            if (o.node >= nodeCount)
                return Fail(error, "output node out of bounds");
            if (!uids.insert(o.uid).second)
                return Fail(error, "repeated output UID");
        }
    }
    if (!r.AtEnd())
        return Fail(error, "bytes after the last graph");
    return true;
}
}

namespace SubstanceDetail
{
using namespace SubstancePackage;

bool HasCycle(const std::vector<Node>& nodes)
{
    // Depth-first with an explicit stack: 0 unvisited, 1 on the path, 2 done.
    std::vector<uint8_t> state(nodes.size(), 0);
    std::vector<std::pair<uint32_t, int>> stack;
    for (uint32_t start = 0; start < nodes.size(); ++start)
    {
        if (state[start])
            continue;
        stack.push_back({start, 0});
        state[start] = 1;
        while (!stack.empty())
        {
            auto& [node, next] = stack.back();
            if (next == kNodeSources)
            {
                state[node] = 2;
                stack.pop_back();
                continue;
            }
            const uint32_t source = nodes[node].sources[next++];
            if (source == kNone || source >= nodes.size())
                continue;
            if (state[source] == 1)
                return true;
            if (state[source] == 0)
            {
                state[source] = 1;
                stack.push_back({source, 0});
            }
        }
    }
    return false;
}

namespace
{
    const char kLinkedMagic[4] = {'S', 'B', 'L', 'K'};
    const uint32_t kLinkedVersion = 1;
    const size_t kLinkedHeader = 12;
}

std::vector<uint8_t> WriteLinked(const LinkedGraph& graph)
{
    ByteWriter w;
    w.Bytes(kLinkedMagic, 4);
    w.U32(kLinkedVersion);
    w.U32(0); // total size, patched below
    w.U32(uint32_t(graph.inputs.size()));
    for (const LinkedInput& in : graph.inputs)
    {
        w.U32(in.identifier);
        w.U32(in.kind);
        for (uint32_t v : in.value)
            w.U32(v);
        w.F32(in.minimum);
        w.F32(in.maximum);
        w.U8(in.constant);
        w.String(in.name);
    }
    w.U32(uint32_t(graph.nodes.size()));
    for (const LinkedNode& n : graph.nodes)
    {
        WriteNodeFields(w, n);
        w.U32(n.sizeInput);
        w.U32(n.seedInput);
    }
    w.U32(uint32_t(graph.outputs.size()));
    for (const LinkedOutput& o : graph.outputs)
    {
        w.U32(o.uid);
        w.U32(o.format);
        w.U32(o.mipmaps);
        for (const LinkedChannel& c : o.channels)
        {
            w.U32(c.node);
            w.U32(c.channel);
            w.F32(c.from);
            w.F32(c.to);
        }
        w.U32(o.levelsUsed);
    }
    std::vector<uint8_t>& bytes = w.Data();
    const uint32_t total = uint32_t(bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes[8 + i] = uint8_t(total >> (8 * i));
    return std::move(bytes);
}

bool ReadLinked(const void* data, size_t size, LinkedGraph& graph)
{
    graph = LinkedGraph();
    if (!data)
        return false;
    if (size == 0)
    {
        // The stated size of the engine's own stored graph.
        ByteReader header(data, kLinkedHeader);
        if (!header.Magic(kLinkedMagic, 4) || header.U32() != kLinkedVersion)
            return false;
        size = header.U32();
        if (size < kLinkedHeader)
            return false;
    }
    ByteReader r(data, size);
    if (!r.Magic(kLinkedMagic, 4) || r.U32() != kLinkedVersion || r.U32() != size)
        return false;
    const uint32_t inputCount = r.U32();
    if (!r.Ok() || inputCount > kMaxLinkedInputs)
        return false;
    graph.inputs.resize(inputCount);
    for (LinkedInput& in : graph.inputs)
    {
        in.identifier = r.U32();
        in.kind = r.U32();
        for (uint32_t& v : in.value)
            v = r.U32();
        in.minimum = r.F32();
        in.maximum = r.F32();
        in.constant = r.U8();
        if (!r.String(in.name, kMaxString) || in.kind > kMaxInputKind || in.constant > 1)
            return false;
    }
    const uint32_t nodeCount = r.U32();
    if (!r.Ok() || nodeCount > kMaxLinkedNodes)
        return false;
    graph.nodes.resize(nodeCount);
    for (uint32_t i = 0; i < nodeCount; ++i)
    {
        LinkedNode& n = graph.nodes[i];
        ReadNodeFields(r, n);
        n.sizeInput = r.U32();
        n.seedInput = r.U32();
        if (!r.Ok() || n.type >= kNodeTypeCount)
            return false;
        // Sources come earlier in the list, so evaluating in order never loops.
        for (uint32_t s : n.sources)
            if (s != kNone && s >= i)
                return false;
        if (!BindingsInBounds(n.bindings, inputCount))
            return false;
        if ((n.sizeInput != kNone && n.sizeInput >= inputCount) || (n.seedInput != kNone && n.seedInput >= inputCount))
            return false;
    }
    const uint32_t outputCount = r.U32();
    if (!r.Ok() || outputCount > kMaxLinkedOutputs)
        return false;
    graph.outputs.resize(outputCount);
    for (LinkedOutput& o : graph.outputs)
    {
        o.uid = r.U32();
        o.format = r.U32();
        o.mipmaps = r.U32();
        for (LinkedChannel& c : o.channels)
        {
            c.node = r.U32();
            c.channel = r.U32();
            c.from = r.F32();
            c.to = r.F32();
            if (c.node >= nodeCount || c.channel > 3)
                return false;
        }
        o.levelsUsed = r.U32();
        if (!r.Ok() || (o.format != Substance_PF_RGBA && o.format != Substance_PF_PVRTC4) || o.levelsUsed > 1)
            return false;
    }
    return r.Ok() && r.AtEnd();
}
}
