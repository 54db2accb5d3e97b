#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"

#include "Runtime/GfxDevice/opengles/GfxContextGLES.h"
#include "Runtime/GfxDevice/opengles/TranslateGLES.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    const uint32_t kUnknownTexture = 0xFFFFFFFFu;
    const uint32_t kVertexInputDirty = 7;
    const uint16_t kUntranslated = 0xBEEF;  // a state value without a GL translation

    DeviceStateGLES* s_CurrentDeviceState = nullptr;

    // Copies the fields into a zero-filled record, so that padding compares equal.
    GfxBlendState Normalized(const GfxBlendState& desc)
    {
        GfxBlendState out;
        std::memset(&out, 0, sizeof(out));
        out.renderTargetWriteMask = desc.renderTargetWriteMask;
        out.srcBlend = desc.srcBlend;
        out.dstBlend = desc.dstBlend;
        out.srcBlendAlpha = desc.srcBlendAlpha;
        out.dstBlendAlpha = desc.dstBlendAlpha;
        out.blendOp = desc.blendOp;
        out.blendOpAlpha = desc.blendOpAlpha;
        out.alphaToMask = desc.alphaToMask;
        return out;
    }

    GfxRasterState Normalized(const GfxRasterState& desc)
    {
        GfxRasterState out;
        std::memset(&out, 0, sizeof(out));
        out.cullMode = desc.cullMode;
        out.depthBias = desc.depthBias;
        out.slopeScaledDepthBias = desc.slopeScaledDepthBias;
        return out;
    }

    bool IsBlendOff(const DeviceBlendStateGLES& blend)
    {
        return blend.srcBlend == GL_ONE && blend.dstBlend == GL_ZERO && blend.srcBlendAlpha == GL_ONE && blend.dstBlendAlpha == GL_ZERO;
    }

    void ApplyBlendEquation(ApiGLES& api, const DeviceBlendStateGLES& blend)
    {
        if (blend.blendOp == kUntranslated || blend.blendOpAlpha == kUntranslated)
        {
            ErrorString("OpenGL ES: the blend operation has no GL equation on this device; the equation is not set");
            return;
        }
        const GraphicsCaps& caps = GetGraphicsCaps();
        if ((blend.equationFlags & DeviceBlendStateGLES::kEquationMinMax) != 0 && !caps.hasBlendMinMax)
            return;
        if ((blend.equationFlags & DeviceBlendStateGLES::kEquationAdvanced) != 0)
        {
            if (caps.hasBlendAdvanced)
                api.glBlendEquation(blend.blendOp);
            return;
        }
        api.glBlendEquationSeparate(blend.blendOp, blend.blendOpAlpha);
    }

    void ApplyColorMask(ApiGLES& api, uint32_t mask)
    {
        api.glColorMask((mask & 8) != 0, (mask & 4) != 0, (mask & 2) != 0, (mask & 1) != 0);
    }

    // The object with one field of its description replaced (interned through
    // create); the object itself when the field already has the value.
    template <typename Object, typename Desc, typename Value, typename Create>
    const Object* WithField(const Object* object, const Desc& fallback, Value Desc::*field, Value value, Create create)
    {
        Desc desc = object != nullptr ? object->sourceState : fallback;
        if (object != nullptr && desc.*field == value)
            return object;
        desc.*field = value;
        return create(desc);
    }

    GLuint BuiltinSampler(DeviceStateGLES& state, BuiltinSamplerState sampler)
    {
        GLuint& name = state.builtinSamplers[sampler];
        if (name == 0)
        {
            const bool bilinear = sampler == kSamplerLinearClamp || sampler == kSamplerLinearRepeat;
            const bool repeat = sampler == kSamplerPointRepeat || sampler == kSamplerLinearRepeat;
            name = state.api->CreateSampler(bilinear ? kTexFilterBilinear : kTexFilterNearest, repeat ? kTexWrapRepeat : kTexWrapClamp, 0);
        }
        return name;
    }
}

