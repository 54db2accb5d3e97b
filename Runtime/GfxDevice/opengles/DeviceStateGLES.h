#pragma once
// The OpenGL ES device's state record (the fields the layer's own code
// touches; the device adds its own) and the device-level functions above the
// GL state cache: texture units with built-in samplers, the active program,
// the interned render-state objects and their GL application, clears, and
// the invalidation that brings the record back to the GL defaults.
//
// Threads: the thread that owns the GL context.

#include <bit>
#include <cstdint>
#include <cstring>
#include <set>
#include <tuple>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/RenderStatesGLES.h"
#include "Runtime/GfxDevice/opengles/TranslateGLES.h"
#include "Runtime/Math/Color.h"

class GfxContextGLES;
struct UniformCacheGLES;

// Built-in sampler states: 0 point and clamp, 1 bilinear and clamp, 2 point
// and repeat, 3 bilinear and repeat, 4 none (the texture's own parameters).
enum BuiltinSamplerState
{
    kSamplerPointClamp = 0,
    kSamplerLinearClamp = 1,
    kSamplerPointRepeat = 2,
    kSamplerLinearRepeat = 3,
    kBuiltinSamplerStateCount = 4,
    kSamplerNone = 4,
};

struct TextureUnitStateGLES
{
    uint32_t texture;  // GL name; -1 unknown
    int32_t samplerState;  // BuiltinSamplerState
    int32_t dimension;     // TextureDimension
};

// The GL memory-barrier bits of a shader's writes that later accesses need,
// by type (0 vertex attribute array to 12 shader storage; the GL bits come
// from the translation table). A barrier of a type covers every write made
// before the serial it was issued at.
struct MemoryBarrierTrackerGLES
{
    enum
    {
        kTypeTextureFetch = 3,
        kTypeShaderImageAccess = 4,
        kTypeCommand = 5,
        kTypePixelBuffer = 6,
        kTypeTextureUpdate = 7,
        kTypeBufferUpdate = 8,
        kTypeFramebuffer = 9,
        kTypeAtomicCounter = 11,
        kTypeShaderStorage = 12,
        kTypeCount = 13,
    };
    // What a flush may issue: before draws, dispatches and indirect draws.
    enum : uint32_t { kDrawMask = 0x3C2F, kDispatchMask = 0x382C, kIndirectDrawMask = 0x3C6F };

    uint64_t times[kTypeCount] = {};  // the serial each type was last issued at
    uint64_t serial = 1;              // advanced by every issue
    uint32_t pendingBits = 0;         // bits the accesses since the last issue need
    uint32_t issueMask = kDrawMask;   // bits the next flush may issue
};

// The fields of an engine description, in order, as one comparable value. A
// description's padding bytes are indeterminate (neither brace-initialisation
// nor a copy need set them), so its bytes could tell two equal descriptions
// apart. A float compares by its bits: equal bits make one object, and a NaN
// still orders.
inline auto DescriptionKey(const GfxBlendState& s)
{
    return std::tuple(s.renderTargetWriteMask, s.srcBlend, s.dstBlend, s.srcBlendAlpha, s.dstBlendAlpha, s.blendOp, s.blendOpAlpha, s.alphaToMask);
}
inline auto DescriptionKey(const GfxDepthState& s) { return std::tuple(s.depthWrite, s.depthFunc); }
inline auto DescriptionKey(const GfxRasterState& s) { return std::tuple(s.cullMode, s.depthBias, std::bit_cast<uint32_t>(s.slopeScaledDepthBias)); }
inline auto DescriptionKey(const GfxStencilState& s)
{
    return std::tuple(s.stencilEnable, s.readMask, s.writeMask, s.stencilFuncFront, s.stencilPassOpFront, s.stencilFailOpFront, s.stencilZFailOpFront,
                      s.stencilFuncBack, s.stencilPassOpBack, s.stencilFailOpBack, s.stencilZFailOpBack);
}

// Orders the interned objects by the fields of their engine description.
template<typename T>
struct DescriptionLess
{
    bool operator()(const T& a, const T& b) const { return DescriptionKey(a.sourceState) < DescriptionKey(b.sourceState); }
};

struct DeviceStateGLES
{
    ApiGLES* api = nullptr;
    uint32_t dirtyFlags = 0;  // the three low bits: vertex input stale
    TextureUnitStateGLES textures[gl::kMaxTextureUnits] = {};
    int32_t textureUnitsInUse = 0;
    uint32_t textureUnitsInUseMask = 0;
    int32_t activeTextureUnit = -1;
    uint32_t builtinSamplers[kBuiltinSamplerStateCount] = {};

    const DeviceDepthStateGLES* depthState = nullptr;
    const DeviceStencilStateGLES* stencilState = nullptr;
    const DeviceBlendStateGLES* blendState = nullptr;
    const DeviceRasterState* rasterState = nullptr;
    const DeviceDepthStateGLES* defaultDepthState = nullptr;
    bool statesApplied = false;

