#include "Runtime/GfxDevice/GpuProgram.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    GlslGpuProgramFactory* s_GlslFactory = nullptr;
    GlslGpuProgramFactory* s_MetalFactory = nullptr;

    // The OpenGL ES buffer binding points a program may name.
    const int kMaxGLESBufferBindings = 24;

    bool IsBuiltinID(int id) { return id != -1 && (id & kShaderPropBuiltinMask) != 0; }

    void NoteName(PropertyNamesSet* names, int id)
    {
        if (names != nullptr && !IsBuiltinID(id))
            names->insert(id);
    }

    int RealRenderer()
    {
        GfxDevice* device = GetUncheckedRealGfxDevice();
        return device != nullptr ? device->GetRenderer() : kGfxRendererNone;
    }

    // Whether a GLSL format runs at the device's level, or by a capability flag.
    bool GLSLRunsAtLevel(int type, int level, const GraphicsCaps& caps)
    {
        switch (type)
        {
            case kShaderGpuProgramGLES31AEP: return level == 4 || caps.gles.hasES31Compatibility;
            case kShaderGpuProgramGLES31: return (level >= 3 && level <= 4) || caps.gles.hasES31Compatibility;
            case kShaderGpuProgramGLES3: return (level >= 2 && level <= 4) || caps.gles.hasES3Compatibility;
            case kShaderGpuProgramGLES: return (level >= 1 && level <= 4) || caps.gles.hasES2Compatibility;
            case kShaderGpuProgramGLCore32: return level >= 6 && level <= 13;
            case kShaderGpuProgramGLCore41: return level >= 9 && level <= 13;
            case kShaderGpuProgramGLCore43: return level >= 11 && level <= 13;
        }
        return false;
    }

    template<class T>
    void Append(dynamic_array<unsigned char>& buffer, const T& value)
    {
        const size_t at = buffer.size();
        buffer.resize_uninitialized(at + sizeof(T), true);
        std::memcpy(buffer.data() + at, &value, sizeof(T));
    }

    void AppendBytes(dynamic_array<unsigned char>& buffer, const void* bytes, size_t size)
    {
        const size_t at = buffer.size();
        buffer.resize_uninitialized(at + size, true);
        std::memcpy(buffer.data() + at, bytes, size);
    }
}

// ---------------------------------------------------------------- programs

int CheckGpuProgramUsable(ShaderGpuProgramType type)
{
    const int renderer = GetCurrentGfxDeviceRenderer();
    if (renderer == kGfxRendererNone || type < 1 || type > 24)
        return 0;
    if (type == kShaderGpuProgramMetalVS || type == kShaderGpuProgramMetalFS)
        return renderer == kGfxRendererMetal ? 0 : 1;
    if (type >= kShaderGpuProgramGLES31AEP && type <= kShaderGpuProgramGLCore43)
    {
        const GraphicsCaps& caps = GetGraphicsCaps();
        return IsOpenGLESFamilyRenderer(renderer) && GLSLRunsAtLevel(type, caps.gles.featureLevel, caps) ? 0 : 1;
    }
    return 1;
}

GpuProgram* CreateGpuProgram(ShaderGpuProgramType type, const dynamic_array<unsigned char>& source, CreateGpuProgramOutput& output)
{
    const int renderer = RealRenderer();
    if (type >= kShaderGpuProgramGLES31AEP && type <= kShaderGpuProgramGLCore43)
    {
        const GraphicsCaps& caps = GetGraphicsCaps();
        if (!IsOpenGLESFamilyRenderer(renderer) || !GLSLRunsAtLevel(type, caps.gles.featureLevel, caps))
            return nullptr;
        return s_GlslFactory != nullptr ? s_GlslFactory(type, source, output) : nullptr;
    }
    if (type == kShaderGpuProgramMetalVS || type == kShaderGpuProgramMetalFS)
    {
        if (renderer != kGfxRendererMetal)
            return nullptr;
        return s_MetalFactory != nullptr ? s_MetalFactory(type, source, output) : nullptr;
    }
    if (type == 1 || (type >= 9 && type <= 22))
        return nullptr;
    ErrorString("GpuProgram creation error: shader program type is unrecognised. You might have a precompiled shader asset from an old Zuvev version.");
    return nullptr;
}

