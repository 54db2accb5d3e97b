#include "Runtime/GfxDevice/BatchRendering.h"

#include "Runtime/Graphics/Mesh/KernelTestSupport.h"
#include "Runtime/Graphics/Mesh/VertexTransformLoops.h"

using namespace kerneltest;

namespace
{
const int kCount = 7;

// One stream: position, normal, colour, texture coordinates 0, tangent.
struct BatchSource
{
    static const int kStride = 52;

    explicit BatchSource(unsigned seed) : rng(seed), floats(kCount * kStride / 4)
    {
        FillRandom(rng, floats.data(), floats.size());
        const int offsets[kShaderChannelCount] = {0, 12, 24, 28, -1, -1, -1, 36};
        const uint8_t dimensions[kShaderChannelCount] = {3, 3, 4, 2, 0, 0, 0, 4};
        for (int c = 0; c < kShaderChannelCount; ++c)
            if (offsets[c] >= 0)
            {
                ChannelInfo& info = data.channels.channels[c];
                info.offset = (uint8_t)offsets[c];
                info.dimension = dimensions[c];
                info.format = c == kShaderChannelColor ? kChannelFormatColor : kChannelFormatFloat;
            }
        data.streams[0].stride = kStride;
        data.buffer = reinterpret_cast<uint8_t*>(floats.data());
        data.vertexCount = kCount;
        matrix = RandomMatrix(rng);
    }
    const float* Vertex(int v) const { return &floats[v * kStride / 4]; }

    std::mt19937 rng;
    std::vector<float> floats;
    VertexBufferData data;
    Matrix4x4f matrix;
};

void ExpectNear(const Vector3f& expected, const GuardedOutput& out, size_t offset, const char* what, int vertex)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(expected[i], out.FloatAt(offset + 4 * i), 1e-5F * (1.0F + std::fabs(expected[i]))) << what << " " << vertex;
}
}

TEST(BatchRendering, TransformIndices_RebasesAndJoinsStrips)
{
    const uint16_t source[6] = {9, 9, 4, 5, 6, 7};  // two bytes of header then the indices
    const struct
    {
        const char* what;
        size_t count, firstVertex, baseVertex;
        bool strip;
        std::vector<uint16_t> expected;
    } cases[] = {
        {"list rebased", 4, 4, 10, false, {10, 11, 12, 13}},
        {"first strip: no join", 4, 4, 0, true, {0, 1, 2, 3}},
        {"second strip joined by two degenerate indices", 4, 4, 20, true, {99, 20, 20, 21, 22, 23}},
        {"odd strip repeats its last index", 3, 4, 20, true, {99, 20, 20, 21, 22, 22}},
        {"odd first strip", 3, 4, 0, true, {0, 1, 2, 2}},
        {"odd list stays as it is", 3, 4, 0, false, {0, 1, 2}},
    };
    for (const auto& c : cases)
    {
        std::vector<uint16_t> out(12, 0xEEEE);
        out[0] = 99;  // the last index of the strip before
        const size_t written = TransformIndices(out.data() + 1, source, 4, c.count, c.firstVertex, c.baseVertex, c.strip);
        ASSERT_EQ(c.expected.size(), written) << c.what;
        EXPECT_EQ(c.expected, std::vector<uint16_t>(out.begin() + 1, out.begin() + 1 + written)) << c.what;
        EXPECT_EQ(0xEEEE, out[1 + written]) << c.what;
    }
}

TEST(BatchRendering, TransformVertices_MatchesPerVertexMatrixArithmetic_ThroughEitherPath)
{
    const BatchSource s(41);
    const Matrix4x4f& m = s.matrix;
    // Every channel: the strided layout exactly (the kernel path), from the
    // second vertex on.
    {
        GuardedOutput out((kCount - 1) * BatchSource::kStride);
        GuardedOutput expected((kCount - 1) * BatchSource::kStride);
        EXPECT_EQ(size_t(kCount - 1), TransformVertices(out.data(), m, s.data, 1, kCount - 1, 0x8F, kGfxTransformVerticesNone));
        const uint8_t* second = s.data.buffer + BatchSource::kStride;
        TransformVerticesStridedREF(expected.data(), m, kCount - 1, second, 12, 36, BatchSource::kStride, second + 24,
                                    BatchSource::kStride, 12, 0);
        EXPECT_EQ(expected.bytes, out.bytes);
        for (int v = 0; v < kCount - 1; ++v)
        {
            const float* in = s.Vertex(v + 1);
            ExpectNear(m.MultiplyPoint3(Vector3f(in[0], in[1], in[2])), out, v * 52, "position", v);
            ExpectNear(m.MultiplyVector3(Vector3f(in[3], in[4], in[5])), out, v * 52 + 12, "normal", v);
            ExpectNear(m.MultiplyVector3(Vector3f(in[9], in[10], in[11])), out, v * 52 + 36, "tangent", v);
        }
    }
    // Without the normal the tangent follows the texture coordinates: the
    // per-channel path, renormalised directions.
    {
        const size_t size = 12 + 4 + 8 + 16;
        GuardedOutput out((kCount - 1) * size);
        TransformVertices(out.data(), m, s.data, 1, kCount - 1, 0x8D, kGfxTransformVerticesNormalize);
        for (int v = 0; v < kCount - 1; ++v)
        {
            const float* in = s.Vertex(v + 1);
            ExpectNear(m.MultiplyPoint3(Vector3f(in[0], in[1], in[2])), out, v * size, "position", v);
            uint32_t colour;
            std::memcpy(&colour, in + 6, 4);
            EXPECT_EQ(colour, out.WordAt(v * size + 12));
            EXPECT_EQ(in[7], out.FloatAt(v * size + 16));
            EXPECT_EQ(in[8], out.FloatAt(v * size + 20));
            ExpectNear(Normalize(m.MultiplyVector3(Vector3f(in[9], in[10], in[11]))), out, v * size + 24, "tangent", v);
            EXPECT_EQ(in[12], out.FloatAt(v * size + 36)) << "w copied";
        }
        EXPECT_TRUE(out.GuardIntact());
    }
}

