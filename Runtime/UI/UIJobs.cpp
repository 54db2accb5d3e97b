#include "Runtime/UI/UIJobs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Jobs/BlockRange.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/UI/UIVertex.h"

namespace UI
{
    namespace
    {
        const int kMaxBlocks = 16;

        // Shared by the jobs of one chain; freed by the geometry job.
        struct UIJobChainData
        {
            int32_t vertexSum;
            int32_t indexSum;
            int32_t recordCount;
            RenderableUIInstruction* records;        // room for 8 per request
            RenderableUIInstruction* sortedRecords;  // recordCount
            TransformGeometryInstruction* geometry;  // recordCount
            int32_t* liveMaterials;                  // sorted
            int32_t liveMaterialCount;
        };

        struct PreprocessUIInstructionsData
        {
            BlockRange blocks[kMaxBlocks];
            int32_t blockRecordCount[kMaxBlocks];
            int32_t blockVertexSum[kMaxBlocks];
            int32_t blockIndexSum[kMaxBlocks];
            int blockCount;
            bool cullEmpty;
            UIJobChainData* chain;
            const UIInstruction* requests;
        };

        struct PrepareBatchesJobData
        {
            ColorRGBA32 tint;
            bool linearColorSpace;
            UIJobChainData* chain;
            Batches* batches;
        };

        struct UIGeometryJobData
        {
            GeometryJobData head;  // filled by the device
            JobFence prepareFence;
            UIJobChainData* chain;
            bool linearColorSpace;
        };

        template<class T>
        T* AllocateJobMemory(size_t count)
        {
            return static_cast<T*>(ZUVEV_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(T) * std::max<size_t>(count, 1), 16));
        }
        void FreeJobMemory(void* pointer)
        {
            if (pointer != nullptr)
                ZUVEV_FREE(kMemTempJobAlloc, pointer);
        }

        void GenerateRenderableUIInstruction(void* userData, unsigned blockIndex)
        {
            PreprocessUIInstructionsData& data = *static_cast<PreprocessUIInstructionsData*>(userData);
            const BlockRange& block = data.blocks[blockIndex];
            UIJobChainData& chain = *data.chain;
            RenderableUIInstruction* out = chain.records + block.startIndex * kMaxSubMeshes;
            int32_t kept = 0;
            int32_t vertices = 0;
            int32_t indices = 0;
            for (size_t i = block.startIndex; i < block.startIndex + block.rangeSize; ++i)
            {
                const UIInstruction& request = data.requests[i];
                for (int k = 0; k < std::max(request.subMeshCount, 1); ++k)
                {
                    RenderableUIInstruction& record = out[kept];
                    if (!Populate(record, request, k, data.cullEmpty, chain.liveMaterials, chain.liveMaterialCount))
                        continue;
                    record.index = kept;
                    vertices += (int32_t)record.subMesh.vertexCount;
                    indices += (int32_t)record.subMesh.indexCount;
                    ++kept;
                }
            }
            data.blockRecordCount[blockIndex] = kept;
            data.blockVertexSum[blockIndex] = vertices;
            data.blockIndexSum[blockIndex] = indices;
        }

        void GenerateRenderableUIInstructionCombineJob(void* userData)
        {
            PreprocessUIInstructionsData* data = static_cast<PreprocessUIInstructionsData*>(userData);
            UIJobChainData& chain = *data->chain;
            int32_t count = 0;
            for (int b = 0; b < data->blockCount; ++b)
            {
                RenderableUIInstruction* from = chain.records + data->blocks[b].startIndex * kMaxSubMeshes;
                const int32_t n = data->blockRecordCount[b];
                if (from != chain.records + count)
                    std::memmove((void*)(chain.records + count), (const void*)from, sizeof(RenderableUIInstruction) * (size_t)n);
                count += n;
                chain.vertexSum += data->blockVertexSum[b];
                chain.indexSum += data->blockIndexSum[b];
            }
            for (int32_t i = 0; i < count; ++i)
                chain.records[i].index = i;
            chain.recordCount = count;
            FreeJobMemory(data);
        }

        void SortForBatchingJob(void* userData)
        {
            UIJobChainData& chain = *static_cast<UIJobChainData*>(userData);
            chain.sortedRecords = AllocateJobMemory<RenderableUIInstruction>((size_t)chain.recordCount);
            SortForBatching(chain.records, chain.recordCount, chain.sortedRecords);
            FreeJobMemory(chain.records);
            chain.records = nullptr;
        }

