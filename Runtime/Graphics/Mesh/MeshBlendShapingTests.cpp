#include "Runtime/Graphics/Mesh/MeshBlendShaping.h"

#include "Runtime/Graphics/Mesh/BlendShapeData.h"
#include "Runtime/Graphics/Mesh/MeshSkinning.h"
#include "Runtime/Graphics/Mesh/SkinMeshInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Two vertices of position, normal and tangent (40 bytes), all zero but the
// tangents' w (1).
const int kStride = 40;
const int kVertexCount = 2;

struct Deformation
{
    Deformation() : source(kVertexCount * kStride / 4, 0.0F), out(source.size(), -7.0F)
    {
        for (int v = 0; v < kVertexCount; ++v)
            source[v * 10 + 9] = 1.0F;
        info = SkinMeshInfo::Allocate(0, 4);
        info->freeAfterJob = false;
        info->cachedPose = nullptr;
        info->vertexCount = kVertexCount;
        info->inVertices = source.data();
        info->outVertices = out.data();
        info->inStride = info->outStride = kStride;
        info->skinNormals = info->skinTangents = true;
        info->normalOffset = 12;
        info->tangentOffset = 24;
        info->blendshapes = &data;
    }
    ~Deformation() { SkinMeshInfo::Deallocate(info); }

    // A channel of frames with the given full weights; frame k moves vertex 0
    // by (1, 0, 0) for k = 0, (0, 1, 0) for k = 1, (0, 0, 1) for k = 2.
    void AddChannel(const std::vector<float>& fullWeights, const char* name = "shape")
    {
        BlendShapeChannel channel;
        channel.name = ZuvevStr(name);
        channel.frameIndex = int32_t(data.shapes.size());
        channel.frameCount = int32_t(fullWeights.size());
        for (size_t k = 0; k < fullWeights.size(); ++k)
        {
            BlendShapeVertex delta = {};
            (&delta.vertex.x)[k] = 1.0F;
            delta.index = 0;
            BlendShape frame;
            frame.firstVertex = uint32_t(data.vertices.size());
            frame.vertexCount = 1;
            data.vertices.push_back(delta);
            data.shapes.push_back(frame);
            data.fullWeights.push_back(fullWeights[k]);
        }
        data.channels.push_back(channel);
    }
    void Run(const std::vector<float>& weights)
    {
        for (size_t c = 0; c < weights.size(); ++c)
            info->blendshapeWeights[c] = weights[c];
        info->blendshapeCount = int(weights.size());
        DeformSkinnedMesh(*info);
    }
    float Out(int vertex, int floatIndex) const { return out[vertex * 10 + floatIndex]; }

    std::vector<float> source, out;
    BlendShapeData data;
    SkinMeshInfo* info;
};
}

// Frame k of the channel adds its weight to component k of vertex 0's position.
TEST(BlendShapes, ChannelWeight_PlacesBetweenTheFramesFullWeights)
{
    const struct
    {
        std::vector<float> fullWeights;
        float weight;
        float expected[3];
    } cases[] = {
        {{100.0F}, 0.00005F, {0.0F, 0.0F, 0.0F}},
        {{100.0F}, 50.0F, {0.5F, 0.0F, 0.0F}},
        {{100.0F}, 150.0F, {1.0F, 0.0F, 0.0F}},
        {{50.0F, 100.0F}, 75.0F, {0.5F, 0.5F, 0.0F}},
        {{50.0F, 100.0F}, 30.0F, {0.6F, 0.0F, 0.0F}},
        {{50.0F, 100.0F}, 120.0F, {0.0F, 1.0F, 0.0F}},
        {{25.0F, 50.0F, 100.0F}, 75.0F, {0.0F, 0.5F, 0.5F}},
        // Two equal full weights: the later frame fully, never a division by zero.
        {{100.0F, 100.0F}, 100.0F, {0.0F, 1.0F, 0.0F}},
        {{100.0F, 100.0F}, 150.0F, {0.0F, 1.0F, 0.0F}},
    };
    for (const auto& c : cases)
    {
        Deformation d;
        d.AddChannel(c.fullWeights);
        d.Run({c.weight});
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(c.expected[i], d.Out(0, i)) << "frames " << c.fullWeights.size() << " weight " << c.weight << " component " << i;
        EXPECT_EQ(0.0F, d.Out(1, 0)) << "vertex 1 has no deltas";
        EXPECT_EQ(1.0F, d.Out(0, 9)) << "the rest of the vertex is copied";
    }
}

TEST(BlendShapes, Channels_AddUpInOrderAndOnlyTheRecordsCountIsRead)
{
    Deformation d;
    d.AddChannel({100.0F});
    d.AddChannel({100.0F, 200.0F});
    d.AddChannel({100.0F});
    d.Run({100.0F, 200.0F});
    EXPECT_FLOAT_EQ(1.0F, d.Out(0, 0)) << "first channel plus the second's first frame at 0";
    EXPECT_FLOAT_EQ(1.0F, d.Out(0, 1)) << "the second channel's second frame";
    // A weight past the record's count: the third channel would add 1 to x.
    d.info->blendshapeWeights[2] = 100.0F;
    d.info->blendshapeCount = 2;
    DeformSkinnedMesh(*d.info);
    EXPECT_FLOAT_EQ(1.0F, d.Out(0, 0));
}

