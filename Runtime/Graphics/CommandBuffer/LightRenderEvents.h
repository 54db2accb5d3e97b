#pragma once
// A light's command-buffer events: the four events of kLightEventCount
// (around its shadow map and its screen-space shadow mask), held by the
// light's shared record. The record lies below this code, so the events are
// made here at the first use, with the functions that copy them when the
// light unshares its record (new references to the same buffers) and destroy
// them when the record goes or the light cleans up.
//
// Threads: main thread, but for executing (the thread that renders the event).

class Light;
class RenderEventsContext;
class SharedLightData;
struct ShaderPassContext;

// The light's events, made on first use; the light's record is made private
// first, so a frame that captured the record keeps the events it had.
RenderEventsContext& GetLightRenderEvents(Light& light);

// Executes the buffers of one of the light's events in attachment order;
// nothing when none was ever attached.
void ExecuteLightCommandBuffers(const SharedLightData& light, int event, ShaderPassContext& passContext);
