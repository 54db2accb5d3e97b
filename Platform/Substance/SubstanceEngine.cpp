// The engine: a handle over a checked linked graph, its input values, the
// requested outputs, and the node images kept between starts within the
// memory budget. Node formulas are in README.md.

#include <algorithm>
#include <array>
#include <cmath>

#include "Platform/Substance/SubstancePrivate.h"
#include "Runtime/Terrain/PerlinNoise.h"

using namespace SubstanceDetail;
using namespace SubstancePackage;

struct SubstanceContext
{
    SubstanceCallbacks callbacks{};
};

namespace
{
    struct NodeImage
    {
        std::vector<uint8_t> pixels; // RGBA8, rows top to bottom
        int width = 0;
        int height = 0;
        std::vector<uint32_t> versions; // of the node's inputs when computed
        bool valid = false;
    };

    bool IsIntegerKind(uint32_t kind)
    {
        return kind == 4 || kind >= 8;
    }

    int ComponentCount(uint32_t kind)
    {
        static const int counts[11] = {1, 2, 3, 4, 1, 0, 0, 0, 2, 3, 4};
        return kind <= 10 ? counts[kind] : 0;
    }

    int ClampLog2(int32_t v)
    {
        return v < 0 ? 0 : (v > int32_t(kMaxLog2Size) ? int32_t(kMaxLog2Size) : v);
    }
}

struct SubstanceHandle_
{
    SubstanceContext* context = nullptr;
    void* userData = nullptr;
    LinkedGraph graph;
    std::vector<uint32_t> publicInputs;           // descriptor index -> linked input (constants have none)
    std::vector<std::array<uint32_t, 4>> values;  // current values, raw words
    std::vector<uint32_t> versions;               // bumped on every change
    std::vector<SubstanceTextureInput> images;    // last pushed record per input
    std::vector<uint8_t> hasImage;
    std::vector<std::vector<uint32_t>> nodeInputs; // every input a node depends on, through its sources
    std::vector<NodeImage> cache;
    std::vector<uint32_t> pending;                // output indices requested
    uint64_t budget = 0;                          // 0: no budget

    float Param(const LinkedNode& node, int p) const
    {
        const uint32_t b = node.bindings[p];
        if ((b & 0xFFFF) == 0)
            return node.params[p];
        const uint32_t input = (b & 0xFFFF) - 1, component = b >> 16;
        const uint32_t word = values[input][component];
        if (IsIntegerKind(graph.inputs[input].kind))
            return float(int32_t(word));
        float f;
        std::memcpy(&f, &word, 4);
        return f;
    }
    void NodeSize(const LinkedNode& node, int& width, int& height) const
    {
        if (node.sizeInput == kNone)
        {
            width = height = 256;
            return;
        }
        width = 1 << ClampLog2(int32_t(values[node.sizeInput][0]));
        height = 1 << ClampLog2(int32_t(values[node.sizeInput][1]));
    }
    bool UpToDate(uint32_t n) const
    {
        const NodeImage& image = cache[n];
        if (!image.valid)
            return false;
        for (size_t k = 0; k < nodeInputs[n].size(); ++k)
            if (image.versions[k] != versions[nodeInputs[n][k]])
                return false;
        return true;
    }
    void Evaluate(uint32_t n);
    void Compute(uint32_t n, NodeImage& out);
};

namespace
{
    // The source's texel nearest to (x, y) of a width x height image.
    inline const uint8_t* Sample(const NodeImage& source, int x, int y, int width, int height)
    {
        if (source.width == width && source.height == height)
            return &source.pixels[(size_t(y) * width + x) * 4];
        const int sx = int(int64_t(x) * source.width / width), sy = int(int64_t(y) * source.height / height);
        return &source.pixels[(size_t(sy) * source.width + sx) * 4];
    }

    const uint8_t kTransparent[4] = {0, 0, 0, 0};
}

