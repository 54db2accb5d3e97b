// The linker: pushed package instances, created outputs, fixed inputs and the
// selection, written out as one linked graph (README.md).

#include <algorithm>
#include <array>
#include <set>

#include "Platform/Substance/SubstancePrivate.h"

using namespace SubstanceDetail;
using namespace SubstancePackage;

struct SubstanceLinkerContext
{
    SubstanceLinkerCallbackUIDCollision uidCollision = nullptr;
};

namespace
{
    struct Instance
    {
        Graph graph;
        std::vector<uint32_t> inputIds;   // identifiers after renumbering
        std::vector<uint32_t> outputUids; // UIDs after renumbering
        std::vector<uint8_t> constant;
        std::vector<std::array<int32_t, 4>> constantValue;
    };

    struct CreatedOutput
    {
        uint32_t uid;
        uint32_t format;
        uint32_t mipmaps;
        SubstanceLinkerShuffle shuffle;
    };

    uint32_t NextFree(const std::set<uint32_t>& used)
    {
        return used.empty() ? 1 : *used.rbegin() + 1;
    }

    bool SubstanceLinkerIsIntegerKind(uint32_t kind)
    {
        return kind == 4 || kind >= 8;
    }
}

struct SubstanceLinkerHandle
{
    SubstanceLinkerContext* context = nullptr;
    std::vector<Instance> instances;
    std::vector<CreatedOutput> created;
    std::set<uint32_t> usedInputIds;
    std::set<uint32_t> usedUids;
    std::set<uint32_t> selected;
    std::vector<uint8_t> linked;

    // The pushed output of that UID as (instance, output index).
    bool FindPushed(uint32_t uid, size_t& instance, size_t& output) const
    {
        for (size_t i = 0; i < instances.size(); ++i)
            for (size_t o = 0; o < instances[i].outputUids.size(); ++o)
                if (instances[i].outputUids[o] == uid)
                {
                    instance = i;
                    output = o;
                    return true;
                }
        return false;
    }
    const CreatedOutput* FindCreated(uint32_t uid) const
    {
        for (const CreatedOutput& c : created)
            if (c.uid == uid)
                return &c;
        return nullptr;
    }
    uint32_t Renumber(std::set<uint32_t>& used, uint32_t id, SubstanceLinkerUIDCollisionType type)
    {
        if (used.insert(id).second)
            return id;
        const uint32_t fresh = NextFree(used);
        used.insert(fresh);
        if (context->uidCollision)
            context->uidCollision(this, type, id, fresh);
        return fresh;
    }
};

unsigned int substanceLinkerContextInit(SubstanceLinkerContext** context, unsigned int apiVersion, unsigned int target)
{
    SUBSTANCE_INJECTED_FAILURE("substanceLinkerContextInit")
    (void)target; // one target: the engine's pixel formats
    if (!context)
        return Substance_Error_InvalidParams;
    if (apiVersion != Substance_Linker_Version)
        return Substance_Error_NotSupported;
    *context = new SubstanceLinkerContext();
    return 0;
}

unsigned int substanceLinkerContextSetCallback(SubstanceLinkerContext* context, unsigned int kind, void* callback)
{
    SUBSTANCE_INJECTED_FAILURE("substanceLinkerContextSetCallback")
    if (!context)
        return Substance_Error_InvalidParams;
    if (kind != Substance_Linker_Callback_UIDCollision)
        return Substance_Error_NotSupported;
    context->uidCollision = reinterpret_cast<SubstanceLinkerCallbackUIDCollision>(callback);
    return 0;
}

unsigned int substanceLinkerContextRelease(SubstanceLinkerContext* context)
{
    delete context;
    return 0;
}

unsigned int substanceLinkerHandleInit(SubstanceLinkerHandle** handle, SubstanceLinkerContext* context)
{
    SUBSTANCE_INJECTED_FAILURE("substanceLinkerHandleInit")
    if (!handle || !context)
        return Substance_Error_InvalidParams;
    *handle = new SubstanceLinkerHandle();
    (*handle)->context = context;
    return 0;
}

unsigned int substanceLinkerHandleRelease(SubstanceLinkerHandle* handle)
{
    delete handle;
    return 0;
}

unsigned int substanceLinkerHandlePushAssemblyMemory(SubstanceLinkerHandle* handle, const char* data, size_t size)
{
    SUBSTANCE_INJECTED_FAILURE("substanceLinkerHandlePushAssemblyMemory")
    if (!handle || !data)
        return Substance_Error_InvalidParams;
    Package package;
    if (!Read(data, size, package))
        return Substance_Error_BadData;
    if (handle->instances.size() + package.graphs.size() > kMaxLinkedOutputs)
        return Substance_Error_InvalidParams;
    for (Graph& g : package.graphs)
    {
        Instance instance;
        for (const Input& in : g.inputs)
            instance.inputIds.push_back(handle->Renumber(handle->usedInputIds, in.identifier, Substance_Linker_UIDCollision_Input));
        for (const Output& o : g.outputs)
            instance.outputUids.push_back(handle->Renumber(handle->usedUids, o.uid, Substance_Linker_UIDCollision_Output));
        instance.constant.assign(g.inputs.size(), 0);
        instance.constantValue.assign(g.inputs.size(), {0, 0, 0, 0});
        instance.graph = std::move(g);
        handle->instances.push_back(std::move(instance));
    }
    return 0;
}

