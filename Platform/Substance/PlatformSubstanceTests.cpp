#include "Platform/Substance/Substance.h"
#include "Platform/Substance/SubstancePackage.h"
#include "Platform/Substance/SubstancePrivate.h"
#include "Platform/Substance/Testing/CountingSubstanceContext.h"
#include "Platform/Substance/Testing/SubstanceFailures.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Terrain/PerlinNoise.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <random>

using namespace SubstancePackage;

namespace
{
// ---- formulas as README.md states them (Q and clamp01 the kit's own) ----
const auto& Q = SubstanceDetail::Quantize;
const auto& C01 = SubstanceDetail::Clamp01;
float U(int x, int w)
{
    return (float(x) + 0.5f) / float(w);
}

// A graph "g" with "$outputsize" (identifier 1), "$randomseed" (2), a float4
// input "color" (3) and an image input "image" (4); its nodes and outputs
// come from the caller.
Graph MakeGraph(int log2Size, std::vector<Node> nodes, std::vector<Output> outputs, int seed = 0)
{
    Graph g;
    g.prototypeName = "g";
    Input size;
    size.identifier = 1;
    size.name = "$outputsize";
    size.kind = 8;
    size.defaultValue[0] = size.defaultValue[1] = float(log2Size);
    Input randomSeed;
    randomSeed.identifier = 2;
    randomSeed.name = "$randomseed";
    randomSeed.kind = 4;
    randomSeed.defaultValue[0] = float(seed);
    Input color;
    color.identifier = 3;
    color.name = "color";
    color.kind = 3;
    Input image;
    image.identifier = 4;
    image.name = "image";
    image.kind = 5;
    g.inputs = {size, randomSeed, color, image};
    g.nodes = std::move(nodes);
    g.outputs = std::move(outputs);
    return g;
}

Node MakeNode(uint32_t type, std::vector<float> params, uint32_t a = kNone, uint32_t b = kNone)
{
    Node n;
    n.type = type;
    n.sources[0] = a;
    n.sources[1] = b;
    for (size_t i = 0; i < params.size(); ++i)
        n.params[i] = params[i];
    return n;
}

std::vector<uint8_t> PackageOf(std::vector<Graph> graphs)
{
    Package p;
    p.graphs = std::move(graphs);
    return Write(p);
}

SubstanceLinkerShuffle Identity(uint32_t uid)
{
    SubstanceLinkerShuffle s{};
    for (uint32_t c = 0; c < 4; ++c)
        s.channels[c] = {uid, c, 0.0f, 1.0f};
    return s;
}

// One link of the package with one created output per listed UID.
struct Linked
{
    SubstanceLinkerContext* context = nullptr;
    SubstanceLinkerHandle* linker = nullptr;
    std::vector<unsigned int> outputs;
    const unsigned char* bytes = nullptr;
    size_t size = 0;
    std::vector<std::pair<unsigned int, std::pair<unsigned int, unsigned int>>> collisions;

    static Linked* s_Current;
    static void OnCollision(SubstanceLinkerHandle*, SubstanceLinkerUIDCollisionType type, unsigned int previous, unsigned int next)
    {
        s_Current->collisions.push_back({type, {previous, next}});
    }

    Linked()
    {
        s_Current = this;
        EXPECT_EQ(0u, substanceLinkerContextInit(&context, Substance_Linker_Version, 27));
        EXPECT_EQ(0u, substanceLinkerContextSetCallback(context, Substance_Linker_Callback_UIDCollision, (void*)&OnCollision));
        EXPECT_EQ(0u, substanceLinkerHandleInit(&linker, context));
    }
    ~Linked()
    {
        substanceLinkerHandleRelease(linker);
        substanceLinkerContextRelease(context);
    }
    unsigned int Push(const std::vector<uint8_t>& package)
    {
        return substanceLinkerHandlePushAssemblyMemory(linker, reinterpret_cast<const char*>(package.data()), package.size());
    }
    unsigned int Create(const SubstanceLinkerShuffle& shuffle, unsigned int format = 0, unsigned int mipmaps = 1)
    {
        unsigned int uid = 0;
        const unsigned int result = substanceLinkerHandleCreateOutput(linker, &uid, format, mipmaps, 2, &shuffle);
        if (result == 0)
            outputs.push_back(uid);
        return result;
    }
    unsigned int Link(std::vector<unsigned int> select)
    {
        EXPECT_EQ(0u, substanceLinkerHandleSelectOutputs(linker, Substance_Linker_Select_UnselectAll, 0));
        for (unsigned int uid : select)
            EXPECT_EQ(0u, substanceLinkerHandleSelectOutputs(linker, Substance_Linker_Select_Select, uid));
        return substanceLinkerHandleLink(linker, &bytes, &size);
    }
};
Linked* Linked::s_Current = nullptr;

struct Engine
{
    CountingSubstanceContext context;
    SubstanceHandle_* handle = nullptr;

