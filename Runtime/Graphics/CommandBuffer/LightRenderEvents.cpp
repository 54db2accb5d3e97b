#include "Runtime/Graphics/CommandBuffer/LightRenderEvents.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Graphics/CommandBuffer/RenderEventsContext.h"

namespace
{
    RenderEventsContext* CopyEvents(const RenderEventsContext& events)
    {
        RenderEventsContext* copy = ZUVEV_NEW(RenderEventsContext, kMemRenderer)(events.GetEventCount());
        for (int event = 0; event < events.GetEventCount(); ++event)
            for (RenderingCommandBuffer* buffer : events.GetCommandBuffers(event))
                copy->AddCommandBuffer(event, buffer);
        return copy;
    }

    void DestroyEvents(RenderEventsContext* events) { ZUVEV_DELETE(events, kMemRenderer); }

    void ExecuteEvents(const RenderEventsContext& events, int event, ShaderPassContext& passContext, int instanceID)
    {
        events.ExecuteCommandBuffers(event, passContext, "Light", instanceID);
    }

    const LightRenderEventsFunctions kFunctions = { &CopyEvents, &DestroyEvents, &ExecuteEvents };
}

RenderEventsContext& GetLightRenderEvents(Light& light)
{
    SharedLightData& data = light.GetWritableLightData();
    if (data.m_Events == nullptr)
    {
        data.m_Events = ZUVEV_NEW(RenderEventsContext, kMemRenderer)(kLightEventCount);
        data.m_EventsFunctions = &kFunctions;
    }
    return *data.m_Events;
}

void ExecuteLightCommandBuffers(const SharedLightData& light, int event, ShaderPassContext& passContext)
{
    if (light.m_Events != nullptr)
        light.m_Events->ExecuteCommandBuffers(event, passContext, "Light", light.m_LightInstanceID);
}