    const void* activeProgram = nullptr;  // the GLSL program object
    const GpuProgramParameters* activeProgramParams = nullptr;
    // Of the active program: its uniform cache and its table's constant buffers.
    UniformCacheGLES* activeUniformCache = nullptr;
    const std::vector<GpuProgramParameters::ConstantBuffer>* activeConstantBuffers = nullptr;
    // The CPU copies of the uniform blocks programs name.
    ConstantBuffersGLES constantBuffers;
    MemoryBarrierTrackerGLES barriers;
    // The random-write targets (image units, storage buffers) every draw
    // binds: a slot holds a texture or a buffer, never both.
    enum { kMaxRandomWriteTargets = 8 };
    int32_t randomWriteTextures[kMaxRandomWriteTargets] = {};  // TextureID
    int32_t randomWriteBuffers[kMaxRandomWriteTargets] = {};   // ComputeBufferID
    int32_t randomWriteMaxIndex = -1;
    int32_t stencilRef = 0;
    uint8_t requestedSRGBWrite = 0;
    uint8_t secondFlag = 0;
    int32_t appliedFramebufferSRGB = -1;
    int32_t renderTargetSRGB = -1;

    // The interning sets; objects live until the record is destroyed.
    std::set<DeviceBlendStateGLES, DescriptionLess<DeviceBlendStateGLES> > blendStates;
    std::set<DeviceDepthStateGLES, DescriptionLess<DeviceDepthStateGLES> > depthStates;
    std::set<DeviceStencilStateGLES, DescriptionLess<DeviceStencilStateGLES> > stencilStates;
    std::set<DeviceRasterState, DescriptionLess<DeviceRasterState> > rasterStates;
};

namespace gles
{
    // Interning: an equal description yields the same object.
    const DeviceBlendStateGLES* CreateBlendState(DeviceStateGLES& state, const GfxBlendState& desc);
    const DeviceDepthStateGLES* CreateDepthState(DeviceStateGLES& state, GfxDepthState desc);
    const DeviceStencilStateGLES* CreateStencilState(DeviceStateGLES& state, const GfxStencilState& desc);
    const DeviceRasterState* CreateRasterState(DeviceStateGLES& state, const GfxRasterState& desc);

    // The given object (the current one when null) with one field replaced;
    // the given object itself when it already has that value.
    const DeviceBlendStateGLES* UpdateColorMask(DeviceStateGLES& state, const DeviceBlendStateGLES* blend, uint32_t mask);
    const DeviceDepthStateGLES* UpdateDepthTest(DeviceStateGLES& state, const DeviceDepthStateGLES* depth, bool writes);
    const DeviceStencilStateGLES* UpdateStencilMask(DeviceStateGLES& state, const DeviceStencilStateGLES* stencil, uint8_t writeMask);
    // The raster object (the current one when null) with the biases added.
    const DeviceRasterState* AddDepthBias(DeviceStateGLES& state, const DeviceRasterState* raster, float bias, float slopeBias);

    // The GL application of a state object: only the calls whose values
    // changed against the current object are made; the object becomes current.
    void ApplyBlendState(DeviceStateGLES& state, const DeviceBlendStateGLES* blend);
    void ApplyDepthState(DeviceStateGLES& state, const DeviceDepthStateGLES* depth);
    void ApplyStencilState(DeviceStateGLES& state, const DeviceStencilStateGLES* stencil, int stencilRef);
    void ApplyRasterState(DeviceStateGLES& state, const DeviceRasterState* raster);

    // Clears the bound framebuffer, turning on the writes each buffer needs.
    void ClearCurrentFramebuffer(ApiGLES* api, bool clearColor, bool clearDepth, bool clearStencil, const ColorRGBAf& color,
                                 float depth, int stencil);

    void UseGLSLProgram(DeviceStateGLES& state, uint32_t program, bool tessellation, int patchVertices);
    void SetTexture(DeviceStateGLES& state, uint32_t texture, TextureDimension dimension, int unit, BuiltinSamplerState sampler);

    // Records that an access of the barrier type needs a barrier before it
    // when the resource was written at writeSerial after the type's last issue.
    inline void AddBarrierIfNeeded(DeviceStateGLES& state, uint64_t writeSerial, int barrierType)
    {
        if (state.barriers.times[barrierType] < writeSerial)
            state.barriers.pendingBits |= state.api->translate.MemoryBarrierBits(barrierType);
    }

    void Invalidate(TextureUnitStateGLES& unit);
    // Brings the record (and with the flag the GL cache) back to the defaults.
    void Invalidate(const GfxContextGLES& context, DeviceStateGLES& state, bool invalidateApi);
    void InvalidatePipelineStates(const GfxContextGLES& context, DeviceStateGLES& state, bool invalidateApi);

    // The device's state record that ClearCurrentFramebuffer works on; set by
    // whoever owns it (the device, a test fixture).
    void SetCurrentDeviceState(DeviceStateGLES* state);
    DeviceStateGLES* GetCurrentDeviceState();
}