    bool Load(const unsigned char* bytes, size_t size)
    {
        if (substanceHandleInit(&handle, context.Get(), bytes, size, nullptr) != 0)
            return false;
        context.Attach(handle);
        return true;
    }
    ~Engine()
    {
        if (handle)
            substanceHandleRelease(handle);
    }
    void SetBudget(uint64_t bytes)
    {
        SubstanceHardResources r{};
        for (int i = 0; i < 8; ++i)
            r.bytes[72 + i] = uint8_t(bytes >> (8 * i));
        ASSERT_EQ(0u, substanceHandleSwitchHard(handle, 0, &r, nullptr, 0));
    }
    void Generate(std::vector<unsigned int> uids)
    {
        context.ClearOutputs();
        ASSERT_EQ(0u, substanceHandlePushOutputs(handle, 2, uids.data(), unsigned(uids.size()), 0));
        ASSERT_EQ(0u, substanceHandleStart(handle, 0));
    }
    unsigned int DescIndex(unsigned int identifier)
    {
        SubstanceInputDesc desc;
        for (unsigned int i = 0; substanceHandleGetInputDesc(handle, i, &desc) == 0; ++i)
            if (desc.inputId == identifier)
                return i;
        return kNone;
    }
};

// Links the graph's outputs of those UIDs, each through an identity RGBA8
// output, and loads the linked graph.
void LinkAndLoad(Linked& link, Engine& engine, const Graph& graph, const std::vector<unsigned int>& uids)
{
    ASSERT_EQ(0u, link.Push(PackageOf({graph})));
    for (unsigned int uid : uids)
        ASSERT_EQ(0u, link.Create(Identity(uid)));
    ASSERT_EQ(0u, link.Link(uids));
    ASSERT_TRUE(engine.Load(link.bytes, link.size));
}

// Links the graph's output 100 through an identity RGBA8 output, generates it
// and returns its level 0.
std::vector<uint8_t> Render(const Graph& graph, std::function<void(Engine&)> setUp = {})
{
    Linked link;
    Engine engine;
    LinkAndLoad(link, engine, graph, {100});
    if (setUp)
        setUp(engine);
    engine.Generate({link.outputs[0]});
    EXPECT_EQ(1u, engine.context.Outputs().size());
    if (engine.context.Outputs().empty())
        return {};
    return engine.context.Outputs()[0].bytes;
}

struct FormulaCase
{
    const char* name;
    std::vector<Node> nodes;
    int seed;
    // Expected RGBA of texel (x, y) of a 16 x 16 image.
    std::function<std::array<uint8_t, 4>(int x, int y)> expected;
};

std::array<uint8_t, 4> Noise(int x, int y, float scale, int octaves, float persistence, int seed)
{
    float sum = 0, total = 0, amp = 1, freq = scale;
    for (int k = 0; k < octaves; ++k)
    {
        sum += amp * PerlinNoise::NoiseNormalized(U(x, 16) * freq + float(seed) * 17.0f, U(y, 16) * freq + float(seed) * 17.0f);
        total += amp;
        amp *= persistence;
        freq *= 2;
    }
    const uint8_t g = Q(total != 0 ? sum / total : 0);
    return {g, g, g, 255};
}

std::array<uint8_t, 4> Gradient(int x, int y, const float from[4], const float to[4], float dx, float dy)
{
    const float t = C01(U(x, 16) * dx + U(y, 16) * dy);
    std::array<uint8_t, 4> out;
    for (int c = 0; c < 4; ++c)
        out[c] = Q(from[c] + (to[c] - from[c]) * t);
    return out;
}

uint8_t Level(uint8_t c, float lo, float hi, float outLo, float outHi)
{
    const float x = float(c) / 255.0f;
    const float t = hi > lo ? C01((x - lo) / (hi - lo)) : (x >= lo ? 1.0f : 0.0f);
    return Q(outLo + (outHi - outLo) * t);
}

const float kFrom[4] = {0.1f, 0.9f, 0.0f, 1.0f};
const float kTo[4] = {0.8f, 0.2f, 1.0f, 0.5f};

std::vector<FormulaCase> FormulaCases()
{
    const std::vector<float> gradient = {kFrom[0], kFrom[1], kFrom[2], kFrom[3], kTo[0], kTo[1], kTo[2], kTo[3], 1.0f, 0.5f};
    return {
        {"uniform", {MakeNode(kNodeUniformColor, {0.2f, 0.5f, 1.5f, -1.0f})}, 0, [](int, int) { return std::array<uint8_t, 4>{51, 128, 255, 0}; }},
        {"noise, one octave", {MakeNode(kNodePerlinNoise, {4.0f, 1.0f, 0.5f})}, 0, [](int x, int y) { return Noise(x, y, 4.0f, 1, 0.5f, 0); }},
        {"noise, octaves and seed", {MakeNode(kNodePerlinNoise, {2.5f, 5.0f, 0.6f})}, 7, [](int x, int y) { return Noise(x, y, 2.5f, 5, 0.6f, 7); }},
        {"noise, octaves clamped to 8", {MakeNode(kNodePerlinNoise, {1.0f, 40.0f, 0.9f})}, 0, [](int x, int y) { return Noise(x, y, 1.0f, 8, 0.9f, 0); }},
        {"noise, amplitudes summing to 0", {MakeNode(kNodePerlinNoise, {3.0f, 2.0f, -1.0f})}, 0, [](int, int) { return std::array<uint8_t, 4>{0, 0, 0, 255}; }},
        {"gradient", {MakeNode(kNodeLinearGradient, gradient)}, 0, [](int x, int y) { return Gradient(x, y, kFrom, kTo, 1.0f, 0.5f); }},
        {"blend of a gradient over a colour",
         {MakeNode(kNodeUniformColor, {1.0f, 0.0f, 0.0f, 1.0f}), MakeNode(kNodeLinearGradient, gradient), MakeNode(kNodeBlend, {0.3f}, 0, 1)},
         0,
         [](int x, int y) {
             const std::array<uint8_t, 4> a{255, 0, 0, 255}, b = Gradient(x, y, kFrom, kTo, 1.0f, 0.5f);
             const int o = Q(0.3f);
             std::array<uint8_t, 4> out;
             for (int c = 0; c < 4; ++c)
                 out[c] = uint8_t((a[c] * (255 - o) + b[c] * o + 127) / 255);
             return out;
         }},
        {"levels of noise",
         {MakeNode(kNodePerlinNoise, {3.0f, 2.0f, 0.5f}), MakeNode(kNodeLevels, {0.3f, 0.7f, 0.1f, 0.9f}, 0)},
         3,
         [](int x, int y) {
             const uint8_t g = Level(Noise(x, y, 3.0f, 2, 0.5f, 3)[0], 0.3f, 0.7f, 0.1f, 0.9f);
             return std::array<uint8_t, 4>{g, g, g, 255};
         }},
        {"levels with an empty input range",
         {MakeNode(kNodeLinearGradient, gradient), MakeNode(kNodeLevels, {0.5f, 0.5f, 0.0f, 1.0f}, 0)},
         0,
         [](int x, int y) {
             const std::array<uint8_t, 4> g = Gradient(x, y, kFrom, kTo, 1.0f, 0.5f);
             return std::array<uint8_t, 4>{Level(g[0], 0.5f, 0.5f, 0, 1), Level(g[1], 0.5f, 0.5f, 0, 1), Level(g[2], 0.5f, 0.5f, 0, 1), g[3]};
         }},
        {"normal from a height gradient",
         {MakeNode(kNodeLinearGradient, {0, 0, 0, 1, 1, 1, 1, 1, 1.0f, 0.25f}), MakeNode(kNodeNormalFromHeight, {2.0f}, 0)},
         0,
         [](int x, int y) {
             auto h = [](int hx, int hy) {
                 hx = (hx + 16) % 16;
                 hy = (hy + 16) % 16;
                 return float(Q(C01(U(hx, 16) * 1.0f + U(hy, 16) * 0.25f))) / 255.0f;
             };
             const float dx = (h(x + 1, y) - h(x - 1, y)) * 2.0f, dy = (h(x, y + 1) - h(x, y - 1)) * 2.0f;
             const float l = std::sqrt(dx * dx + dy * dy + 1.0f);
             return std::array<uint8_t, 4>{Q(-dx / l * 0.5f + 0.5f), Q(-dy / l * 0.5f + 0.5f), Q(1.0f / l * 0.5f + 0.5f), 255};
         }},
    };
}
}

