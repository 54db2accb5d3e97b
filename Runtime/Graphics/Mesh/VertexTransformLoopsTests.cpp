#include "Runtime/Graphics/Mesh/VertexTransformLoops.h"

#include "Runtime/Graphics/Mesh/KernelTestSupport.h"
#include "Runtime/Graphics/Mesh/VertexTransformKernels.h"

using namespace kerneltest;

namespace
{
// Source vertex: position, normal, five words to copy, tangent, padding.
const int kVertexTransformLoopsStride = 64;
const int kNormalOffset = 12;
const int kVertexTransformLoopsCopyOffset = 24;
const int kVertexTransformLoopsTangentOffset = 44;
const int kCount = 7;

struct Layout
{
    int normalOffset;
    int tangentOffset;
    int copySize;
    uint32_t flags;
    int copyStride = kVertexTransformLoopsStride;
};

struct Fixture
{
    explicit Fixture(unsigned seed) : rng(seed), source(kCount * kVertexTransformLoopsStride / 4), matrix(RandomMatrix(rng))
    {
        FillRandom(rng, source.data(), source.size());
    }
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(source.data()); }

    // Runs one entry point into a guarded buffer of exactly the output size.
    template<typename Transform>
    GuardedOutput Run(Transform transform, const Layout& l) const
    {
        GuardedOutput out(kCount * TransformVerticesOutputStride(l.normalOffset, l.tangentOffset, l.copySize, l.flags));
        transform(out.data(), matrix, kCount, bytes(), l.normalOffset, l.tangentOffset, kVertexTransformLoopsStride,
                  l.copySize > 0 ? bytes() + kVertexTransformLoopsCopyOffset : nullptr, l.copyStride, l.copySize, l.flags);
        return out;
    }

    std::mt19937 rng;
    std::vector<float> source;
    Matrix4x4f matrix;
};

void ExpectSameBytes(const Fixture& f, const Layout& l, const char* what)
{
    const GuardedOutput vector = f.Run(TransformVerticesStridedARM, l);
    const GuardedOutput portable = f.Run(TransformVerticesStridedREF, l);
    EXPECT_EQ(portable.bytes, vector.bytes) << what;
    EXPECT_TRUE(vector.GuardIntact()) << what;
}
}

TEST(VertexTransformLoops, EveryKernelEntry_WritesTheBytesOfThePortableLoop)
{
    const Fixture f(17);
    const int normals[3] = {-1, kNormalOffset, kNormalOffset};
    const int tangents[3] = {-1, -1, kVertexTransformLoopsTangentOffset};
    for (int kind = 0; kind < 3; ++kind)
        for (int copySize = 0; copySize <= 20; copySize += 4)
        {
            const std::string what = "kind " + std::to_string(kind) + ", copy " + std::to_string(copySize);
            ExpectSameBytes(f, Layout{normals[kind], tangents[kind], copySize, 0}, what.c_str());
        }
}

TEST(VertexTransformLoops, LayoutsTheKernelsCannotTake_GoThePortableWay)
{
    const Fixture f(23);
    const struct
    {
        const char* what;
        Layout layout;
    } cases[] = {
        {"24-byte copy", {kNormalOffset, kVertexTransformLoopsTangentOffset, 24, 0}},
        {"add normal", {-1, -1, 8, kTransformAddNormal}},
        {"add colour", {kNormalOffset, kVertexTransformLoopsTangentOffset, 4, kTransformAddColor}},
        {"add texture coordinates", {kNormalOffset, -1, 0, kTransformAddTexCoord}},
        {"add tangent", {kNormalOffset, -1, 0, kTransformAddTangent}},
        {"inverse transpose", {kNormalOffset, kVertexTransformLoopsTangentOffset, 0, kTransformNormalsInverseTranspose}},
        {"tangent without normal", {-1, kVertexTransformLoopsTangentOffset, 4, 0}},
        {"normal not after the position", {kVertexTransformLoopsCopyOffset, -1, 0, 0}},
        {"copy stream of another stride", {kNormalOffset, -1, 8, 0, 16}},
    };
    for (const auto& c : cases)
        ExpectSameBytes(f, c.layout, c.what);
}