void SetGlslGpuProgramFactory(GlslGpuProgramFactory* factory)
{
    s_GlslFactory = factory;
}

void SetMetalGpuProgramFactory(GlslGpuProgramFactory* factory)
{
    s_MetalFactory = factory;
}

CreateGpuProgramOutput::~CreateGpuProgramOutput()
{
    ZUVEV_DELETE(params, kMemShader);
    ZUVEV_DELETE(channelAssigns, kMemShader);
}

GpuProgramParameters& CreateGpuProgramOutput::CreateParams()
{
    if (params == nullptr)
        params = ZUVEV_NEW(GpuProgramParameters, kMemShader)();
    return *params;
}

ChannelAssigns& CreateGpuProgramOutput::CreateChannelAssigns()
{
    if (channelAssigns == nullptr)
        channelAssigns = ZUVEV_NEW(ChannelAssigns, kMemShader)();
    return *channelAssigns;
}

// ---------------------------------------------------------------- building a table

GpuProgramParameters::GpuProgramParameters()
    : m_ValueParams(kMemDynamicArray)
    , m_NameIndex(kMemDynamicArray)
    , m_BufferParams(kMemDynamicArray)
    , m_ImageParams(kMemDynamicArray)
    , m_AtomicCounterBuffers(kMemDynamicArray)
{
}

GpuProgramParameters::ValueParameterArray* GpuProgramParameters::TargetList(int constantBufferIndex)
{
    if (constantBufferIndex < 0)
        return &m_ValueParams;
    if ((size_t)constantBufferIndex >= m_ConstantBuffers.size())
    {
        ErrorString("GpuProgramParameters: a parameter names a constant buffer the program does not have");
        return nullptr;
    }
    return &m_ConstantBuffers[(size_t)constantBufferIndex].params;
}

int GpuProgramParameters::AddConstantBuffer(const char* name, int size, int binding)
{
    ConstantBuffer buffer;
    buffer.nameID = DadedoRoz::FastPropertyName(name).index;
    buffer.size = size;
    buffer.extra = binding;
    m_ConstantBuffers.push_back(buffer);
    m_State = kChanged;
    return (int)m_ConstantBuffers.size() - 1;
}

void GpuProgramParameters::AddImageParam(const char* name, int unit, PropertyNamesSet* names)
{
    const int id = DadedoRoz::FastPropertyName(name).index;
    m_ImageParams.push_back(ImageParameter{ id, unit });
    NoteName(names, id);
}

void GpuProgramParameters::AddAtomicCounterBuffer(int binding, int size)
{
    m_AtomicCounterBuffers.push_back(AtomicCounterBuffer{ binding, size });
}

void GpuProgramParameters::ResetConstantBuffers(size_t count)
{
    m_ConstantBuffers.clear();
    m_ConstantBuffers.reserve(count);
    m_State = kChanged;
}

void GpuProgramParameters::ResetAtomicCounterBuffers(size_t count)
{
    m_AtomicCounterBuffers.clear();
    m_AtomicCounterBuffers.reserve(count);
}

void GpuProgramParameters::AddVectorParam(int index, ShaderParamType type, int componentCount, const char* name, int constantBufferIndex,
                                          PropertyNamesSet* names)
{
    const int id = DadedoRoz::FastPropertyName(name).index;
    ValueParameterArray* list = TargetList(constantBufferIndex);
    if (list == nullptr)
        return;
    list->push_back(ValueParameter{ id, index, 1, type, 1, (uint8_t)componentCount, 0 });
    m_State = kChanged;
    NoteName(names, id);
}