        void PrepareBatchesJob(void* userData)
        {
            PrepareBatchesJobData* data = static_cast<PrepareBatchesJobData*>(userData);
            UIJobChainData& chain = *data->chain;
            chain.geometry = AllocateJobMemory<TransformGeometryInstruction>((size_t)chain.recordCount);
            PrepareBatchess(*data->batches, chain.sortedRecords, chain.geometry, chain.recordCount, data->tint.ToColorRGBAf(), data->linearColorSpace);
            FreeJobMemory(chain.sortedRecords);
            chain.sortedRecords = nullptr;
            FreeJobMemory(data);
        }

        void UIGeometryJob(GeometryJobData* head)
        {
            UIGeometryJobData* data = reinterpret_cast<UIGeometryJobData*>(head);
            SyncFence(data->prepareFence);
            UIJobChainData& chain = *data->chain;
            if (data->head.vertexData != nullptr && data->head.indexData != nullptr && chain.recordCount > 0)
                WriteUIGeometry(chain.geometry, (uint32_t)chain.recordCount, data->linearColorSpace, static_cast<uint8_t*>(data->head.vertexData),
                                data->head.vertexAmount, data->head.indexData, data->head.indexAmount);
            for (int32_t i = 0; i < chain.recordCount; ++i)
                if (chain.geometry[i].valid && chain.geometry[i].meshData != nullptr)
                    chain.geometry[i].meshData->Release(kMemVertexData);
            FreeJobMemory(chain.geometry);
            FreeJobMemory(chain.liveMaterials);
            FreeJobMemory(&chain);
            FreeJobMemory(data);
        }

        // A channel's values from the first vertex on, when the mesh stores it in
        // the expected format (float of at least `dimension`, or four colour bytes).
        template<class T>
        bool ChannelReader(const VertexData& vertices, ShaderChannel channel, uint32_t firstVertex, int dimension, StrideIterator<T>& out)
        {
            if (!vertices.HasChannel(channel) || vertices.GetDataPtr() == nullptr)
                return false;
            const ChannelInfo& info = vertices.GetChannel(channel);
            const bool expected = channel == kShaderChannelColor ? info.format == kChannelFormatColor
                                                                 : info.format == kChannelFormatFloat && info.dimension >= dimension;
            if (!expected)
                return false;
            out = vertices.MakeStrideIterator<T>(channel, firstVertex);
            return true;
        }

        static_assert(sizeof(UIVertex) == kUIVertexStride, "the UI vertex is 60 bytes");

        // round(clamp(v, 0, 255)): v is a byte already scaled by a 0..1 factor.
        inline uint8_t RoundToByte(float v)
        {
            return (uint8_t)(std::min(std::max(v, 0.0F), 255.0F) + 0.5F);
        }