TEST(SubstanceNodes, EveryNodesTexelsEqualItsFormula)
{
    for (const FormulaCase& c : FormulaCases())
    {
        SCOPED_TRACE(c.name);
        const uint32_t last = uint32_t(c.nodes.size() - 1);
        const std::vector<uint8_t> pixels = Render(MakeGraph(4, c.nodes, {{100, last, 0}}, c.seed));
        ASSERT_EQ(16u * 16u * 4u, pixels.size());
        int mismatches = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
            {
                const std::array<uint8_t, 4> e = c.expected(x, y);
                if (std::memcmp(e.data(), &pixels[(y * 16 + x) * 4], 4) != 0 && mismatches++ < 3)
                    ADD_FAILURE() << "texel " << x << "," << y << ": " << int(pixels[(y * 16 + x) * 4]) << " expected " << int(e[0]);
            }
        EXPECT_EQ(0, mismatches);
    }
}

TEST(SubstanceNodes, BoundInputsAndImageInputs_ReadThePushedValues)
{
    // A colour node bound to input "color" and an image input scaled up 2x
    // (nearest), blended half and half.
    Node color = MakeNode(kNodeUniformColor, {});
    for (uint32_t c = 0; c < 4; ++c)
        color.bindings[c] = Bind(2, c);
    Node image = MakeNode(kNodeImageInput, {});
    image.bindings[0] = Bind(3);
    const Graph graph = MakeGraph(3, {color, image, MakeNode(kNodeBlend, {1.0f}, 0, 1)}, {{100, 0, 0}, {101, 2, 0}});
    std::vector<unsigned char> source(4 * 4 * 4);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = uint8_t(i * 3);

    Linked link;
    Engine engine;
    ASSERT_NO_FATAL_FAILURE(LinkAndLoad(link, engine, graph, {100, 101}));
    const float value[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    ASSERT_EQ(0u, substanceHandlePushSetInput(engine.handle, 0, engine.DescIndex(3), 3, value, nullptr));
    SubstanceTextureInput record{};
    ASSERT_EQ(0u, substanceHandlePushSetInput(engine.handle, 0, engine.DescIndex(4), 5, &record, nullptr));
    engine.context.SetImage(engine.DescIndex(4), 4, 4, source);
    engine.Generate(link.outputs);

    ASSERT_EQ(2u, engine.context.Outputs().size());
    EXPECT_EQ(1, engine.context.ImageRequests());
    const std::vector<unsigned char>& flat = engine.context.Outputs()[0].bytes;
    EXPECT_EQ((std::vector<unsigned char>{255, 128, 0, 255}), std::vector<unsigned char>(flat.begin(), flat.begin() + 4));
    const std::vector<unsigned char>& sampled = engine.context.Outputs()[1].bytes;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(0, std::memcmp(&sampled[(y * 8 + x) * 4], &source[((y / 2) * 4 + x / 2) * 4], 4)) << x << "," << y;
}

TEST(SubstanceMips, LevelsAreFloorMeansOf2x2_AndAFullChainFor0)
{
    const std::vector<float> gradient = {0, 0.3f, 1, 1, 1, 0.6f, 0, 0.2f, 1.0f, 1.0f};
    const Graph graph = MakeGraph(8, {MakeNode(kNodeLinearGradient, gradient), MakeNode(kNodePerlinNoise, {8.0f, 3.0f, 0.5f}),
                                      MakeNode(kNodeBlend, {0.5f}, 0, 1)},
                                  {{100, 2, 0}});
    struct Case
    {
        unsigned int mipmaps;
        int levels;
    };
    for (const Case& c : {Case{0, 9}, Case{3, 3}, Case{1, 1}, Case{40, 9}})
    {
        SCOPED_TRACE(c.mipmaps);
        Linked link;
        ASSERT_EQ(0u, link.Push(PackageOf({graph})));
        ASSERT_EQ(0u, link.Create(Identity(100), 0, c.mipmaps));
        ASSERT_EQ(0u, link.Link({100}));
        Engine engine;
        ASSERT_TRUE(engine.Load(link.bytes, link.size));
        engine.Generate(link.outputs);
        ASSERT_EQ(1u, engine.context.Outputs().size());
        const CountingSubstanceContext::Delivered& d = engine.context.Outputs()[0];
        EXPECT_EQ(256, d.texture.level0Width);
        EXPECT_EQ(c.levels, d.texture.mipmapCount);
        // Every level from the one above it.
        size_t offset = 0;
        for (int l = 1; l < c.levels; ++l)
        {
            const int w = 256 >> (l - 1), half = w / 2;
            const uint8_t* above = d.bytes.data() + offset;
            const uint8_t* level = above + size_t(w) * w * 4;
            for (int y = 0; y < half; ++y)
                for (int x = 0; x < half; ++x)
                    for (int ch = 0; ch < 4; ++ch)
                    {
                        auto at = [&](int ax, int ay) { return int(above[(size_t(ay) * w + ax) * 4 + ch]); };
                        const int mean = (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1)) / 4;
                        ASSERT_EQ(mean, level[(size_t(y) * half + x) * 4 + ch]) << "level " << l << " texel " << x << "," << y;
                    }
            offset += size_t(w) * w * 4;
        }
        EXPECT_EQ(offset + size_t(256 >> (c.levels - 1)) * (256 >> (c.levels - 1)) * 4, d.bytes.size());
    }
}

