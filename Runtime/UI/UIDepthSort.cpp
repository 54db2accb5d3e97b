#include "Runtime/UI/UIDepthSort.h"

#include <algorithm>
#include <cmath>

namespace UI
{
    bool BreaksBatch(const RenderableUIInstruction& a, const RenderableUIInstruction& b)
    {
        if (&a == &b)
            return false;
        if (!b.flat || b.nestedCanvas)
            return true;
        if (a.materialID != b.materialID || a.rectClipping != b.rectClipping || a.textureID != b.textureID || a.alphaOnlyTexture != b.alphaOnlyTexture)
            return true;
        if (!a.rectClipping)
            return false;
        const float da[4] = {a.clipRect.x, a.clipRect.y, a.clipRect.width, a.clipRect.height};
        const float db[4] = {b.clipRect.x, b.clipRect.y, b.clipRect.width, b.clipRect.height};
        for (int i = 0; i < 4; ++i)
            if (!(std::fabs(da[i] - db[i]) <= 0.000001F))
                return true;
        return false;
    }

    int32_t DepthSortLayer::GetDepthFor(const RenderableUIInstruction& record, const RenderableUIInstruction* all) const
    {
        const DepthSortEntry* kept = nullptr;
        for (size_t k = 0; k < boxes.size(); ++k)
        {
            if (!record.box.Overlaps(boxes[k]))
                continue;
            if (kept == nullptr || entries[k].depth > kept->depth)
                kept = &entries[k];
        }
        if (kept == nullptr)
            return 0;
        return BreaksBatch(all[kept->index], record) ? kept->depth + 1 : kept->depth;
    }

    namespace
    {
        // The cell range [begin, end) of an axis.
        void CellRange(float min, float max, double& begin, double& end)
        {
            begin = std::floor((double)min / DepthSortGrid::kCellSize);
            end = -std::floor(-(double)max / DepthSortGrid::kCellSize);
        }
    }

    bool DepthSortGrid::FitsGrid(const VectorizedBox& box)
    {
        for (int i = 0; i < 4; ++i)
            if (!std::isfinite(box.first[i]) || !std::isfinite(box.second[i]))
                return false;
        double x0, x1, y0, y1;
        CellRange(box.MinX(), box.MaxX(), x0, x1);
        CellRange(box.MinY(), box.MaxY(), y0, y1);
        return x1 - x0 <= kMaxCellsPerAxis && y1 - y0 <= kMaxCellsPerAxis && std::fabs(x0) < 1e9 && std::fabs(y0) < 1e9;
    }

    int32_t DepthSortGrid::AddAndGetDepthFor(const RenderableUIInstruction& record, const RenderableUIInstruction* all)
    {
        double x0, x1, y0, y1;
        CellRange(record.box.MinX(), record.box.MaxX(), x0, x1);
        CellRange(record.box.MinY(), record.box.MaxY(), y0, y1);
        int32_t depth = 0;
        DepthSortLayer* touched[kMaxCellsPerAxis * kMaxCellsPerAxis];
        int touchedCount = 0;
        for (int32_t x = (int32_t)x0; x < (int32_t)x1; ++x)
            for (int32_t y = (int32_t)y0; y < (int32_t)y1; ++y)
            {
                DepthSortLayer& layer = cells[std::make_pair(x, y)];
                depth = std::max(depth, layer.GetDepthFor(record, all));
                touched[touchedCount++] = &layer;
            }
        const DepthSortEntry entry = {record.index, depth, record.materialID, (uint32_t)record.textureID};
        for (int i = 0; i < touchedCount; ++i)
        {
            touched[i]->boxes.push_back(record.box);
            touched[i]->entries.push_back(entry);
        }
        return depth + baseDepth;
    }

    void SortForBatching(const RenderableUIInstruction* records, int count, RenderableUIInstruction* output)
    {
        if (count <= 0)
            return;
        dynamic_array<DepthSortEntry> entries(kMemTempJobAlloc);
        entries.resize_uninitialized((size_t)count);
        DepthSortGrid grid;
        int32_t maxDepth = 0;
        int i = 0;
        while (i < count)
        {
            const RenderableUIInstruction& r = records[i];
            if (r.flat && !r.nestedCanvas && DepthSortGrid::FitsGrid(r.box))
            {
                const int32_t depth = grid.AddAndGetDepthFor(r, records);
                maxDepth = std::max(maxDepth, depth);
                entries[(size_t)i] = DepthSortEntry{r.index, depth, r.materialID, (uint32_t)r.textureID};
                ++i;
                continue;
            }
            // A run of records kept in exact hierarchy order, each one level deeper.
            int32_t depth = maxDepth + 1;
            while (i < count && !(records[i].flat && !records[i].nestedCanvas && DepthSortGrid::FitsGrid(records[i].box)))
            {
                entries[(size_t)i] = DepthSortEntry{records[i].index, depth, 0, 0};
                ++depth;
                ++i;
            }
            grid.cells.clear();
            grid.baseDepth = depth;
            maxDepth = depth;
        }
        std::sort(entries.begin(), entries.end());
        for (int k = 0; k < count; ++k)
            output[k] = records[entries[(size_t)k].index];
    }
}
