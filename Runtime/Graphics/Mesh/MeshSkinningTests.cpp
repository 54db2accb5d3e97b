#include "Runtime/Graphics/Mesh/MeshSkinning.h"

#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/Graphics/Mesh/BlendShapeData.h"
#include "Runtime/Graphics/Mesh/KernelTestSupport.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/Mesh/SkinMeshInfo.h"
#include "Runtime/Graphics/Mesh/SkinningKernels.h"
#include "Runtime/Jobs/JobFence.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace
{
// A record over caller-owned vertices, freed with the test.
struct Record
{
    Record(int bones, int shapes) : info(SkinMeshInfo::Allocate(bones, shapes)) { info->freeAfterJob = false; }
    ~Record() { SkinMeshInfo::Deallocate(info); }
    SkinMeshInfo* operator->() { return info; }
    SkinMeshInfo* info;
};

// Vertices of a given stride with position at 0 and optional normal and tangent.
struct Vertices
{
    Vertices(int count, int stride) : bytes(size_t(count) * stride), stride(stride) {}
    float* At(int vertex, uint32_t offset) { return reinterpret_cast<float*>(bytes.data() + size_t(vertex) * stride + offset); }
    float Get(int vertex, uint32_t offset, int component) const
    {
        float f;
        std::memcpy(&f, bytes.data() + size_t(vertex) * stride + offset + component * 4, 4);
        return f;
    }
    std::vector<uint8_t> bytes;
    int stride;
};

void Fill(std::mt19937& rng, Vertices& v)
{
    kerneltest::FillRandom(rng, reinterpret_cast<float*>(v.bytes.data()), v.bytes.size() / 4, 3.0F);
}

Matrix4x4f Translation(float x, float y, float z)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(x, y, z));
    return m;
}

// The bones and vertices of a record.
void Bind(SkinMeshInfo& info, int bonesPerVertex, int boneCount, const void* influences, int count, const Vertices& source, Vertices& out)
{
    info.bonesPerVertex = bonesPerVertex;
    info.boneCount = boneCount;
    info.compactSkin = influences;
    info.vertexCount = count;
    info.inVertices = source.bytes.data();
    info.outVertices = out.bytes.data();
}

void SetLayout(SkinMeshInfo& info, int attributes, int inStride, int outStride, uint32_t normalOffset, uint32_t tangentOffset)
{
    info.inStride = inStride;
    info.outStride = outStride;
    info.skinNormals = attributes >= 1;
    info.skinTangents = attributes == 2;
    info.normalOffset = normalOffset;
    info.tangentOffset = tangentOffset;
}

void ExpectNear(float expected, float actual, const char* what)
{
    EXPECT_NEAR(expected, actual, 1e-5F * (1.0F + std::fabs(expected))) << what;
}

const int kBones[3] = {1, 2, 4};
const int kPackedStrides[3] = {12, 24, 40};
}

TEST(MeshSkinning, VectorAndGenericRoutines_AgreeForEveryBoneCountAndAttributeSet)
{
    std::mt19937 rng(81);
    const int count = 37;
    const int boneCount = 9;
    for (int b = 0; b < 3; ++b)
        for (int a = 0; a < 3; ++a)
        {
            Record record(boneCount, 0);
            for (int m = 0; m < boneCount; ++m)
                record->cachedPose[m] = kerneltest::RandomMatrix(rng);
            const std::vector<uint8_t> influences = kerneltest::RandomInfluences(rng, kBones[b], count, boneCount);
            Vertices source(count, kPackedStrides[a]);
            Fill(rng, source);
            Vertices vector(count, kPackedStrides[a]), generic(count, kPackedStrides[a]);

            Bind(*record.info, kBones[b], boneCount, influences.data(), count, source, vector);
            SetLayout(*record.info, a, kPackedStrides[a], kPackedStrides[a], 12, 24);

            ASSERT_TRUE(SkinMeshOptimizedMobile(*record.info));
            record->outVertices = generic.bytes.data();
            SkinMeshMathLib(*record.info);

            for (int v = 0; v < count; ++v)
                for (int f = 0; f < kPackedStrides[a] / 4; ++f)
                    ExpectNear(vector.Get(v, 0, f), generic.Get(v, 0, f), "vector against generic");
            if (a == 2)
                for (int v = 0; v < count; ++v)
                {
                    EXPECT_EQ(source.Get(v, 24, 3), vector.Get(v, 24, 3)) << "tangent w, vector routine";
                    EXPECT_EQ(source.Get(v, 24, 3), generic.Get(v, 24, 3)) << "tangent w, generic routine";
                }
        }
}