unsigned int substanceLinkerHandleCreateOutput(SubstanceLinkerHandle* handle, unsigned int* newUID, unsigned int format,
                                               unsigned int mipmaps, unsigned int flags, const SubstanceLinkerShuffle* shuffle)
{
    SUBSTANCE_INJECTED_FAILURE("substanceLinkerHandleCreateOutput")
    if (!handle || !newUID || !shuffle || flags != 2)
        return Substance_Error_InvalidParams;
    if (format != Substance_PF_RGBA && format != Substance_PF_PVRTC4)
        return Substance_Error_NotSupported;
    if (shuffle->levelsUsed > 1 || handle->created.size() >= kMaxLinkedOutputs)
        return Substance_Error_InvalidParams;
    for (const SubstanceLinkerShuffleChannel& c : shuffle->channels)
    {
        size_t instance, output;
        if (c.channel > 3)
            return Substance_Error_InvalidParams;
        if (!handle->FindPushed(c.sourceUID, instance, output))
            return Substance_Error_UnknownUID;
    }
    const uint32_t uid = NextFree(handle->usedUids);
    handle->usedUids.insert(uid);
    handle->created.push_back({uid, format, mipmaps, *shuffle});
    *newUID = uid;
    return 0;
}

unsigned int substanceLinkerConstifyInput(SubstanceLinkerHandle* handle, unsigned int identifier, const int* values)
{
    SUBSTANCE_INJECTED_FAILURE("substanceLinkerConstifyInput")
    if (!handle || !values)
        return Substance_Error_InvalidParams;
    for (Instance& instance : handle->instances)
        for (size_t i = 0; i < instance.inputIds.size(); ++i)
            if (instance.inputIds[i] == identifier)
            {
                if (instance.graph.inputs[i].kind == 5)
                    return Substance_Error_NotSupported;
                instance.constant[i] = 1;
                std::copy(values, values + 4, instance.constantValue[i].begin());
                return 0;
            }
    return Substance_Error_UnknownUID;
}

unsigned int substanceLinkerHandleSelectOutputs(SubstanceLinkerHandle* handle, unsigned int command, unsigned int uid)
{
    SUBSTANCE_INJECTED_FAILURE("substanceLinkerHandleSelectOutputs")
    if (!handle)
        return Substance_Error_InvalidParams;
    if (command == Substance_Linker_Select_UnselectAll)
    {
        handle->selected.clear();
        return 0;
    }
    if (command != Substance_Linker_Select_Select)
        return Substance_Error_InvalidParams;
    size_t instance, output;
    if (!handle->FindPushed(uid, instance, output) && !handle->FindCreated(uid))
        return Substance_Error_UnknownUID;
    handle->selected.insert(uid);
    return 0;
}