void GpuProgramParameters::AddMatrixParam(int index, ShaderParamType type, const char* name, int rowCount, int columnCount, int constantBufferIndex,
                                          PropertyNamesSet* names)
{
    const int id = DadedoRoz::FastPropertyName(name).index;
    int cbReference = 0;
    if (constantBufferIndex >= 0 && (size_t)constantBufferIndex < m_ConstantBuffers.size())
    {
        const ConstantBuffer& cb = m_ConstantBuffers[(size_t)constantBufferIndex];
        cbReference = (cb.nameID & 0xFFFF) + (cb.size << 16);
    }
    if (m_BuiltinParams.CheckMatrixParam(name, index, rowCount, columnCount, cbReference))
    {
        NoteName(names, id);
        return;
    }
    ValueParameterArray* list = TargetList(constantBufferIndex);
    if (list == nullptr)
        return;
    list->push_back(ValueParameter{ id, index, 1, type, (uint8_t)rowCount, (uint8_t)columnCount, 1 });
    m_State = kChanged;
    NoteName(names, id);
}

void GpuProgramParameters::AddTextureParam(int unit, int sampler, const char* name, TextureDimension dim, PropertyNamesSet* names)
{
    const int id = DadedoRoz::FastPropertyName(name).index;
    m_TextureParams.push_back(TextureParameter{ id, unit, sampler, dim });
    m_State = kChanged;
    NoteName(names, id);
}

void GpuProgramParameters::AddBufferParam(int index, const char* name, PropertyNamesSet* names, int extra0, int extra1)
{
    const int id = DadedoRoz::FastPropertyName(name).index;
    const BufferParameter entry{ id, index, extra0, extra1 };
    if (IsOpenGLESFamilyRenderer(RealRenderer()))
    {
        // The list grows to the binding a program or a data file names: keep that within the binding points.
        if (index < 0 || index >= kMaxGLESBufferBindings)
        {
            ErrorString("GpuProgramParameters: buffer binding index out of range");
            return;
        }
        while (m_BufferParams.size() < (size_t)index + 1)
            m_BufferParams.push_back(BufferParameter{ -1, (int)m_BufferParams.size(), -1, -1 });
        m_BufferParams[(size_t)index] = entry;
    }
    else
    {
        m_BufferParams.push_back(entry);
    }
    NoteName(names, id);
}

const GpuProgramParameters::ValueParameterArray& GpuProgramParameters::GetValueParams() const
{
    if (m_State == kChanged)
        const_cast<GpuProgramParameters*>(this)->MakeReady();
    return m_ValueParams;
}

void GpuProgramParameters::MakeReady()
{
    if (m_State == kChanged)
    {
        m_NameIndex.clear();
        auto byName = [](const ValueParameter& a, const ValueParameter& b) { return a.nameID < b.nameID; };
        std::stable_sort(m_ValueParams.begin(), m_ValueParams.end(), byName);
        for (size_t i = 0; i < m_ValueParams.size(); ++i)
            m_NameIndex.push_back(NameToValueIndex{ m_ValueParams[i].nameID, 0xFFFF, (uint16_t)i });
        for (size_t cb = 0; cb < m_ConstantBuffers.size(); ++cb)
        {
            ValueParameterArray& params = m_ConstantBuffers[cb].params;
            std::stable_sort(params.begin(), params.end(), byName);
            for (size_t i = 0; i < params.size(); ++i)
                m_NameIndex.push_back(NameToValueIndex{ params[i].nameID, (uint16_t)cb, (uint16_t)i });
        }
        std::stable_sort(m_NameIndex.begin(), m_NameIndex.end(),
                         [](const NameToValueIndex& a, const NameToValueIndex& b) { return a.nameID < b.nameID; });
    }
    m_State = kReady;
}

// ---------------------------------------------------------------- preparing values

