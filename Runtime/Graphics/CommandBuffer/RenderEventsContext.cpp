#include "Runtime/Graphics/CommandBuffer/RenderEventsContext.h"

#include "Runtime/Graphics/CommandBuffer/RenderingCommandBuffer.h"

RenderEventsContext::RenderEventsContext(int eventCount)
{
    m_Events.reserve((size_t)eventCount);
    for (int i = 0; i < eventCount; ++i)
        m_Events.emplace_back(kMemRenderer);
}

RenderEventsContext::RenderEventsContext(const RenderEventsContext& other) : RenderEventsContext(other.GetEventCount())
{
    for (int event = 0; event < other.GetEventCount(); ++event)
    {
        for (RenderingCommandBuffer* buffer : other.m_Events[(size_t)event])
            m_Events[(size_t)event].push_back(ZUVEV_NEW(RenderingCommandBuffer, kMemRenderer)(*buffer));
    }
}

RenderEventsContext::~RenderEventsContext() { RemoveAllCommandBuffers(); }

void RenderEventsContext::AddCommandBuffer(int event, RenderingCommandBuffer* buffer)
{
    if (buffer == nullptr || event < 0 || event >= GetEventCount())
        return;
    buffer->AddRef();
    m_Events[(size_t)event].push_back(buffer);
}

void RenderEventsContext::ExecuteCommandBuffers(int event, ShaderPassContext& passContext, const char*, int) const
{
    if (event < 0 || event >= GetEventCount())
        return;
    for (RenderingCommandBuffer* buffer : m_Events[(size_t)event])
        buffer->ExecuteCommandBuffer(passContext);
}

void RenderEventsContext::RemoveCommandBuffers(int event)
{
    if (event < 0 || event >= GetEventCount())
        return;
    dynamic_array<RenderingCommandBuffer*>& buffers = m_Events[(size_t)event];
    for (RenderingCommandBuffer* buffer : buffers)
        buffer->Release(kMemRenderer);
    buffers.clear();
    buffers.shrink_to_fit();
}

void RenderEventsContext::RemoveAllCommandBuffers()
{
    for (int event = 0; event < GetEventCount(); ++event)
        RemoveCommandBuffers(event);
}

void RenderEventsContext::ReleaseTempRTs()
{
    for (dynamic_array<RenderingCommandBuffer*>& buffers : m_Events)
    {
        for (RenderingCommandBuffer* buffer : buffers)
            buffer->ReleaseTempRTs();
    }
}
