#pragma once
// The built-in shader values that change from object to object: lightmap
// scale-offsets, ambient spherical harmonics, reflection probes, the LOD
// cross-fade and the handedness sign. A write goes to the device's built-in
// value table and to the pending sheet of an ApplyBuiltinInstanceProperty,
// which the batch renderer hands to the device (by copy) before its next
// draw. The caches remember what they wrote last and skip writes that change
// nothing; before a write they flush the batch renderer's pending group, so
// the draws already collected keep the values they were collected with.
//
// Threads: the thread that draws (the main thread).

#include <cstdint>

#include "Runtime/Camera/ReflectionProbes.h"
#include "Runtime/GfxDevice/Types/BuiltinShaderParams.h"
#include "Runtime/Math/SphericalHarmonics.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

class BaseRenderer;
class GfxDevice;
struct RenderLoopStats;
struct ShaderPassContext;

// Built-in vector and texture indices of the per-instance values.
enum
{
    kShaderVecWorldTransformParams = 37,
    kShaderVecLightmapST = 61,
    kShaderVecDynamicLightmapST = 62,
    kShaderVecSHAr = 63,  // then SHAg, SHAb, SHBr, SHBg, SHBb, SHC (69)
    kShaderVecSpecCube0HDR = 107,  // then BoxMax, BoxMin, ProbePosition; probe 1 from 111
    kShaderTexEnvSpecCube0 = 19,
    kShaderTexEnvSpecCube1 = 20,
};

// A sheet of pending per-instance built-in values bound to a device. The batch
// renderer derives from it and overrides FlushPendingGroup; a plain writer has
// no group to flush.
class ApplyBuiltinInstanceProperty : public ShaderPropertySheet
{
public:
    ApplyBuiltinInstanceProperty();
    // Init (device) and room for reserveCount properties.
    ApplyBuiltinInstanceProperty(GfxDevice& device, int reserveCount);
    ~ApplyBuiltinInstanceProperty() override;

    // Remembers the device and its built-in value table.
    void Init(GfxDevice& device);
    // Hands the pending values to the device by copy and clears the sheet.
    // Callers call it when HasPendingProperties, before they draw.
    void PerformFlushProperties();
    bool HasPendingProperties() const { return GetPropertyCount() != 0; }

    // Writes to the device's table and to the pending sheet.
    void SetBuiltinVector(int vectorIndex, const Vector4f& value);
    // A texture without auxiliary properties, bound with the dimension.
    void SetBuiltinTexture(int texEnvIndex, TextureID texture, int dimension);

    // Draws the draws collected so far, when there are any: the caches call
    // it before they change a value.
    virtual void FlushPendingGroup() {}

    GfxDevice& GetDevice() const { return *m_Device; }
    BuiltinShaderParamValues& GetBuiltinParamValues() const { return *m_BuiltinParamValues; }

private:
    BuiltinShaderParamValues* m_BuiltinParamValues = nullptr;
    GfxDevice* m_Device = nullptr;
};

// GfxDevice::SetLODFade (|fade|); the pass context's keywords
// "LOD_FADE_CROSSFADE" for fade > 0, "LOD_FADE_PERCENTAGE" for fade < 0,
// neither for 0.
void SetupLODFade(GfxDevice& device, ShaderPassContext& context, float fade);
// The w of zuvev_WorldTransformParams in the device's table: -1 when odd, else 1.
void SetupOddNegativeScale(GfxDevice& device, bool odd);

// The seven spherical-harmonics vectors (SHAr, SHAg, SHAb, SHBr, SHBg, SHBb,
// SHC) of the coefficients, after flushing the writer's pending group.
void SetSHConstants(ApplyBuiltinInstanceProperty& writer, const SphericalHarmonicsL2& sh);
// Both probes' cube textures, decode vectors, boxes and positions; the w of
// probe 0's box minimum carries the blend value.
void SetReflections(ApplyBuiltinInstanceProperty& writer, const ReflectionSample& sample);

// The ambient spherical harmonics last written through one batch renderer.
// Construction writes zero coefficients.
class SHConstantCache
{
public:
    SHConstantCache(ApplyBuiltinInstanceProperty& batchRenderer, RenderLoopStats* stats);
    // Writes when the coefficients differ from the last written.
    void SetSHConstants(const SphericalHarmonicsL2& sh);
    // The same with all-zero coefficients (passes other than the forward base pass).
    void SetZeroSHConstants() { SetSHConstants(m_Zero); }
    const SphericalHarmonicsL2& GetCurrent() const { return m_Current; }

private:
    SphericalHarmonicsL2 m_Zero;
    SphericalHarmonicsL2 m_Current;
    ApplyBuiltinInstanceProperty& m_BatchRenderer;
    RenderLoopStats* m_Stats;
};

// The reflection sample last written through one batch renderer.
// Construction writes the all-zero sample.
class ReflectionProbeCache
{
public:
    ReflectionProbeCache(ApplyBuiltinInstanceProperty& batchRenderer, RenderLoopStats* stats);
    // Writes when the sample differs from the last written.
    void SetReflections(const ReflectionSample& sample);
    const ReflectionSample& GetCurrent() const { return m_Current; }

private:
    ReflectionSample m_Current;
    RenderLoopStats* m_Stats;
    ApplyBuiltinInstanceProperty& m_BatchRenderer;
};

// The lightmap scale-offsets of one batch renderer's objects; it remembers
// only whether the identity (1, 1, 0, 0) is set. Construction applies it.
class LightmapSTCache
{
public:
    LightmapSTCache(ApplyBuiltinInstanceProperty& batchRenderer, RenderLoopStats* stats);
    // A lightmapped renderer outside a static batch (index 0) gets its two
    // scale-offsets; anything else the identity, written only when not set.
    void Apply(const BaseRenderer& renderer, int staticBatchIndex);
    void ApplyIdentity();

private:
    bool m_IdentitySet = false;
    ApplyBuiltinInstanceProperty& m_BatchRenderer;
    RenderLoopStats* m_Stats;
};