namespace
{
std::vector<uint8_t> DecodePVRTC(const CountingSubstanceContext::Delivered& d)
{
    const int w = d.texture.level0Width, h = d.texture.level0Height;
    std::vector<uint8_t> decoded(size_t(w) * h * 4);
    EXPECT_TRUE(DecompressNativeTextureFormat(kTexFormatPVRTC_RGBA4, w, h, d.bytes.data(), d.bytes.size(), w, h, decoded.data()));
    return decoded;
}

CountingSubstanceContext::Delivered RenderPVRTC(const Graph& graph, Engine& engine)
{
    Linked link;
    EXPECT_EQ(0u, link.Push(PackageOf({graph})));
    EXPECT_EQ(0u, link.Create(Identity(100), Substance_PF_PVRTC4, 1));
    EXPECT_EQ(0u, link.Link({100}));
    EXPECT_TRUE(engine.Load(link.bytes, link.size));
    engine.Generate(link.outputs);
    EXPECT_EQ(1u, engine.context.Outputs().size());
    return engine.context.Outputs().at(0);
}
}

TEST(SubstancePVRTC, SolidColoursDecodeExactly)
{
    // Colours PVRTC holds: opaque channels in 5 bits widened to 8.
    auto widen = [](int v5) { return float((v5 << 3) | (v5 >> 2)) / 255.0f; };
    const float colours[][3] = {{widen(31), widen(16), widen(0)}, {widen(3), widen(29), widen(17)}, {0, 0, 0}, {1, 1, 1}};
    for (int log2 : {1, 3, 5})
        for (const auto& c : colours)
        {
            SCOPED_TRACE(log2);
            Engine engine;
            const CountingSubstanceContext::Delivered d =
                RenderPVRTC(MakeGraph(log2, {MakeNode(kNodeUniformColor, {c[0], c[1], c[2], 1.0f})}, {{100, 0, 0}}), engine);
            EXPECT_EQ(std::max(8, 1 << log2) * std::max(8, 1 << log2) / 2, int(d.bytes.size()));
            const std::vector<uint8_t> decoded = DecodePVRTC(d);
            for (size_t i = 0; i < decoded.size(); i += 4)
                ASSERT_EQ((std::vector<uint8_t>{Q(c[0]), Q(c[1]), Q(c[2]), 255}), std::vector<uint8_t>(decoded.begin() + i, decoded.begin() + i + 4))
                    << "texel " << i / 4;
        }
}

