#pragma once
// Forward light setup: what a light gives the per-vertex and per-pixel
// lighting of the forward passes.
//
// Threads: any (reads the record it is given).

struct GfxVertexLight;
class SharedLightData;

// The light's vertex-light record: position or direction, spot direction and
// angle, attenuation 25 / range², colour (intensity x colour, RGB converted to
// linear when the active colour space is linear) and range. An area light
// gets only type, colour and range; a type above 3 logs "Unsupported light
// type" with the light as context and gets only the colour and range.
void CalculateVertexLightData(const SharedLightData& light, GfxVertexLight& out);

// Point lights need a range of at least 1e-8, spot lights a range and spot
// angle of at least 0.001; other lights always render.
bool IsLightValidToRender(const SharedLightData& light);