// Which deltas a frame adds depends on what the record and the frame carry.
TEST(BlendShapes, NormalsAndTangents_OnlyWhenRecordAndFrameHaveThem)
{
    const struct
    {
        bool recordTangents, frameNormals, frameTangents;
        float normal, tangent;
    } cases[] = {
        {true, true, true, 1.0F, 1.0F},
        {true, true, false, 1.0F, 0.0F},
        {true, false, true, 0.0F, 0.0F},  // tangents without normals: positions only
        {false, true, true, 1.0F, 0.0F},
    };
    for (const auto& c : cases)
    {
        Deformation d;
        BlendShapeVertex delta = {Vector3f(1.0F, 0.0F, 0.0F), Vector3f(0.0F, 1.0F, 0.0F), Vector3f(0.0F, 0.0F, 1.0F), 1};
        d.data.vertices.push_back(delta);
        BlendShape frame;
        frame.vertexCount = 1;
        frame.hasNormals = c.frameNormals;
        frame.hasTangents = c.frameTangents;
        d.data.shapes.push_back(frame);
        d.data.fullWeights.push_back(1.0F);
        BlendShapeChannel channel;
        channel.frameCount = 1;
        d.data.channels.push_back(channel);
        d.info->skinTangents = c.recordTangents;
        d.Run({1.0F});
        EXPECT_EQ(1.0F, d.Out(1, 0)) << "position";
        EXPECT_EQ(c.normal, d.Out(1, 4)) << "normal y";
        EXPECT_EQ(c.tangent, d.Out(1, 8)) << "tangent z";
        EXPECT_EQ(1.0F, d.Out(1, 9)) << "tangent w is never changed";
    }
}

// The blended vertices are the skinning's source.
TEST(BlendShapes, WithBones_TheBlendedVerticesAreSkinned)
{
    Deformation d;
    d.AddChannel({100.0F});
    SkinMeshInfo* info = SkinMeshInfo::Allocate(1, 1);
    *info = *d.info;
    info->cachedPose = reinterpret_cast<Matrix4x4f*>(info + 1);
    info->blendshapeWeights = reinterpret_cast<float*>(info->cachedPose + 1);
    info->cachedPose[0].SetTranslate(Vector3f(0.0F, 0.0F, 5.0F));
    const int32_t bones[kVertexCount] = {0, 0};
    info->boneCount = 1;
    info->bonesPerVertex = 1;
    info->compactSkin = bones;
    info->blendshapeWeights[0] = 100.0F;
    info->blendshapeCount = 1;
    DeformSkinnedMesh(*info);
    SkinMeshInfo::Deallocate(info);
    EXPECT_EQ(1.0F, d.Out(0, 0));
    EXPECT_EQ(5.0F, d.Out(0, 2));
    EXPECT_EQ(0.0F, d.Out(1, 0));
    EXPECT_EQ(5.0F, d.Out(1, 2));
    EXPECT_EQ(0.0F, d.source[0]) << "the source is not changed";
}

// Blend-shape data comes from files; ranges past its arrays or deltas past
// the vertices are skipped (AddressSanitizer reports any read or write past them).
TEST(BlendShapes, CorruptRanges_AreSkipped)
{
    const struct
    {
        const char* what;
        uint32_t deltaIndex, firstVertex, vertexCount;
        int32_t frameIndex, frameCount;
        int fullWeights;
    } cases[] = {
        {"delta past the vertices", 2, 0, 1, 0, 1, 1},
        {"frame range past the deltas", 0, 0, 2, 0, 1, 1},
        {"frame past the shapes", 0, 0, 1, 1, 1, 2},
        {"frames past the full weights", 0, 0, 1, 0, 3, 1},
        {"negative first frame", 0, 0, 1, -1, 1, 1},
    };
    for (const auto& c : cases)
    {
        Deformation d;
        BlendShapeVertex delta = {Vector3f(1.0F, 1.0F, 1.0F), Vector3f::zero, Vector3f::zero, c.deltaIndex};
        d.data.vertices.push_back(delta);
        BlendShape frame;
        frame.firstVertex = c.firstVertex;
        frame.vertexCount = c.vertexCount;
        d.data.shapes.push_back(frame);
        for (int f = 0; f < c.fullWeights; ++f)
            d.data.fullWeights.push_back(1.0F);
        BlendShapeChannel channel;
        channel.frameIndex = c.frameIndex;
        channel.frameCount = c.frameCount;
        d.data.channels.push_back(channel);
        d.Run({1.0F, 1.0F});  // one weight more than there are channels
        for (int v = 0; v < kVertexCount; ++v)
            EXPECT_EQ(0.0F, d.Out(v, 0)) << c.what;
    }
}

TEST(BlendShapes, ChannelIndexByExactName_AndClearEmptiesEverything)
{
    Deformation d;
    d.AddChannel({1.0F}, "Smile");
    d.AddChannel({1.0F, 2.0F}, "Blink");
    d.AddChannel({1.0F}, "Blink");
    EXPECT_EQ(1, GetChannelIndex(d.data, "Blink"));
    EXPECT_EQ(0, GetChannelIndex(d.data, "Smile"));
    EXPECT_EQ(-1, GetChannelIndex(d.data, "smile"));
    EXPECT_EQ(-1, GetChannelIndex(d.data, ""));

    ClearBlendShapes(d.data);
    EXPECT_TRUE(d.data.vertices.empty());
    EXPECT_TRUE(d.data.shapes.empty());
    EXPECT_TRUE(d.data.channels.empty());
    EXPECT_TRUE(d.data.fullWeights.empty());
    EXPECT_EQ(0u, d.data.vertices.capacity()) << "freed, not only emptied";
    EXPECT_EQ(-1, GetChannelIndex(d.data, "Blink"));
}
