#pragma once
// Clears of the current render target (directly, or by drawing a quad through
// "Hidden/InternalClear" where the viewport covers only part of it), the
// textured quad of blits, render-target activation with the surfaces'
// one-shot load and store actions, and the packing of a pass's parameter
// values for a threadable device.
//
// PrepareShaderParameterBuffer is defined with the stage programs (library
// GpuPrograms), since the shader code below this library calls it; the rest
// builds with library Renderers.
//
// Threads: the thread that owns the device.

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Math/Color.h"

class ShaderPropertySheet;
struct ShaderPassContext;
namespace DadedoRoz { class SubProgram; }

namespace GraphicsHelper
{
    // The device's clear when the viewport is the whole active surface (or
    // the device clears partial viewports), else ClearByDrawingQuad.
    void Clear(unsigned clearFlags, const ColorRGBAf& color, float depth, unsigned stencil, ShaderPassContext& context);
    // A full-viewport quad in color through pass (clearFlags & 7) of the
    // screen clear shader; the pass decides what is written, so depth and
    // stencil are not used. Without that shader (or without its 8 passes)
    // nothing happens. The matrices and wireframe mode are restored.
    void ClearByDrawingQuad(unsigned clearFlags, const ColorRGBAf& color, float depth, unsigned stencil, ShaderPassContext& context);
    // A white immediate-mode quad over (0, 0) to (1, 1) at z 0.1 with texture
    // coordinates up to (u, v) on every unit; flip swaps the second one. The
    // caller sets matrices and material.
    void DrawQuad(GfxDevice& device, const ChannelAssigns* channels, bool flip, float u, float v);
    // Activates the surfaces; their pending load and store actions go into
    // the setup and are reset on the surfaces, so they apply once.
    void SetRenderTargets(GfxDevice& device, int colorCount, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel,
                          int cubemapFace, uint32_t flags);
    // Appends each stage's values (making its parameter table ready first)
    // to buffer and gives, per stage, the GPU program, its parameter table and
    // where its values start in the final buffer (all null for a stage
    // without a sub-program).
    void PrepareShaderParameterBuffer(dynamic_array<uint8_t>& buffer, GpuProgram* programs[kShaderTypeCount],
                                      const GpuProgramParameters* params[kShaderTypeCount], const uint8_t* values[kShaderTypeCount],
                                      DadedoRoz::SubProgram* const subPrograms[kShaderTypeCount], const ShaderPropertySheet* local,
                                      const ShaderPropertySheet* global);
}