namespace
{
    using DadedoRoz::shaderprops::Location;

    // Looks values up through both sheets and the built-in values, recording patches.
    class FullParameterPreparer
    {
    public:
        FullParameterPreparer(const ShaderPropertySheet* local, const ShaderPropertySheet* global, size_t start, size_t baseOffset,
                              GfxPatchInfo* patches, bool* missingTexture)
            : m_Local(local), m_Global(global), m_Start(start), m_BaseOffset(baseOffset), m_Patches(patches), m_MissingTexture(missingTexture)
        {
        }

        bool OnPrepareFloat(int name, dynamic_array<unsigned char>& buffer)
        {
            Location location;
            const float value = DadedoRoz::shaderprops::GetFloat(m_Local, m_Global, name, location);
            Patch(GfxPatchInfo::kFloat, name, location, buffer.size(), 0, 0);
            const float padded[4] = { value, 0.0F, 0.0F, 0.0F };
            AppendBytes(buffer, padded, sizeof(padded));
            return true;
        }
        bool OnPrepareVector(int name, dynamic_array<unsigned char>& buffer)
        {
            Location location;
            const Vector4f value = DadedoRoz::shaderprops::GetVector(m_Local, m_Global, name, location);
            Patch(GfxPatchInfo::kVector, name, location, buffer.size(), 0, 0);
            AppendBytes(buffer, &value, 16);
            return true;
        }
        bool OnPrepareMatrix(int name, dynamic_array<unsigned char>& buffer)
        {
            Location location;
            const Matrix4x4f value = DadedoRoz::shaderprops::GetMatrix(m_Local, m_Global, name, location);
            Patch(GfxPatchInfo::kMatrix, name, location, buffer.size(), 0, 0);
            AppendBytes(buffer, value.GetPtr(), 64);
            return true;
        }
        bool OnPrepareTexture(const GpuProgramParameters::TextureParameter& param, dynamic_array<unsigned char>& buffer)
        {
            Location location;
            // Not found: the default texture of the parameter's dimension.
            const DadedoRoz::TexEnv* env = DadedoRoz::shaderprops::GetTexEnv(m_Local, m_Global, param.nameID, param.dimension, location);
            if (location.source == DadedoRoz::shaderprops::kNotFound || location.source == DadedoRoz::shaderprops::kNoName)
            {
                if (m_MissingTexture != nullptr)
                    *m_MissingTexture = true;
            }
            else
            {
                Patch(GfxPatchInfo::kTexture, param.nameID, location, buffer.size(), param.unit, param.sampler);
            }
            GfxTextureParam device;
            DadedoRoz::TexEnv::PrepareData(env, param.unit, param.sampler, &device);
            Append(buffer, device);
            return true;
        }
        bool OnPrepareComputeBuffer(int name, dynamic_array<unsigned char>& buffer)
        {
            Location location;
            const ComputeBufferID value = DadedoRoz::shaderprops::GetComputeBuffer(m_Local, m_Global, name, location);
            Patch(GfxPatchInfo::kBuffer, name, location, buffer.size(), 0, 0);
            Append(buffer, (int32_t)value);
            return true;
        }
        static constexpr bool kWritesBufferBlock = true;

    private:
        void Patch(GfxPatchInfo::Kind kind, int name, const Location& location, size_t at, int unit, int sampler)
        {
            if (m_Patches == nullptr || location.source == DadedoRoz::shaderprops::kLocalSheet)
                return;
            const int source = location.source == DadedoRoz::shaderprops::kGlobalSheet || location.source == DadedoRoz::shaderprops::kBuiltin
                ? location.offsetOrIndex : -1;
            m_Patches->patches[kind].push_back(GfxPatch{ source, name, m_BaseOffset + (at - m_Start), unit, sampler });
        }

