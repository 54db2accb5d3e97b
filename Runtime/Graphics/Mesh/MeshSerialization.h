#pragma once
// The stored form of the records a mesh transfers: sub-meshes, bone
// weights, blend shapes and the vertex data. One template per record serves
// every transfer kind. The size given to each trait is the record's
// smallest stored size, which bounds element counts read from files.

#include <cstring>
#include <vector>

#include "Runtime/Graphics/Mesh/BlendShapeData.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"

// Version 2; version 1 stored isTriStrip instead of the topology.
template<>
struct SerializeTraits<SubMesh> : SerializeTraitsForMathStruct<SubMesh, 44>
{
    static const char* GetTypeString() { return "SubMesh"; }
    template<class TF>
    static void Transfer(SubMesh& sub, TF& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(sub.firstByte, "firstByte");
        transfer.Transfer(sub.indexCount, "indexCount");
        if (!transfer.IsOldVersion(1))
            transfer.Transfer(sub.topology, "topology");
        transfer.Transfer(sub.firstVertex, "firstVertex");
        transfer.Transfer(sub.vertexCount, "vertexCount");
        transfer.Transfer(sub.localAABB, "localAABB");
        if (transfer.IsOldVersion(1))
        {
            uint32_t isTriStrip = 0;
            transfer.Transfer(isTriStrip, "isTriStrip");
            sub.topology = isTriStrip != 0 ? 1 : 0;
        }
    }
};

template<>
struct SerializeTraits<BoneInfluence> : SerializeTraitsForMathStruct<BoneInfluence, 32>
{
    static const char* GetTypeString() { return "BoneInfluence"; }
    template<class TF>
    static void Transfer(BoneInfluence& influence, TF& transfer)
    {
        transfer.Transfer(influence.weight[0], "weight[0]");
        transfer.Transfer(influence.weight[1], "weight[1]");
        transfer.Transfer(influence.weight[2], "weight[2]");
        transfer.Transfer(influence.weight[3], "weight[3]");
        transfer.Transfer(influence.boneIndex[0], "boneIndex[0]");
        transfer.Transfer(influence.boneIndex[1], "boneIndex[1]");
        transfer.Transfer(influence.boneIndex[2], "boneIndex[2]");
        transfer.Transfer(influence.boneIndex[3], "boneIndex[3]");
    }
};

template<>
struct SerializeTraits<BlendShapeVertex> : SerializeTraitsForMathStruct<BlendShapeVertex, 40>
{
    static const char* GetTypeString() { return "BlendShapeVertex"; }
    template<class TF>
    static void Transfer(BlendShapeVertex& vertex, TF& transfer)
    {
        transfer.Transfer(vertex.vertex, "vertex");
        transfer.Transfer(vertex.normal, "normal");
        transfer.Transfer(vertex.tangent, "tangent");
        transfer.Transfer(vertex.index, "index");
    }
};

template<>
struct SerializeTraits<BlendShape> : SerializeTraitsForMathStruct<BlendShape, 12>
{
    static const char* GetTypeString() { return "MeshBlendShape"; }
    template<class TF>
    static void Transfer(BlendShape& shape, TF& transfer)
    {
        transfer.Transfer(shape.firstVertex, "firstVertex");
        transfer.Transfer(shape.vertexCount, "vertexCount");
        transfer.Transfer(shape.hasNormals, "hasNormals");
        transfer.Transfer(shape.hasTangents, "hasTangents");
        transfer.Align();
    }
};

template<>
struct SerializeTraits<BlendShapeChannel> : SerializeTraitsForMathStruct<BlendShapeChannel, 16>
{
    static const char* GetTypeString() { return "MeshBlendShapeChannel"; }
    template<class TF>
    static void Transfer(BlendShapeChannel& channel, TF& transfer)
    {
        transfer.Transfer(channel.name, "name");
        transfer.Transfer(channel.nameHash, "nameHash");
        transfer.Transfer(channel.frameIndex, "frameIndex");
        transfer.Transfer(channel.frameCount, "frameCount");
    }
};

template<>
struct SerializeTraits<BlendShapeData> : SerializeTraitsForMathStruct<BlendShapeData, 16>
{
    static const char* GetTypeString() { return "BlendShapeData"; }
    template<class TF>
    static void Transfer(BlendShapeData& data, TF& transfer)
    {
        transfer.Transfer(data.vertices, "vertices");
        transfer.Transfer(data.shapes, "shapes");
        transfer.Transfer(data.channels, "channels");
        transfer.Transfer(data.fullWeights, "fullWeights");
    }
};

template<>
struct SerializeTraits<ChannelInfo> : SerializeTraitsForMathStruct<ChannelInfo, 4>
{
    static const char* GetTypeString() { return "ChannelInfo"; }
    template<class TF>
    static void Transfer(ChannelInfo& channel, TF& transfer)
    {
        transfer.Transfer(channel.stream, "stream");
        transfer.Transfer(channel.offset, "offset");
        transfer.Transfer(channel.format, "format");
        transfer.Transfer(channel.dimension, "dimension");
    }
};

// The channel mask, the vertex count, eight channel records and the block.
// A reader rebuilds the layout from the records (ReadStoredData) and swaps
// the floats of a file in the other byte order.
template<>
struct SerializeTraits<VertexData> : SerializeTraitsForMathStruct<VertexData, 16>
{
    static const char* GetTypeString() { return "VertexData"; }
    template<class TF>
    static void Transfer(VertexData& data, TF& transfer)
    {
        uint32_t channelMask = data.GetChannelMask();
        uint32_t vertexCount = data.GetVertexCount();
        std::vector<ChannelInfo> channels(data.GetChannels(), data.GetChannels() + kShaderChannelCount);
        transfer.Transfer(channelMask, "m_CurrentChannels");
        transfer.Transfer(vertexCount, "m_VertexCount");
        transfer.Transfer(channels, "m_Channels");
        transfer.Align();
        unsigned byteCount = data.GetDataPtr() != nullptr ? data.GetDataSize() : 0;
        transfer.TransferTypeless(&byteCount, "m_DataSize", 0);
        if (!transfer.IsReading())
        {
            transfer.TransferTypelessData(byteCount, data.GetDataPtr());
            return;
        }
        uint8_t* block = nullptr;
        if (!data.PrepareStoredData(channelMask, vertexCount, channels.data(), channels.size(), byteCount, block))
        {
            transfer.TransferTypelessData(byteCount, nullptr);
            return;
        }
        // Every byte of the block is written: a stream that ends early reads as zeros.
        if (block != nullptr && byteCount == data.GetDataSize())
            transfer.TransferTypelessData(byteCount, block);
        else
        {
            // More bytes than the layout needs: those past it are skipped.
            dynamic_array<uint8_t> bytes(kMemTempAlloc);
            if (block == nullptr || !bytes.resize_uninitialized(byteCount))
            {
                if (block != nullptr)
                    std::memset(block, 0, data.GetDataSize());
                transfer.TransferTypelessData(byteCount, nullptr);
                return;
            }
            transfer.TransferTypelessData(byteCount, bytes.data());
            std::memcpy(block, bytes.data(), data.GetDataSize());
        }
        if (transfer.ConvertEndianess())
            data.SwapEndianess();
    }
};