void SubstanceHandle_::Evaluate(uint32_t n)
{
    // Sources have lower indices; evaluate the missing ones first, in order.
    std::vector<uint32_t> order;
    std::vector<uint32_t> stack{n};
    std::vector<uint8_t> seen(graph.nodes.size(), 0);
    while (!stack.empty())
    {
        const uint32_t k = stack.back();
        stack.pop_back();
        if (seen[k] || UpToDate(k))
            continue;
        seen[k] = 1;
        order.push_back(k);
        for (uint32_t s : graph.nodes[k].sources)
            if (s != kNone)
                stack.push_back(s);
    }
    std::sort(order.begin(), order.end());
    for (uint32_t k : order)
    {
        NodeImage& image = cache[k];
        Compute(k, image);
        image.versions.resize(nodeInputs[k].size());
        for (size_t i = 0; i < nodeInputs[k].size(); ++i)
            image.versions[i] = versions[nodeInputs[k][i]];
        image.valid = true;
    }
}

void SubstanceHandle_::Compute(uint32_t n, NodeImage& out)
{
    const LinkedNode& node = graph.nodes[n];
    int width, height;
    NodeSize(node, width, height);
    out.width = width;
    out.height = height;
    out.pixels.resize(size_t(width) * height * 4);
    uint8_t* dst = out.pixels.data();
    const NodeImage* a = node.sources[0] != kNone ? &cache[node.sources[0]] : nullptr;
    const NodeImage* b = node.sources[1] != kNone ? &cache[node.sources[1]] : nullptr;
    const float invW = 1.0f / float(width), invH = 1.0f / float(height);
    switch (node.type)
    {
        case kNodeUniformColor:
        {
            const uint8_t c[4] = {Quantize(Param(node, 0)), Quantize(Param(node, 1)), Quantize(Param(node, 2)), Quantize(Param(node, 3))};
            for (size_t i = 0; i < size_t(width) * height; ++i)
                std::memcpy(dst + i * 4, c, 4);
            break;
        }
        case kNodePerlinNoise:
        {
            const float scale = Param(node, 0), persistence = Param(node, 2);
            const float p1 = Param(node, 1);
            const int octaves = p1 >= 1.0f ? (p1 >= 8.0f ? 8 : int(p1)) : 1;
            const float seed = node.seedInput == kNone ? 0.0f : float(int32_t(values[node.seedInput][0]));
            const float offset = seed * 17.0f;
            float amplitudes[8], frequencies[8], total = 0;
            for (int k = 0; k < octaves; ++k)
            {
                amplitudes[k] = k == 0 ? 1.0f : amplitudes[k - 1] * persistence;
                frequencies[k] = k == 0 ? scale : frequencies[k - 1] * 2.0f;
                total += amplitudes[k];
            }
            for (int y = 0; y < height; ++y)
            {
                const float v = (float(y) + 0.5f) * invH;
                for (int x = 0; x < width; ++x)
                {
                    const float u = (float(x) + 0.5f) * invW;
                    float sum = 0;
                    for (int k = 0; k < octaves; ++k)
                        sum += amplitudes[k] * PerlinNoise::NoiseNormalized(u * frequencies[k] + offset, v * frequencies[k] + offset);
                    const uint8_t g = Quantize(total != 0.0f ? sum / total : 0.0f);
                    uint8_t* t = dst + (size_t(y) * width + x) * 4;
                    t[0] = t[1] = t[2] = g;
                    t[3] = 255;
                }
            }
            break;
        }
        case kNodeLinearGradient:
        {
            float from[4], to[4];
            for (int c = 0; c < 4; ++c)
            {
                from[c] = Param(node, c);
                to[c] = Param(node, 4 + c);
            }
            const float dx = Param(node, 8), dy = Param(node, 9);
            for (int y = 0; y < height; ++y)
            {
                const float v = (float(y) + 0.5f) * invH;
                for (int x = 0; x < width; ++x)
                {
                    const float u = (float(x) + 0.5f) * invW;
                    const float t = Clamp01(u * dx + v * dy);
                    uint8_t* texel = dst + (size_t(y) * width + x) * 4;
                    for (int c = 0; c < 4; ++c)
                        texel[c] = Quantize(from[c] + (to[c] - from[c]) * t);
                }
            }
            break;
        }
        case kNodeBlend:
        {
            const uint32_t o = Quantize(Param(node, 0));
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    const uint8_t* ta = a ? Sample(*a, x, y, width, height) : kTransparent;
                    const uint8_t* tb = b ? Sample(*b, x, y, width, height) : kTransparent;
                    uint8_t* texel = dst + (size_t(y) * width + x) * 4;
                    for (int c = 0; c < 4; ++c)
                        texel[c] = uint8_t((ta[c] * (255 - o) + tb[c] * o + 127) / 255);
                }
            break;
        }
        case kNodeLevels:
        {
            const float lo = Param(node, 0), hi = Param(node, 1), outLo = Param(node, 2), outHi = Param(node, 3);
            uint8_t table[256];
            for (int c = 0; c < 256; ++c)
            {
                const float x = float(c) / 255.0f;
                const float t = hi > lo ? Clamp01((x - lo) / (hi - lo)) : (x >= lo ? 1.0f : 0.0f);
                table[c] = Quantize(outLo + (outHi - outLo) * t);
            }
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    const uint8_t* ta = a ? Sample(*a, x, y, width, height) : kTransparent;
                    uint8_t* texel = dst + (size_t(y) * width + x) * 4;
                    texel[0] = table[ta[0]];
                    texel[1] = table[ta[1]];
                    texel[2] = table[ta[2]];
                    texel[3] = ta[3];
                }
            break;
        }
        case kNodeNormalFromHeight:
        {
            const float intensity = Param(node, 0);
            auto h = [&](int x, int y) {
                x = (x + width) % width;
                y = (y + height) % height;
                return a ? float(Sample(*a, x, y, width, height)[0]) / 255.0f : 0.0f;
            };
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    const float dx = (h(x + 1, y) - h(x - 1, y)) * intensity;
                    const float dy = (h(x, y + 1) - h(x, y - 1)) * intensity;
                    const float length = std::sqrt(dx * dx + dy * dy + 1.0f);
                    uint8_t* texel = dst + (size_t(y) * width + x) * 4;
                    texel[0] = Quantize(-dx / length * 0.5f + 0.5f);
                    texel[1] = Quantize(-dy / length * 0.5f + 0.5f);
                    texel[2] = Quantize(1.0f / length * 0.5f + 0.5f);
                    texel[3] = 255;
                }
            break;
        }
        case kNodeImageInput:
        {
            const uint32_t b0 = node.bindings[0];
            const uint32_t input = (b0 & 0xFFFF) == 0 ? kNone : (b0 & 0xFFFF) - 1;
            const SubstanceTextureInput* record = nullptr;
            if (input != kNone && graph.inputs[input].kind == 5)
            {
                if (context->callbacks.inputImage)
                {
                    uint32_t index = 0;
                    while (index < publicInputs.size() && publicInputs[index] != input)
                        ++index;
                    context->callbacks.inputImage(this, index, userData, hasImage[input] ? &images[input] : nullptr);
                }
                if (hasImage[input])
                    record = &images[input];
            }
            const bool readable = record && record->buffer && record->pixelFormat == Substance_PF_RGBA && record->level0Width > 0 &&
                                  record->level0Height > 0 &&
                                  record->bufferSize >= size_t(record->level0Width) * record->level0Height * 4;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    uint8_t* texel = dst + (size_t(y) * width + x) * 4;
                    if (!readable)
                    {
                        std::memcpy(texel, kTransparent, 4);
                        continue;
                    }
                    const int iw = record->level0Width, ih = record->level0Height;
                    const int sx = int(int64_t(x) * iw / width), sy = int(int64_t(y) * ih / height);
                    std::memcpy(texel, static_cast<const uint8_t*>(record->buffer) + (size_t(sy) * iw + sx) * 4, 4);
                }
            break;
        }
    }
}