TEST(SubstancePVRTC, GradientsDecodeWithinAMeanErrorOf8)
{
    const std::vector<float> params[] = {{0, 0, 0, 1, 1, 1, 1, 1, 1.0f, 0.0f}, {0.9f, 0.1f, 0.3f, 1, 0.1f, 0.8f, 1.0f, 0.4f, 0.7f, 0.7f}, {0.9f, 0.1f, 0.3f, 1, 0.1f, 0.8f, 1.0f, 1.0f, 0.7f, 0.7f}, {0.2f, 0.3f, 0.1f, 1, 0.8f, 0.8f, 0.9f, 1.0f, 0.0f, 1.0f}};
    for (const std::vector<float>& p : params)
    {
        Engine engine;
        const Graph graph = MakeGraph(6, {MakeNode(kNodeLinearGradient, p)}, {{100, 0, 0}});
        const CountingSubstanceContext::Delivered d = RenderPVRTC(graph, engine);
        const std::vector<uint8_t> decoded = DecodePVRTC(d);
        const std::vector<uint8_t> exact = Render(graph);
        ASSERT_EQ(exact.size(), decoded.size());
        double error = 0;
        for (size_t i = 0; i < exact.size(); ++i)
            error += std::abs(int(exact[i]) - int(decoded[i]));
        EXPECT_LE(error / double(exact.size()), 8.0);
    }
}

TEST(SubstanceLinker, TwoPushesGiveTwoInstances_WithEachCollisionReported)
{
    // One uniform colour bound to "color"; the second instance gets a value of its own.
    Node color = MakeNode(kNodeUniformColor, {});
    for (uint32_t c = 0; c < 4; ++c)
        color.bindings[c] = Bind(2, c);
    const std::vector<uint8_t> package = PackageOf({MakeGraph(2, {color}, {{100, 0, 0}, {101, 0, 0}})});
    Linked link;
    ASSERT_EQ(0u, link.Push(package));
    EXPECT_TRUE(link.collisions.empty());
    ASSERT_EQ(0u, link.Push(package));
    // Four inputs and two outputs renumbered, each reported once.
    ASSERT_EQ(6u, link.collisions.size());
    std::map<std::pair<unsigned, unsigned>, unsigned> renamed;
    for (auto& [type, ids] : link.collisions)
    {
        EXPECT_NE(ids.first, ids.second);
        EXPECT_TRUE(renamed.insert({{type, ids.first}, ids.second}).second);
    }
    for (unsigned id : {1u, 2u, 3u, 4u})
        EXPECT_EQ(1u, renamed.count({Substance_Linker_UIDCollision_Input, id}));
    const unsigned second100 = renamed.at({Substance_Linker_UIDCollision_Output, 100});
    EXPECT_EQ(1u, renamed.count({Substance_Linker_UIDCollision_Output, 101}));

    ASSERT_EQ(0u, link.Create(Identity(100)));
    ASSERT_EQ(0u, link.Create(Identity(second100)));
    ASSERT_EQ(0u, link.Link({100, second100}));
    Engine engine;
    ASSERT_TRUE(engine.Load(link.bytes, link.size));
    const float red[4] = {1, 0, 0, 1}, blue[4] = {0, 0, 1, 1};
    ASSERT_EQ(0u, substanceHandlePushSetInput(engine.handle, 0, engine.DescIndex(3), 3, red, nullptr));
    ASSERT_EQ(0u, substanceHandlePushSetInput(engine.handle, 0, engine.DescIndex(renamed.at({1, 3})), 3, blue, nullptr));
    engine.Generate(link.outputs);
    ASSERT_EQ(2u, engine.context.Outputs().size());
    EXPECT_EQ(255, engine.context.Outputs()[0].bytes[0]);
    EXPECT_EQ(255, engine.context.Outputs()[1].bytes[2]);
    EXPECT_EQ(0, engine.context.Outputs()[1].bytes[0]);
}

TEST(SubstanceLinker, NormalMapChannelRecord_RemapsAndInvertsChannels)
{
    // The engine's record for usage mode 3: R, G, B from channel 1 inverted, A from channel 0.
    const std::vector<float> gradient = {0.2f, 0.4f, 0.6f, 0.8f, 0.9f, 0.1f, 0.3f, 0.5f, 1.0f, 0.3f};
    const Graph graph = MakeGraph(4, {MakeNode(kNodeLinearGradient, gradient)}, {{100, 0, 3}});
    SubstanceLinkerShuffle record{};
    for (int c = 0; c < 3; ++c)
        record.channels[c] = {100, 1, 1.0f, 0.0f};
    record.channels[3] = {100, 0, 0.0f, 1.0f};
    record.levelsUsed = 1;
    Linked link;
    ASSERT_EQ(0u, link.Push(PackageOf({graph})));
    ASSERT_EQ(0u, link.Create(record));
    ASSERT_EQ(0u, link.Link({100}));
    Engine engine;
    ASSERT_TRUE(engine.Load(link.bytes, link.size));
    engine.Generate(link.outputs);
    const std::vector<uint8_t> source = Render(graph);
    const std::vector<uint8_t>& out = engine.context.Outputs().at(0).bytes;
    for (size_t t = 0; t < source.size(); t += 4)
    {
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(255 - source[t + 1], out[t + c]);
        ASSERT_EQ(source[t], out[t + 3]);
    }
}

