#include "Runtime/Graphics/Mesh/VertexTransformKernels.h"

#include "Runtime/Graphics/Mesh/KernelTestSupport.h"

using namespace kerneltest;

namespace
{
// Source layout used by the tests: position, normal, up to five words to
// copy, tangent, padding.
const int kStride = 64;
const int kCopyOffset = 24;
const int kTangentOffset = 44;

struct SourceVertices
{
    SourceVertices(std::mt19937& rng, size_t count) : bytes(count * kStride), count(count)
    {
        std::vector<float> floats(bytes.size() / 4);
        FillRandom(rng, floats.data(), floats.size());
        std::memcpy(bytes.data(), floats.data(), bytes.size());
    }
    const uint8_t* begin() const { return bytes.data(); }
    const uint8_t* end() const { return bytes.data() + count * kStride; }
    float FloatAt(size_t vertex, size_t offset) const { float f; std::memcpy(&f, begin() + vertex * kStride + offset, 4); return f; }

    std::vector<uint8_t> bytes;
    size_t count;
};

void ReferenceTransform(const Matrix4x4f& m, const float* v, bool translate, float* out)
{
    for (int r = 0; r < 3; ++r)
        out[r] = m.Get(r, 0) * v[0] + m.Get(r, 1) * v[1] + m.Get(r, 2) * v[2] + (translate ? m.Get(r, 3) : 0.0F);
}

size_t OutputSize(int kind, int k)
{
    return 12 + (kind >= 1 ? 12 : 0) + 4 * k + (kind == 2 ? 16 : 0);
}

void CheckTransformedVertices(const SourceVertices& source, const Matrix4x4f& m, int kind, int k, const GuardedOutput& out)
{
    const size_t size = OutputSize(kind, k);
    for (size_t i = 0; i < source.count; ++i)
    {
        const size_t o = i * size;
        float in[3], expected[3];
        for (int c = 0; c < 3; ++c)
            in[c] = source.FloatAt(i, c * 4);
        ReferenceTransform(m, in, true, expected);
        for (int c = 0; c < 3; ++c)
            ExpectNearFloat(expected[c], out.FloatAt(o + c * 4), "position", i);
        size_t at = o + 12;
        if (kind >= 1)
        {
            for (int c = 0; c < 3; ++c)
                in[c] = source.FloatAt(i, 12 + c * 4);
            ReferenceTransform(m, in, false, expected);
            for (int c = 0; c < 3; ++c)
                ExpectNearFloat(expected[c], out.FloatAt(at + c * 4), "normal", i);
            at += 12;
        }
        for (int w = 0; w < k; ++w)
        {
            uint32_t word;
            std::memcpy(&word, source.begin() + i * kStride + kCopyOffset + w * 4, 4);
            EXPECT_EQ(word, out.WordAt(at + w * 4)) << "copied word " << w << " of vertex " << i;
        }
        at += 4 * k;
        if (kind == 2)
        {
            for (int c = 0; c < 3; ++c)
                in[c] = source.FloatAt(i, kTangentOffset + c * 4);
            ReferenceTransform(m, in, false, expected);
            for (int c = 0; c < 3; ++c)
                ExpectNearFloat(expected[c], out.FloatAt(at + c * 4), "tangent", i);
            EXPECT_EQ(source.FloatAt(i, kTangentOffset + 12), out.FloatAt(at + 12)) << "tangent w of vertex " << i;
        }
    }
    EXPECT_TRUE(out.GuardIntact()) << "kind " << kind << " k " << k;
}
}

TEST(VertexTransformKernels, EveryTableEntry_MatchesReferenceAndWritesExactlyCountTimesSize)
{
    std::mt19937 rng(42);
    const Matrix4x4f m = RandomMatrix(rng);
    for (size_t count : {size_t(1), size_t(2), size_t(37)})
    {
        const SourceVertices source(rng, count);
        for (int kind = 0; kind < 3; ++kind)
        {
            for (int k = 0; k <= 5; ++k)
            {
                GuardedOutput out(count * OutputSize(kind, k));
                s_TransformVerticesStridedTable[k + 6 * kind](source.begin(), source.end(), source.begin() + kCopyOffset, &m,
                                                             out.data(), kStride, source.begin() + kTangentOffset);
                CheckTransformedVertices(source, m, kind, k, out);
            }
        }
    }
}

