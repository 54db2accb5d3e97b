#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    const uint32_t kUsageHints[DataBufferGLES::kBufferUsageCount] = {
        GL_STATIC_DRAW, GL_DYNAMIC_DRAW, GL_STREAM_DRAW, GL_STATIC_COPY,
        GL_STATIC_DRAW, GL_DYNAMIC_DRAW, GL_STREAM_DRAW,
        GL_STATIC_DRAW, GL_DYNAMIC_DRAW, GL_DYNAMIC_DRAW, GL_DYNAMIC_DRAW,
    };

    enum TargetGroup { kGroupVertex, kGroupIndex, kGroupGeneral };
    const TargetGroup kUsageGroups[DataBufferGLES::kBufferUsageCount] = {
        kGroupVertex, kGroupVertex, kGroupVertex, kGroupGeneral,
        kGroupIndex, kGroupIndex, kGroupIndex,
        kGroupGeneral, kGroupGeneral, kGroupGeneral, kGroupGeneral,
    };

    const uint32_t kInvalidBufferTarget = 0xDEADDEAD;

    bool StillInFlight(const DataBufferGLES& buffer, uint32_t frame)
    {
        return frame - buffer.GetLastRenderFrame() < (uint32_t)kBufferReuseFrameDistance;
    }

    BufferManagerGLES* s_BufferManager = nullptr;
}

uint32_t TranslateBufferUsageToTarget(int usage)
{
    if (usage < 0 || usage >= DataBufferGLES::kBufferUsageCount)
        return kInvalidBufferTarget;
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    switch (kUsageGroups[usage])
    {
    case kGroupGeneral:
        return caps.hasCopyBuffer ? gl::kCopyWriteBuffer : gl::kArrayBuffer;
    case kGroupVertex:
        if (caps.isMali)
            return gl::kArrayBuffer;
        return caps.hasCopyBuffer ? gl::kCopyWriteBuffer : gl::kArrayBuffer;
    case kGroupIndex:
        if (caps.isMali)
            return gl::kElementArrayBuffer;
        return caps.hasCopyBuffer ? gl::kCopyWriteBuffer : gl::kElementArrayBuffer;
    }
    return kInvalidBufferTarget;
}

DataBufferGLES::DataBufferGLES(BufferManagerGLES& manager, int size, int usage, bool clear)
    : m_FrameCounter(&manager.m_Frame), m_Manager(&manager), m_Size(size), m_Usage(usage)
{
    if (usage < 0 || usage >= kBufferUsageCount)
    {
        printf_console("ERROR: Invalid DataBufferGLES usage: %d", usage);
        m_GLUsage = GL_DYNAMIC_DRAW;
    }
    else
        m_GLUsage = kUsageHints[usage];
    if (clear)
    {
        // The ranged clear has a route on every device level; a whole-buffer
        // clear entry exists on desktop levels only.
        RecreateWithData(size, nullptr);
        gGL->ClearBufferSubData(m_Buffer, (gl::BufferTarget)GetTarget(), 0, size);
    }
}

DataBufferGLES::~DataBufferGLES()
{
    if (m_Buffer != 0)
        gGL->DeleteBuffer(m_Buffer);
}

int DataBufferGLES::GetTarget() const
{
    // A buffer of an invalid usage still needs a target for its GL calls: the
    // general group's, which every device level has.
    const uint32_t target = TranslateBufferUsageToTarget(m_Usage);
    return target == kInvalidBufferTarget ? TranslateBufferUsageToTarget(kDynamicGeneral) : (int)target;
}

void DataBufferGLES::Release()
{
    m_Manager->ReleaseBuffer(this);
}

void DataBufferGLES::RecreateWithData(int size, const void* data)
{
    const gl::BufferTarget target = (gl::BufferTarget)GetTarget();
    if (m_Buffer != 0)
        m_Buffer = gGL->RecreateBuffer(m_Buffer, target, size, data, m_GLUsage);
    else
        m_Buffer = gGL->CreateBuffer(target, size, data, m_GLUsage);
    m_Size = size;
    m_StorageFrame = CurrentFrame();
    m_HasStorage = true;
}

void DataBufferGLES::EnsureStorage(int size)
{
    if (m_HasStorage && m_Size >= size)
        return;
    RecreateWithData(size, nullptr);
}

void DataBufferGLES::Upload(int offset, int size, const void* data)
{
    if (!m_HasStorage)
    {
        if (offset == 0 && size == m_Size)
        {
            RecreateWithData(size, data);
            return;
        }
        RecreateWithData(m_Size, nullptr);
    }
    if (data != nullptr)
        gGL->UploadBufferSubData(m_Buffer, (gl::BufferTarget)GetTarget(), offset, size, data);
    RecordUpdate();
}