unsigned int substanceContextInit(SubstanceContext** context, const SubstanceCallbacks* callbacks)
{
    SUBSTANCE_INJECTED_FAILURE("substanceContextInit")
    if (!context || !callbacks || !callbacks->outputCompleted || !callbacks->malloc)
        return Substance_Error_InvalidParams;
    *context = new SubstanceContext();
    (*context)->callbacks = *callbacks;
    return 0;
}

unsigned int substanceContextRelease(SubstanceContext* context)
{
    delete context;
    return 0;
}

unsigned int substanceHandleSwitchHard(SubstanceHandle_* handle, unsigned int flags, const SubstanceHardResources* resources,
                                       void* reserved, unsigned int reservedSize)
{
    SUBSTANCE_INJECTED_FAILURE("substanceHandleSwitchHard")
    (void)flags;
    (void)reserved;
    (void)reservedSize;
    if (!handle || !resources)
        return Substance_Error_InvalidParams;
    uint64_t budget = 0;
    for (int i = 0; i < 8; ++i)
        budget |= uint64_t(resources->bytes[72 + i]) << (8 * i);
    handle->budget = budget;
    return 0;
}

unsigned int substanceHandleInit(SubstanceHandle_** handle, SubstanceContext* context, const void* linked, size_t size,
                                 const SubstanceHardResources* resources)
{
    SUBSTANCE_INJECTED_FAILURE("substanceHandleInit")
    if (!handle || !context || !linked)
        return Substance_Error_InvalidParams;
    LinkedGraph graph;
    if (!ReadLinked(linked, size, graph))
        return Substance_Error_BadData;
    SubstanceHandle_* h = new SubstanceHandle_();
    h->context = context;
    h->graph = std::move(graph);
    const size_t inputs = h->graph.inputs.size();
    h->values.resize(inputs);
    h->versions.assign(inputs, 0);
    h->images.assign(inputs, SubstanceTextureInput{});
    h->hasImage.assign(inputs, 0);
    for (size_t i = 0; i < inputs; ++i)
    {
        std::copy(std::begin(h->graph.inputs[i].value), std::end(h->graph.inputs[i].value), h->values[i].begin());
        if (!h->graph.inputs[i].constant)
            h->publicInputs.push_back(uint32_t(i));
    }
    // A node's inputs: its own bindings, size and seed, and its sources'.
    const size_t nodes = h->graph.nodes.size();
    h->nodeInputs.resize(nodes);
    for (size_t n = 0; n < nodes; ++n)
    {
        const LinkedNode& node = h->graph.nodes[n];
        std::vector<uint32_t>& deps = h->nodeInputs[n];
        for (uint32_t b : node.bindings)
            if ((b & 0xFFFF) != 0)
                deps.push_back((b & 0xFFFF) - 1);
        if (node.sizeInput != kNone)
            deps.push_back(node.sizeInput);
        if (node.seedInput != kNone && node.type == kNodePerlinNoise)
            deps.push_back(node.seedInput);
        for (uint32_t s : node.sources)
            if (s != kNone)
                deps.insert(deps.end(), h->nodeInputs[s].begin(), h->nodeInputs[s].end());
        std::sort(deps.begin(), deps.end());
        deps.erase(std::unique(deps.begin(), deps.end()), deps.end());
    }
    h->cache.resize(nodes);
    if (resources)
        substanceHandleSwitchHard(h, 0, resources, nullptr, 0);
    *handle = h;
    return 0;
}