// Two translations, weighted (0.5, 0.25) or (0.5, 0.25, 0, 0): the weights are
// used as stored, so the position is 0.75 p + 0.5 t0 + 0.25 t1; one bone takes
// its matrix as is. Both the packed layout (vector kernels) and a padded one
// (generic routine) are checked.
TEST(MeshSkinning, Weights_AreUsedAsStoredAndOneBoneTakesItsMatrix)
{
    const float p[3] = {1.0F, 2.0F, 3.0F};
    const Matrix4x4f t0 = Translation(10.0F, 0.0F, 0.0F), t1 = Translation(0.0F, 20.0F, 0.0F);
    const int32_t oneBone = 1;
    const BoneWeights2 two = {{0.5F, 0.25F}, {0, 1}};
    const BoneWeights4 four = {{0.5F, 0.25F, 0.0F, 0.0F}, {0, 1, 0, 0}};
    const struct
    {
        int bones;
        const void* influence;
        float expected[3];
    } cases[] = {
        {1, &oneBone, {1.0F, 22.0F, 3.0F}},
        {2, &two, {0.75F * 1.0F + 5.0F, 0.75F * 2.0F + 5.0F, 0.75F * 3.0F}},
        {4, &four, {0.75F * 1.0F + 5.0F, 0.75F * 2.0F + 5.0F, 0.75F * 3.0F}},
    };
    for (const auto& c : cases)
        for (int stride : {12, 20})
        {
            Vertices source(1, stride), out(1, stride);
            std::memcpy(source.At(0, 0), p, 12);
            Record record(2, 0);
            record->cachedPose[0] = t0;
            record->cachedPose[1] = t1;
            Bind(*record.info, c.bones, 2, c.influence, 1, source, out);
            SetLayout(*record.info, 0, stride, stride, 0, 0);
            DeformSkinnedMesh(*record.info);
            for (int i = 0; i < 3; ++i)
                EXPECT_FLOAT_EQ(c.expected[i], out.Get(0, 0, i)) << "bones " << c.bones << " stride " << stride << " component " << i;
        }
}

// The generic routine skins such a record as one without normals: positions
// only; the tangent's w is not written.
TEST(MeshSkinning, TangentsWithoutNormals_TakeTheGenericRoutineAndKeepTangentW)
{
    // Position then tangent (stride 28).
    Vertices source(3, 28), out(3, 28);
    for (int v = 0; v < 3; ++v)
    {
        const float vertex[7] = {float(v), 1.0F, 2.0F, 0.0F, 1.0F, 0.0F, -1.0F};
        std::memcpy(source.At(v, 0), vertex, 28);
        const float sentinel[7] = {9, 9, 9, 9, 9, 9, 9};
        std::memcpy(out.At(v, 0), sentinel, 28);
    }
    Record record(1, 0);
    record->cachedPose[0] = Translation(0.0F, 0.0F, 5.0F);
    const int32_t bones[3] = {0, 0, 0};
    Bind(*record.info, 1, 1, bones, 3, source, out);
    SetLayout(*record.info, 0, 28, 28, 0, 12);
    record->skinTangents = true;

    EXPECT_FALSE(SkinMeshOptimizedMobile(*record.info));
    DeformSkinnedMesh(*record.info);
    for (int v = 0; v < 3; ++v)
    {
        EXPECT_EQ(float(v), out.Get(v, 0, 0));
        EXPECT_EQ(7.0F, out.Get(v, 0, 2)) << "translated position";
        EXPECT_EQ(9.0F, out.Get(v, 12, 3)) << "tangent w is never written";
    }
}

