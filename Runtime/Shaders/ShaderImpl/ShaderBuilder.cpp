#include "Runtime/Shaders/ShaderImpl/ShaderBuilder.h"

#include <cstdio>
#include <strings.h>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GpuPrograms/GpuProgramBlob.h"
#include "Runtime/Shaders/GpuPrograms/Program.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderParser/ShaderParser.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Shaders/TexEnv.h"

namespace DadedoRoz
{
    namespace
    {
        const int kShadowsNativeKeyword = 11;

        // The parser's program slots (1 vertex, 2 fragment, 3 geometry, 4 hull,
        // 5 domain) as the device's stages; -1 for the unused slot 0.
        const int kParserSlotToStage[kParserProgramSlotCount] = { -1, kShaderVertex, kShaderFragment, kShaderGeometry, kShaderHull, kShaderDomain };

        FloatVal CopyValue(const FloatVal& value) { return value.name == -1 ? FloatVal(value.val, -1) : FloatVal(0.0f, value.name); }

        ShaderStencilStateDesc::OpDesc ConvertParserStencilOp(const ParsedStencilOp& op)
        {
            ShaderStencilStateDesc::OpDesc out;
            out.comp = CopyValue(op.comp);
            out.pass = CopyValue(op.pass);
            out.fail = CopyValue(op.fail);
            out.zFail = CopyValue(op.zFail);
            return out;
        }

        // Whether the tags map the key text to the value text (any case).
        bool HasTagValue(const ParserTagMap& tags, const char* key, const char* value)
        {
            const ParserTagMap::const_iterator it = tags.find(shadertag::GetShaderTagID(key));
            return it != tags.end() && strcasecmp(shadertag::GetShaderTagName(it->second), value) == 0;
        }

        void LogShaderWarning(const char* format, const Shader* shader)
        {
            char message[1024];
            std::snprintf(message, sizeof(message), format, shaderasset::GetName(shader).c_str());
            DebugStringToFile(message, 0, __FILE__, __LINE__, kScriptingWarning, shaderasset::GetInstanceID(shader));
        }

        void AddGpuProgramParameters(GpuProgramParameters& params, const std::vector<ParserSubProgram::MatrixParameter>& matrices,
                                     const std::vector<ParserSubProgram::VectorParameter>& vectors, int bufferIndex, PropertyNamesSet& names)
        {
            for (const ParserSubProgram::VectorParameter& v : vectors)
                params.AddVectorParam(v.m_Index, (ShaderParamType)v.m_Type, v.m_Dim, v.m_Name.c_str(), bufferIndex, &names);
            for (const ParserSubProgram::MatrixParameter& m : matrices)
                params.AddMatrixParam(m.m_Index, (ShaderParamType)m.m_Type, m.m_Name.c_str(), m.m_RowCount, 4, bufferIndex, &names);
        }
    }

    bool IsGpuProgramUsable(ShaderGpuProgramType type, const Shader* shader)
    {
        const int usable = CheckGpuProgramUsable(type);
        if (usable == 0)
            return true;
        if (usable == 2)
            LogShaderWarning("Failed to create a shader variant in '%s'. You probably have precompiled shader asset from an old Zuvev version.", shader);
        return false;
    }