unsigned int substanceHandleSetUserData(SubstanceHandle_* handle, void* userData)
{
    SUBSTANCE_INJECTED_FAILURE("substanceHandleSetUserData")
    if (!handle)
        return Substance_Error_InvalidParams;
    handle->userData = userData;
    return 0;
}

unsigned int substanceHandleGetInputDesc(SubstanceHandle_* handle, unsigned int index, SubstanceInputDesc* desc)
{
    SUBSTANCE_INJECTED_FAILURE("substanceHandleGetInputDesc")
    if (!handle || !desc || index >= handle->publicInputs.size())
        return Substance_Error_InvalidParams;
    const LinkedInput& in = handle->graph.inputs[handle->publicInputs[index]];
    desc->inputId = in.identifier;
    desc->inputType = in.kind;
    desc->identifier = in.name.c_str();
    for (int c = 0; c < 4; ++c)
    {
        if (IsIntegerKind(in.kind))
            desc->defaultValue[c] = float(int32_t(in.value[c]));
        else
            std::memcpy(&desc->defaultValue[c], &in.value[c], 4);
    }
    desc->minimum = in.minimum;
    desc->maximum = in.maximum;
    return 0;
}

unsigned int substanceHandlePushSetInput(SubstanceHandle_* handle, unsigned int flags, unsigned int index, unsigned int type,
                                         const void* value, void* reserved)
{
    SUBSTANCE_INJECTED_FAILURE("substanceHandlePushSetInput")
    (void)reserved;
    if (!handle || index >= handle->publicInputs.size())
        return Substance_Error_InvalidParams;
    const uint32_t input = handle->publicInputs[index];
    const LinkedInput& in = handle->graph.inputs[input];
    if (type != in.kind)
        return Substance_Error_InvalidParams;
    if (flags & Substance_PushOpt_HintOnly)
        return 0;
    if (flags != 0 || !value)
        return Substance_Error_InvalidParams;
    if (in.kind == 5)
    {
        std::memcpy(&handle->images[input], value, sizeof(SubstanceTextureInput));
        handle->hasImage[input] = 1;
        ++handle->versions[input];
        return 0;
    }
    const int count = ComponentCount(in.kind);
    if (count == 0)
        return Substance_Error_NotSupported;
    std::array<uint32_t, 4> words = handle->values[input];
    std::memcpy(words.data(), value, size_t(count) * 4);
    if (words != handle->values[input])
    {
        handle->values[input] = words;
        ++handle->versions[input];
    }
    return 0;
}