TEST(VertexTransformKernels, NamedRoutines_MatchTheirTableEntries)
{
    typedef void (*Plain)(const void*, const void*, const void*, const Matrix4x4f*, void*, int);
    typedef void (*WithTangent)(const void*, const void*, const void*, const Matrix4x4f*, void*, int, const void*);
    const Plain plain[12] = {
        s_TransformVertices_Strided_XYZ_0_NEON, s_TransformVertices_Strided_XYZ_1_NEON, s_TransformVertices_Strided_XYZ_2_NEON,
        s_TransformVertices_Strided_XYZ_3_NEON, s_TransformVertices_Strided_XYZ_4_NEON, s_TransformVertices_Strided_XYZ_5_NEON,
        s_TransformVertices_Strided_XYZN_0_NEON, s_TransformVertices_Strided_XYZN_1_NEON, s_TransformVertices_Strided_XYZN_2_NEON,
        s_TransformVertices_Strided_XYZN_3_NEON, s_TransformVertices_Strided_XYZN_4_NEON, s_TransformVertices_Strided_XYZN_5_NEON,
    };
    const WithTangent tangent[6] = {
        s_TransformVertices_Strided_XYZNT_0_NEON, s_TransformVertices_Strided_XYZNT_1_NEON, s_TransformVertices_Strided_XYZNT_2_NEON,
        s_TransformVertices_Strided_XYZNT_3_NEON, s_TransformVertices_Strided_XYZNT_4_NEON, s_TransformVertices_Strided_XYZNT_5_NEON,
    };
    std::mt19937 rng(7);
    const Matrix4x4f m = RandomMatrix(rng);
    const SourceVertices source(rng, 5);
    for (int index = 0; index < 18; ++index)
    {
        const int kind = index / 6, k = index % 6;
        GuardedOutput out(5 * OutputSize(kind, k));
        if (kind < 2)
            plain[index](source.begin(), source.end(), source.begin() + kCopyOffset, &m, out.data(), kStride);
        else
            tangent[k](source.begin(), source.end(), source.begin() + kCopyOffset, &m, out.data(), kStride,
                       source.begin() + kTangentOffset);
        CheckTransformedVertices(source, m, kind, k, out);
    }
}

TEST(VertexTransformKernels, Xyz0OfThreeVertices_WritesExactly36Bytes)
{
    std::vector<float> source(3 * 8, 1.0F);
    GuardedOutput out(36);
    s_TransformVertices_Strided_XYZ_0_NEON(source.data(), source.data() + 24, nullptr, &Matrix4x4f::identity, out.data(), 32);
    EXPECT_TRUE(out.GuardIntact());
    EXPECT_EQ(1.0F, out.FloatAt(32));
}

TEST(VertexTransformKernels, EmptyRangeOrBadStride_WritesNothing)
{
    std::vector<float> source(16, 1.0F);
    GuardedOutput out(0);
    s_TransformVertices_Strided_XYZN_2_NEON(source.data(), source.data(), source.data(), &Matrix4x4f::identity, out.data(), 32);
    s_TransformVertices_Strided_XYZ_0_NEON(source.data(), source.data() + 8, nullptr, &Matrix4x4f::identity, out.data(), 0);
    EXPECT_TRUE(out.GuardIntact());
}

TEST(SpriteKernels, AllKinds_MatchReferenceWithConstantNormalAndTangent)
{
    std::mt19937 rng(99);
    const Matrix4x4f m = RandomMatrix(rng);
    const size_t count = 9;
    std::vector<float> source(count * 5);
    FillRandom(rng, source.data(), source.size());
    const uint32_t color = 0x80FF4020u;
    typedef void (*Sprite)(const void*, const void*, const Matrix4x4f*, void*, uint32_t);
    const Sprite routines[3] = {s_TransformSpriteVertices_XYZ_NEON, s_TransformSpriteVertices_XYZN_NEON,
                                s_TransformSpriteVertices_XYZNT_NEON};
    const size_t sizes[3] = {24, 36, 52};
    for (int kind = 0; kind < 3; ++kind)
    {
        GuardedOutput out(count * sizes[kind]);
        routines[kind](source.data(), source.data() + count * 5, &m, out.data(), color);
        for (size_t i = 0; i < count; ++i)
        {
            const size_t o = i * sizes[kind];
            float expected[3];
            ReferenceTransform(m, &source[i * 5], true, expected);
            for (int c = 0; c < 3; ++c)
                ExpectNearFloat(expected[c], out.FloatAt(o + c * 4), "sprite position", i);
            size_t at = o + 12;
            if (kind >= 1)
            {
                for (int c = 0; c < 3; ++c)
                    EXPECT_EQ(-m.Get(c, 2), out.FloatAt(at + c * 4));
                at += 12;
            }
            EXPECT_EQ(color, out.WordAt(at));
            EXPECT_EQ(source[i * 5 + 3], out.FloatAt(at + 4));
            EXPECT_EQ(source[i * 5 + 4], out.FloatAt(at + 8));
            at += 12;
            if (kind == 2)
            {
                for (int c = 0; c < 3; ++c)
                    EXPECT_EQ(m.Get(c, 0), out.FloatAt(at + c * 4));
                EXPECT_EQ(-1.0F, out.FloatAt(at + 12));
            }
        }
        EXPECT_TRUE(out.GuardIntact()) << kind;
    }

    GuardedOutput identity(52);
    s_TransformSpriteVertices_XYZNT_NEON(source.data(), source.data() + 5, &Matrix4x4f::identity, identity.data(), color);
    const float expectedTail[7] = {0, 0, -1, 1, 0, 0, -1};
    EXPECT_EQ(expectedTail[0], identity.FloatAt(12));
    EXPECT_EQ(expectedTail[2], identity.FloatAt(20));
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(expectedTail[3 + c], identity.FloatAt(36 + c * 4));
}
