#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "Runtime/GfxDevice/metal/ConstantBuffersMetal.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalContext.h"
#include "Runtime/GfxDevice/metal/RenderPassMetal.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/HalfConversion.h"

namespace
{
    enum { kVectorValueBytes = 16, kMatrixValueBytes = 64 };

    // Bytes one parameter occupies in its constant buffer as WriteToCB and
    // the matrix writer store it.
    int StoredBytes(const GpuProgramParameters::ValueParameter& param)
    {
        const bool matrix = param.isMatrix != 0 || param.rows > 1 || param.arraySize > 1;
        const int count = matrix ? 16 : param.cols;
        switch (param.type)
        {
            case kShaderParamBool: return count;
            case kShaderParamHalf:
            case kShaderParamShort: return count * 2;
            default: return count * 4;
        }
    }

    bool IsMatrixEntry(const GpuProgramParameters::ValueParameter& param)
    {
        return param.isMatrix != 0 || param.arraySize > 1;
    }

    // Past one list of the prepared stream (entries, then -1).
    const unsigned char* SkipList(const GpuProgramParameters::ValueParameterArray& params, const unsigned char* cursor)
    {
        for (;;)
        {
            int32_t index;
            std::memcpy(&index, cursor, sizeof(index));
            cursor += sizeof(index);
            if (index < 0 || (size_t)index >= params.size())
                return cursor;
            cursor += IsMatrixEntry(params[(size_t)index]) ? kMatrixValueBytes : kVectorValueBytes;
        }
    }

    int32_t TruncateToInt(float value)
    {
        if (!(value > -2147483648.0F))
            return value != value ? 0 : INT32_MIN;
        if (value >= 2147483648.0F)
            return INT32_MAX;
        return (int32_t)value;
    }

    // A matrix's short conversion: through unsigned 32 bits, negatives 0.
    uint16_t MatrixShort(float value)
    {
        if (!(value > 0.0F))
            return 0;
        if (value >= 4294967296.0F)
            return 0xFFFF;
        return (uint16_t)((uint32_t)value & 0xFFFF);
    }
}

void WriteToCB(ConstantBuffersMetal&, unsigned char* block, int type, int offset, const float* values, int count)
{
    unsigned char* out = block + offset;
    switch (type)
    {
        case kShaderParamFloat:
            std::memcpy(out, values, (size_t)count * 4);
            break;
        case kShaderParamBool:
            for (int i = 0; i < count; ++i)
                out[i] = values[i] != 0.0F ? 1 : 0;
            break;
        case kShaderParamHalf:
            for (int i = 0; i < count; ++i)
            {
                const uint16_t half = g_FloatToHalf.Convert(values[i]);
                std::memcpy(out + i * 2, &half, 2);
            }
            break;
        case kShaderParamShort:
            for (int i = 0; i < count; ++i)
            {
                const uint16_t low = (uint16_t)((uint32_t)TruncateToInt(values[i]) & 0xFFFF);
                std::memcpy(out + i * 2, &low, 2);
            }
            break;
        default:
            for (int i = 0; i < count; ++i)
            {
                const int32_t value = TruncateToInt(values[i]);
                std::memcpy(out + i * 4, &value, 4);
            }
            break;
    }
}

GpuProgramMetal::GpuProgramMetal()
{
    m_BackEndValue = 2;
}

GpuProgramMetal::~GpuProgramMetal()
{
    if (m_Function != nullptr)
        m_Function->release();
}

mtl::Library* CreateMTLLibraryFromSource(const char* source, size_t length)
{
    if (metal::g_Device == nullptr)
        return nullptr;
    mtl::Error* error = nullptr;
    mtl::Library* library = metal::g_Device->newLibraryWithSource(source, length, nullptr, &error);
    if (error != nullptr)
    {
        const std::string& description = error->localizedDescription();
        const std::string& reason = error->localizedFailureReason();
        printf_console("%s\n%s\n\n", description.empty() ? "<unknown>" : description.c_str(), reason.c_str());
    }
    return library;
}