unsigned int substanceHandlePushOutputs(SubstanceHandle_* handle, unsigned int flags, const unsigned int* uids, unsigned int count,
                                        size_t jobUserData)
{
    SUBSTANCE_INJECTED_FAILURE("substanceHandlePushOutputs")
    (void)jobUserData;
    if (!handle || (count && !uids) || (flags & ~Substance_PushOpt_HintOnly) != Substance_PushOpt_Outputs)
        return Substance_Error_InvalidParams;
    std::vector<uint32_t> found;
    for (unsigned int i = 0; i < count; ++i)
    {
        uint32_t k = 0;
        while (k < handle->graph.outputs.size() && handle->graph.outputs[k].uid != uids[i])
            ++k;
        if (k == handle->graph.outputs.size())
            return Substance_Error_UnknownUID;
        found.push_back(k);
    }
    if (flags & Substance_PushOpt_HintOnly)
        return 0;
    for (uint32_t k : found)
        if (std::find(handle->pending.begin(), handle->pending.end(), k) == handle->pending.end())
            handle->pending.push_back(k);
    return 0;
}

unsigned int substanceHandleFlush(SubstanceHandle_* handle)
{
    SUBSTANCE_INJECTED_FAILURE("substanceHandleFlush")
    if (!handle)
        return Substance_Error_InvalidParams;
    handle->pending.clear();
    return 0;
}

namespace
{
    // Level l + 1 from level l: each texel the floor of the mean of its 2 x 2
    // (edges repeat on a side of 1).
    void Downsample(const uint8_t* src, int width, int height, uint8_t* dst)
    {
        const int w = std::max(1, width / 2), h = std::max(1, height / 2);
        for (int y = 0; y < h; ++y)
        {
            const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
            for (int x = 0; x < w; ++x)
            {
                const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
                const uint8_t* p[4] = {src + (size_t(y0) * width + x0) * 4, src + (size_t(y0) * width + x1) * 4,
                                       src + (size_t(y1) * width + x0) * 4, src + (size_t(y1) * width + x1) * 4};
                for (int c = 0; c < 4; ++c)
                    dst[(size_t(y) * w + x) * 4 + c] = uint8_t((p[0][c] + p[1][c] + p[2][c] + p[3][c]) / 4);
            }
        }
    }

    int FullChain(int width, int height)
    {
        int levels = 1;
        for (int s = std::max(width, height); s > 1; s >>= 1)
            ++levels;
        return levels;
    }
}