void* DataBufferGLES::Map(int offset, int size, unsigned accessBits)
{
    if (!m_HasStorage)
        RecreateWithData(m_Size, nullptr);
    void* mapped = gGL->MapBuffer(m_Buffer, (gl::BufferTarget)GetTarget(), offset, size, accessBits);
    m_MappedReadOnly = (accessBits & GL_MAP_READ_BIT) != 0 && (accessBits & GL_MAP_WRITE_BIT) == 0;
    return mapped;
}

void DataBufferGLES::FlushMappedRange(int offset, int size)
{
    if (GetGraphicsCaps().gles.hasMapBufferRange)
        gGL->FlushBuffer(m_Buffer, (gl::BufferTarget)GetTarget(), offset, size);
}

void DataBufferGLES::Unmap()
{
    gGL->UnmapBuffer(m_Buffer, (gl::BufferTarget)GetTarget());
    if (!m_MappedReadOnly)
        RecordUpdate();
}

void DataBufferGLES::CopySubData(const DataBufferGLES& source, int srcOffset, int dstOffset, int size)
{
    if (!m_HasStorage)
        RecreateWithData(m_Size, nullptr);
    gGL->CopyBufferSubData(source.GetBuffer(), m_Buffer, srcOffset, dstOffset, size);
    RecordUpdate();
}

void DataBufferGLES::RecordUpdate()
{
    m_LastUpdateFrame = CurrentFrame();
}

void DataBufferGLES::RecordRender()
{
    m_LastRenderFrame = CurrentFrame();
}

bool BufferUpdateCausesStallGLES(const DataBufferGLES* buffer)
{
    return StillInFlight(*buffer, *buffer->m_FrameCounter);
}

BufferManagerGLES::~BufferManagerGLES()
{
    Clear();
}

DataBufferGLES* BufferManagerGLES::AcquireBuffer(int size, int usage, bool clear)
{
    if (usage >= 0 && usage < DataBufferGLES::kBufferUsageCount)
    {
        std::multimap<int, DataBufferGLES*>& pool = m_Pools[usage];
        std::multimap<int, DataBufferGLES*>::iterator it = pool.lower_bound(size);
        if (it != pool.end() && (int64_t)it->first < 2 * (int64_t)size)
        {
            DataBufferGLES* buffer = it->second;
            pool.erase(it);
            if (clear)
                gGL->ClearBufferSubData(buffer->GetBuffer(), (gl::BufferTarget)buffer->GetTarget(), 0, buffer->GetSize());
            return buffer;
        }
    }
    return new DataBufferGLES(*this, size, usage, clear);
}

void BufferManagerGLES::InsertIntoPool(DataBufferGLES* buffer)
{
    const int usage = buffer->GetUsage();
    if (usage < 0 || usage >= DataBufferGLES::kBufferUsageCount)
    {
        // A buffer of an invalid usage has no pool to wait in.
        delete buffer;
        return;
    }
    m_Pools[usage].insert(std::make_pair(buffer->GetSize(), buffer));
}

void BufferManagerGLES::ReleaseBuffer(DataBufferGLES* buffer)
{
    if (buffer == nullptr)
        return;
    if (!StillInFlight(*buffer, m_Frame))
        InsertIntoPool(buffer);
    else
        m_Pending.push_back({ buffer->GetLastRenderFrame(), buffer });
}

void BufferManagerGLES::UpdateLiveSetFromPending()
{
    for (size_t i = 0; i < m_Pending.size();)
    {
        if (m_Frame - m_Pending[i].lastRender < (uint32_t)kBufferReuseFrameDistance)
        {
            ++i;
            continue;
        }
        DataBufferGLES* buffer = m_Pending[i].buffer;
        m_Pending[i] = m_Pending.back();
        m_Pending.pop_back();
        InsertIntoPool(buffer);
    }
}

void BufferManagerGLES::PruneFreeBuffers()
{
    for (std::multimap<int, DataBufferGLES*>& pool : m_Pools)
    {
        for (std::multimap<int, DataBufferGLES*>::iterator it = pool.begin(); it != pool.end();)
        {
            DataBufferGLES* buffer = it->second;
            const float age = (float)(uint32_t)(m_Frame - buffer->GetLastRenderFrame());
            const float sizeTerm = std::min((float)buffer->GetSize() * 0.00016666666F, 50.0F);
            if (age + sizeTerm >= 59.0F)
            {
                delete buffer;
                it = pool.erase(it);
            }
            else
                ++it;
        }
    }
}

void BufferManagerGLES::AdvanceFrame()
{
    ++m_Frame;
    UpdateLiveSetFromPending();
    if (m_Frame % 10 == 0)
        PruneFreeBuffers();
}

void BufferManagerGLES::Clear()
{
    for (PendingBuffer& pending : m_Pending)
        delete pending.buffer;
    m_Pending.clear();
    for (std::multimap<int, DataBufferGLES*>& pool : m_Pools)
    {
        for (std::pair<const int, DataBufferGLES*>& entry : pool)
            delete entry.second;
        pool.clear();
    }
}

