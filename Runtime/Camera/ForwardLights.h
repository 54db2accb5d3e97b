#pragma once
// Forward light setup: which of the lights touching an object (its culled
// list, most important first) the forward passes draw per pixel (the main
// directional light and one additive pass each), per vertex (four in the
// base pass, eight in a vertex-lit pass) or fold into the object's
// spherical harmonics; and the upload of one light's values and keywords
// when a pass is drawn ("_LightMatrix0" from LightMatrix.h). Also the
// attenuation functions and the per-light validity test.
//
// Threads: FindForwardLightsForObject and the small functions on any
// thread; the Setup* functions on the thread that owns the device.

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/SphericalHarmonics.h"

class GfxDevice;
class SharedLightData;
struct ActiveLight;
struct ActiveLights;
struct CulledLight;
struct GfxVertexLight;
struct ShaderPassContext;
struct VisibleNode;

// One object's forward lights, appended to the render loop's byte array; the
// light pointers (the add lights, then the vertex lights) follow the block.
struct ForwardLightsBlock
{
    SphericalHarmonicsL2 sh;
    const ActiveLight* mainLight;
    int32_t addLightCount;
    int32_t vertexLightCount;
    float lastAddLightBlend;     // the weight of the last add light
    float lastVertexLightBlend;  // the weight of the last vertex light

    const ActiveLight* const* GetLights() const { return reinterpret_cast<const ActiveLight* const*>(this + 1); }
    int GetLightCount() const { return addLightCount + vertexLightCount; }
};

// What the forward loop gives FindForwardLightsForObject; the first three
// flags are set per object.
struct FindForwardLightsParams
{
    enum
    {
        kLightmapped = 1 << 0,
        kVertexLitFallback = 1 << 1,       // drawn with its vertex-lit pass
        kAllLightsInBasePass = 1 << 2,     // the sub-shader has no forward-add pass
        kHasLightProbeTetrahedra = 1 << 3,
        kLightProbesBaked = 1 << 4,
    };
    uint8_t flags = 0;
    int pixelLightCount = 0;
    SphericalHarmonicsL2 ambientProbe = {};
};

// Appends the object's block: main light, add lights with the cross-fade of
// the last automatic one, vertex lights and the SH of the rest.
void FindForwardLightsForObject(dynamic_array<uint8_t>& buffer, const CulledLight* lights, int lightCount,
                                const ActiveLights& activeLights, const VisibleNode& node, const FindForwardLightsParams& params);

// A forward base pass: the four vertex lights ("VERTEXLIGHT_ON" with at
// least one) and the main light, or "_LightColor0" zero without one.
void SetupForwardBaseLights(const ForwardLightsBlock& block, ShaderPassContext& context);
// One additive pass of the light, its colour times the scale.
void SetupForwardAddLight(const SharedLightData& light, float scale, ShaderPassContext& context);
// A vertex-lit pass: the first eight lights, each faded by its active light's fade.
void SetupVertexLights(int count, const ActiveLight* const* lights, ShaderPassContext& context);
// The eight vertex-light slots in view space; also lights the skybox's sun.
void SetupVertexLightShaderParams(int count, const GfxVertexLight* lights, ShaderPassContext& context);
// "_LightColor0" and "_LightTexture0" (cookie, attenuation texture or the
// default spot cookie).
void SetupLightShaderProperties(const SharedLightData& light, float scale, ShaderPassContext& context);
// Exactly one of "SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT",
// "POINT_COOKIE" (none for area lights).
void SetupLightShaderKeyword(const SharedLightData& light, ShaderPassContext& context);

// The light's vertex-light record: position or direction, spot direction and
// angle, attenuation 25 / range², colour (intensity x colour, RGB converted to
// linear when the active colour space is linear) and range. An area light
// gets only type, colour and range; a type above 3 logs "Unsupported light
// type" with the light as context and gets only the colour and range.
void CalculateVertexLightData(const SharedLightData& light, GfxVertexLight& out);

// The scissor rectangle of a light's screen rectangle (viewport units) in the
// viewport (pixels); without viewportIsOrigin the viewport's origin is added.
void SetLightScissorRect(const Rectf& lightRect, const Rectf& viewport, bool viewportIsOrigin, GfxDevice& device);
// Sets the saved rectangle again when the scissor was on, else turns it off.
void ClearScissorRect(bool wasEnabled, const RectInt& savedRect, GfxDevice& device);

// Point lights need a range of at least 1e-8, spot lights a range and spot
// angle of at least 0.001; other lights always render.
bool IsLightValidToRender(const SharedLightData& light);

// The attenuation curve over d = squared distance / squared range: 1 / (1 +
// 25 d), brought linearly to 0 between d = 0.64 and 1, 0 beyond.
float LightAttenuateNormalized(float distanceSquaredOverRangeSquared);
// 1 / (1 + 25 squared distance / range²).
float LightAttenuateApprox(float squaredDistance, float range);
// 0 automatic, +1000 important, -1000 not important.
float GetRenderModeSortBias(int renderMode);