DeviceDepthStateGLES::DeviceDepthStateGLES(const GfxDepthState& state)
{
    std::memset(&sourceState, 0, sizeof(sourceState));
    sourceState.depthWrite = state.depthWrite;
    sourceState.depthFunc = state.depthFunc;
    depthFunc = (uint16_t)gGL->translate.Func(state.depthFunc);
}

namespace gles
{
    GfxBlendState MakeOpaqueBlendDesc()
    {
        GfxBlendState desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.renderTargetWriteMask = 15;
        desc.srcBlend = 1;  // one
        desc.dstBlend = 0;  // zero
        desc.srcBlendAlpha = 1;
        desc.dstBlendAlpha = 0;
        return desc;
    }

    GfxStencilState MakeStencilOffDesc()
    {
        GfxStencilState desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.readMask = 255;
        desc.writeMask = 255;
        desc.stencilFuncFront = 8;  // always
        desc.stencilFuncBack = 8;
        return desc;
    }

    const DeviceBlendStateGLES* CreateBlendState(DeviceStateGLES& state, const GfxBlendState& desc)
    {
        return &*state.blendStates.insert(DeviceBlendStateGLES(Normalized(desc))).first;
    }

    const DeviceDepthStateGLES* CreateDepthState(DeviceStateGLES& state, GfxDepthState desc)
    {
        return &*state.depthStates.insert(DeviceDepthStateGLES(desc)).first;
    }

    const DeviceStencilStateGLES* CreateStencilState(DeviceStateGLES& state, const GfxStencilState& desc)
    {
        return &*state.stencilStates.insert(DeviceStencilStateGLES(desc)).first;
    }

    const DeviceRasterState* CreateRasterState(DeviceStateGLES& state, const GfxRasterState& desc)
    {
        return &*state.rasterStates.insert(DeviceRasterState(Normalized(desc))).first;
    }

    const DeviceBlendStateGLES* UpdateColorMask(DeviceStateGLES& state, const DeviceBlendStateGLES* blend, uint32_t mask)
    {
        return WithField(blend != nullptr ? blend : state.blendState, MakeOpaqueBlendDesc(), &GfxBlendState::renderTargetWriteMask, mask,
                         [&](const GfxBlendState& desc) { return CreateBlendState(state, desc); });
    }

    const DeviceDepthStateGLES* UpdateDepthTest(DeviceStateGLES& state, const DeviceDepthStateGLES* depth, bool writes)
    {
        return WithField(depth != nullptr ? depth : state.depthState, GfxDepthState{}, &GfxDepthState::depthWrite, writes,
                         [&](const GfxDepthState& desc) { return CreateDepthState(state, desc); });
    }

    const DeviceStencilStateGLES* UpdateStencilMask(DeviceStateGLES& state, const DeviceStencilStateGLES* stencil, uint8_t writeMask)
    {
        return WithField(stencil != nullptr ? stencil : state.stencilState, MakeStencilOffDesc(), &GfxStencilState::writeMask, writeMask,
                         [&](const GfxStencilState& desc) { return CreateStencilState(state, desc); });
    }

    const DeviceRasterState* AddDepthBias(DeviceStateGLES& state, const DeviceRasterState* raster, float bias, float slopeBias)
    {
        if (raster == nullptr)
            raster = state.rasterState;
        GfxRasterState desc = {};
        if (raster != nullptr)
            desc = raster->sourceState;
        desc.depthBias = (int32_t)((float)desc.depthBias + bias);
        desc.slopeScaledDepthBias += slopeBias;
        return CreateRasterState(state, desc);
    }

