#pragma once
// Geometry jobs: worker threads fill mapped device buffers, or one dynamic-VBO
// chunk, and the device closes the writes when the caller puts the job's fence.
// Callers take a fence ID from the device's ID generator per instruction,
// schedule through the device and put the fence before drawing.
//
// Threads: scheduling and fences on the device's thread; the jobs on workers,
// writing only through the pointers they are given (null: write nothing).

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/Jobs/JobFence.h"

// The head of the caller's job record, filled here. For buffer jobs the
// amounts are byte sizes, for dynamic-VBO jobs vertex and index counts.
struct GeometryJobData
{
    void* vertexData = nullptr;
    uint16_t* indexData = nullptr;
    uint32_t vertexAmount = 0;
    uint32_t indexAmount = 0;
};
typedef void GeometryJobFunc(GeometryJobData* data);

struct GeometryJobInstruction
{
    uint32_t fence = 0;  // low 24 bits: the task index
    GeometryJobData* data = nullptr;
    JobFence dependsOn;
    uint32_t stride = 0;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    GfxBuffer* vertexBuffer = nullptr;
    uint32_t vertexOffset = 0;
    uint32_t vertexSize = 0;
    GfxBuffer* indexBuffer = nullptr;
    uint32_t indexOffset = 0;
    uint32_t indexSize = 0;
};

class GeometryJobTasks
{
public:
    GeometryJobTasks();
    ~GeometryJobTasks();

    void ScheduleGeometryJobs(GfxDevice& device, GeometryJobFunc* function, const GeometryJobInstruction* instructions, unsigned count, bool useRealBuffers);
    void ScheduleDynamicVBOGeometryJobs(GfxDevice& device, GeometryJobFunc* function, GeometryJobInstruction* instructions, unsigned count,
                                        GfxPrimitiveType topology, DynamicVBOChunkHandle* handle);
    // Waits for the task's jobs and closes its writes; an index past the list does nothing.
    void PutGeometryJobFence(GfxDevice& device, unsigned taskIndex);
    void EndGeometryJobFrame(GfxDevice& device);

private:
    struct Task
    {
        GfxBuffer* vertexBuffer = nullptr;
        GfxBuffer* indexBuffer = nullptr;
        uint32_t vertexWriteSize = 0;
        uint32_t indexWriteSize = 0;
        JobFence fence;
        uint32_t dynamicVertexCount = 0;
        uint32_t dynamicIndexCount = 0;
    };
    Task& TaskAt(unsigned index);

    dynamic_array<Task> m_Tasks;
    DynamicVBOChunkHandle m_DynamicChunk;
};
