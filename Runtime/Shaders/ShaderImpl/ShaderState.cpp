#include "Runtime/Shaders/ShaderImpl/ShaderState.h"

#include <algorithm>
#include <climits>

#include "External/MurmurHash/MurmurHash.h"
#include "Runtime/Graphics/GraphicsHelper.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GpuPrograms/Program.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderImpl/ShaderAssetHooks.h"
#include "Runtime/Shaders/ShaderProps.h"

namespace DadedoRoz
{
    namespace
    {
        const uint32_t kHashSeed = 0x9747B28Cu;
        const int kMaxUnsupportedVariantsPerCall = 10;

        float Resolve(const FloatVal& value, const ShaderPropertySheet* local, const ShaderPropertySheet* global)
        {
            if (value.name == -1)
                return value.val;
            shaderprops::Location location;
            return shaderprops::GetFloat(local, global, value.name, location);
        }

        // Truncated toward zero, then kept within 0..max (NaN gives 0).
        int TruncClamp(float value, int max)
        {
            if (!(value > 0.0f))
                return 0;
            if (value >= (float)max)
                return max;
            return (int)value;
        }

        int TruncToInt(float value)
        {
            if (!(value == value))
                return 0;
            if (value >= 2147483520.0f)
                return INT_MAX;
            if (value <= -2147483648.0f)
                return INT_MIN;
            return (int)value;
        }

        void ResolveFace(const ShaderStencilStateDesc::OpDesc& op, const ShaderPropertySheet* local, const ShaderPropertySheet* global,
                         GfxStencilState& out, bool front)
        {
            if (op.IsDefault())
                return;
            const uint8_t func = (uint8_t)TruncClamp(Resolve(op.comp, local, global), 8);
            const uint8_t pass = (uint8_t)TruncClamp(Resolve(op.pass, local, global), 7);
            const uint8_t fail = (uint8_t)TruncClamp(Resolve(op.fail, local, global), 7);
            const uint8_t zFail = (uint8_t)TruncClamp(Resolve(op.zFail, local, global), 7);
            if (front)
            {
                out.stencilFuncFront = func;
                out.stencilPassOpFront = pass;
                out.stencilFailOpFront = fail;
                out.stencilZFailOpFront = zFail;
            }
            else
            {
                out.stencilFuncBack = func;
                out.stencilPassOpBack = pass;
                out.stencilFailOpBack = fail;
                out.stencilZFailOpBack = zFail;
            }
            out.stencilEnable = true;
        }

        void AddPropertyToArray(const FloatVal& value, const ShaderPropertySheet* defaults, dynamic_array<int>& names, bool& undeclared)
        {
            // Literals and built-in names (kind bits set) do not vary per material.
            if (value.name == -1 || (value.name & 0xC0000000) != 0)
                return;
            if (std::find(names.begin(), names.end(), value.name) == names.end())
                names.push_back(value.name);
            if (defaults == nullptr || defaults->FindFloatOffset(FastPropertyName(value.name)) < 0)
                undeclared = true;
        }
    }

    bool ShaderStencilStateDesc::OpDesc::IsDefault() const
    {
        return comp == FloatVal(8.0f, -1) && pass == FloatVal(0.0f, -1) && fail == FloatVal(0.0f, -1) && zFail == FloatVal(0.0f, -1);
    }

    uint32_t ComputeStateBlockValuesHash(const dynamic_array<int>& names, const ShaderPropertySheet* local, const ShaderPropertySheet* global)
    {
        if (names.empty())
            return 0;
        const size_t count = names.size();
        float stackValues[(1999 - 15) / 4];
        dynamic_array<float> heapValues(kMemTempAlloc);
        float* values = stackValues;
        if (4 * count + 15 > 1999)
        {
            heapValues.resize_uninitialized(count);
            values = heapValues.data();
        }
        for (size_t i = 0; i < count; ++i)
        {
            shaderprops::Location location;
            values[i] = shaderprops::GetFloat(local, global, names[i], location);
        }
        return MurmurHash2A(values, (int)(4 * count), kHashSeed);
    }

    ShaderState::ShaderState()
        : m_Programs()
        , m_Unsupported(false)
        , m_HasUndeclaredStateProps(false)
        , m_LightMode(kPassAlways)
        , m_GpuProgramID(-1)
        , m_FirstEntryBlend()
    {
    }

    ShaderState::~ShaderState()
    {
        for (Program*& program : m_Programs)
        {
            if (program != nullptr)
                program->Release(kMemShader);
            program = nullptr;
        }
    }