        const ShaderPropertySheet* m_Local;
        const ShaderPropertySheet* m_Global;
        size_t m_Start;
        size_t m_BaseOffset;
        GfxPatchInfo* m_Patches;
        bool* m_MissingTexture;
    };

    // Writes only what one sheet defines.
    class OverridingParameterPreparer
    {
    public:
        explicit OverridingParameterPreparer(const ShaderPropertySheet& sheet) : m_Sheet(sheet) {}

        bool OnPrepareFloat(int name, dynamic_array<unsigned char>& buffer)
        {
            const int offset = m_Sheet.FindFloatOffset(DadedoRoz::FastPropertyName(name));
            if (offset < 0)
                return false;
            const float padded[4] = { m_Sheet.GetFloatAt(offset), 0.0F, 0.0F, 0.0F };
            AppendBytes(buffer, padded, sizeof(padded));
            return true;
        }
        bool OnPrepareVector(int name, dynamic_array<unsigned char>& buffer)
        {
            const int offset = m_Sheet.FindVectorOffset(DadedoRoz::FastPropertyName(name));
            if (offset < 0)
                return false;
            const Vector4f value = m_Sheet.GetVectorAt(offset);
            AppendBytes(buffer, &value, 16);
            return true;
        }
        bool OnPrepareMatrix(int name, dynamic_array<unsigned char>& buffer)
        {
            const int offset = m_Sheet.FindMatrixOffset(DadedoRoz::FastPropertyName(name));
            if (offset < 0)
                return false;
            const Matrix4x4f value = m_Sheet.GetMatrixAt(offset);
            AppendBytes(buffer, value.GetPtr(), 64);
            return true;
        }
        bool OnPrepareTexture(const GpuProgramParameters::TextureParameter& param, dynamic_array<unsigned char>& buffer)
        {
            const int offset = m_Sheet.FindTextureOffset(DadedoRoz::FastPropertyName(param.nameID));
            if (offset < 0)
                return false;
            const DadedoRoz::TexEnv env = m_Sheet.GetTexEnvAt(offset);
            if (env.textureID == 0 || (param.dimension != kTexDimAny && env.boundDimension != param.dimension))
                return false;
            GfxTextureParam device;
            DadedoRoz::TexEnv::PrepareData(&env, param.unit, param.sampler, &device);
            Append(buffer, device);
            return true;
        }
        bool OnPrepareComputeBuffer(int, dynamic_array<unsigned char>&) { return false; }
        static constexpr bool kWritesBufferBlock = false;

    private:
        const ShaderPropertySheet& m_Sheet;
    };
}

template<class Preparer>
void GpuProgramParameters::PrepareValueParameters(Preparer& preparer, dynamic_array<unsigned char>& buffer) const
{
    auto writeBlock = [&](const ValueParameterArray& params) {
        for (size_t i = 0; i < params.size(); ++i)
        {
            const ValueParameter& param = params[i];
            const size_t before = buffer.size();
            Append(buffer, (int32_t)i);
            bool written;
            if (param.isMatrix != 0 || param.arraySize > 1)
                written = preparer.OnPrepareMatrix(param.nameID, buffer);
            else if (param.cols == 1)
                written = preparer.OnPrepareFloat(param.nameID, buffer);
            else
                written = preparer.OnPrepareVector(param.nameID, buffer);
            if (!written)
                buffer.resize_uninitialized(before);
        }
        Append(buffer, (int32_t)-1);
    };
    writeBlock(m_ValueParams);
    for (const ConstantBuffer& cb : m_ConstantBuffers)
        writeBlock(cb.params);

    const size_t countAt = buffer.size();
    Append(buffer, (int32_t)0);
    int32_t textures = 0;
    for (const TextureParameter& param : m_TextureParams)
        if (preparer.OnPrepareTexture(param, buffer))
            ++textures;
    std::memcpy(buffer.data() + countAt, &textures, sizeof(textures));

    if (Preparer::kWritesBufferBlock)
    {
        for (size_t j = 0; j < m_BufferParams.size(); ++j)
        {
            Append(buffer, (int32_t)j);
            preparer.OnPrepareComputeBuffer(m_BufferParams[j].nameID, buffer);
        }
    }
    Append(buffer, (int32_t)-1);
}