    SubProgram* CreateFromParsedSubProgram(const ParserSubProgram& record, PropertyNamesSet& names, Shader* shader)
    {
        if (record.m_GpuProgramIndex != -1)
        {
            const uint8_t* data = nullptr;
            size_t size = 0;
            if (shaderasset::GetBlobData(shader, record.m_GpuProgramIndex, data, size))
            {
                const ShaderGpuProgramType type = GetGpuProgramTypeFromData(data, data + size);
                if (type != kShaderGpuProgramUnknown && !IsGpuProgramUsable(type, shader))
                    return nullptr;
                if (ParserSubProgram* loaded = LoadGpuProgramFromData(data, data + size))
                {
                    // The loaded record has no blob index: this does not come back here.
                    loaded->m_GpuProgramIndex = -1;
                    SubProgram* result = CreateFromParsedSubProgram(*loaded, names, shader);
                    delete loaded;
                    return result;
                }
                LogShaderWarning("Failed to load GpuProgram from binary shader data in '%s'.", shader);
            }
            else
            {
                LogShaderWarning("Failed to find expected binary shader data in '%s'.", shader);
            }
        }
        if (!IsGpuProgramUsable(record.m_Type, shader))
            return nullptr;

        SubProgram* sub = ZUVEV_NEW(SubProgram, kMemShader)(record.m_Type, record.m_Code, &names);
        sub->SetKeywordSet(record.m_Keywords);
        ChannelAssigns& channels = sub->GetChannelAssigns();
        if (channels.targetMask == 0)
        {
            for (int i = 0; i < kParserVertexComponentCount && i < kVertexCompCount; ++i)
                channels.channels[i] = (int8_t)record.m_Channels.channel[i];
            channels.targetMask = record.m_Channels.componentMask;
            channels.sourceMask = record.m_Channels.channelMask;
            if (channels.targetMask == 0)
                channels.Bind((ShaderChannel)0, (VertexComponent)0);
        }

        GpuProgramParameters& params = sub->GetParams();
        AddGpuProgramParameters(params, record.m_MatrixParams, record.m_VectorParams, -1, names);
        if (!record.m_ConstantBuffers.empty())
        {
            params.ResetConstantBuffers(record.m_ConstantBuffers.size());
            for (size_t i = 0; i < record.m_ConstantBuffers.size(); ++i)
            {
                const ParserSubProgram::ConstantBuffer& buffer = record.m_ConstantBuffers[i];
                const int size = buffer.m_Size <= 0 ? 0 : (buffer.m_Size + 15) & ~15;
                int binding = -1;
                for (const ParserSubProgram::BufferBinding& bind : record.m_ConstantBufferBindings)
                    if (bind.m_Name == buffer.m_Name)
                        binding = bind.m_Index;
                params.AddConstantBuffer(buffer.m_Name.c_str(), size, binding);
                if (GfxDevice* device = GetUncheckedGfxDevice())
                    device->SetConstantBufferInfo(FastPropertyName(buffer.m_Name.c_str()).index, size);
                AddGpuProgramParameters(params, buffer.m_MatrixParams, buffer.m_VectorParams, (int)i, names);
            }
        }
        params.MakeReady();
        if (GpuProgram* program = sub->GetGpuProgram())
            program->ValidateParameters(params);
        for (const ParserSubProgram::TextureParameter& t : record.m_TextureParams)
            params.AddTextureParam(t.m_Index, t.m_SamplerIndex, t.m_Name.c_str(), (TextureDimension)t.m_Dim, &names);
        if (sub->GetGpuProgram() != nullptr && (int)params.GetTextureParams().size() > GetGraphicsCaps().maxTexUnits)
            sub->GetGpuProgram()->SetNotSupported();
        for (const ParserSubProgram::BufferBinding& b : record.m_BufferParams)
            params.AddBufferParam(b.m_Index, b.m_Name.c_str(), &names, -1, -1);
        return sub;
    }

    Program* CreateFromParsedProgram(const ParserProgram& parsed, ShaderType stage, int gpuProgramID, PropertyNamesSet& names, Shader* shader)
    {
        Program* program = ZUVEV_NEW(Program, kMemShader)((int)parsed.m_SubPrograms.size(), stage);
        program->SetGpuProgramID(gpuProgramID);
        const GfxDevice* device = GetUncheckedGfxDevice();
        const bool nullDevice = device == nullptr || device->GetRenderer() == kGfxRendererNone;
        for (size_t i = 0; i < parsed.m_SubPrograms.size(); ++i)
        {
            const ParserSubProgram& record = *parsed.m_SubPrograms[i];
            if (record.m_Keywords.IsEnabled(kShadowsNativeKeyword) && !nullDevice && !GetGraphicsCaps().hasNativeShadowMap)
                continue;
            SubProgram* sub = CreateFromParsedSubProgram(record, names, shader);
            if (sub == nullptr)
                continue;
            if (i == 0)
                sub->EnsureCompiled();
            program->AddSubProgram(sub);
        }
        return program;
    }