    void ShaderState::SetProgram(ShaderType stage, Program* program, const Shader*)
    {
        if (program == nullptr)
            return;
        if (!program->IsSupported(nullptr))
        {
            m_Unsupported = true;
            return;
        }
        for (const ShaderKeywordSet& set : program->GetUnsupportedKeywordSets())
            m_UnsupportedVariants.push_back(set);
        if (m_Programs[stage] != nullptr)
            m_Programs[stage]->Release(kMemShader);
        m_Programs[stage] = program;
        program->AddRef();
        program->ComputeSupportsShadows();
    }

    void ShaderState::RemoveUnsupportedPrograms(const Shader*)
    {
        if (m_UnsupportedVariants.empty())
            return;
        for (Program* program : m_Programs)
        {
            if (program == nullptr)
                continue;
            program->RemoveVariants(m_UnsupportedVariants);
            if (!program->IsSupported(nullptr))
                m_Unsupported = true;
        }
    }

    bool ShaderState::IsShaderStateSupported() const
    {
        if (m_Unsupported)
            return false;
        if (m_DeviceStates.empty())
            return true;
        // The first entry's blend state, as BuildDeviceStates resolved it.
        const GfxBlendState& blend = m_FirstEntryBlend;
        const int src = blend.srcBlend, dst = blend.dstBlend, srcA = blend.srcBlendAlpha, dstA = blend.dstBlendAlpha;
        const int op = blend.blendOp, opA = blend.blendOpAlpha;
        const GraphicsCaps& caps = GetGraphicsCaps();
        if ((src == 3 || src == 6 || dst == 2 || dst == 4) && !caps.hasSameSideColorBlendFactors)
            return false;
        if (!caps.hasSeparateAlphaBlend && (srcA != src || dstA != dst || opA != op))
            return false;
        for (int o : { op, opA })
        {
            if ((o == 1 || o == 2) && !caps.hasBlendSub)
                return false;
            if ((o == 3 || o == 4) && !caps.hasBlendMinMax)
                return false;
        }
        if (op >= 5 && op <= 20 && !caps.hasBlendLogicOps)
            return false;
        if (op >= 21 && op <= 35 && (!caps.hasBlendAdvanced || opA != op))
            return false;
        if (opA >= 21 && opA <= 35 && opA != op)
            return false;
        return true;
    }

    void ShaderState::FindPropsAffectingStateBlocks(const ShaderPropertySheet* defaults, dynamic_array<int>& shaderList)
    {
        m_PropsAffectingStateBlocks.clear();
        m_HasUndeclaredStateProps = false;
        const FloatVal* values[] = {
            &m_Blend.m_SrcBlend, &m_Blend.m_DestBlend, &m_Blend.m_SrcBlendAlpha, &m_Blend.m_DestBlendAlpha, &m_Blend.m_ColorMask,
            &m_Blend.m_AlphaToMask, &m_Blend.m_BlendOp, &m_Blend.m_BlendOpAlpha, &m_Depth.m_ZWrite, &m_Depth.m_ZTest, &m_Raster.m_Cull,
            &m_Raster.m_OffsetUnits, &m_Raster.m_OffsetFactor, &m_Stencil.m_StencilReadMask, &m_Stencil.m_StencilWriteMask,
        };
        for (const FloatVal* value : values)
            AddPropertyToArray(*value, defaults, m_PropsAffectingStateBlocks, m_HasUndeclaredStateProps);
        for (const ShaderStencilStateDesc::OpDesc* op : { &m_Stencil.m_StencilOp, &m_Stencil.m_StencilOpFront, &m_Stencil.m_StencilOpBack })
            for (const FloatVal* value : { &op->comp, &op->pass, &op->fail, &op->zFail })
                AddPropertyToArray(*value, defaults, m_PropsAffectingStateBlocks, m_HasUndeclaredStateProps);
        for (int name : m_PropsAffectingStateBlocks)
            if (std::find(shaderList.begin(), shaderList.end(), name) == shaderList.end())
                shaderList.push_back(name);
    }

