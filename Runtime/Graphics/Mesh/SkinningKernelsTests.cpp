#include "Runtime/Graphics/Mesh/SkinningKernels.h"

#include "Runtime/Graphics/Mesh/KernelTestSupport.h"

using namespace kerneltest;

namespace
{
typedef void (*SkinFunc)(const Matrix4x4f*, const void*, const void*, const void*, void*);

const SkinFunc kRoutines[3][3] = {
    {s_SkinVertices_NoNormals_NEON, s_SkinVertices_NEON, s_SkinVertices_Tangents_NEON},
    {s_SkinVertices2Bones_NoNormals_NEON, s_SkinVertices2Bones_NEON, s_SkinVertices2Bones_Tangents_NEON},
    {s_SkinVertices4Bones_NoNormals_NEON, s_SkinVertices4Bones_NEON, s_SkinVertices4Bones_Tangents_NEON},
};
const int kBoneCounts[3] = {1, 2, 4};
const size_t kVertexFloats[3] = {3, 6, 10};

void ReferenceSkin(const Matrix4x4f* matrices, int bones, const uint8_t* record, const float* in, size_t floats, float* out)
{
    float blended[16] = {};
    for (int b = 0; b < bones; ++b)
    {
        int32_t index;
        float w = 1.0F;
        if (bones == 1)
            std::memcpy(&index, record, 4);
        else
        {
            std::memcpy(&w, record + b * 4, 4);
            std::memcpy(&index, record + bones * 4 + b * 4, 4);
        }
        for (int i = 0; i < 16; ++i)
            blended[i] += matrices[index][i] * w;
    }
    for (int r = 0; r < 3; ++r)
        out[r] = blended[r] * in[0] + blended[4 + r] * in[1] + blended[8 + r] * in[2] + blended[12 + r];
    for (size_t vec = 3; vec + 2 < floats; vec += 3)
    {
        for (int r = 0; r < 3; ++r)
            out[vec + r] = blended[r] * in[vec] + blended[4 + r] * in[vec + 1] + blended[8 + r] * in[vec + 2];
        if (vec == 6)
            break;
    }
    if (floats == 10)
        out[9] = in[9];
}
}

TEST(SkinningKernels, EveryRoutine_MatchesReferenceAndWritesExactlyCountTimesSize)
{
    std::mt19937 rng(2024);
    const int boneCount = 12;
    std::vector<Matrix4x4f> matrices(boneCount);
    for (Matrix4x4f& m : matrices)
        m = RandomMatrix(rng);

    for (size_t count : {size_t(1), size_t(2), size_t(33)})
    {
        for (int b = 0; b < 3; ++b)
        {
            for (int a = 0; a < 3; ++a)
            {
                const size_t floats = kVertexFloats[a];
                std::vector<float> source(floats * count);
                FillRandom(rng, source.data(), source.size());
                const std::vector<uint8_t> influences = RandomInfluences(rng, kBoneCounts[b], count, boneCount);
                GuardedOutput out(floats * 4 * count);
                kRoutines[b][a](matrices.data(), source.data(), source.data() + source.size(), influences.data(), out.data());

                const size_t recordSize = kBoneCounts[b] == 1 ? 4 : kBoneCounts[b] * 8;
                for (size_t v = 0; v < count; ++v)
                {
                    float expected[10];
                    ReferenceSkin(matrices.data(), kBoneCounts[b], influences.data() + v * recordSize, &source[v * floats], floats, expected);
                    for (size_t f = 0; f < floats; ++f)
                        ExpectNearFloat(expected[f], out.FloatAt((v * floats + f) * 4), "skinned value", v * floats + f);
                }
                EXPECT_TRUE(out.GuardIntact()) << "bones " << kBoneCounts[b] << " attributes " << a << " count " << count;
            }
        }
    }
}

TEST(SkinningKernels, HalfWeightsOfOneBone_EqualOneBoneAndUnnormalisedWeightsScale)
{
    std::mt19937 rng(5);
    Matrix4x4f bones[2] = {RandomMatrix(rng), RandomMatrix(rng)};
    float vertex[6];
    FillRandom(rng, vertex, 6);

    const int32_t one = 1;
    GuardedOutput single(24);
    s_SkinVertices_NEON(bones, vertex, vertex + 6, &one, single.data());

    const BoneWeights2 halves = {{0.5F, 0.5F}, {1, 1}};
    GuardedOutput pair(24);
    s_SkinVertices2Bones_NEON(bones, vertex, vertex + 6, &halves, pair.data());

    const BoneWeights4 doubled = {{1.0F, 1.0F, 0.0F, 0.0F}, {1, 1, 0, 0}};
    GuardedOutput four(24);
    s_SkinVertices4Bones_NEON(bones, vertex, vertex + 6, &doubled, four.data());
    for (int f = 0; f < 6; ++f)
    {
        EXPECT_EQ(single.FloatAt(f * 4), pair.FloatAt(f * 4)) << f;
        ExpectNearFloat(2.0F * single.FloatAt(f * 4), four.FloatAt(f * 4), "doubled weight", f);
    }
}
