#pragma once
// The command buffers attached to the numbered events of one camera (23
// events) or one light (4 events). The render loops execute an event's
// buffers in attachment order when they reach it; an event without buffers
// does nothing. The context holds one reference on every attached buffer.
//
// Threads: main thread for cameras; a light's shadow events run on the
// thread that renders its shadow map.

#include <vector>

#include "Runtime/Containers/dynamic_array.h"

class RenderingCommandBuffer;
struct ShaderPassContext;

// Camera events, by the step they surround.
enum CameraEvent
{
    kCameraEventBeforeDepthTexture = 0,
    kCameraEventAfterDepthTexture = 1,
    kCameraEventBeforeDepthNormalsTexture = 2,
    kCameraEventAfterDepthNormalsTexture = 3,
    kCameraEventBeforeGBuffer = 4,
    kCameraEventAfterGBuffer = 5,
    kCameraEventBeforeLighting = 6,
    kCameraEventAfterLighting = 7,
    kCameraEventBeforeFinalPass = 8,
    kCameraEventAfterFinalPass = 9,
    kCameraEventBeforeForwardOpaque = 10,
    kCameraEventAfterForwardOpaque = 11,
    kCameraEventBeforeImageEffectsOpaque = 12,
    kCameraEventAfterImageEffectsOpaque = 13,
    kCameraEventBeforeSkybox = 14,
    kCameraEventAfterSkybox = 15,
    kCameraEventBeforeForwardAlpha = 16,
    kCameraEventAfterForwardAlpha = 17,
    kCameraEventBeforeImageEffects = 18,
    kCameraEventAfterImageEffects = 19,
    kCameraEventAfterEverything = 20,
    kCameraEventBeforeReflections = 21,
    kCameraEventAfterReflections = 22,
    kCameraEventCount = 23,
};

// Light events: around the shadow map and the screen-space shadow mask.
enum LightEvent
{
    kLightEventBeforeShadowMap = 0,
    kLightEventAfterShadowMap = 1,
    kLightEventBeforeScreenspaceMask = 2,
    kLightEventAfterScreenspaceMask = 3,
    kLightEventCount = 4,
};

class RenderEventsContext
{
public:
    explicit RenderEventsContext(int eventCount);
    // Attaches a copy of every buffer of the other context.
    RenderEventsContext(const RenderEventsContext& other);
    RenderEventsContext& operator=(const RenderEventsContext&) = delete;
    ~RenderEventsContext();

    int GetEventCount() const { return (int)m_Events.size(); }
    // Takes a reference; an event outside the context is ignored.
    void AddCommandBuffer(int event, RenderingCommandBuffer* buffer);
    const dynamic_array<RenderingCommandBuffer*>& GetCommandBuffers(int event) const { return m_Events[event]; }

    // The event's buffers in attachment order. The profiler text and the
    // instance ID are for callers' diagnostics and are not used.
    void ExecuteCommandBuffers(int event, ShaderPassContext& passContext, const char* profilerInformation, int instanceID) const;
    // Releases the event's buffers and empties it.
    void RemoveCommandBuffers(int event);
    // Every event; cameras and lights call it when they clean up.
    void RemoveAllCommandBuffers();
    // The temporary render textures of every attached buffer, after the
    // camera rendered.
    void ReleaseTempRTs();

private:
    std::vector<dynamic_array<RenderingCommandBuffer*> > m_Events;
};