        // Byte to linear byte-scale value (0..255) of the sRGB-to-linear function.
        struct LinearTable
        {
            float values[256];
            LinearTable()
            {
                for (int i = 0; i < 256; ++i)
                    values[i] = SRGBToLinear(i / 255.0F) * 255.0F;
            }
        };
        const LinearTable& GetLinearTable()
        {
            static const LinearTable table;
            return table;
        }
    }

    bool Populate(RenderableUIInstruction& record, const UIInstruction& request, int k, bool cullEmpty, const int32_t* liveMaterials,
                  int liveMaterialCount)
    {
        record.nestedCanvas = request.nestedCanvas;
        if (k < request.subMeshCount)
        {
            record.materialID = request.materialIDs[k];
            record.subMesh = request.subMeshes[k];
        }
        else
        {
            record.materialID = 0;
            record.subMesh = SubMesh();
            record.subMesh.localAABB = AABB(Vector3f::zero, Vector3f::zero);
        }
        record.textureID = request.textureID;
        record.meshData = request.meshData;
        record.index = request.depthIndex;
        record.transform = request.transform;
        record.box = request.box;
        record.canvasBounds = request.canvasBounds;
        record.color = request.color;
        record.inheritedAlpha = request.inheritedAlpha;
        record.rectClipping = request.rectClipping;
        record.clipRect = request.clipRect;
        record.flat = request.flat;
        record.cull = request.cull;
        record.alphaOnlyTexture = request.alphaOnlyTexture;
        record.valid = true;
        if (record.nestedCanvas)
        {
            record.meshData = nullptr;
            return true;
        }
        bool valid = true;
        if (cullEmpty && record.box.IsEmpty())
            valid = false;
        if (record.meshData == nullptr || record.subMesh.indexCount == 0 || record.subMesh.vertexCount == 0)
            valid = false;
        if (record.cull || !(record.inheritedAlpha > 0.0F) || !(record.color.a > 0.0F))
            valid = false;
        if (valid && !std::binary_search(liveMaterials, liveMaterials + liveMaterialCount, record.materialID))
            valid = false;
        // The index range must lie inside the mesh's indices, and its vertices inside the mesh.
        if (valid)
        {
            const SharedMeshData& mesh = *record.meshData;
            const uint64_t indexEnd = (uint64_t)record.subMesh.firstByte + (uint64_t)record.subMesh.indexCount * 2;
            const uint64_t vertexEnd = (uint64_t)record.subMesh.firstVertex + record.subMesh.vertexCount;
            if (indexEnd > mesh.m_IndexBuffer.size() || vertexEnd > mesh.m_VertexData.GetVertexCount() || (record.subMesh.firstByte & 1) != 0)
                valid = false;
        }
        record.valid = valid;
        if (valid)
            record.meshData->AddRef();
        return valid;
    }

    void WriteUIGeometry(const TransformGeometryInstruction* geometry, uint32_t count, bool linearColorSpace, uint8_t* vertexOut,
                         uint32_t vertexBytes, uint16_t* indexOut, uint32_t indexBytes)
    {
        const LinearTable& linear = GetLinearTable();
        const uint32_t maxVertices = vertexBytes / kUIVertexStride;
        const uint32_t maxIndices = indexBytes / 2;
        uint32_t V = 0;
        uint32_t I = 0;
        UIVertex* out = reinterpret_cast<UIVertex*>(vertexOut);
        for (uint32_t g = 0; g < count; ++g)
        {
            const TransformGeometryInstruction& record = geometry[g];
            if (!record.valid)
                continue;
            if (V + record.vertexCount > maxVertices || I + record.indexCount > maxIndices)
                break;
            const VertexData& vertices = record.meshData->m_VertexData;
            StrideIterator<Vector3f> positions, normals;
            StrideIterator<ColorRGBA32> colors;
            StrideIterator<Vector2f> uv0, uv1;
            StrideIterator<Vector4f> tangents;
            const bool hasPosition = ChannelReader(vertices, kShaderChannelVertex, record.firstVertex, 3, positions);
            const bool hasNormal = ChannelReader(vertices, kShaderChannelNormal, record.firstVertex, 3, normals);
            const bool hasColor = ChannelReader(vertices, kShaderChannelColor, record.firstVertex, 4, colors);
            const bool hasUV0 = ChannelReader(vertices, kShaderChannelTexCoord0, record.firstVertex, 2, uv0);
            const bool hasUV1 = ChannelReader(vertices, kShaderChannelTexCoord1, record.firstVertex, 2, uv1);
            const bool hasTangent = ChannelReader(vertices, kShaderChannelTangent, record.firstVertex, 4, tangents);

            const Matrix4x4f& m = record.transform;
            float normalMatrix[9] = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
            const float columnLength = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
            if (columnLength > 0.000001F)
                for (float& v : normalMatrix)
                    v /= columnLength;
            auto rotate = [&normalMatrix](float x, float y, float z) {
                return Vector3f(normalMatrix[0] * x + normalMatrix[3] * y + normalMatrix[6] * z, normalMatrix[1] * x + normalMatrix[4] * y + normalMatrix[7] * z,
                                normalMatrix[2] * x + normalMatrix[5] * y + normalMatrix[8] * z);
            };
            const Vector3f defaultNormal = rotate(0.0F, 0.0F, -1.0F);
            const Vector3f defaultTangent = rotate(1.0F, 0.0F, 0.0F);
            const ColorRGBAf tint = record.color;
            // Without vertex colours every vertex gets the record's colour.
            const ColorRGBA32 plainColor(tint);

            UIVertex* o = out + V;
            for (uint32_t k = 0; k < record.vertexCount; ++k, ++o)
            {
                const Vector3f p = hasPosition ? positions[k] : Vector3f::zero;
                o->position = m.MultiplyPoint3(p);
                if (hasNormal)
                {
                    const Vector3f n = normals[k];
                    o->normal = rotate(n.x, n.y, n.z);
                }
                else
                    o->normal = defaultNormal;
                if (hasColor)
                {
                    const ColorRGBA32 c = colors[k];
                    if (linearColorSpace)
                        o->color = ColorRGBA32(RoundToByte(linear.values[c.r] * tint.r), RoundToByte(linear.values[c.g] * tint.g),
                                               RoundToByte(linear.values[c.b] * tint.b), RoundToByte(c.a * tint.a));
                    else
                        o->color = ColorRGBA32(RoundToByte(c.r * tint.r), RoundToByte(c.g * tint.g), RoundToByte(c.b * tint.b), RoundToByte(c.a * tint.a));
                }
                else
                    o->color = plainColor;
                o->uv0 = hasUV0 ? uv0[k] : Vector2f(0.0F, 0.0F);
                o->uv1 = hasUV1 ? uv1[k] : Vector2f(0.0F, 0.0F);
                if (hasTangent)
                {
                    const Vector4f t = tangents[k];
                    const Vector3f r = rotate(t.x, t.y, t.z);
                    o->tangent = Vector4f(r.x, r.y, r.z, t.w);
                }
                else
                    o->tangent = Vector4f(defaultTangent.x, defaultTangent.y, defaultTangent.z, -1.0F);
            }

            const uint16_t* source = reinterpret_cast<const uint16_t*>(record.meshData->m_IndexBuffer.data() + record.firstIndexByte);
            const int32_t shift = (int32_t)V - (int32_t)record.firstVertex - (int32_t)record.baseVertex;
            uint16_t* indices = indexOut + I;
            for (uint32_t j = 0; j < record.indexCount; ++j)
                indices[j] = (uint16_t)((int32_t)source[j] + shift);
            V += record.vertexCount;
            I += record.indexCount;
        }
    }

    void PrepareOutput(Batches& batches, uint32_t vertexTotal, uint32_t indexTotal)
    {
        if (GetUncheckedGfxDevice() == nullptr)
            return;
        GfxDevice& device = GetGfxDevice();
        if (batches.vertexDeclaration == nullptr)
        {
            ChannelInfo channels[kShaderChannelCount];
            batches.vertexStride = BuildSingleStreamChannelInfo(kUIVertexChannelMask, VertexLayouts::kVertexChannelsDefault, channels);
            MeshVertexFormat* format = GetMeshVertexFormatManager().GetMeshVertexFormat(VertexChannelsInfo(channels));
            batches.vertexDeclaration = format->GetVertexDeclaration(kUIVertexChannelMask);
        }
        if (batches.vertexBuffer == nullptr)
            batches.vertexBuffer = device.CreateVertexBuffer();
        if (batches.indexBuffer == nullptr)
            batches.indexBuffer = device.CreateIndexBuffer();
        const size_t vertexBytes = (size_t)vertexTotal * kUIVertexStride;
        const size_t indexBytes = (size_t)indexTotal * 2;
        if (batches.vertexBuffer != nullptr && batches.vertexBuffer->GetBufferSize() < vertexBytes)
            device.UpdateBuffer(batches.vertexBuffer, kGfxBufferModeDynamic, kGfxBufferLabelInternal, vertexBytes, nullptr, 0);
        if (batches.indexBuffer != nullptr && batches.indexBuffer->GetBufferSize() < indexBytes)
            device.UpdateBuffer(batches.indexBuffer, kGfxBufferModeDynamic, kGfxBufferLabelInternal, indexBytes, nullptr, 0);
    }

    void ScheduleUIJobsForInstructions(Batches& batches, int requestCount, const UIInstruction* requests, float alpha, uint32_t vertexTotal,
                                       uint32_t indexTotal, bool cullEmpty)
    {
        batches.batches.clear();
        batches.usedSubBatchCount = 0;
        batches.bounds.Init();
        PrepareOutput(batches, vertexTotal, indexTotal);
        // Without a device (a program that draws nothing) there is nothing to fill.
        if (requestCount <= 0 || vertexTotal == 0 || indexTotal == 0 || GetUncheckedGfxDevice() == nullptr)
            return;

        const uint8_t alphaByte = (uint8_t)std::floor(std::min(std::max(alpha, 0.0F), 1.0F) * 255.0F + 0.5F);
        const ColorRGBA32 tint(255, 255, 255, alphaByte);

        UIJobChainData* chain = AllocateJobMemory<UIJobChainData>(1);
        *chain = UIJobChainData();
        chain->records = AllocateJobMemory<RenderableUIInstruction>((size_t)requestCount * kMaxSubMeshes);

        // The jobs may not look objects up while the main thread creates and
        // destroys them: the distinct material IDs are resolved here.
        dynamic_array<int32_t> materials(kMemTempAlloc);
        materials.reserve((size_t)requestCount);
        for (int i = 0; i < requestCount; ++i)
            for (int k = 0; k < requests[i].subMeshCount; ++k)
                materials.push_back(requests[i].materialIDs[k]);
        std::sort(materials.begin(), materials.end());
        chain->liveMaterials = AllocateJobMemory<int32_t>(materials.size());
        int32_t live = 0;
        for (size_t i = 0; i < materials.size(); ++i)
        {
            if (i > 0 && materials[i] == materials[i - 1])
                continue;
            if (materials[i] != 0 && Object::IDToPointer(materials[i]) != nullptr)
                chain->liveMaterials[live++] = materials[i];
        }
        chain->liveMaterialCount = live;

        PreprocessUIInstructionsData* expansion = AllocateJobMemory<PreprocessUIInstructionsData>(1);
        expansion->blockCount = ConfigureBlockRangesWithMinIndicesPerJob(expansion->blocks, requestCount, kMinRequestsPerJob);
        expansion->cullEmpty = cullEmpty;
        expansion->chain = chain;
        expansion->requests = requests;
        const int blockCount = expansion->blockCount;

        const bool linear = GetActiveColorSpace() == kLinearColorSpace;
        PrepareBatchesJobData* prepare = AllocateJobMemory<PrepareBatchesJobData>(1);
        prepare->tint = tint;
        prepare->linearColorSpace = linear;
        prepare->chain = chain;
        prepare->batches = &batches;
        UIGeometryJobData* geometry = AllocateJobMemory<UIGeometryJobData>(1);
        new (geometry) UIGeometryJobData();
        geometry->chain = chain;
        geometry->linearColorSpace = linear;
        GfxDevice& device = GetGfxDevice();
        const uint32_t vertexBytes = (uint32_t)((size_t)vertexTotal * kUIVertexStride);
        const uint32_t indexBytes = indexTotal * 2;

        if (!JobQueueCreated())
        {
            // A program without a job system (tools, some tests) runs the
            // chain here, writing the buffers directly.
            for (int b = 0; b < blockCount; ++b)
                GenerateRenderableUIInstruction(expansion, (unsigned)b);
            GenerateRenderableUIInstructionCombineJob(expansion);
            SortForBatchingJob(chain);
            PrepareBatchesJob(prepare);
            void* vertices = batches.vertexBuffer != nullptr ? device.BeginBufferWrite(batches.vertexBuffer, 0, vertexBytes) : nullptr;
            void* indices = batches.indexBuffer != nullptr ? device.BeginBufferWrite(batches.indexBuffer, 0, indexBytes) : nullptr;
            geometry->head.vertexData = vertices;
            geometry->head.vertexAmount = vertexBytes;
            geometry->head.indexData = static_cast<uint16_t*>(indices);
            geometry->head.indexAmount = indexBytes;
            UIGeometryJob(&geometry->head);
            if (vertices != nullptr)
                device.EndBufferWrite(batches.vertexBuffer, vertexBytes);
            if (indices != nullptr)
                device.EndBufferWrite(batches.indexBuffer, indexBytes);
            batches.geometryJobID = 0;
            return;
        }

        JobFence expanded, sorted;
        ScheduleJobForEachInternal(expanded, &GenerateRenderableUIInstruction, expansion, blockCount, &GenerateRenderableUIInstructionCombineJob,
                                   kJobPriorityNormal);
        ScheduleJobDependsInternal(sorted, &SortForBatchingJob, chain, expanded, kJobPriorityNormal);
        ScheduleJobDependsInternal(batches.prepareFence, &PrepareBatchesJob, prepare, sorted, kJobPriorityNormal);
        geometry->prepareFence = batches.prepareFence;
        batches.geometryJobID = device.GetGeometryJobIDs().CreateID();
        GeometryJobInstruction instruction;
        instruction.fence = batches.geometryJobID;
        instruction.data = &geometry->head;
        instruction.vertexBuffer = batches.vertexBuffer;
        instruction.vertexOffset = 0;
        instruction.vertexSize = vertexBytes;
        instruction.indexBuffer = batches.indexBuffer;
        instruction.indexOffset = 0;
        instruction.indexSize = indexBytes;
        instruction.dependsOn = batches.prepareFence;
        device.ScheduleGeometryJobsInternal(&UIGeometryJob, &instruction, 1);
        ClearFenceWithoutSync(expanded);
        ClearFenceWithoutSync(sorted);
    }

    void WaitOnBatchGeneration(Batches& batches)
    {
        SyncFence(batches.prepareFence);
        if (batches.geometryJobID != 0)
        {
            if (GfxDevice* device = GetUncheckedGfxDevice())
                device->PutGeometryJobFence(batches.geometryJobID);
            batches.geometryJobID = 0;
        }
    }
}