unsigned int substanceHandleStart(SubstanceHandle_* handle, unsigned int flags)
{
    SUBSTANCE_INJECTED_FAILURE("substanceHandleStart")
    (void)flags;
    if (!handle)
        return Substance_Error_InvalidParams;
    const std::vector<uint32_t> outputs = std::move(handle->pending);
    handle->pending.clear();
    unsigned int result = 0;
    std::vector<uint8_t> scratch; // the RGBA8 chain a PVRTC output is encoded from
    for (uint32_t k : outputs)
    {
        const LinkedOutput& output = handle->graph.outputs[k];
        for (const LinkedChannel& c : output.channels)
            handle->Evaluate(c.node);
        const NodeImage& first = handle->cache[output.channels[0].node];
        const int width = first.width, height = first.height;
        const int full = FullChain(width, height);
        const int mips = output.mipmaps == 0 ? full : int(std::min<uint32_t>(output.mipmaps, uint32_t(full)));
        size_t rgbaBytes = 0, outBytes = 0;
        for (int l = 0; l < mips; ++l)
        {
            const int w = std::max(1, width >> l), h = std::max(1, height >> l);
            rgbaBytes += size_t(w) * h * 4;
            outBytes += output.format == Substance_PF_PVRTC4 ? PVRTC4Size(w, h) : size_t(w) * h * 4;
        }
        uint8_t* buffer = static_cast<uint8_t*>(handle->context->callbacks.malloc(outBytes, 16));
        if (!buffer)
        {
            result = Substance_Error_OutOfMemory;
            break;
        }
        // Every level as RGBA8: in the buffer itself, or for PVRTC in the
        // scratch chain that is then encoded level by level.
        uint8_t* rgba = buffer;
        if (output.format == Substance_PF_PVRTC4)
        {
            scratch.resize(rgbaBytes);
            rgba = scratch.data();
        }
        bool straight = !output.levelsUsed && first.width == width && first.height == height;
        for (uint32_t c = 0; c < 4; ++c)
            straight = straight && output.channels[c].node == output.channels[0].node && output.channels[c].channel == c;
        if (straight)
            std::memcpy(rgba, first.pixels.data(), size_t(width) * height * 4);
        else
            for (int c = 0; c < 4; ++c)
            {
                const LinkedChannel& ch = output.channels[c];
                const NodeImage& source = handle->cache[ch.node];
                const bool identity = !output.levelsUsed || (ch.from == 0.0f && ch.to == 1.0f);
                const bool inverted = output.levelsUsed && ch.from == 1.0f && ch.to == 0.0f;
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                    {
                        const uint8_t v = Sample(source, x, y, width, height)[ch.channel];
                        rgba[(size_t(y) * width + x) * 4 + c] =
                            identity ? v : (inverted ? uint8_t(255 - v) : Quantize(ch.from + (ch.to - ch.from) * (float(v) / 255.0f)));
                    }
            }
        size_t offset = 0;
        for (int l = 1; l < mips; ++l)
        {
            const int w = std::max(1, width >> (l - 1)), h = std::max(1, height >> (l - 1));
            Downsample(rgba + offset, w, h, rgba + offset + size_t(w) * h * 4);
            offset += size_t(w) * h * 4;
        }
        if (output.format == Substance_PF_PVRTC4)
        {
            size_t src = 0, dst = 0;
            for (int l = 0; l < mips; ++l)
            {
                const int w = std::max(1, width >> l), h = std::max(1, height >> l);
                EncodePVRTC4(rgba + src, w, h, buffer + dst);
                src += size_t(w) * h * 4;
                dst += PVRTC4Size(w, h);
            }
        }
        SubstanceTexture_ texture{buffer, uint16_t(width), uint16_t(height), uint8_t(output.format), 0, uint8_t(mips)};
        handle->context->callbacks.outputCompleted(handle, output.uid, handle->userData, &texture);
    }
    // Keep what fits the budget for the next start, in node order.
    uint64_t kept = 0;
    for (NodeImage& image : handle->cache)
    {
        if (!image.valid)
            continue;
        const uint64_t bytes = image.pixels.size();
        if (handle->budget != 0 && kept + bytes > handle->budget)
        {
            image.valid = false;
            std::vector<uint8_t>().swap(image.pixels);
            continue;
        }
        kept += bytes;
    }
    return result;
}

unsigned int substanceHandleRelease(SubstanceHandle_* handle)
{
    delete handle;
    return 0;
}