void GpuProgramParameters::PrepareValues(const ShaderPropertySheet* localProps, const ShaderPropertySheet* globalProps, dynamic_array<unsigned char>& buffer,
                                         size_t baseOffset, GfxPatchInfo* patches, bool* missingTexture) const
{
    if (m_State == kChanged)
        const_cast<GpuProgramParameters*>(this)->MakeReady();
    FullParameterPreparer preparer(localProps, globalProps, buffer.size(), baseOffset, patches, missingTexture);
    PrepareValueParameters(preparer, buffer);
}

void GpuProgramParameters::PrepareOverridingValues(const ShaderPropertySheet& properties, dynamic_array<unsigned char>& buffer) const
{
    if (m_State == kChanged)
        const_cast<GpuProgramParameters*>(this)->MakeReady();
    OverridingParameterPreparer preparer(properties);
    PrepareValueParameters(preparer, buffer);
}

const unsigned char* SetTextureParametersOnGfxDevice(const unsigned char* textureBlock, GfxDevice& device, ShaderType shaderType,
                                                     const GpuProgramParameters&)
{
    int32_t count;
    std::memcpy(&count, textureBlock, sizeof(count));
    textureBlock += sizeof(count);
    if (count > 0)
        device.SetTextures(shaderType, count, reinterpret_cast<const GfxTextureParam*>(textureBlock));
    return textureBlock + (count > 0 ? (size_t)count * sizeof(GfxTextureParam) : 0);
}

bool IsShaderParameterArray(const char* name, unsigned nameLength, int arraySize, bool* nameHasIndexSuffix)
{
    const bool suffix = nameLength >= 4 && std::strncmp(name + nameLength - 3, "[0]", 3) == 0;
    if (nameHasIndexSuffix != nullptr)
        *nameHasIndexSuffix = suffix;
    return suffix || arraySize > 1;
}

namespace glsl
{
    std::string ExtractDefineBlock(const std::string& defineName, const std::string& source, std::string* remainder)
    {
        const std::string directive = "#ifdef " + defineName;
        std::string result;
        size_t position = 0;
        size_t previousEnd = 0;
        bool collected = false;
        if (remainder != nullptr)
            remainder->clear();
        for (;;)
        {
            const size_t start = source.find(directive, position);
            if (start == std::string::npos)
                break;
            const size_t nameEnd = start + directive.size();
            if (nameEnd >= source.size() || std::strchr("\t\n\v\f\r ", source[nameEnd]) == nullptr || source[nameEnd] == '\0')
            {
                position = nameEnd;
                continue;
            }
            int depth = 1;
            size_t cursor = nameEnd;
            size_t endif = std::string::npos;
            while (depth > 0)
            {
                const size_t nextEndif = source.find("#endif", cursor);
                if (nextEndif == std::string::npos)
                    break;
                const size_t nextIf = source.find("#if", cursor);
                if (nextIf != std::string::npos && nextIf < nextEndif)
                {
                    ++depth;
                    cursor = nextIf + 3;
                }
                else
                {
                    --depth;
                    cursor = nextEndif + 6;
                    endif = nextEndif;
                }
            }
            if (depth > 0)
                break;  // unterminated: not collected
            result.append(source, nameEnd, endif - nameEnd);
            if (remainder != nullptr)
                remainder->append(source, previousEnd, start - previousEnd);
            previousEnd = std::min(endif + 7, source.size());
            position = previousEnd;
            collected = true;
        }
        if (remainder != nullptr)
        {
            if (!collected)
                *remainder = source;
            else
                remainder->append(source, previousEnd, std::string::npos);
        }
        return result;
    }
}