    void ApplyBlendState(DeviceStateGLES& state, const DeviceBlendStateGLES* blend)
    {
        if (blend == nullptr || blend == state.blendState)
            return;
        ApiGLES& api = *state.api;
        const DeviceBlendStateGLES* old = state.blendState;
        state.blendState = blend;
        if (old == nullptr || old->sourceState.renderTargetWriteMask != blend->sourceState.renderTargetWriteMask)
            ApplyColorMask(api, blend->sourceState.renderTargetWriteMask);
        const bool oldOff = old != nullptr && IsBlendOff(*old);
        if (IsBlendOff(*blend))
        {
            if (!oldOff)
                api.Disable(gl::kBlend);
            return;
        }
        if (old == nullptr || oldOff)
        {
            api.Enable(gl::kBlend);
            api.glBlendFuncSeparate(blend->srcBlend, blend->dstBlend, blend->srcBlendAlpha, blend->dstBlendAlpha);
            ApplyBlendEquation(api, *blend);
            return;
        }
        if (old->srcBlend != blend->srcBlend || old->dstBlend != blend->dstBlend || old->srcBlendAlpha != blend->srcBlendAlpha ||
            old->dstBlendAlpha != blend->dstBlendAlpha)
            api.glBlendFuncSeparate(blend->srcBlend, blend->dstBlend, blend->srcBlendAlpha, blend->dstBlendAlpha);
        if (old->blendOp == blend->blendOp && old->blendOpAlpha == blend->blendOpAlpha)
            return;
        ApplyBlendEquation(api, *blend);
    }

    void ApplyDepthState(DeviceStateGLES& state, const DeviceDepthStateGLES* depth)
    {
        if (depth == nullptr || depth == state.depthState)
            return;
        ApiGLES& api = *state.api;
        const DeviceDepthStateGLES* old = state.depthState;
        state.depthState = depth;
        if (old == nullptr || old->sourceState.depthFunc != depth->sourceState.depthFunc)
        {
            if (depth->sourceState.depthFunc == 0)
                api.Disable(gl::kDepthTest);
            else
            {
                if (old == nullptr || old->sourceState.depthFunc == 0)
                    api.Enable(gl::kDepthTest);
                api.glDepthFunc(depth->depthFunc);
            }
        }
        if (old == nullptr || old->sourceState.depthWrite != depth->sourceState.depthWrite)
            api.glDepthMask(depth->sourceState.depthWrite ? GL_TRUE : GL_FALSE);
    }

    void ApplyStencilState(DeviceStateGLES& state, const DeviceStencilStateGLES* stencil, int stencilRef)
    {
        if (stencil == nullptr || (stencil == state.stencilState && stencilRef == state.stencilRef))
            return;
        state.stencilState = stencil;
        state.stencilRef = stencilRef;
        state.api->BindStencilState(&stencil->sourceState, stencilRef);
    }

    void ApplyRasterState(DeviceStateGLES& state, const DeviceRasterState* raster)
    {
        if (raster == nullptr || raster == state.rasterState)
            return;
        ApiGLES& api = *state.api;
        const DeviceRasterState* old = state.rasterState;
        state.rasterState = raster;
        const GfxRasterState& desc = raster->sourceState;
        if (old == nullptr || old->sourceState.cullMode != desc.cullMode)
            api.SetCullMode((CullMode)desc.cullMode);
        if (old == nullptr || old->sourceState.slopeScaledDepthBias != desc.slopeScaledDepthBias ||
            (float)old->sourceState.depthBias != (float)desc.depthBias)
        {
            api.glPolygonOffset(desc.slopeScaledDepthBias, (float)desc.depthBias);
            if (desc.slopeScaledDepthBias != 0.0F || desc.depthBias != 0)
                api.Enable(gl::kPolygonOffsetFill);
            else
                api.Disable(gl::kPolygonOffsetFill);
        }
    }

    void ClearCurrentFramebuffer(ApiGLES* api, bool clearColor, bool clearDepth, bool clearStencil, const ColorRGBAf& color,
                                 float depth, int stencil)
    {
        DeviceStateGLES* state = GetCurrentDeviceState();
        if (state != nullptr && state->api != api)
            state = nullptr;
        GLbitfield mask = 0;
        if (clearColor)
        {
            if (state != nullptr)
                ApplyBlendState(*state, UpdateColorMask(*state, state->blendState, 15));
            else
                ApplyColorMask(*api, 15);
            mask |= GL_COLOR_BUFFER_BIT;
            if (GetGraphicsCaps().gles.hasNVCoverageSample)
                mask |= 0x8000;
        }
        if (clearDepth)
        {
            if (state != nullptr)
                ApplyDepthState(*state, UpdateDepthTest(*state, state->depthState, true));
            else
                api->glDepthMask(GL_TRUE);
            mask |= GL_DEPTH_BUFFER_BIT;
        }
        if (clearStencil)
        {
            if (state != nullptr)
                ApplyStencilState(*state, UpdateStencilMask(*state, state->stencilState, 255), state->stencilRef);
            else
                api->glStencilMask(255);
            mask |= GL_STENCIL_BUFFER_BIT;
        }
        if (mask == 0)
            return;
        const float values[4] = { color.r, color.g, color.b, color.a };
        api->Clear(mask, values, depth, stencil);
    }