bool GpuProgramMetal::LoadBinary(mtl::Library* library, const char* entryName)
{
    if (m_Function != nullptr)
        m_Function->release();
    m_Function = library->newFunctionWithName(entryName);
    if (m_Function == nullptr)
        printf_console("Metal: Failed to get shader entry point '%s'\n", entryName);
    return m_Function != nullptr;
}

bool GpuProgramMetal::CompileSource(const char* source, size_t length, const char* entryName)
{
    mtl::Library* library = CreateMTLLibraryFromSource(source, length);
    if (library == nullptr)
        return false;
    const bool loaded = LoadBinary(library, entryName);
    library->release();
    return loaded;
}

bool GpuProgramMetal::CreateFromDadedoRozSource(ShaderGpuProgramType type, const char* source, size_t length)
{
    if (g_MetalDumpShaders)
        printf_console("CreateFromDadedoRozSource %p\n", static_cast<void*>(this));
    m_Stage = type == kShaderGpuProgramMetalVS ? kShaderVertex : kShaderFragment;
    m_ImplType = type == kShaderGpuProgramMetalVS ? 1 : 2;
    if (!CompileSource(source, length, "xlatMtlMain"))
    {
        m_NotSupported = true;
        return false;
    }
    return true;
}

void GpuProgramMetal::ValidateParameters(const GpuProgramParameters& params)
{
    const std::vector<GpuProgramParameters::ConstantBuffer>& buffers = params.GetConstantBuffers();
    if (buffers.empty())
        return;
    const GpuProgramParameters::ConstantBuffer& first = buffers[0];
    bool fits = first.size >= 0 && first.size <= ConstantBuffersMetal::kBufferSize;
    for (const GpuProgramParameters::ValueParameter& param : first.params)
        if (param.index < 0 || (int64_t)param.index + StoredBytes(param) > (int64_t)first.size)
            fits = false;
    if (!fits)
    {
        printf_console("Metal: a program's parameters do not fit its constant buffer of %d bytes\n", first.size);
        m_NotSupported = true;
    }
}

const unsigned char* GpuProgramMetal::ApplyValueParams(const GpuProgramParameters& params, const unsigned char* buffer)
{
    const unsigned char* cursor = SkipList(params.GetValueParams(), buffer);
    const std::vector<GpuProgramParameters::ConstantBuffer>& buffers = params.GetConstantBuffers();
    if (buffers.empty())
        return cursor;
    ConstantBuffersMetal& ring = static_cast<GfxDeviceMetal&>(GetRealGfxDevice()).GetConstantBuffers();
    const GpuProgramParameters::ConstantBuffer& first = buffers[0];
    const GpuProgramParameters::ValueParameter* table = first.params.data();
    const uint32_t count = (uint32_t)first.params.size();
    unsigned char* destination = ring.GetStageData(m_Stage);
    // A program made with a parameter outside its buffer is not supported;
    // nothing is written outside the block.
    const bool write = !m_NotSupported && destination != nullptr;
    for (;;)
    {
        int32_t index;
        std::memcpy(&index, cursor, sizeof(index));
        cursor += sizeof(index);
        if ((uint32_t)index >= count)
            break;
        const GpuProgramParameters::ValueParameter& param = table[index];
        const bool matrix = IsMatrixEntry(param);
        const unsigned char* source = cursor;
        cursor += matrix ? kMatrixValueBytes : kVectorValueBytes;
        if (!write || param.index < 0 || param.index + StoredBytes(param) > first.size)
            continue;
        unsigned char* out = destination + param.index;
        if (!matrix && param.rows <= 1)
        {
            // The common case, floats, with copies of a known size.
            if (param.type == kShaderParamFloat)
            {
                switch (param.cols)
                {
                    case 1: std::memcpy(out, source, 4); break;
                    case 2: std::memcpy(out, source, 8); break;
                    case 3: std::memcpy(out, source, 12); break;
                    default: std::memcpy(out, source, 16); break;
                }
                continue;
            }
            float values[4];
            std::memcpy(values, source, sizeof(values));
            WriteToCB(ring, destination, param.type, param.index, values, param.cols);
            continue;
        }
        float values[16];
        std::memcpy(values, source, sizeof(values));
        switch (param.type)
        {
            case kShaderParamFloat:
                std::memcpy(out, values, kMatrixValueBytes);
                break;
            case kShaderParamBool:
                for (int i = 0; i < 16; ++i)
                    out[i] = values[i] != 0.0F ? 1 : 0;
                break;
            case kShaderParamHalf:
                WriteToCB(ring, destination, kShaderParamHalf, param.index, values, 16);
                break;
            case kShaderParamShort:
                for (int i = 0; i < 16; ++i)
                {
                    const uint16_t value = MatrixShort(values[i]);
                    std::memcpy(out + i * 2, &value, 2);
                }
                break;
            default:
                WriteToCB(ring, destination, kShaderParamInt, param.index, values, 16);
                break;
        }
    }
    for (size_t b = 1; b < buffers.size(); ++b)
        cursor = SkipList(buffers[b].params, cursor);
    return cursor;
}

