#pragma once
// Depth sorting of a canvas's drawable sub-meshes for batching. Each draw
// gets a depth: 0 when it overlaps nothing drawn before it, otherwise one
// above the deepest earlier draw it overlaps, or that draw's depth when it
// could share its batch. Sorting by depth, material, texture and hierarchy
// position keeps every overlap in order while bringing draws of one material
// and texture together. Overlaps are found through a grid of 120-unit cells.
// Draws that are not flat, nested-canvas placeholders and boxes too large or
// not finite for the grid keep their exact hierarchy position.
//
// Threads: runs on a job worker over records the chain owns; no shared state.
#include <cstdint>
#include <map>
#include <utility>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/UI/CanvasData.h"

namespace UI
{
    // One drawable sub-mesh of a request, filled by the job chain's expansion.
    struct alignas(16) RenderableUIInstruction
    {
        int32_t materialID = 0;
        TextureID textureID = 0;
        SharedMeshData* meshData = nullptr;  // counted reference while valid
        SubMesh subMesh;
        int32_t index = 0;
        Matrix4x4f transform;
        VectorizedBox box;
        MinMaxAABB canvasBounds;
        ColorRGBAf color;
        float inheritedAlpha = 1.0F;
        Rectf clipRect;
        bool alphaOnlyTexture = false;
        bool rectClipping = false;
        bool nestedCanvas = false;
        bool flat = true;
        bool cull = false;
        bool valid = false;
    };

    struct DepthSortEntry
    {
        int32_t index;
        int32_t depth;
        int32_t materialID;
        uint32_t textureID;

        // Depth, material ID (signed), texture ID (unsigned), index.
        bool operator<(const DepthSortEntry& o) const
        {
            if (depth != o.depth)
                return depth < o.depth;
            if (materialID != o.materialID)
                return materialID < o.materialID;
            if (textureID != o.textureID)
                return textureID < o.textureID;
            return index < o.index;
        }
    };

    // Whether b (later) cannot be drawn in the same batch as a.
    bool BreaksBatch(const RenderableUIInstruction& a, const RenderableUIInstruction& b);

    // One grid cell: entry k and box k describe the same draw.
    struct DepthSortLayer
    {
        DepthSortLayer() : entries(kMemTempJobAlloc), boxes(kMemTempJobAlloc) {}
        dynamic_array<DepthSortEntry> entries;
        dynamic_array<VectorizedBox> boxes;

        int32_t GetDepthFor(const RenderableUIInstruction& record, const RenderableUIInstruction* all) const;
    };

    struct DepthSortGrid
    {
        static constexpr float kCellSize = 120.0F;
        // A box spanning more cells than this on an axis is kept out of the grid.
        static constexpr int kMaxCellsPerAxis = 64;

        std::map<std::pair<int32_t, int32_t>, DepthSortLayer> cells;
        int32_t baseDepth = 0;

        // Whether the record's box fits the grid (finite, at most 64 x 64 cells).
        static bool FitsGrid(const VectorizedBox& box);
        int32_t AddAndGetDepthFor(const RenderableUIInstruction& record, const RenderableUIInstruction* all);
    };

    // Writes the records in batching order to output (count records).
    void SortForBatching(const RenderableUIInstruction* records, int count, RenderableUIInstruction* output);
}