// A 252-byte vertex (the largest multiple of 4 a stream's stride can be) with
// its tangent at the very end: the last vertex goes through the routine's
// local buffers, which must hold it. Bytes outside the skinned channels stay.
TEST(MeshSkinning, GenericRoutine_HandlesTheLargestStrideAndLeavesOtherBytes)
{
    const int stride = 252;
    const uint32_t normalOffset = 100, tangentOffset = 236;
    std::mt19937 rng(7);
    Vertices source(2, stride);
    Fill(rng, source);
    Vertices out(2, stride);
    std::memset(out.bytes.data(), 0x5A, out.bytes.size());

    Record record(1, 0);
    record->cachedPose[0] = kerneltest::RandomMatrix(rng);
    const BoneWeights2 influences[2] = {{{1.0F, 0.0F}, {0, 0}}, {{0.25F, 0.0F}, {0, 0}}};
    Bind(*record.info, 2, 1, influences, 2, source, out);
    SetLayout(*record.info, 2, stride, stride, normalOffset, tangentOffset);
    DeformSkinnedMesh(*record.info);

    const Matrix4x4f& m = record->cachedPose[0];
    for (int v = 0; v < 2; ++v)
    {
        const float w = influences[v].weight[0];
        for (int r = 0; r < 3; ++r)
        {
            const float* p = source.At(v, 0);
            const float* n = source.At(v, normalOffset);
            const float* t = source.At(v, tangentOffset);
            ExpectNear(w * (m.Get(r, 0) * p[0] + m.Get(r, 1) * p[1] + m.Get(r, 2) * p[2] + m.Get(r, 3)), out.Get(v, 0, r), "position");
            ExpectNear(w * (m.Get(r, 0) * n[0] + m.Get(r, 1) * n[1] + m.Get(r, 2) * n[2]), out.Get(v, normalOffset, r), "normal");
            ExpectNear(w * (m.Get(r, 0) * t[0] + m.Get(r, 1) * t[1] + m.Get(r, 2) * t[2]), out.Get(v, tangentOffset, r), "tangent");
        }
        EXPECT_EQ(source.Get(v, tangentOffset, 3), out.Get(v, tangentOffset, 3)) << "tangent w";
        // Between the position's 16 bytes and the normal, and between the
        // normal's 16 bytes and the tangent, nothing is written.
        for (uint32_t byte : {20u, 99u, 116u, 235u})
            EXPECT_EQ(0x5A, out.bytes[size_t(v) * stride + byte]) << "vertex " << v << " byte " << byte;
    }
}

TEST(MeshSkinning, NoBonesNoShapes_CopiesAndTheClothMatrixTurnsPositionsWithoutTranslation)
{
    Vertices source(2, 24), out(2, 24);
    const float vertices[12] = {1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1};
    std::memcpy(source.bytes.data(), vertices, sizeof(vertices));

    Record record(0, 0);
    Bind(*record.info, 0, 0, nullptr, 2, source, out);
    SetLayout(*record.info, 1, 24, 24, 12, 0);

    ASSERT_NE(nullptr, record->cachedPose) << "room for one matrix";
    Matrix4x4f* room = record->cachedPose;
    record->cachedPose = nullptr;
    DeformSkinnedMesh(*record.info);
    EXPECT_EQ(source.bytes, out.bytes) << "a plain copy without a matrix";

    Matrix4x4f turn;
    turn.SetScale(Vector3f(2.0F, 3.0F, 4.0F));
    turn.Get(0, 3) = 100.0F;
    *room = turn;
    record->cachedPose = room;
    DeformSkinnedMesh(*record.info);
    const float expected[12] = {2, 0, 0, 0, 1, 0, 0, 3, 0, 0, 0, 1};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(expected[i], out.Get(0, 0, i)) << i;
}