TEST(SubstanceLinker, RefusesUnknownUIDsFormatsAndAnEmptySelection)
{
    Linked link;
    ASSERT_EQ(0u, link.Push(PackageOf({MakeGraph(2, {MakeNode(kNodeUniformColor, {1, 1, 1, 1})}, {{100, 0, 0}})})));
    unsigned int uid = 0;
    const SubstanceLinkerShuffle identity = Identity(100);
    EXPECT_NE(0u, link.Create(Identity(555)));
    for (unsigned int format : {1u, 17u, 11u})
        EXPECT_NE(0u, substanceLinkerHandleCreateOutput(link.linker, &uid, format, 0, 2, &identity)) << format;
    SubstanceLinkerShuffle badChannel = identity;
    badChannel.channels[2].channel = 4;
    EXPECT_NE(0u, link.Create(badChannel));
    EXPECT_NE(0u, substanceLinkerHandleSelectOutputs(link.linker, Substance_Linker_Select_Select, 555));
    EXPECT_NE(0u, substanceLinkerConstifyInput(link.linker, 999, std::array<int, 4>{}.data()));
    const unsigned char* bytes = nullptr;
    size_t size = 0;
    EXPECT_NE(0u, substanceLinkerHandleLink(link.linker, &bytes, &size));
    ASSERT_EQ(0u, link.Create(identity));
    ASSERT_EQ(0u, substanceLinkerHandleSelectOutputs(link.linker, Substance_Linker_Select_Select, link.outputs[0]));
    ASSERT_EQ(0u, substanceLinkerHandleSelectOutputs(link.linker, Substance_Linker_Select_UnselectAll, 0));
    EXPECT_EQ(unsigned(Substance_Error_EmptySelection), substanceLinkerHandleLink(link.linker, &bytes, &size));

    SubstanceLinkerContext* context = nullptr;
    EXPECT_NE(0u, substanceLinkerContextInit(&context, 1, 27));
    EXPECT_NE(0u, substanceLinkerContextSetCallback(link.context, 3, nullptr));
}

TEST(SubstanceLinker, ConstifiedInputs_HaveNoDescriptorAndKeepTheirValue)
{
    const Graph graph = MakeGraph(4, {MakeNode(kNodePerlinNoise, {3.0f, 2.0f, 0.5f})}, {{100, 0, 0}});
    Linked link;
    ASSERT_EQ(0u, link.Push(PackageOf({graph})));
    const int size[4] = {3, 2, 0, 0}, seed[4] = {5, 0, 0, 0};
    ASSERT_EQ(0u, substanceLinkerConstifyInput(link.linker, 1, size));
    ASSERT_EQ(0u, substanceLinkerConstifyInput(link.linker, 2, seed));
    ASSERT_EQ(0u, link.Create(Identity(100)));
    ASSERT_EQ(0u, link.Link({100}));
    Engine engine;
    ASSERT_TRUE(engine.Load(link.bytes, link.size));
    EXPECT_EQ(kNone, engine.DescIndex(1));
    EXPECT_EQ(kNone, engine.DescIndex(2));
    // The descriptors left: the identifier first, then the kind and the name.
    SubstanceInputDesc desc;
    ASSERT_EQ(0u, substanceHandleGetInputDesc(engine.handle, 0, &desc));
    uint32_t firstWord;
    std::memcpy(&firstWord, &desc, 4);
    EXPECT_EQ(3u, firstWord);
    EXPECT_STREQ("color", desc.identifier);
    EXPECT_EQ(3u, desc.inputType);
    EXPECT_NE(0u, substanceHandleGetInputDesc(engine.handle, 2, &desc));

    engine.Generate(link.outputs);
    const CountingSubstanceContext::Delivered& d = engine.context.Outputs().at(0);
    EXPECT_EQ(8, d.texture.level0Width);
    EXPECT_EQ(4, d.texture.level0Height);
    const float u = 0.5f / 8.0f, v = 0.5f / 4.0f;
    const float sum = 1.0f * PerlinNoise::NoiseNormalized(u * 3 + 85, v * 3 + 85) + 0.5f * PerlinNoise::NoiseNormalized(u * 6 + 85, v * 6 + 85);
    EXPECT_EQ(Q(sum / 1.5f), d.bytes[0]);
}