TEST(VertexTransformLoops, PortableLoop_WritesTheLayoutTheFlagsAsk)
{
    Fixture f(5);
    // Colour and texture coordinates on a position-only source: 24 bytes.
    {
        GuardedOutput out = f.Run(TransformVerticesStridedARM, Layout{-1, -1, 0, kTransformAddColor | kTransformAddTexCoord});
        ASSERT_EQ(size_t(kCount * 24), out.payload);
        for (int v = 0; v < kCount; ++v)
        {
            const Vector3f expected = f.matrix.MultiplyPoint3(
                Vector3f(f.source[v * kVertexTransformLoopsStride / 4], f.source[v * kVertexTransformLoopsStride / 4 + 1], f.source[v * kVertexTransformLoopsStride / 4 + 2]));
            EXPECT_NEAR(expected.x, out.FloatAt(v * 24), 1e-4F);
            EXPECT_NEAR(expected.z, out.FloatAt(v * 24 + 8), 1e-4F);
            EXPECT_EQ(0xFFFFFFFFu, out.WordAt(v * 24 + 12));
            EXPECT_EQ(0.0F, out.FloatAt(v * 24 + 16));
            EXPECT_EQ(0.0F, out.FloatAt(v * 24 + 20));
        }
        EXPECT_TRUE(out.GuardIntact());
    }
    // Default normal and tangent around one copied word: 44 bytes.
    {
        GuardedOutput out = f.Run(TransformVerticesStridedREF, Layout{-1, -1, 4, kTransformAddNormal | kTransformAddTangent});
        ASSERT_EQ(size_t(kCount * 44), out.payload);
        const size_t last = (kCount - 1) * 44;
        EXPECT_EQ(0.0F, out.FloatAt(last + 12));
        EXPECT_EQ(1.0F, out.FloatAt(last + 20));
        uint32_t copied;
        std::memcpy(&copied, f.bytes() + (kCount - 1) * kVertexTransformLoopsStride + kVertexTransformLoopsCopyOffset, 4);
        EXPECT_EQ(copied, out.WordAt(last + 24));
        const float tangent[4] = {1, 0, 0, 1};
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(tangent[c], out.FloatAt(last + 28 + 4 * c));
        EXPECT_TRUE(out.GuardIntact());
    }
    // A scale of 2: normals shrink by the inverse transpose, tangents grow
    // by the plain matrix and keep their w.
    {
        f.matrix.SetScale(Vector3f(2, 2, 2));
        const float vertex[16] = {1, 2, 3, 0, 0, 4, 1, 0, 0, -1};
        GuardedOutput out(40);
        TransformVerticesStridedREF(out.data(), f.matrix, 1, vertex, 12, 24, 40, nullptr, 0, 0,
                                    kTransformNormalsInverseTranspose);
        const float expected[10] = {2, 4, 6, 0, 0, 2, 2, 0, 0, -1};
        for (int i = 0; i < 10; ++i)
            EXPECT_FLOAT_EQ(expected[i], out.FloatAt(4 * i)) << i;
    }
}

TEST(VertexTransformLoops, Sprites_PickTheKernelOfTheirChannels)
{
    std::mt19937 rng(31);
    const Matrix4x4f m = RandomMatrix(rng);
    std::vector<float> sprite(5 * 4);
    FillRandom(rng, sprite.data(), sprite.size());
    typedef void (*Sprite)(const void*, const void*, const Matrix4x4f*, void*, uint32_t);
    const struct
    {
        bool normals, tangents;
        size_t size;
        Sprite kernel;
    } cases[] = {
        {false, false, 24, s_TransformSpriteVertices_XYZ_NEON},
        {true, false, 36, s_TransformSpriteVertices_XYZN_NEON},
        {true, true, 52, s_TransformSpriteVertices_XYZNT_NEON},
        {false, true, 24, s_TransformSpriteVertices_XYZ_NEON},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.size, TransformSpriteVerticesOutputStride(c.normals, c.tangents));
        GuardedOutput out(4 * c.size);
        GuardedOutput direct(4 * c.size);
        TransformSpriteVerticesNEON(out.data(), m, sprite.size() * 4, sprite.data(), 0x11223344u, c.normals, c.tangents);
        c.kernel(sprite.data(), sprite.data() + sprite.size(), &m, direct.data(), 0x11223344u);
        EXPECT_EQ(direct.bytes, out.bytes) << c.normals << c.tangents;
        EXPECT_TRUE(out.GuardIntact()) << c.normals << c.tangents;
    }
}