TEST(BatchRendering, TransformVertices_FillsTheMissingChannelsTheFlagsAskFor)
{
    // Positions only; the batch layout asks for a normal, colour, texture
    // coordinates 0 and a tangent. Texture coordinates 1 are asked without a
    // flag and stay out.
    const float positions[6] = {1, 2, 3, 4, 5, 6};
    VertexBufferData data;
    data.channels.channels[kShaderChannelVertex].dimension = 3;
    data.streams[0].stride = 12;
    data.buffer = reinterpret_cast<uint8_t*>(const_cast<float*>(positions));
    data.vertexCount = 2;
    const unsigned mask = 0x9F | (1u << kShaderChannelTexCoord1);
    const GfxTransformVerticesFlags flags = GfxTransformVerticesFlags(kGfxTransformVerticesAddNormal | kGfxTransformVerticesAddColor |
                                                                      kGfxTransformVerticesAddTexCoord0 | kGfxTransformVerticesAddTangent);
    const size_t stride = 12 + 12 + 4 + 8 + 16;
    GuardedOutput out(2 * stride);
    Matrix4x4f moved;
    moved.SetTranslate(Vector3f(10, 0, 0));
    EXPECT_EQ(2u, TransformVertices(out.data(), moved, data, 0, 2, mask, flags));
    const float expected[2][13] = {{11, 2, 3, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1}, {14, 5, 6, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1}};
    for (int v = 0; v < 2; ++v)
    {
        const size_t base = v * stride;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(expected[v][i], out.FloatAt(base + 4 * i)) << v << " " << i;
        EXPECT_EQ(0xFFFFFFFFu, out.WordAt(base + 24)) << "opaque white";
        EXPECT_EQ(0.0F, out.FloatAt(base + 28));
        EXPECT_EQ(0.0F, out.FloatAt(base + 32));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(expected[v][9 + i], out.FloatAt(base + 36 + 4 * i)) << v << " tangent " << i;
    }
    EXPECT_TRUE(out.GuardIntact());
}

TEST(BatchRendering, TransformSprite_WritesTheMasksLayout_AndOffsetsTheIndices)
{
    const float sprite[2][5] = {{1, 2, 0, 0.25F, 0.5F}, {3, 4, 0, 0.75F, 1.0F}};
    const uint16_t indices[3] = {0, 1, 1};
    Matrix4x4f moved;
    moved.SetTranslate(Vector3f(0, 0, 5));
    const ColorRGBA32 colour(0x10, 0x20, 0x30, 0x40);
    const unsigned normal = 1u << kShaderChannelNormal;
    const unsigned tangent = 1u << kShaderChannelTangent;
    const struct
    {
        unsigned mask;
        size_t stride;
        uint16_t offset;
    } cases[] = {
        {1, 24, 0},
        {1 | tangent, 24, 7},  // a tangent needs the normal too
        {1 | normal, 36, 7},
        {1 | normal | tangent, 52, 100},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.stride, GetSpriteVertexStride(c.mask));
        GuardedOutput vertices(2 * c.stride);
        std::vector<uint16_t> written(4, 0xEEEE);
        uint8_t* vertexWrite = vertices.data();
        uint16_t* indexWrite = written.data();
        TransformSprite(vertexWrite, indexWrite, c.mask, moved, sprite, 2, indices, 3, colour, c.offset);
        EXPECT_EQ(vertices.data() + 2 * c.stride, vertexWrite) << c.mask;
        EXPECT_EQ(written.data() + 3, indexWrite) << c.mask;
        EXPECT_EQ((std::vector<uint16_t>{uint16_t(c.offset), uint16_t(c.offset + 1), uint16_t(c.offset + 1), 0xEEEE}), written);
        EXPECT_TRUE(vertices.GuardIntact()) << c.mask;
        const size_t colourAt = c.stride == 24 ? 12 : 24;
        EXPECT_EQ(3.0F, vertices.FloatAt(c.stride)) << "second position";
        EXPECT_EQ(5.0F, vertices.FloatAt(c.stride + 8)) << "moved";
        EXPECT_EQ(colour.GetPacked(), vertices.WordAt(c.stride + colourAt));
        EXPECT_EQ(0.75F, vertices.FloatAt(c.stride + colourAt + 4));
        EXPECT_EQ(1.0F, vertices.FloatAt(c.stride + colourAt + 8));
    }
}