TEST(SubstanceEngine, EachPushedOutputIsDeliveredOnceBeforeStartReturns)
{
    const Graph graph = MakeGraph(3, {MakeNode(kNodeUniformColor, {1, 0, 0, 1}), MakeNode(kNodeUniformColor, {0, 1, 0, 1})},
                                  {{100, 0, 0}, {101, 1, 0}});
    Linked link;
    Engine engine;
    ASSERT_NO_FATAL_FAILURE(LinkAndLoad(link, engine, graph, {100, 101}));

    // Pushed twice, delivered once; hints request nothing.
    const unsigned int both[2] = {link.outputs[0], link.outputs[1]};
    ASSERT_EQ(0u, substanceHandlePushOutputs(engine.handle, 2 | Substance_PushOpt_HintOnly, both, 2, 0));
    ASSERT_EQ(0u, substanceHandlePushOutputs(engine.handle, 2, both, 2, 0));
    ASSERT_EQ(0u, substanceHandlePushOutputs(engine.handle, 2, both + 1, 1, 0));
    ASSERT_EQ(0u, substanceHandleStart(engine.handle, 0));
    ASSERT_EQ(2u, engine.context.Outputs().size());
    EXPECT_EQ(link.outputs[0], engine.context.Outputs()[0].uid);
    EXPECT_EQ(link.outputs[1], engine.context.Outputs()[1].uid);
    EXPECT_EQ(2, engine.context.Allocations());

    // A start with nothing pushed, after a flush, delivers nothing.
    engine.context.ClearOutputs();
    ASSERT_EQ(0u, substanceHandlePushOutputs(engine.handle, 2, both, 2, 0));
    ASSERT_EQ(0u, substanceHandleFlush(engine.handle));
    ASSERT_EQ(0u, substanceHandleStart(engine.handle, 0));
    EXPECT_TRUE(engine.context.Outputs().empty());

    const unsigned int unknown = 12345;
    EXPECT_NE(0u, substanceHandlePushOutputs(engine.handle, 2, &unknown, 1, 0));
    // An allocation that fails fails the start.
    engine.context.FailAllocations(true);
    ASSERT_EQ(0u, substanceHandlePushOutputs(engine.handle, 2, both, 1, 0));
    EXPECT_EQ(unsigned(Substance_Error_OutOfMemory), substanceHandleStart(engine.handle, 0));
    EXPECT_TRUE(engine.context.Outputs().empty());
}

TEST(SubstanceEngine, BudgetBoundsTheNodeImagesKeptBetweenStarts)
{
    // Output 100: image input through levels; output 101: noise on the seed.
    Node image = MakeNode(kNodeImageInput, {});
    image.bindings[0] = Bind(3);
    const Graph graph = MakeGraph(4, {image, MakeNode(kNodeLevels, {0, 1, 0, 1}, 0), MakeNode(kNodePerlinNoise, {2, 1, 0.5f})},
                                  {{100, 1, 0}, {101, 2, 0}});
    struct Case
    {
        uint64_t budget;
        int requestsOnSecondStart;
    };
    for (const Case& c : {Case{1, 1}, Case{64ull << 20, 0}, Case{0, 0}})
    {
        SCOPED_TRACE(c.budget);
        Linked link;
        Engine engine;
        ASSERT_NO_FATAL_FAILURE(LinkAndLoad(link, engine, graph, {100, 101}));
        engine.SetBudget(c.budget);
        SubstanceTextureInput record{};
        ASSERT_EQ(0u, substanceHandlePushSetInput(engine.handle, 0, engine.DescIndex(4), 5, &record, nullptr));
        engine.context.SetImage(engine.DescIndex(4), 2, 2, std::vector<unsigned char>(16, 200));
        engine.Generate(link.outputs);
        ASSERT_EQ(1, engine.context.ImageRequests());
        const std::vector<unsigned char> firstNoise = engine.context.Outputs().at(1).bytes;

        // Only the seed changes: the image branch is unchanged.
        const int seed[4] = {9, 0, 0, 0};
        ASSERT_EQ(0u, substanceHandlePushSetInput(engine.handle, 0, engine.DescIndex(2), 4, seed, nullptr));
        engine.Generate(link.outputs);
        EXPECT_EQ(1 + c.requestsOnSecondStart, engine.context.ImageRequests());
        ASSERT_EQ(2u, engine.context.Outputs().size());
        EXPECT_EQ(200, engine.context.Outputs()[0].bytes[0]);
        EXPECT_NE(firstNoise, engine.context.Outputs()[1].bytes);
    }
}