    void ShaderState::FromParsedShaderState(const ParserShaderState& parsed, PropertyNamesSet& names)
    {
        ShaderState& state = *this;
        state.m_Raster.m_Cull = CopyValue(parsed.m_Cull);
        state.m_Raster.m_OffsetUnits = CopyValue(parsed.m_OffsetUnits);
        state.m_Raster.m_OffsetFactor = CopyValue(parsed.m_OffsetFactor);
        if (parsed.m_OffsetUnits == FloatVal(1.0f, -1) && parsed.m_OffsetFactor == FloatVal(1.0f, -1) &&
            HasTagValue(parsed.m_Tags, "LIGHTMODE", "SHADOWCASTER"))
        {
            state.m_Raster.m_OffsetUnits = FloatVal(0.0f, -1);
            state.m_Raster.m_OffsetFactor = FloatVal(0.0f, -1);
        }
        state.m_Blend.m_SrcBlend = CopyValue(parsed.m_SrcBlend);
        state.m_Blend.m_DestBlend = CopyValue(parsed.m_DestBlend);
        state.m_Blend.m_SrcBlendAlpha = CopyValue(parsed.m_SrcBlendAlpha);
        state.m_Blend.m_DestBlendAlpha = CopyValue(parsed.m_DestBlendAlpha);
        state.m_Blend.m_BlendOp = CopyValue(parsed.m_BlendOp);
        state.m_Blend.m_BlendOpAlpha = CopyValue(parsed.m_BlendOpAlpha);
        state.m_Blend.m_ColorMask = CopyValue(parsed.m_ColorMask);
        state.m_Blend.m_AlphaToMask = CopyValue(parsed.m_AlphaToMask);
        state.m_Depth.m_ZWrite = CopyValue(parsed.m_ZWrite);
        state.m_Depth.m_ZTest = CopyValue(parsed.m_ZTest);
        state.m_StencilRef = CopyValue(parsed.m_StencilRef);
        if (parsed.m_StencilRef.name != -1 && (unsigned)parsed.m_StencilRef.name < 0x40000000u)
            names.insert(parsed.m_StencilRef.name);
        state.m_Stencil.m_StencilReadMask = CopyValue(parsed.m_StencilReadMask);
        state.m_Stencil.m_StencilWriteMask = CopyValue(parsed.m_StencilWriteMask);
        state.m_Stencil.m_StencilOp = ConvertParserStencilOp(parsed.m_StencilOp);
        state.m_Stencil.m_StencilOpFront = ConvertParserStencilOp(parsed.m_StencilOpFront);
        state.m_Stencil.m_StencilOpBack = ConvertParserStencilOp(parsed.m_StencilOpBack);
        state.m_GpuProgramID = parsed.m_GpuProgramID;
        const ShaderPropertySheet* global = &GetSharedPassContext().m_GlobalProperties;
        state.BuildDeviceStates(0, global, global);
    }

    Pass* Pass::CreateFromParsedPass(const ParserPass& parsed, ShaderErrors&, Shader* shader)
    {
        if (!GetGraphicsCaps().hasDeferredRenderLoop && HasTagValue(parsed.m_State.m_Tags, "LightMode", "Deferred"))
            return nullptr;
        Pass* pass = ZUVEV_NEW(Pass, kMemShader)(kPassNormal);
        pass->m_PropertyNames.names.clear();
        pass->m_State.FromParsedShaderState(parsed.m_State, pass->m_PropertyNames);
        pass->m_Tags = parsed.m_State.m_Tags;
        const int lightModeKey = shadertag::GetShaderTagID("LightMode");
        if (parsed.m_State.m_Lighting && pass->m_Tags.find(lightModeKey) == pass->m_Tags.end())
            pass->m_Tags[lightModeKey] = shadertag::GetShaderTagID("Vertex");
        pass->m_Name = parsed.m_State.m_Name;
        for (int slot = 0; slot < kParserProgramSlotCount; ++slot)
        {
            const ParserProgram* parsedProgram = parsed.m_Programs[slot];
            if (parsedProgram == nullptr || kParserSlotToStage[slot] < 0)
                continue;
            const ShaderType stage = (ShaderType)kParserSlotToStage[slot];
            Program* program = CreateFromParsedProgram(*parsedProgram, stage, parsed.m_State.m_GpuProgramID, pass->m_PropertyNames, shader);
            pass->m_State.SetProgram(stage, program, shader);
            program->Release(kMemShader);
        }
        pass->m_State.RemoveUnsupportedPrograms(shader);
        return pass;
    }

    Pass* Pass::CreateFromParsedPass(const ParserGrabPass& parsed)
    {
        Pass* pass = ZUVEV_NEW(Pass, kMemShader)(kPassGrab);
        pass->m_Name = parsed.m_Name;
        pass->m_Tags = parsed.m_Tags;
        if (!parsed.m_TextureName.empty())
            pass->m_GrabTextureName = FastPropertyName(parsed.m_TextureName.c_str()).index;
        return pass;
    }