    void ShaderState::ResolveDescriptions(const ShaderPropertySheet* local, const ShaderPropertySheet* global, GfxBlendState& blend, GfxDepthState& depth,
                                          GfxRasterState& raster, GfxStencilState& stencil) const
    {
        blend = GfxBlendState();
        blend.renderTargetWriteMask = (uint32_t)TruncClamp(Resolve(m_Blend.m_ColorMask, local, global), 15);
        blend.srcBlend = (uint8_t)TruncClamp(Resolve(m_Blend.m_SrcBlend, local, global), 10);
        blend.dstBlend = (uint8_t)TruncClamp(Resolve(m_Blend.m_DestBlend, local, global), 10);
        blend.srcBlendAlpha = (uint8_t)TruncClamp(Resolve(m_Blend.m_SrcBlendAlpha, local, global), 10);
        blend.dstBlendAlpha = (uint8_t)TruncClamp(Resolve(m_Blend.m_DestBlendAlpha, local, global), 10);
        blend.blendOp = (uint8_t)TruncClamp(Resolve(m_Blend.m_BlendOp, local, global), 35);
        blend.blendOpAlpha = (uint8_t)TruncClamp(Resolve(m_Blend.m_BlendOpAlpha, local, global), 35);
        blend.alphaToMask = Resolve(m_Blend.m_AlphaToMask, local, global) != 0.0f;

        depth = GfxDepthState();
        depth.depthWrite = Resolve(m_Depth.m_ZWrite, local, global) != 0.0f;
        depth.depthFunc = (uint8_t)TruncClamp(Resolve(m_Depth.m_ZTest, local, global), 8);

        raster = GfxRasterState();
        raster.cullMode = TruncClamp(Resolve(m_Raster.m_Cull, local, global), 2);
        raster.depthBias = TruncToInt(Resolve(m_Raster.m_OffsetUnits, local, global));
        raster.slopeScaledDepthBias = Resolve(m_Raster.m_OffsetFactor, local, global);

        stencil = GfxStencilState();
        stencil.stencilEnable = false;
        stencil.readMask = (uint8_t)(TruncToInt(Resolve(m_Stencil.m_StencilReadMask, local, global)) & 0xFF);
        stencil.writeMask = (uint8_t)(TruncToInt(Resolve(m_Stencil.m_StencilWriteMask, local, global)) & 0xFF);
        stencil.stencilFuncFront = stencil.stencilFuncBack = 8;
        const ShaderStencilStateDesc::OpDesc* front = &m_Stencil.m_StencilOpFront;
        const ShaderStencilStateDesc::OpDesc* back = &m_Stencil.m_StencilOpBack;
        if (!m_Stencil.m_StencilOp.IsDefault())
        {
            switch (raster.cullMode)
            {
                case 0: front = back = &m_Stencil.m_StencilOp; break;
                case 1: back = &m_Stencil.m_StencilOp; break;
                default: front = &m_Stencil.m_StencilOp; break;
            }
        }
        ResolveFace(*front, local, global, stencil, true);
        ResolveFace(*back, local, global, stencil, false);
    }

    void ShaderState::BuildDeviceStates(uint32_t key, const ShaderPropertySheet* local, const ShaderPropertySheet* global)
    {
        for (const DeviceStates& entry : m_DeviceStates)
            if (entry.key == key)
                return;
        GfxBlendState blend;
        GfxDepthState depth;
        GfxRasterState raster;
        GfxStencilState stencil;
        ResolveDescriptions(local, global, blend, depth, raster, stencil);
        DeviceStates entry = { key, nullptr, nullptr, nullptr, nullptr };
        if (GfxDevice* device = GetUncheckedGfxDevice())
        {
            entry.blend = device->CreateBlendState(blend);
            entry.depth = device->CreateDepthState(depth);
            entry.raster = device->CreateRasterState(raster);
            entry.stencil = device->CreateStencilState(stencil);
        }
        if (m_DeviceStates.empty())
            m_FirstEntryBlend = blend;
        m_DeviceStates.push_back(entry);
    }

    bool ShaderState::GetSupportsFullForwardShadows() const
    {
        for (const Program* program : m_Programs)
            if (program != nullptr && program->GetSupportsShadows())
                return true;
        return false;
    }

