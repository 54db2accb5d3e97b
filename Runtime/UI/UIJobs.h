#pragma once
// The canvas job chain: expansion of the requests into drawable records (in
// parallel blocks), the depth sort, batch generation, and the geometry job
// that the device runs into the canvas's mapped buffers. The main thread only
// schedules and, when it needs the result, waits.
//
// Threads: scheduling and waiting on the main thread; the jobs on workers,
// ordered by fences (expansion, sort, prepare, geometry). From scheduling
// until UI::WaitOnBatchGeneration the request array, its mesh-data references
// and the batches belong to the chain.
#include <cstdint>

#include "Runtime/UI/UIBatches.h"

namespace UI
{
    // The UI vertex: position, normal, colour (4 bytes), two texture
    // coordinates and tangent, 60 bytes, one stream; indices are 16-bit.
    const uint32_t kUIVertexChannelMask = 159;
    const uint32_t kUIVertexStride = 60;
    // Requests per expansion job, at least.
    const int kMinRequestsPerJob = 1024;

    // Schedules a new chain for the canvas's requests (after the caller
    // waited for the previous one). Nothing runs for no requests, no
    // vertices, no indices or no graphics device; the batches then stay empty.
    void ScheduleUIJobsForInstructions(Batches& batches, int requestCount, const UIInstruction* requests, float alpha, uint32_t vertexTotal,
                                       uint32_t indexTotal, bool cullEmpty);
    // Makes the last chain's batches, bounds and buffers usable on the main thread.
    void WaitOnBatchGeneration(Batches& batches);
    // The vertex declaration and device buffers, grown to the totals.
    void PrepareOutput(Batches& batches, uint32_t vertexTotal, uint32_t indexTotal);

    // Fills the record from sub-mesh k of the request and tells whether it is
    // to be drawn. liveMaterials: the sorted instance IDs of the materials the
    // main thread found alive when it scheduled the chain.
    bool Populate(RenderableUIInstruction& record, const UIInstruction& request, int k, bool cullEmpty, const int32_t* liveMaterials,
                  int liveMaterialCount);

    // The geometry job's work over its geometry instructions (exposed for the
    // benchmarks' comparison): writes the vertices and re-based indices.
    void WriteUIGeometry(const TransformGeometryInstruction* geometry, uint32_t count, bool linearColorSpace, uint8_t* vertexOut,
                         uint32_t vertexBytes, uint16_t* indexOut, uint32_t indexBytes);
}
