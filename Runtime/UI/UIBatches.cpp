#include "Runtime/UI/UIBatches.h"

#include <cmath>
#include <limits>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace UI
{
    DadedoRoz::FastPropertyName kUIMainTex("_MainTex");
    DadedoRoz::FastPropertyName kUITextureSampleAdd("_TextureSampleAdd");
    DadedoRoz::FastPropertyName kUIUseClipRect("_UseClipRect");
    DadedoRoz::FastPropertyName kUIClipRect("_ClipRect");

    float SRGBToLinear(float v)
    {
        if (v <= 0.04045F)
            return v / 12.92F;
        if (v < 1.0F)
            return std::pow((v + 0.055F) / 1.055F, 2.4F);
        if (v == 1.0F)
            return 1.0F;
        return std::pow(v, 2.2F);
    }

    Batches::Batches() : batches(kMemRenderer), subBatches(kMemRenderer) {}

    void Batches::Destroy()
    {
        SyncFence(prepareFence);
        for (SubBatch& entry : subBatches)
            if (entry.properties != nullptr)
                entry.properties->Release(kMemShader);
        if (GfxDevice* device = GetUncheckedGfxDevice())
        {
            if (geometryJobID != 0)
                device->PutGeometryJobFence(geometryJobID);
            if (vertexBuffer != nullptr)
                device->DeleteBuffer(vertexBuffer);
            if (indexBuffer != nullptr)
                device->DeleteBuffer(indexBuffer);
        }
        batches.clear();
        batches.shrink_to_fit();
        subBatches.clear();
        subBatches.shrink_to_fit();
        vertexDeclaration = nullptr;
        geometryJobID = 0;
        usedSubBatchCount = 0;
        vertexBuffer = nullptr;
        indexBuffer = nullptr;
        bounds.Init();
    }

    void CreateTransformGeometryInstruction(const RenderableUIInstruction& record, ProcessedUIInfo& info, uint32_t baseVertex)
    {
        TransformGeometryInstruction& out = info.output[info.geometryCount++];
        out.meshData = record.meshData;
        out.firstVertex = record.subMesh.firstVertex;
        out.vertexCount = record.subMesh.vertexCount;
        out.firstIndexByte = record.subMesh.firstByte;
        out.indexCount = record.subMesh.indexCount;
        out.transform = record.transform;
        out.baseVertex = baseVertex;
        out.valid = true;
        info.vertexTotal += (int32_t)record.subMesh.vertexCount;
        info.indexTotal += (int32_t)record.subMesh.indexCount;

        // The tint as bytes read back, so that it matches what the device stores.
        ColorRGBAf tint = ColorRGBA32(info.tint).ToColorRGBAf();
        ColorRGBAf color = record.color;
        if (info.linearColorSpace)
        {
            tint.r = SRGBToLinear(tint.r);
            tint.g = SRGBToLinear(tint.g);
            tint.b = SRGBToLinear(tint.b);
            color.r = SRGBToLinear(color.r);
            color.g = SRGBToLinear(color.g);
            color.b = SRGBToLinear(color.b);
        }
        out.color = ColorRGBAf(tint.r * color.r, tint.g * color.g, tint.b * color.b, tint.a * color.a * record.inheritedAlpha);
    }

    namespace
    {
        bool ClipRectsDiffer(const Rectf& a, const Rectf& b)
        {
            return !(std::fabs(a.x - b.x) <= 0.000001F) || !(std::fabs(a.y - b.y) <= 0.000001F) || !(std::fabs(a.width - b.width) <= 0.000001F) ||
                   !(std::fabs(a.height - b.height) <= 0.000001F);
        }

        void FillSheet(ShaderPropertySheet& sheet, const RenderableUIInstruction& f)
        {
            const float infinity = std::numeric_limits<float>::infinity();
            sheet.Clear(true);
            sheet.ReservePropertyCount(4);
            sheet.SetTextureWithNoAuxiliaryProperties(kUIMainTex, f.textureID, kTexDim2D);
            sheet.SetVector(kUITextureSampleAdd, f.alphaOnlyTexture ? Vector4f(1.0F, 1.0F, 1.0F, 0.0F) : Vector4f(0.0F, 0.0F, 0.0F, 0.0F));
            sheet.SetFloat(kUIUseClipRect, f.rectClipping ? 1.0F : 0.0F);
            sheet.SetVector(kUIClipRect, f.rectClipping ? Vector4f(f.clipRect.x, f.clipRect.y, f.clipRect.x + f.clipRect.width, f.clipRect.y + f.clipRect.height)
                                                        : Vector4f(-infinity, -infinity, infinity, infinity));
        }
    }

    int PrepareSubBatch(const RenderableUIInstruction* first, const RenderableUIInstruction* end, Batches& batches, ProcessedUIInfo& info)
    {
        if ((size_t)batches.usedSubBatchCount == batches.subBatches.size())
        {
            SubBatch entry;
            entry.properties = ZUVEV_NEW(ShaderPropertySheet, kMemShader)(kMemShader);
            entry.range.topology = (GfxPrimitiveType)-1;
            batches.subBatches.push_back(entry);
        }
        SubBatch& sub = batches.subBatches[(size_t)batches.usedSubBatchCount++];
        const RenderableUIInstruction& f = *first;
        FillSheet(*sub.properties, f);
        sub.range = DrawBuffersRange();
        sub.range.topology = kPrimitiveTriangles;
        sub.range.firstIndexByte = (uint32_t)info.indexTotal * 2;
        sub.range.baseVertex = (uint32_t)info.vertexTotal;
        sub.range.firstVertex = 0;

        const RenderableUIInstruction* r = first;
        for (; r != end; ++r)
        {
            if (r != first)
            {
                if (r->nestedCanvas || r->materialID != f.materialID || r->rectClipping != f.rectClipping || r->textureID != f.textureID ||
                    r->alphaOnlyTexture != f.alphaOnlyTexture)
                    break;
                if (f.rectClipping && ClipRectsDiffer(r->clipRect, f.clipRect))
                    break;
            }
            const uint32_t taken = (uint32_t)info.vertexTotal - sub.range.baseVertex;
            if (taken + r->subMesh.vertexCount > kMaxSubBatchVertices && r != first)
                break;
            CreateTransformGeometryInstruction(*r, info, sub.range.baseVertex);
            info.bounds.Encapsulate(r->canvasBounds);
        }
        sub.range.vertexCount = (uint32_t)info.vertexTotal - sub.range.baseVertex;
        sub.range.indexCount = (uint32_t)info.indexTotal - sub.range.firstIndexByte / 2;
        return (int)(r - first);
    }

    int PrepareBatch(const RenderableUIInstruction* first, const RenderableUIInstruction* end, Batches& batches, ProcessedUIInfo& info)
    {
        Batch* batch = batches.batches.push_back();
        *batch = Batch();
        if (first->nestedCanvas)
        {
            batch->nestedCanvas = true;
            TransformGeometryInstruction& out = info.output[info.geometryCount++];
            out.valid = false;
            out.meshData = nullptr;
            return 1;
        }
        const int32_t batchIndex = (int32_t)batches.batches.size() - 1;
        const int32_t firstSubBatch = batches.usedSubBatchCount;
        const int32_t materialID = first->materialID;
        int32_t subBatchCount = 0;
        const RenderableUIInstruction* r = first;
        while (r != end && (r == first || (!r->nestedCanvas && r->materialID == materialID)))
        {
            r += PrepareSubBatch(r, end, batches, info);
            ++subBatchCount;
        }
        // The sub-batch pool may have grown: the batch array itself did not.
        Batch& stored = batches.batches[(size_t)batchIndex];
        stored.materialID = materialID;
        stored.firstSubBatch = firstSubBatch;
        stored.subBatchCount = subBatchCount;
        return (int)(r - first);
    }

    void PrepareBatchess(Batches& batches, const RenderableUIInstruction* records, TransformGeometryInstruction* output, int count,
                         const ColorRGBAf& tint, bool linearColorSpace)
    {
        ProcessedUIInfo info;
        info.linearColorSpace = linearColorSpace;
        info.tint = tint;
        info.output = output;
        const RenderableUIInstruction* end = records + count;
        for (const RenderableUIInstruction* r = records; r != end;)
            r += PrepareBatch(r, end, batches, info);
        batches.bounds = info.bounds;
    }
}