unsigned int substanceLinkerHandleLink(SubstanceLinkerHandle* handle, const unsigned char** linked, size_t* size)
{
    SUBSTANCE_INJECTED_FAILURE("substanceLinkerHandleLink")
    if (!handle || !linked || !size)
        return Substance_Error_InvalidParams;
    // The outputs written: selected pushed and created outputs, and every
    // created output that reads a selected pushed one.
    std::vector<const CreatedOutput*> createdOut;
    std::vector<std::pair<size_t, size_t>> pushedOut;
    for (const CreatedOutput& c : handle->created)
    {
        bool take = handle->selected.count(c.uid) != 0;
        for (const SubstanceLinkerShuffleChannel& ch : c.shuffle.channels)
            take = take || handle->selected.count(ch.sourceUID) != 0;
        if (take)
            createdOut.push_back(&c);
    }
    for (size_t i = 0; i < handle->instances.size(); ++i)
        for (size_t o = 0; o < handle->instances[i].outputUids.size(); ++o)
            if (handle->selected.count(handle->instances[i].outputUids[o]))
                pushedOut.push_back({i, o});
    if (createdOut.empty() && pushedOut.empty())
        return Substance_Error_EmptySelection;

    // Nodes needed, per instance, in the graph's own order after their sources.
    std::vector<std::vector<uint8_t>> needed(handle->instances.size());
    for (size_t i = 0; i < handle->instances.size(); ++i)
        needed[i].assign(handle->instances[i].graph.nodes.size(), 0);
    auto need = [&](size_t instance, uint32_t node) {
        std::vector<uint32_t> stack{node};
        const std::vector<Node>& nodes = handle->instances[instance].graph.nodes;
        while (!stack.empty())
        {
            const uint32_t n = stack.back();
            stack.pop_back();
            if (needed[instance][n])
                continue;
            needed[instance][n] = 1;
            for (uint32_t s : nodes[n].sources)
                if (s != kNone)
                    stack.push_back(s);
        }
    };
    auto pushedNode = [&](uint32_t uid, size_t& instance) {
        size_t output = 0;
        handle->FindPushed(uid, instance, output);
        return handle->instances[instance].graph.outputs[output].node;
    };
    for (auto [i, o] : pushedOut)
        need(i, handle->instances[i].graph.outputs[o].node);
    for (const CreatedOutput* c : createdOut)
        for (const SubstanceLinkerShuffleChannel& ch : c->shuffle.channels)
        {
            size_t instance = 0;
            const uint32_t node = pushedNode(ch.sourceUID, instance);
            need(instance, node);
        }

    LinkedGraph graph;
    std::vector<std::vector<uint32_t>> nodeIndex(handle->instances.size());
    for (size_t i = 0; i < handle->instances.size(); ++i)
    {
        const Instance& instance = handle->instances[i];
        if (std::find(needed[i].begin(), needed[i].end(), 1) == needed[i].end())
            continue;
        const uint32_t firstInput = uint32_t(graph.inputs.size());
        uint32_t sizeInput = kNone, seedInput = kNone;
        for (size_t k = 0; k < instance.graph.inputs.size(); ++k)
        {
            const Input& in = instance.graph.inputs[k];
            LinkedInput li;
            li.identifier = instance.inputIds[k];
            li.kind = in.kind;
            li.name = in.name;
            li.minimum = in.minimum;
            li.maximum = in.maximum;
            li.constant = instance.constant[k];
            for (int c = 0; c < 4; ++c)
            {
                if (SubstanceLinkerIsIntegerKind(in.kind))
                {
                    const float v = in.defaultValue[c];
                    const int32_t asInt = v != v ? 0 : (v >= 2147483647.0f ? INT32_MAX : (v <= -2147483648.0f ? INT32_MIN : int32_t(v)));
                    li.value[c] = uint32_t(li.constant ? instance.constantValue[k][c] : asInt);
                }
                else
                {
                    const float v = li.constant ? float(instance.constantValue[k][c]) : in.defaultValue[c];
                    std::memcpy(&li.value[c], &v, 4);
                }
            }
            if (in.name == "$outputsize" && in.kind == 8)
                sizeInput = firstInput + uint32_t(k);
            if (in.name == "$randomseed" && in.kind == 4)
                seedInput = firstInput + uint32_t(k);
            graph.inputs.push_back(std::move(li));
        }
        nodeIndex[i].assign(instance.graph.nodes.size(), kNone);
        // Emit sources before their users: repeated passes over the graph's
        // order, at most its node count (the package has no cycle).
        bool progress = true;
        while (progress)
        {
            progress = false;
            for (size_t n = 0; n < instance.graph.nodes.size(); ++n)
            {
                if (!needed[i][n] || nodeIndex[i][n] != kNone)
                    continue;
                const Node& node = instance.graph.nodes[n];
                bool ready = true;
                for (uint32_t s : node.sources)
                    ready = ready && (s == kNone || nodeIndex[i][s] != kNone);
                if (!ready)
                    continue;
                LinkedNode ln;
                ln.type = node.type;
                for (int s = 0; s < kNodeSources; ++s)
                    ln.sources[s] = node.sources[s] == kNone ? kNone : nodeIndex[i][node.sources[s]];
                std::copy(std::begin(node.params), std::end(node.params), ln.params);
                for (int p = 0; p < kNodeParams; ++p)
                {
                    const uint32_t b = node.bindings[p];
                    ln.bindings[p] = (b & 0xFFFF) == 0 ? 0 : Bind(firstInput + (b & 0xFFFF) - 1, b >> 16);
                }
                ln.sizeInput = sizeInput;
                ln.seedInput = seedInput;
                nodeIndex[i][n] = uint32_t(graph.nodes.size());
                graph.nodes.push_back(ln);
                progress = true;
            }
        }
    }
    if (graph.nodes.size() > kMaxLinkedNodes || graph.inputs.size() > kMaxLinkedInputs)
        return Substance_Error_InvalidParams;
    for (auto [i, o] : pushedOut)
    {
        LinkedOutput lo;
        lo.uid = handle->instances[i].outputUids[o];
        const uint32_t node = nodeIndex[i][handle->instances[i].graph.outputs[o].node];
        for (uint32_t c = 0; c < 4; ++c)
            lo.channels[c] = {node, c, 0.0f, 1.0f};
        graph.outputs.push_back(lo);
    }
    for (const CreatedOutput* c : createdOut)
    {
        LinkedOutput lo;
        lo.uid = c->uid;
        lo.format = c->format;
        lo.mipmaps = c->mipmaps;
        lo.levelsUsed = c->shuffle.levelsUsed;
        for (int k = 0; k < 4; ++k)
        {
            const SubstanceLinkerShuffleChannel& ch = c->shuffle.channels[k];
            size_t instance = 0;
            const uint32_t node = pushedNode(ch.sourceUID, instance);
            lo.channels[k] = {nodeIndex[instance][node], ch.channel, ch.from, ch.to};
        }
        graph.outputs.push_back(lo);
    }
    handle->linked = WriteLinked(graph);
    *linked = handle->linked.data();
    *size = handle->linked.size();
    return 0;
}