    SubShader* SubShader::CreateFromParsedSubShader(const ParserSubShader& parsed, ShaderDependencies& dependencies, bool keepDependencies,
                                                    ShaderErrors& errors, Shader* shader)
    {
        SubShader* subShader = ZUVEV_NEW(SubShader, kMemShader)();
        subShader->m_Passes.reserve(parsed.m_Passes.size());
        for (const ParserBasePass* base : parsed.m_Passes)
        {
            if (base->m_Type == kParserPassNormal)
            {
                if (Pass* pass = Pass::CreateFromParsedPass(static_cast<const ParserPass&>(*base), errors, shader))
                    subShader->AddPass(pass);
            }
            else if (base->m_Type == kParserPassGrab)
            {
                subShader->AddPass(Pass::CreateFromParsedPass(static_cast<const ParserGrabPass&>(*base)));
            }
            else
            {
                const std::string& name = static_cast<const ParserUsePass&>(*base).m_Name;
                const size_t slash = name.rfind('/');
                std::vector<Pass*> found;
                // A shader part longer than a shader name may be is refused like a missing one.
                if (slash == std::string::npos || slash == 0 || slash > kMaxUsePassShaderNameLength)
                {
                    errors.AddShaderError("UsePass: unable to separate shader/passname part in '" + name + "'", -1, false);
                }
                else if (Shader* other = shaderasset::Find(name.substr(0, slash), dependencies, keepDependencies))
                {
                    const IntShader* otherShader = shaderasset::GetRuntimeShader(other);
                    if (otherShader != nullptr && otherShader->GetSubShaderCount() > 0)
                        otherShader->GetSubShader(0).FindNamedPasses(name.substr(slash + 1), found);
                }
                if (found.empty())
                {
                    ZUVEV_DELETE(subShader, kMemShader);
                    return nullptr;
                }
                for (Pass* pass : found)
                    subShader->AddPass(pass);
            }
        }
        subShader->m_Tags = parsed.m_Tags;
        subShader->m_LOD = parsed.m_LOD;
        return subShader;
    }

    IntShader* IntShader::CreateFromParsedShader(const ParserShader& parsed, ShaderDependencies& dependencies, bool keepDependencies, ShaderErrors& errors,
                                                 Shader* shader)
    {
        if (!keepDependencies)
            dependencies.clear();
        IntShader* result = ZUVEV_NEW(IntShader, kMemShader)();
        if (!parsed.m_Fallback.empty() && parsed.m_Fallback == parsed.m_Name)
            errors.AddShaderError("can't fallback to the same shader name '" + parsed.m_Name + "'", 0, true);
        else
            result->m_Fallback = parsed.m_Fallback;
        result->m_CustomEditor = parsed.m_CustomEditor;
        result->m_Dependencies = parsed.m_Dependencies;

        ShaderPropertySheet* defaults = ZUVEV_NEW(ShaderPropertySheet, kMemShader)(kMemShader);
        for (const ParserProperty& property : parsed.m_Properties.m_Props)
        {
            const FastPropertyName name(property.m_Name.c_str());
            const bool gamma = (property.m_Flags & ParserProperty::kGamma) != 0;
            const float* v = property.m_DefValue;
            switch (property.m_Type)
            {
                case ParserProperty::kColor: defaults->SetVector(name, Vector4f(v[0], v[1], v[2], v[3]), true); break;
                case ParserProperty::kVector: defaults->SetVector(name, Vector4f(v[0], v[1], v[2], v[3]), gamma); break;
                case ParserProperty::kFloat:
                case ParserProperty::kRange: defaults->SetFloat(name, v[0], gamma); break;
                case ParserProperty::kTexture:
                {
                    const TexEnv env(property.m_DefTexture);
                    defaults->AddTextureFromInfo(name, &env);
                    break;
                }
            }
        }
        result->SetDefaultProperties(defaults);

        for (const ParserSubShader* parsedSubShader : parsed.m_SubShaders)
            if (SubShader* subShader = SubShader::CreateFromParsedSubShader(*parsedSubShader, dependencies, keepDependencies, errors, shader))
                result->AddSubShader(subShader);
        result->ResolveFallback(parsed, shader, dependencies, keepDependencies);
        result->LinkShader(dependencies, keepDependencies, errors);
        return result;
    }

    IntShader* ParseShader(const char* text, size_t length, ShaderDependencies& dependencies, bool keepDependencies, ParserShader*& parsed,
                           ShaderErrors& errors, int renderer, Shader* shader)
    {
        errors.ClearNonProgramErrors();
        parsed = PreParseShader(text, length, renderer, errors);
        if (parsed == nullptr)
            return nullptr;
        if (errors.HasErrors())
            return nullptr;
        IntShader* result = IntShader::CreateFromParsedShader(*parsed, dependencies, keepDependencies, errors, shader);
        if (result == nullptr)
            return nullptr;
        if (result->GetSubShaderCount() > 0)
            return result;
        if (!parsed->m_FallbackOff)
        {
            if (shader != nullptr && !shaderasset::IsPersistent(shader))
                errors.AddShaderError("Shader is not supported. Are you creating a fixed function shader using Material(string) constructor?", -1, true);
            else
                errors.AddShaderError("Shader is not supported on this GPU (none of subshaders/fallbacks are suitable)", -1, true);
        }
        ZUVEV_DELETE(result, kMemShader);
        return nullptr;
    }
}