    void ShaderState::FindSubProgramsToUse(Shader* shader, const Pass* pass, SubProgram* out[kShaderTypeCount], const ShaderPassContext& context)
    {
        const ShaderKeywordSet& wanted = context.m_Keywords;
        ShaderKeywordSet matched;
        bool failed = false;
        bool foundUnsupported = false;
        int unsupportedEvents = 0;
        for (int stage = 0; stage < kShaderTypeCount; ++stage)
        {
            Program* program = m_Programs[stage];
            if (program == nullptr)
            {
                out[stage] = nullptr;
                continue;
            }
            ShaderSnippetResult result;
            out[stage] = program->GetMatchingSubProgram(nullptr, pass, wanted, matched, result);
            if (result != kShaderSnippetUnsupported)
                continue;
            foundUnsupported = true;
            for (Program* each : m_Programs)
            {
                if (each == nullptr)
                    continue;
                each->MarkVariantAsUnsupported(wanted);
                each->MarkVariantAsUnsupported(matched);
            }
            for (int s = 0; s < kShaderTypeCount; ++s)
                out[s] = nullptr;
            if (++unsupportedEvents < kMaxUnsupportedVariantsPerCall)
                stage = -1;  // again from the first stage
            else
                failed = true;
        }
        if (foundUnsupported)
        {
            for (Program* program : m_Programs)
                if (program != nullptr)
                    for (const ShaderKeywordSet& set : program->GetUnsupportedKeywordSets())
                        if (std::find(m_UnsupportedVariants.begin(), m_UnsupportedVariants.end(), set) == m_UnsupportedVariants.end())
                            m_UnsupportedVariants.push_back(set);
            RemoveUnsupportedPrograms(shader);
            failed = failed || m_Unsupported;
        }
        if (!failed && out[kShaderVertex] == nullptr && out[kShaderFragment] != nullptr)
        {
            const GpuProgram* fragment = out[kShaderFragment]->GetGpuProgram();
            failed = fragment != nullptr && fragment->GetImplType() == kGpuProgramImplGlsl;
        }
        if (!failed)
            return;

        // The error shader draws instead: its active sub-shader's first pass,
        // the first variant of each stage.
        for (int s = 0; s < kShaderTypeCount; ++s)
            out[s] = nullptr;
        if (IntShader* errorShader = shaderasset::GetDefaultRuntimeShader())
        {
            if (errorShader->GetSubShaderCount() > 0 && errorShader->GetActiveSubShader().GetPassCount() > 0)
            {
                const ShaderState& errorState = errorShader->GetActiveSubShader().GetPass(0)->GetState();
                for (int s = 0; s < kShaderTypeCount; ++s)
                {
                    Program* program = errorState.m_Programs[s];
                    if (program == nullptr || program->GetSubProgramCount() == 0)
                        continue;
                    out[s] = program->GetSubProgram(0);
                    out[s]->EnsureCompiled();
                }
            }
        }
        if (foundUnsupported)
            shaderasset::MarkStateNotSupported(shader);
        else
            shaderasset::MarkHasErrors(shader);
    }

    const ChannelAssigns* ShaderState::ApplyShaderState(uint32_t key, const ShaderPropertySheet* local, const ShaderPassContext& context, Shader* shader,
                                                        const Pass* pass)
    {
        SubProgram* subPrograms[kShaderTypeCount];
        FindSubProgramsToUse(shader, pass, subPrograms, context);
        bool any = false;
        for (SubProgram* sub : subPrograms)
            any = any || sub != nullptr;
        // No variant fits and no error shader stands in: the draw is skipped.
        if (!any)
            return nullptr;

        GfxDevice& device = GetGfxDevice();
        const ShaderPropertySheet* global = &context.m_GlobalProperties;
        if (device.IsThreadable())
        {
            static dynamic_array<uint8_t> s_ParamBuffer(kMemTempAlloc);
            GpuProgram* programs[kShaderTypeCount];
            const GpuProgramParameters* params[kShaderTypeCount];
            const uint8_t* values[kShaderTypeCount];
            s_ParamBuffer.clear();
            GraphicsHelper::PrepareShaderParameterBuffer(s_ParamBuffer, programs, params, values, subPrograms, local, global);
            static_cast<GfxThreadableDevice&>(device).SetShadersThreadable(programs, params, values);
        }
        else
        {
            device.SetShadersMainThread(subPrograms, local, global);
        }
        const ChannelAssigns* channels = subPrograms[kShaderVertex] != nullptr ? &subPrograms[kShaderVertex]->GetChannelAssigns() : nullptr;

        if (m_HasUndeclaredStateProps)
        {
            key = ComputeStateBlockValuesHash(m_PropsAffectingStateBlocks, local, global);
            BuildDeviceStates(key, local, global);
        }
        if (m_DeviceStates.empty())
            BuildDeviceStates(0, global, global);
        const DeviceStates* entry = &m_DeviceStates[0];
        for (const DeviceStates& each : m_DeviceStates)
        {
            if (each.key == key)
            {
                entry = &each;
                break;
            }
        }
        device.SetBlendState(entry->blend);
        device.SetDepthState(entry->depth);
        device.SetRasterState(entry->raster);
        const int stencilRef = TruncToInt(Resolve(m_StencilRef, local, global));
        if (context.m_AllowStencilState)
            device.SetStencilState(entry->stencil, stencilRef);
        else
            device.SetStencilRefWhenStencilWasSkipped(stencilRef);
        return channels;
    }
}