TEST(SubstanceData, GarbagePackagesAndLinkedGraphs_FailWithoutACrash)
{
    const Graph good = MakeGraph(3, {MakeNode(kNodeUniformColor, {1, 0, 0, 1}), MakeNode(kNodeLevels, {0, 1, 0, 1}, 0)}, {{100, 1, 0}});
    const std::vector<uint8_t> package = PackageOf({good});
    Package read;
    ASSERT_TRUE(Read(package.data(), package.size(), read));

    struct Case
    {
        const char* name;
        std::function<void(Graph&)> spoil;
    };
    const Case cases[] = {
        {"a cycle", [](Graph& g) { g.nodes[0].sources[0] = 1; }},
        {"a self loop", [](Graph& g) { g.nodes[1].sources[1] = 1; }},
        {"a source out of bounds", [](Graph& g) { g.nodes[1].sources[0] = 7; }},
        {"an unknown node type", [](Graph& g) { g.nodes[0].type = kNodeTypeCount; }},
        {"a binding out of bounds", [](Graph& g) { g.nodes[0].bindings[0] = Bind(4); }},
        {"a binding component out of bounds", [](Graph& g) { g.nodes[0].bindings[0] = Bind(1, 4); }},
        {"an output node out of bounds", [](Graph& g) { g.outputs[0].node = 2; }},
        {"an input kind above 10", [](Graph& g) { g.inputs[0].kind = 11; }},
        {"a repeated identifier", [](Graph& g) { g.inputs[1].identifier = 1; }},
        {"a repeated output UID", [](Graph& g) { g.outputs.push_back(g.outputs[0]); }},
        {"no nodes", [](Graph& g) { g.nodes.clear(); g.outputs.clear(); }},
        {"too many nodes", [](Graph& g) { g.nodes.resize(kMaxNodes + 1); }},
        {"a name too long", [](Graph& g) { g.prototypeName.assign(kMaxString + 1, 'x'); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Graph g = good;
        c.spoil(g);
        const std::vector<uint8_t> bad = PackageOf({g});
        std::string why;
        EXPECT_FALSE(Read(bad.data(), bad.size(), read, &why));
        EXPECT_FALSE(why.empty());
        Linked link;
        EXPECT_NE(0u, link.Push(bad));
    }

    // Every truncation and random bytes: the push and the load fail.
    std::mt19937 random(141);
    Linked link;
    for (size_t n = 0; n < package.size(); ++n)
        ASSERT_NE(0u, link.Push(std::vector<uint8_t>(package.begin(), package.begin() + n))) << n;
    ASSERT_EQ(0u, link.Push(package));
    ASSERT_EQ(0u, link.Create(Identity(100)));
    ASSERT_EQ(0u, link.Link({100}));
    const std::vector<uint8_t> linked(link.bytes, link.bytes + link.size);
    CountingSubstanceContext context;
    SubstanceHandle_* handle = nullptr;
    for (size_t n = 0; n < linked.size(); ++n)
        ASSERT_NE(0u, substanceHandleInit(&handle, context.Get(), linked.data(), n == 0 ? 1 : n, nullptr)) << n;
    for (int trial = 0; trial < 2000; ++trial)
    {
        std::vector<uint8_t> spoiled = trial % 2 ? linked : package;
        for (int k = 0; k < 4; ++k)
            spoiled[random() % spoiled.size()] = uint8_t(random());
        if (substanceLinkerHandlePushAssemblyMemory(link.linker, reinterpret_cast<const char*>(spoiled.data()), spoiled.size()) == 0)
            continue;
        if (substanceHandleInit(&handle, context.Get(), spoiled.data(), spoiled.size(), nullptr) == 0)
        {
            // A graph that still checks generates within its bounds.
            context.Attach(handle);
            SubstanceInputDesc desc;
            (void)substanceHandleGetInputDesc(handle, 0, &desc);
            const unsigned int uid = link.outputs[0];
            if (substanceHandlePushOutputs(handle, 2, &uid, 1, 0) == 0)
                substanceHandleStart(handle, 0);
            substanceHandleRelease(handle);
            handle = nullptr;
        }
    }
    // The engine's own stored graph loads with size 0 (its header's size).
    ASSERT_EQ(0u, substanceHandleInit(&handle, context.Get(), linked.data(), 0, nullptr));
    substanceHandleRelease(handle);
}

TEST(SubstanceFailures, AnInjectedFailureAnswersItsCodeOnce_ThenTheCallRunsAgain)
{
    const Graph graph = MakeGraph(2, {MakeNode(kNodeUniformColor, {1, 0, 0, 1})}, {{100, 0, 0}});
    const std::vector<uint8_t> package = PackageOf({graph});
    struct Case
    {
        const char* call;
        std::function<unsigned int(Linked&)> run;
    };
    const Case cases[] = {
        {"substanceLinkerHandlePushAssemblyMemory", [&](Linked& l) { return l.Push(package); }},
        {"substanceLinkerHandleCreateOutput", [&](Linked& l) { l.Push(package); return l.Create(Identity(100)); }},
        {"substanceLinkerHandleSelectOutputs",
         [&](Linked& l) { l.Push(package); return substanceLinkerHandleSelectOutputs(l.linker, Substance_Linker_Select_UnselectAll, 0); }},
        {"substanceLinkerHandleLink",
         [&](Linked& l) {
             l.Push(package);
             l.Create(Identity(100));
             substanceLinkerHandleSelectOutputs(l.linker, Substance_Linker_Select_Select, 100);
             return substanceLinkerHandleLink(l.linker, &l.bytes, &l.size);
         }},
        {"substanceHandleStart",
         [&](Linked& l) {
             l.Push(package);
             l.Create(Identity(100));
             l.Link({100});
             Engine engine;
             EXPECT_TRUE(engine.Load(l.bytes, l.size));
             substanceHandlePushOutputs(engine.handle, 2, l.outputs.data(), 1, 0);
             const unsigned int result = substanceHandleStart(engine.handle, 0);
             EXPECT_EQ(result != 0, engine.context.Outputs().empty());
             return result;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.call);
        SubstanceTesting::FailNext(c.call, 77);
        {
            Linked link;
            EXPECT_EQ(77u, c.run(link));
        }
        Linked again;
        EXPECT_EQ(0u, c.run(again));
    }
    SubstanceTesting::FailNext("substanceLinkerContextInit", 5, 2);
    SubstanceLinkerContext* context = nullptr;
    EXPECT_EQ(5u, substanceLinkerContextInit(&context, Substance_Linker_Version, 27));
    SubstanceTesting::Reset();
    ASSERT_EQ(0u, substanceLinkerContextInit(&context, Substance_Linker_Version, 27));
    substanceLinkerContextRelease(context);
}
