#pragma once
// Batch generation: the depth-sorted records of a canvas grouped into
// batches (runs of one material, drawn with one pass loop) and sub-batches
// (runs that also share texture, alpha-only state and clip rect, drawn with
// one draw call and one property sheet). Nested-canvas placeholders become
// batches of their own that tell the drawing code where the nested canvas
// draws. For every record a geometry instruction tells the geometry job which
// vertices to transform into the canvas's buffers.
//
// Threads: generation runs on a job worker inside the canvas's chain; the main
// thread reads the batches only after UI::WaitOnBatchGeneration.
#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/UI/UIDepthSort.h"

class GfxBuffer;
class ShaderPropertySheet;
struct VertexDeclaration;

namespace UI
{
    extern DadedoRoz::FastPropertyName kUIMainTex;           // "_MainTex"
    extern DadedoRoz::FastPropertyName kUITextureSampleAdd;  // "_TextureSampleAdd"
    extern DadedoRoz::FastPropertyName kUIUseClipRect;       // "_UseClipRect"
    extern DadedoRoz::FastPropertyName kUIClipRect;          // "_ClipRect"

    // A sub-batch never holds more vertices, so its 16-bit indices fit.
    const uint32_t kMaxSubBatchVertices = 65535;

    struct Batch
    {
        bool nestedCanvas = false;
        int32_t materialID = 0;
        int32_t firstSubBatch = 0;
        int32_t subBatchCount = 0;
    };

    struct SubBatch
    {
        ShaderPropertySheet* properties = nullptr;  // one reference, owned by the pool entry
        DrawBuffersRange range;
    };

    // One record's vertices for the geometry job.
    struct TransformGeometryInstruction
    {
        SharedMeshData* meshData;
        uint32_t firstVertex;
        uint32_t vertexCount;
        uint32_t firstIndexByte;
        uint32_t indexCount;
        Matrix4x4f transform;
        ColorRGBAf color;
        uint32_t baseVertex;
        bool valid;  // false for a nested-canvas placeholder
    };

    struct Batches
    {
        Batches();
        // Waits for a pending chain and releases sheets, buffers and arrays.
        void Destroy();

        dynamic_array<Batch> batches;
        dynamic_array<SubBatch> subBatches;  // a pool; entries and sheets are reused
        int32_t usedSubBatchCount = 0;
        MinMaxAABB bounds;
        GfxBuffer* vertexBuffer = nullptr;
        GfxBuffer* indexBuffer = nullptr;
        uint32_t vertexStride = 0;
        VertexDeclaration* vertexDeclaration = nullptr;
        JobFence prepareFence;
        uint32_t geometryJobID = 0;
    };

    struct ProcessedUIInfo
    {
        int32_t vertexTotal = 0;
        int32_t indexTotal = 0;
        uint32_t geometryCount = 0;
        MinMaxAABB bounds;
        bool linearColorSpace = false;
        ColorRGBAf tint;
        TransformGeometryInstruction* output = nullptr;
    };

    // The whole generation over count sorted records; writes one geometry
    // instruction per record. The batch array and used count were emptied by
    // the scheduler.
    void PrepareBatchess(Batches& batches, const RenderableUIInstruction* records, TransformGeometryInstruction* output, int count,
                         const ColorRGBAf& tint, bool linearColorSpace);
    int PrepareBatch(const RenderableUIInstruction* first, const RenderableUIInstruction* end, Batches& batches, ProcessedUIInfo& info);
    int PrepareSubBatch(const RenderableUIInstruction* first, const RenderableUIInstruction* end, Batches& batches, ProcessedUIInfo& info);
    void CreateTransformGeometryInstruction(const RenderableUIInstruction& record, ProcessedUIInfo& info, uint32_t baseVertex);

    // v / 12.92 up to 0.04045, ((v + 0.055) / 1.055)^2.4 below 1, 1 at 1, v^2.2 above.
    float SRGBToLinear(float v);
}
