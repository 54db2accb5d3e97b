#include "Runtime/GfxDevice/GeometryJobs.h"

#include <numeric>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Jobs/JobBatchDispatcher.h"

namespace
{
    JobFunc AsJobFunc(GeometryJobFunc* function)
    {
        return reinterpret_cast<JobFunc>(function);
    }

    // A job list of up to this many bytes lives on the stack (124 instructions).
    const size_t kStackJobListBytes = 1999;
}

GeometryJobTasks::GeometryJobTasks()
    : m_Tasks(kMemGfxDevice)
{
}

GeometryJobTasks::~GeometryJobTasks()
{
}

GeometryJobTasks::Task& GeometryJobTasks::TaskAt(unsigned index)
{
    if (index >= m_Tasks.size())
        m_Tasks.resize_initialized((size_t)index + 1, Task(), true);
    return m_Tasks[index];
}

void GeometryJobTasks::ScheduleGeometryJobs(GfxDevice& device, GeometryJobFunc* function, const GeometryJobInstruction* instructions, unsigned count,
                                            bool useRealBuffers)
{
    // This configuration has no threaded client: the named buffers are the real ones.
    (void)useRealBuffers;
    JobBatchDispatcher dispatcher(kJobPriorityNormal, 64);
    m_Tasks.reserve(128);
    for (unsigned i = 0; i < count; ++i)
    {
        const GeometryJobInstruction& instruction = instructions[i];
        Task& task = TaskAt(instruction.fence & UniqueIDGenerator::kIndexMask);
        GeometryJobData* data = instruction.data;
        void* vertices = nullptr;
        void* indices = nullptr;
        if (instruction.vertexBuffer != nullptr)
        {
            vertices = device.BeginBufferWrite(instruction.vertexBuffer, instruction.vertexOffset, instruction.vertexSize);
            if (vertices != nullptr)
            {
                task.vertexBuffer = instruction.vertexBuffer;
                task.vertexWriteSize = instruction.vertexSize;
            }
        }
        if (instruction.indexBuffer != nullptr)
        {
            indices = device.BeginBufferWrite(instruction.indexBuffer, instruction.indexOffset, instruction.indexSize);
            if (indices != nullptr)
            {
                task.indexBuffer = instruction.indexBuffer;
                task.indexWriteSize = instruction.indexSize;
            }
        }
        data->vertexData = vertices;
        data->vertexAmount = instruction.vertexSize;
        data->indexData = static_cast<uint16_t*>(indices);
        data->indexAmount = instruction.indexSize;
        dispatcher.ScheduleJobDependsInternal(task.fence, AsJobFunc(function), data, instruction.dependsOn);
    }
    dispatcher.KickJobs();
}