void BufferManagerGLES::InvalidateAll()
{
    for (PendingBuffer& pending : m_Pending)
        pending.buffer->m_Buffer = 0;
    for (std::multimap<int, DataBufferGLES*>& pool : m_Pools)
        for (std::pair<const int, DataBufferGLES*>& entry : pool)
            entry.second->m_Buffer = 0;
    Clear();
}

size_t BufferManagerGLES::GetPooledCount() const
{
    size_t count = 0;
    for (const std::multimap<int, DataBufferGLES*>& pool : m_Pools)
        count += pool.size();
    return count;
}

BufferManagerGLES* GetBufferManagerGLES()
{
    if (s_BufferManager == nullptr)
        s_BufferManager = new BufferManagerGLES();
    return s_BufferManager;
}

void ReleaseBufferManagerGLES()
{
    delete s_BufferManager;
    s_BufferManager = nullptr;
}

ConstantBuffersGLES::ConstantBuffersGLES()
{
    std::memset(m_ActiveBuffers, 0, sizeof(m_ActiveBuffers));
}

ConstantBuffersGLES::~ConstantBuffersGLES()
{
    Clear();
}

void ConstantBuffersGLES::SetCBInfo(int nameIndex, int size)
{
    const uint32_t key = ((uint32_t)nameIndex & 0xFFFF) | ((uint32_t)size << 16);
    if (std::find(m_BufferKeys.begin(), m_BufferKeys.end(), key) != m_BufferKeys.end())
        return;
    ConstBuffer block;
    block.data = static_cast<unsigned char*>(std::calloc((size_t)std::max(size, 1), 1));
    block.buffer = gGL->CreateBuffer(gl::kUniformBuffer, size, nullptr, GL_DYNAMIC_DRAW);
    block.bindIndex = -1;
    block.dirty = true;
    m_Buffers.push_back(block);
    m_BufferKeys.push_back(key);
}

int ConstantBuffersGLES::FindAndBindCB(int nameIndex, int bindIndex, int size)
{
    const uint32_t key = ((uint32_t)nameIndex & 0xFFFF) | ((uint32_t)size << 16);
    std::vector<uint32_t>::iterator it = std::find(m_BufferKeys.begin(), m_BufferKeys.end(), key);
    if (it == m_BufferKeys.end())
        return -1;
    const int index = (int)(it - m_BufferKeys.begin());
    if (bindIndex >= 0)
        m_Buffers[index].bindIndex = (int16_t)bindIndex;
    return index;
}

void ConstantBuffersGLES::SetCBConstant(int blockIndex, int offset, const void* data, int size)
{
    ConstBuffer& block = m_Buffers[blockIndex];
    unsigned char* destination = block.data + offset;
    bool same;
    if (size == 4)
    {
        uint32_t stored, given;
        std::memcpy(&stored, destination, 4);
        std::memcpy(&given, data, 4);
        same = stored == given;
    }
    else
        same = std::memcmp(destination, data, (size_t)size) == 0;
    if (same)
        return;
    std::memcpy(destination, data, (size_t)size);
    block.dirty = true;
}

void ConstantBuffersGLES::UpdateBuffers()
{
    for (size_t i = 0; i < m_Buffers.size(); ++i)
    {
        ConstBuffer& block = m_Buffers[i];
        if (block.dirty)
            gGL->UploadBufferSubData(block.buffer, gl::kCopyWriteBuffer, 0, (int)(m_BufferKeys[i] >> 16), block.data);
        // The table covers the first 16 binding points; blocks bound above them
        // rely on the GL layer's own binding cache.
        const int bindIndex = block.bindIndex;
        if (bindIndex >= 0 && (bindIndex >= kBindingTableSize || m_ActiveBuffers[bindIndex] != block.buffer))
            gGL->BindUniformBuffer(bindIndex, block.buffer);
        block.dirty = false;
    }
}

void ConstantBuffersGLES::RecreateBuffers()
{
    std::memset(m_ActiveBuffers, 0, sizeof(m_ActiveBuffers));
    for (size_t i = 0; i < m_Buffers.size(); ++i)
    {
        ConstBuffer& block = m_Buffers[i];
        block.buffer = gGL->CreateBuffer(gl::kUniformBuffer, (int)(m_BufferKeys[i] >> 16), nullptr, GL_DYNAMIC_DRAW);
        block.dirty = true;
    }
}

void ConstantBuffersGLES::Clear()
{
    std::memset(m_ActiveBuffers, 0, sizeof(m_ActiveBuffers));
    for (ConstBuffer& block : m_Buffers)
    {
        std::free(block.data);
        if (block.buffer != 0)
            gGL->DeleteBuffer(block.buffer);
    }
    m_Buffers.clear();
    m_BufferKeys.clear();
}