    void UseGLSLProgram(DeviceStateGLES& state, uint32_t program, bool tessellation, int patchVertices)
    {
        ApiGLES& api = *state.api;
        if (api.GetCurrentProgram() != program)
            api.BindProgram(program, tessellation ? 1 : 0);
        else if (GetGraphicsCaps().gles.rebindProgramWorkaround)
        {
            api.BindProgram(0);
            api.BindProgram(program, tessellation ? 1 : 0);
        }
        if (tessellation && GetGraphicsCaps().gles.hasTessellationShader)
            api.SetPatchVertices(patchVertices);
        state.dirtyFlags |= kVertexInputDirty;
    }

    void SetTexture(DeviceStateGLES& state, uint32_t texture, TextureDimension dimension, int unit, BuiltinSamplerState sampler)
    {
        if (unit < 0 || unit >= gl::kMaxTextureUnits)
            return;
        ApiGLES& api = *state.api;
        if (state.activeTextureUnit != unit)
        {
            api.ActiveTextureUnit(unit);
            state.activeTextureUnit = unit;
        }
        TextureUnitStateGLES& record = state.textures[unit];
        if (record.samplerState != sampler && GetGraphicsCaps().hasComputeShaders)
        {
            const GLuint samplerName = sampler < kBuiltinSamplerStateCount ? BuiltinSampler(state, sampler) : 0;
            api.BindSampler(unit, samplerName);
            record.samplerState = sampler;
        }
        if (unit >= state.textureUnitsInUse)
            state.textureUnitsInUse = unit + 1;
        else if (record.texture == texture)
            return;
        api.BindTexture(texture, dimension);
        record.texture = texture;
        record.dimension = dimension;
    }

    void Invalidate(TextureUnitStateGLES& unit)
    {
        unit.texture = kUnknownTexture;
        unit.samplerState = kSamplerNone;
        unit.dimension = kTexDimNone;
    }

    void Invalidate(const GfxContextGLES& context, DeviceStateGLES& state, bool invalidateApi)
    {
        for (TextureUnitStateGLES& unit : state.textures)
            Invalidate(unit);
        state.textureUnitsInUse = 0;
        state.textureUnitsInUseMask = 0;
        state.activeTextureUnit = -1;
        state.activeProgram = nullptr;
        state.activeProgramParams = nullptr;
        state.stencilRef = -1;
        state.requestedSRGBWrite = 0;
        state.secondFlag = 0;
        state.appliedFramebufferSRGB = -1;
        state.renderTargetSRGB = -1;
        InvalidatePipelineStates(context, state, invalidateApi);
    }

    void InvalidatePipelineStates(const GfxContextGLES& context, DeviceStateGLES& state, bool invalidateApi)
    {
        if (invalidateApi)
            state.api->Invalidate(const_cast<GfxContextGLES&>(context));
        if (state.defaultDepthState == nullptr)
        {
            GfxDepthState depth;
            std::memset(&depth, 0, sizeof(depth));
            state.defaultDepthState = CreateDepthState(state, depth);
        }
        state.depthState = state.defaultDepthState;
        state.blendState = CreateBlendState(state, MakeOpaqueBlendDesc());
        state.stencilState = CreateStencilState(state, MakeStencilOffDesc());
        GfxRasterState raster;
        std::memset(&raster, 0, sizeof(raster));
        raster.cullMode = kCullBack;
        state.rasterState = CreateRasterState(state, raster);
        state.statesApplied = false;
    }

    void SetCurrentDeviceState(DeviceStateGLES* state)
    {
        s_CurrentDeviceState = state;
    }

    DeviceStateGLES* GetCurrentDeviceState()
    {
        return s_CurrentDeviceState;
    }
}