TEST(SkinMeshInfo, Allocate_OneAlignedBlockWithMatricesThenWeights)
{
    const struct
    {
        int bones, shapes;
        bool matrices, weights;
    } cases[] = {{3, 2, true, true}, {0, 5, false, true}, {4, 0, true, false}, {0, 0, true, false}};
    for (const auto& c : cases)
    {
        SkinMeshInfo* info = SkinMeshInfo::Allocate(c.bones, c.shapes);
        ASSERT_NE(nullptr, info);
        const uint8_t* base = reinterpret_cast<const uint8_t*>(info);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(info) % 64);
        EXPECT_TRUE(info->freeAfterJob);
        EXPECT_EQ(0, info->boneCount);
        EXPECT_EQ(nullptr, info->outVertices);
        EXPECT_EQ(nullptr, info->sharedMeshData);
        EXPECT_TRUE(info->fence.IsEmpty());
        EXPECT_EQ(c.matrices ? base + sizeof(SkinMeshInfo) : nullptr, reinterpret_cast<const uint8_t*>(info->cachedPose)) << c.bones;
        const int room = c.bones == 0 && c.shapes == 0 ? 1 : c.bones;
        EXPECT_EQ(c.weights ? base + sizeof(SkinMeshInfo) + room * 64 : nullptr, reinterpret_cast<const uint8_t*>(info->blendshapeWeights));
        // The whole tail is writable (AddressSanitizer checks the block's size).
        if (c.matrices)
            info->cachedPose[room - 1] = Matrix4x4f();
        if (c.weights)
            info->blendshapeWeights[c.shapes - 1] = 1.0F;
        SkinMeshInfo::Deallocate(info);
    }
    SkinMeshInfo::Deallocate(nullptr);
}

namespace
{
// Writes a translation into the record's matrix a little later than at once,
// so that a deformation that did not wait would read the old matrix.
void WriteTranslationLate(void* data)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    *static_cast<Matrix4x4f*>(data) = Translation(0.0F, 1.0F, 0.0F);
}
struct ScopedJobSystem
{
    ScopedJobSystem()
    {
        systeminfo::SetProcessorCountOverride(3);
        CreateJobSystem();
    }
    ~ScopedJobSystem()
    {
        DestroyJobSystem();
        systeminfo::SetProcessorCountOverride(0);
    }
};
}

// Both the bone-matrix job and the deformation run on workers, with a blend
// shape (a temporary on the worker): the deformation waits for the matrices'
// fence, writes to the mapped vertex pointer, frees the record and drops its
// mesh data reference.
TEST(MeshSkinning, Job_WaitsForTheMatricesWritesTheMappedOutputAndFreesTheRecord)
{
    ScopedJobSystem jobs;
    float source[3] = {1.0F, 2.0F, 3.0F};
    float mapped[3] = {};
    float unmapped[3] = {};
    const int32_t bone = 0;
    BlendShapeData shapes;
    shapes.vertices.push_back(BlendShapeVertex{Vector3f(0.0F, 0.0F, 10.0F), Vector3f::zero, Vector3f::zero, 0});
    BlendShape frame;
    frame.vertexCount = 1;
    shapes.shapes.push_back(frame);
    shapes.fullWeights.push_back(1.0F);
    shapes.channels.push_back(BlendShapeChannel());
    shapes.channels[0].frameCount = 1;
    SharedMeshData* meshData = ZUVEV_NEW(SharedMeshData, kMemVertexData)(kMemVertexData);
    meshData->AddRef();

    SkinMeshInfo* info = SkinMeshInfo::Allocate(1, 1);
    info->cachedPose[0] = Matrix4x4f();
    info->bonesPerVertex = 1;
    info->boneCount = 1;
    info->compactSkin = &bone;
    info->vertexCount = 1;
    info->inVertices = source;
    info->outVertices = unmapped;
    info->inStride = info->outStride = 12;
    info->blendshapes = &shapes;
    info->blendshapeWeights[0] = 1.0F;
    info->blendshapeCount = 1;
    info->geometryJobData.vertexData = mapped;
    info->sharedMeshData = meshData;

    ScheduleJobInternal(info->fence, WriteTranslationLate, info->cachedPose, kJobPriorityNormal);
    JobFence deform;
    ScheduleJobInternal(deform, [](void* data) { DeformSkinnedMeshJob(static_cast<SkinMeshInfo*>(data)); }, info, kJobPriorityNormal);
    SyncFence(deform);

    EXPECT_EQ(1.0F, mapped[0]);
    EXPECT_EQ(3.0F, mapped[1]) << "the matrix the job wrote";
    EXPECT_EQ(13.0F, mapped[2]) << "the blend shape, then the bone";
    EXPECT_EQ(0.0F, unmapped[1]);
    EXPECT_EQ(1, meshData->GetRefCount()) << "the record's reference was dropped";
    meshData->Release(kMemVertexData);
}