void GpuProgramMetal::ApplyGpuProgram(const GpuProgramParameters& params, const unsigned char* buffer)
{
    const unsigned char* textures = ApplyValueParams(params, buffer);
    SetTextureParametersOnGfxDevice(textures, GetRealGfxDevice(), m_Stage, params);
}

GpuProgram* CreateMetalShaderDadedoRoz(ShaderGpuProgramType type, const dynamic_array<unsigned char>& source, CreateGpuProgramOutput&)
{
    GpuProgramMetal* program = ZUVEV_NEW(GpuProgramMetal, kMemShader)();
    program->CreateFromDadedoRozSource(type, reinterpret_cast<const char*>(source.data()), source.size());
    return program;
}

// ---------------------------------------------------------------- device operations

void GfxDeviceMetal::SetShadersThreadable(GpuProgram** programs, const GpuProgramParameters** params, const unsigned char* const* paramsBuffer)
{
    metal::PrepareRenderTargetIfNeeded();
    m_ConstantBuffers.BeginAllocConstants();
    for (int t = 0; t < kShaderTypeCount; ++t)
    {
        m_Programs[t] = static_cast<GpuProgramMetal*>(programs[t]);
        m_Params[t] = params[t];
        if (m_Programs[t] != nullptr && m_Params[t] != nullptr && !m_Params[t]->GetConstantBuffers().empty())
            m_ConstantBuffers.AllocConstantSpace((ShaderType)t, m_Params[t]->GetConstantBuffers()[0].size);
    }
    m_ConstantBuffers.EndAllocConstants();
    for (int t = 0; t < kShaderTypeCount; ++t)
        if (m_Programs[t] != nullptr && m_Params[t] != nullptr)
            m_Programs[t]->ApplyGpuProgram(*m_Params[t], paramsBuffer[t]);
}

void GfxDeviceMetal::SetShaderPropertiesCopied(const ShaderPropertySheet& properties)
{
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    for (int t = 0; t < kShaderTypeCount; ++t)
    {
        if (m_Programs[t] == nullptr || m_Params[t] == nullptr)
            continue;
        buffer.clear();
        m_Params[t]->PrepareOverridingValues(properties, buffer);
        m_Programs[t]->ApplyGpuProgram(*m_Params[t], buffer.data());
    }
}

void GfxDeviceMetal::DestroySubProgram(DadedoRoz::SubProgram* subprogram)
{
    DeleteSubProgramOnDevice(subprogram);
}

void GfxDeviceMetal::DestroyGpuProgram(const GpuProgram* program)
{
    if (program == nullptr)
        return;
    for (int t = 0; t < kShaderTypeCount; ++t)
    {
        if (m_Programs[t] == program)
        {
            m_Programs[t] = nullptr;
            m_Params[t] = nullptr;
        }
    }
    GfxDevice::DestroyGpuProgram(program);
}

void GfxDeviceMetal::SetGpuProgramName(GpuProgram* program, const char* name)
{
    if (program != nullptr)
        static_cast<GpuProgramMetal*>(program)->SetName(name);
}