void GeometryJobTasks::ScheduleDynamicVBOGeometryJobs(GfxDevice& device, GeometryJobFunc* function, GeometryJobInstruction* instructions, unsigned count,
                                                      GfxPrimitiveType topology, DynamicVBOChunkHandle* handle)
{
    if (count == 0)
        return;
    const size_t listBytes = sizeof(Job) * count;
    Job stackJobs[kStackJobListBytes / sizeof(Job)];
    Job* jobs = stackJobs;
    if (listBytes + 15 > kStackJobListBytes)
        jobs = static_cast<Job*>(ZUVEV_MALLOC(kMemTempAlloc, listBytes));

    uint64_t commonStride = instructions[0].stride;
    for (unsigned i = 1; i < count && commonStride != 0; ++i)
        commonStride = instructions[i].stride != 0 ? std::lcm(commonStride, (uint64_t)instructions[i].stride) : commonStride;

    // Each instruction's vertices start at a multiple of its own stride.
    uint64_t vertexBytes = 0;
    uint64_t indexCount = 0;
    for (unsigned i = 0; i < count; ++i)
    {
        const uint64_t stride = instructions[i].stride;
        if (stride != 0)
            vertexBytes = (vertexBytes + stride - 1) / stride * stride;
        vertexBytes += stride * instructions[i].vertexCount;
        indexCount += instructions[i].indexCount;
    }
    const uint64_t vertexCount = commonStride != 0 ? (vertexBytes + commonStride - 1) / commonStride : 0;

    bool haveMemory = false;
    if ((vertexCount != 0 || indexCount != 0) && commonStride <= 0xFFFFFFFFull && vertexCount <= 0xFFFFFFFFull && indexCount <= 0xFFFFFFFFull)
        haveMemory = device.GetDynamicVBO().GetChunk((unsigned)commonStride, (unsigned)vertexCount, (unsigned)indexCount, topology, handle);
    m_DynamicChunk = *handle;

    Task& task = TaskAt(instructions[0].fence & UniqueIDGenerator::kIndexMask);
    if (haveMemory)
    {
        task.dynamicVertexCount = (uint32_t)vertexCount;
        task.dynamicIndexCount = (uint32_t)indexCount;
    }

    uint64_t vertexOffset = 0;
    uint64_t firstIndex = 0;
    for (unsigned i = 0; i < count; ++i)
    {
        const GeometryJobInstruction& instruction = instructions[i];
        const uint64_t stride = instruction.stride;
        if (stride != 0)
            vertexOffset = (vertexOffset + stride - 1) / stride * stride;
        GeometryJobData* data = instruction.data;
        data->vertexData = haveMemory && instruction.vertexCount != 0 && handle->vbPtr != nullptr ? static_cast<uint8_t*>(handle->vbPtr) + vertexOffset : nullptr;
        data->indexData = haveMemory && instruction.indexCount != 0 && handle->ibPtr != nullptr ? handle->ibPtr + firstIndex : nullptr;
        data->vertexAmount = instruction.vertexCount;
        data->indexAmount = instruction.indexCount;
        vertexOffset += stride * instruction.vertexCount;
        firstIndex += instruction.indexCount;
        jobs[i].jobFunc = AsJobFunc(function);
        jobs[i].userData = data;
    }
    ScheduleDifferentJobsConcurrentDepends(task.fence, jobs, (int)count, instructions[0].dependsOn, kJobPriorityNormal);
    if (jobs != stackJobs)
        ZUVEV_FREE(kMemTempAlloc, jobs);
}

void GeometryJobTasks::PutGeometryJobFence(GfxDevice& device, unsigned taskIndex)
{
    if (taskIndex >= m_Tasks.size())
        return;
    Task& task = m_Tasks[taskIndex];
    if (task.vertexBuffer != nullptr || task.indexBuffer != nullptr)
    {
        SyncFence(task.fence);
        if (task.vertexBuffer != nullptr)
            device.EndBufferWrite(task.vertexBuffer, task.vertexWriteSize);
        if (task.indexBuffer != nullptr)
            device.EndBufferWrite(task.indexBuffer, task.indexWriteSize);
        task.vertexBuffer = nullptr;
        task.indexBuffer = nullptr;
    }
    else if (task.dynamicVertexCount != 0 || task.dynamicIndexCount != 0)
    {
        SyncFence(task.fence);
        DynamicVBO& vbo = device.GetDynamicVBO();
        if (vbo.IsHandleValid(m_DynamicChunk))
        {
            vbo.ReleaseChunk(m_DynamicChunk, task.dynamicVertexCount, task.dynamicIndexCount);
            m_DynamicChunk.Reset();
            m_DynamicChunk.stamp = 0;
        }
        task.dynamicVertexCount = 0;
        task.dynamicIndexCount = 0;
    }
    else
    {
        // Jobs that got no memory still run: wait so their data is not reused under them.
        SyncFence(task.fence);
    }
}

void GeometryJobTasks::EndGeometryJobFrame(GfxDevice& device)
{
    for (unsigned i = 0; i < m_Tasks.size(); ++i)
        PutGeometryJobFence(device, i);
}
