// The device's compute programs (GLSL compute shaders), their kernel
// descriptions, uniforms and constant buffers, the compute buffers (storage
// buffers with an optional append/consume counter in an atomic counter
// buffer), and the random-write targets draws and dispatches bind. Shader
// writes are ordered before later reads by the memory-barrier tracker.
// Without compute shaders nothing is created or bound.

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GpuProgramParamsGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    enum { kAtomicCounterBufferSize = 1024 };

    bool HasCompute() { return GetGraphicsCaps().hasComputeShaders; }

    GLuint ProgramName(ComputeProgramHandle program) { return *static_cast<const GLuint*>(program.object); }

    TextureInfoGLES* FindTextureRecord(TextureID texture)
    {
        return reinterpret_cast<TextureInfoGLES*>(TextureIdMap::QueryNativeTexture(texture));
    }

    DataBufferGLES* BufferOf(ConstantBufferHandle handle) { return static_cast<DataBufferGLES*>(handle.object); }

    ComputeShaderParamType ComputeParamType(int shaderParamType)
    {
        switch (shaderParamType)
        {
            case kShaderParamInt:
            case kShaderParamBool: return kComputeParamInt;
            case kShaderParamUInt: return kComputeParamUInt;
            default: return kComputeParamFloat;
        }
    }

    ComputeShaderParam ToComputeParam(const GpuProgramParameters::ValueParameter& value)
    {
        ComputeShaderParam param;
        param.name = value.nameID;
        param.type = ComputeParamType(value.type);
        param.location = value.index;
        param.arraySize = value.arraySize;
        // A vector is one column of as many rows as it has components.
        param.rows = value.isMatrix ? value.rows : value.cols;
        param.columns = value.isMatrix ? value.cols : 1;
        return param;
    }

    ComputeShaderResource* FindByName(std::vector<ComputeShaderResource>& list, int name)
    {
        for (ComputeShaderResource& resource : list)
            if (resource.name == name)
                return &resource;
        return nullptr;
    }

    // The glProgramUniform call for a parameter's shape; null when there is none.
    typedef void (*ProgramUniformFunc)(ApiGLES& api, GLuint program, GLint location, GLsizei count, const void* data);

#define GLES_VECTOR_UNIFORM(NAME, TYPE) \
    [](ApiGLES& api, GLuint program, GLint location, GLsizei count, const void* data) { api.NAME(program, location, count, static_cast<const TYPE*>(data)); }
#define GLES_MATRIX_UNIFORM(NAME) \
    [](ApiGLES& api, GLuint program, GLint location, GLsizei count, const void* data) { api.NAME(program, location, count, GL_FALSE, static_cast<const GLfloat*>(data)); }

    const ProgramUniformFunc kFloatUniforms[16] = {
        GLES_VECTOR_UNIFORM(glProgramUniform1fv, GLfloat), GLES_VECTOR_UNIFORM(glProgramUniform2fv, GLfloat),
        GLES_VECTOR_UNIFORM(glProgramUniform3fv, GLfloat), GLES_VECTOR_UNIFORM(glProgramUniform4fv, GLfloat),
        nullptr, GLES_MATRIX_UNIFORM(glProgramUniformMatrix2fv), GLES_MATRIX_UNIFORM(glProgramUniformMatrix2x3fv), GLES_MATRIX_UNIFORM(glProgramUniformMatrix2x4fv),
        nullptr, GLES_MATRIX_UNIFORM(glProgramUniformMatrix3x2fv), GLES_MATRIX_UNIFORM(glProgramUniformMatrix3fv), GLES_MATRIX_UNIFORM(glProgramUniformMatrix3x4fv),
        nullptr, GLES_MATRIX_UNIFORM(glProgramUniformMatrix4x2fv), GLES_MATRIX_UNIFORM(glProgramUniformMatrix4x3fv), GLES_MATRIX_UNIFORM(glProgramUniformMatrix4fv),
    };
    const ProgramUniformFunc kIntUniforms[4] = {
        GLES_VECTOR_UNIFORM(glProgramUniform1iv, GLint), GLES_VECTOR_UNIFORM(glProgramUniform2iv, GLint),
        GLES_VECTOR_UNIFORM(glProgramUniform3iv, GLint), GLES_VECTOR_UNIFORM(glProgramUniform4iv, GLint),
    };
    const ProgramUniformFunc kUIntUniforms[4] = {
        GLES_VECTOR_UNIFORM(glProgramUniform1uiv, GLuint), GLES_VECTOR_UNIFORM(glProgramUniform2uiv, GLuint),
        GLES_VECTOR_UNIFORM(glProgramUniform3uiv, GLuint), GLES_VECTOR_UNIFORM(glProgramUniform4uiv, GLuint),
    };
#undef GLES_VECTOR_UNIFORM
#undef GLES_MATRIX_UNIFORM

    ProgramUniformFunc ChooseProgramUniform(const ComputeShaderParam& param)
    {
        if (param.rows < 1 || param.rows > 4)
            return nullptr;
        if (param.type == kComputeParamFloat)
            return param.columns >= 1 && param.columns <= 4 ? kFloatUniforms[(param.columns - 1) * 4 + (param.rows - 1)] : nullptr;
        if (param.columns != 1)
            return nullptr;
        return param.type == kComputeParamInt ? kIntUniforms[param.rows - 1] : kUIntUniforms[param.rows - 1];
    }
}

// ---------------------------------------------------------------- programs

ComputeProgramHandle GfxDeviceGLES::CreateComputeProgram(const unsigned char* code, size_t codeSize)
{
    if (!HasCompute() || code == nullptr)
        return ComputeProgramHandle();
    const std::string source(reinterpret_cast<const char*>(code), codeSize);
    GLuint shader = m_Api.CreateShader(gl::kComputeShaderStage, source.c_str());
    if (!m_Api.CheckShader(shader, false))
    {
        m_Api.DeleteShader(shader);
        return ComputeProgramHandle();
    }
    GLuint program = m_Api.CreateComputeProgram(shader);
    // The linked program keeps what it needs; the shader goes with it.
    m_Api.DeleteShader(shader);
    if (!m_Api.CheckProgram(program))
    {
        ZUVEV_LOG_AT("ERROR: Unable to link compute shader!", kError);
        m_Api.DeleteProgram(program);
        // No handle: a handle of program 0 would hide the failure and bind no program at dispatch.
        return ComputeProgramHandle();
    }
    GLuint* value = ZUVEV_NEW(GLuint, kMemGfxDevice)(program);
    return ComputeProgramHandle(value);
}

void GfxDeviceGLES::DestroyComputeProgram(ComputeProgramHandle& program)
{
    if (!program.IsValid())
        return;
    GLuint* value = static_cast<GLuint*>(program.object);
    m_Api.DeleteProgram(*value);
    ZUVEV_DELETE(value, kMemGfxDevice);
    program.Reset();
}

void GfxDeviceGLES::ResolveComputeProgramResources(ComputeProgramHandle program, ComputeShaderKernel& kernel,
                                                   std::vector<ComputeShaderCB>& constantBuffers, std::vector<ComputeShaderParam>& uniforms,
                                                   bool preserveSlots)
{
    if (!program.IsValid())
        return;
    if (!preserveSlots)
    {
        kernel.textures.clear();
        kernel.builtinSamplers.clear();
        kernel.inBuffers.clear();
        kernel.outBuffers.clear();
    }
    kernel.cbs.clear();

    const GLuint name = ProgramName(program);
    gles::UseGLSLProgram(m_State, name, false, 0);
    GpuProgramParameters params;
    FillParamsBaseGLES(name, params, nullptr);

    for (const GpuProgramParameters::ValueParameter& value : params.GetValueParams())
        uniforms.push_back(ToComputeParam(value));

    for (const GpuProgramParameters::ConstantBuffer& buffer : params.GetConstantBuffers())
    {
        ComputeShaderCB* entry = nullptr;
        for (ComputeShaderCB& existing : constantBuffers)
            if (existing.name == buffer.nameID)
            {
                entry = &existing;
                break;
            }
        if (entry == nullptr)
        {
            constantBuffers.push_back(ComputeShaderCB{ buffer.nameID, buffer.size, {} });
            entry = &constantBuffers.back();
        }
        if (entry->params.empty())
            for (const GpuProgramParameters::ValueParameter& value : buffer.params)
                entry->params.push_back(ToComputeParam(value));
        ComputeShaderResource resource;
        resource.name = buffer.nameID;
        resource.bindPoint = buffer.extra;
        kernel.cbs.push_back(resource);
    }

    for (const GpuProgramParameters::BufferParameter& buffer : params.GetBufferParams())
    {
        if (buffer.nameID < 0)
            continue;
        if (!preserveSlots)
        {
            kernel.inBuffers.push_back(ComputeShaderResource{ buffer.nameID, -1, buffer.index, buffer.extra0, buffer.extra1 });
            continue;
        }
        ComputeShaderResource* found = FindByName(kernel.inBuffers, buffer.nameID);
        if (found == nullptr)
            found = FindByName(kernel.outBuffers, buffer.nameID);
        if (found == nullptr)
            continue;
        found->bindPoint = buffer.index;
        found->counterBindIndex = buffer.extra0 < 0 ? -1 : buffer.extra0;
        found->counterOffset = buffer.extra0 < 0 ? -1 : buffer.extra1;
    }

    const std::vector<GpuProgramParameters::TextureParameter>& textures = params.GetTextureParams();
    if (!preserveSlots)
    {
        for (const GpuProgramParameters::TextureParameter& texture : textures)
        {
            kernel.textures.push_back(ComputeShaderResource{ texture.nameID, -1, texture.unit, -1, -1 });
            kernel.builtinSamplers.push_back(ComputeShaderBuiltinSampler{ kSamplerNone, 0 });
        }
    }
    else
    {
        for (size_t i = kernel.textures.size(); i-- > 0;)
        {
            const GpuProgramParameters::TextureParameter* match = nullptr;
            for (const GpuProgramParameters::TextureParameter& texture : textures)
                if (texture.nameID == kernel.textures[i].secondName)
                {
                    match = &texture;
                    break;
                }
            if (match != nullptr)
            {
                kernel.textures[i].bindPoint = (kernel.textures[i].bindPoint & ~0xFFFF) | (match->unit & 0xFFFF);
                if (i < kernel.builtinSamplers.size())
                    kernel.builtinSamplers[i].bindPoint = match->unit;
            }
            else
            {
                kernel.textures.erase(kernel.textures.begin() + i);
                if (i < kernel.builtinSamplers.size())
                    kernel.builtinSamplers.erase(kernel.builtinSamplers.begin() + i);
            }
        }
    }

    for (const GpuProgramParameters::ImageParameter& image : params.GetImageParams())
    {
        if (!preserveSlots)
            kernel.outBuffers.push_back(ComputeShaderResource{ image.nameID, -1, image.index, -1, -1 });
        else if (ComputeShaderResource* found = FindByName(kernel.outBuffers, image.nameID))
            found->bindPoint = image.index;
    }
}

void GfxDeviceGLES::SetComputeUniform(ComputeProgramHandle program, ComputeShaderParam& param, size_t size, const void* data)
{
    if (!program.IsValid())
        return;
    const ProgramUniformFunc function = ChooseProgramUniform(param);
    const int elements = (int)(size / 4);
    const int expected = param.arraySize * param.rows * param.columns;
    if (elements > expected)
    {
        ZUVEV_LOG_AT(Format("ComputeShader: Trying to set uniform with %i elements whereas only %i were expected. The excess data is being discarded.",
                            elements, expected).c_str(), kScriptingWarning);
    }
    else if (elements < expected)
    {
        ZUVEV_LOG_AT(Format("ComputeShader: Trying to set uniform with %i elements whereas %i were expected. Could not set uniform.", elements,
                            expected).c_str(), kError);
        return;
    }
    if (function != nullptr)
        function(m_Api, ProgramName(program), param.location, param.arraySize, data);
}

// ---------------------------------------------------------------- constant buffers

void GfxDeviceGLES::CreateComputeConstantBuffers(unsigned count, const unsigned* sizes, ConstantBufferHandle* outBuffers)
{
    for (unsigned i = 0; i < count; ++i)
    {
        outBuffers[i].Reset();
        if (HasCompute())
            outBuffers[i] = ConstantBufferHandle(GetBufferManagerGLES()->AcquireBuffer((int)sizes[i], DataBufferGLES::kDynamicGeneral, false));
    }
}

void GfxDeviceGLES::DestroyComputeConstantBuffers(unsigned count, ConstantBufferHandle* buffers)
{
    for (unsigned i = 0; i < count; ++i)
    {
        if (!buffers[i].IsValid())
            continue;
        BufferOf(buffers[i])->Release();
        buffers[i].Reset();
    }
}

void GfxDeviceGLES::UpdateComputeConstantBuffers(unsigned count, ConstantBufferHandle* buffers, unsigned dirtyMask, size_t, const unsigned char* data,
                                                 const unsigned* sizes, const unsigned* offsets, const int* bindPoints)
{
    for (unsigned i = 0; i < count; ++i)
    {
        if (bindPoints[i] < 0 || !buffers[i].IsValid())
            continue;
        if ((dirtyMask & (1u << (i % 32))) != 0)
        {
            if (BufferUpdateCausesStallGLES(BufferOf(buffers[i])))
            {
                BufferOf(buffers[i])->Release();
                buffers[i] = ConstantBufferHandle(GetBufferManagerGLES()->AcquireBuffer((int)sizes[i], DataBufferGLES::kDynamicGeneral, false));
            }
            BufferOf(buffers[i])->Upload(0, (int)sizes[i], data + offsets[i]);
        }
        m_Api.BindUniformBuffer(bindPoints[i], BufferOf(buffers[i])->GetBuffer());
    }
}

// ---------------------------------------------------------------- resources and dispatch

void GfxDeviceGLES::SetImageTexture(TextureID texture, int unit)
{
    if (texture == 0)
        return;
    TextureInfoGLES* record = FindTextureRecord(texture);
    int format = 0;
    if (record == nullptr || !GetTextureObjectRenderTextureFormat(texture, format))
        return;
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (format < 0 || format >= kGraphicsCapsRenderTextureFormatCount || !caps.supportsRandomWriteFormat[format])
    {
        ZUVEV_LOG_AT("Bad render texture format for random writes: Not supported as GL image unit format.", kScriptingWarning);
        return;
    }
    gles::AddBarrierIfNeeded(m_State, record->lastWriteSerial, MemoryBarrierTrackerGLES::kTypeShaderImageAccess);
    // The coming dispatch or draw writes it.
    record->lastWriteSerial = m_State.barriers.serial + 1;
    const GLenum internalFormat = m_Api.translate.GetFormatDesc((RenderTextureFormat)format, kTexColorSpaceLinear).internalFormat;
    const GLboolean layered = record->dimension == kTexDim2D ? GL_FALSE : GL_TRUE;
    m_Api.glBindImageTexture((GLuint)unit, record->texture, 0, layered, 0, GL_READ_WRITE, internalFormat);
}

ComputeBufferGLES* GfxDeviceGLES::FindComputeBuffer(ComputeBufferID id)
{
    const auto found = m_ComputeBuffers.find(id);
    return found != m_ComputeBuffers.end() ? found->second : nullptr;
}

void GfxDeviceGLES::SetComputeBuffer(ComputeBufferID id, int binding, ComputeBufferCounter counter, bool resetCounter, bool recordRender,
                                     bool markWritten)
{
    ComputeBufferGLES* record = id != 0 ? FindComputeBuffer(id) : nullptr;
    if (record == nullptr)
        return;
    m_Api.BindShaderStorageBuffer(binding, record->buffer->GetBuffer());
    if (recordRender)
        record->buffer->RecordRender();
    gles::AddBarrierIfNeeded(m_State, record->lastWriteSerial, MemoryBarrierTrackerGLES::kTypeShaderStorage);
    if ((record->flags & kComputeBufferIndirectArgs) != 0)
        gles::AddBarrierIfNeeded(m_State, record->lastWriteSerial, MemoryBarrierTrackerGLES::kTypeCommand);
    if (markWritten)
    {
        record->lastWriteSerial = m_State.barriers.serial + 1;
        record->buffer->RecordUpdate();
    }
    if (counter.bindIndex < 0 || counter.offset < 0 || counter.bindIndex >= (int)(sizeof(m_AtomicCounterBuffers) / sizeof(m_AtomicCounterBuffers[0])))
        return;
    record->counterBindIndex = counter.bindIndex;
    record->counterOffset = counter.offset;
    DataBufferGLES*& counters = m_AtomicCounterBuffers[counter.bindIndex];
    if (counters == nullptr)
    {
        const bool clearable = GetGraphicsCaps().gles.hasClearBufferObject;
        counters = GetBufferManagerGLES()->AcquireBuffer(kAtomicCounterBufferSize, DataBufferGLES::kSkinningGeneral, clearable);
        if (!clearable)
        {
            const unsigned char zeros[kAtomicCounterBufferSize] = {};
            counters->Upload(0, kAtomicCounterBufferSize, zeros);
        }
    }
    if (resetCounter && counter.offset + 4 <= kAtomicCounterBufferSize)
    {
        const uint32_t zero = 0;
        counters->Upload(counter.offset, 4, &zero);
    }
    m_Api.BindAtomicCounterBuffer(counter.bindIndex, counters->GetBuffer());
}

void GfxDeviceGLES::UpdateComputeResources(unsigned textureCount, const TextureID* textures, const TextureDimension* textureDims,
                                           const int* textureBindPoints, unsigned, const unsigned* samplers, unsigned bufferCount,
                                           const ComputeBufferID* buffers, const int* bufferBindPoints, const ComputeBufferCounter* bufferCounters,
                                           unsigned randomWriteCount, const ComputeBufferID* randomWriteBuffers, const TextureID* randomWriteTextures,
                                           const TextureDimension*, const int* randomWriteBindPoints, const ComputeBufferCounter* randomWriteCounters)
{
    for (unsigned i = 0; i < textureCount; ++i)
    {
        const TextureInfoGLES* record = textures[i] != 0 ? FindTextureRecord(textures[i]) : nullptr;
        if (record == nullptr)
            continue;
        gles::AddBarrierIfNeeded(m_State, record->lastWriteSerial, MemoryBarrierTrackerGLES::kTypeTextureFetch);
        gles::SetTexture(m_State, record->texture, textureDims[i], textureBindPoints[i] & 0xFFFF, (BuiltinSamplerState)(samplers[i] >> 16));
    }
    for (unsigned i = 0; i < bufferCount; ++i)
        SetComputeBuffer(buffers[i], bufferBindPoints[i], bufferCounters[i], false, true, false);
    for (unsigned i = 0; i < randomWriteCount; ++i)
    {
        if (randomWriteBindPoints[i] >= 0)
            SetComputeBuffer(randomWriteBuffers[i], randomWriteBindPoints[i], randomWriteCounters[i], false, false, true);
        else
            SetImageTexture(randomWriteTextures[i], randomWriteBindPoints[i] & 0x7FFFFFFF);
    }
}

void GfxDeviceGLES::DispatchComputeProgram(ComputeProgramHandle program, unsigned threadGroupsX, unsigned threadGroupsY, unsigned threadGroupsZ)
{
    if (!program.IsValid())
        return;
    gles::UseGLSLProgram(m_State, ProgramName(program), false, 0);
    m_State.barriers.issueMask = MemoryBarrierTrackerGLES::kDispatchMask;
    DoMemoryBarriers();
    m_Api.glDispatchCompute(threadGroupsX, threadGroupsY, threadGroupsZ);
}

// ---------------------------------------------------------------- compute buffers

void GfxDeviceGLES::CreateComputeBuffer(ComputeBufferID id, size_t count, size_t stride, unsigned flags)
{
    if (!HasCompute() || m_ComputeBuffers.count(id) != 0)
        return;
    // count and stride come from script code: the product is checked, and a
    // buffer beyond the device's largest storage block is not made.
    size_t bytes = 0;
    const size_t limit = (size_t)std::max(GetGraphicsCaps().gles.maxShaderStorageBlockSize, 0);
    if (__builtin_mul_overflow(count, stride, &bytes) || bytes > limit)
    {
        ErrorString(Format("ComputeBuffer: %zu elements of %zu bytes exceed the device's largest buffer of %zu bytes; the buffer is not created.",
                           count, stride, limit).c_str());
        return;
    }
    const int size = (int)bytes;
    DataBufferGLES* buffer = GetBufferManagerGLES()->AcquireBuffer(size, DataBufferGLES::kComputeGeneral, false);
    buffer->EnsureStorage(size);
    if (void* mapped = size > 0 ? buffer->Map(0, size, GL_MAP_WRITE_BIT) : nullptr)
    {
        std::memset(mapped, 0, (size_t)size);
        buffer->Unmap();
    }
    ComputeBufferGLES* record = ZUVEV_NEW(ComputeBufferGLES, kMemGfxDevice)();
    record->buffer = buffer;
    record->count = count;
    record->stride = stride;
    record->flags = flags;
    m_ComputeBuffers[id] = record;
}

void GfxDeviceGLES::DestroyComputeBuffer(ComputeBufferID id)
{
    const auto found = m_ComputeBuffers.find(id);
    if (found == m_ComputeBuffers.end())
        return;
    found->second->buffer->Release();
    ZUVEV_DELETE(found->second, kMemGfxDevice);
    m_ComputeBuffers.erase(found);
}

void GfxDeviceGLES::SetComputeBufferData(ComputeBufferID id, const void* data, size_t size)
{
    ComputeBufferGLES* record = FindComputeBuffer(id);
    if (record == nullptr)
        return;
    if (BufferUpdateCausesStallGLES(record->buffer) || record->buffer->GetSize() < (int)size)
    {
        record->buffer->Release();
        record->buffer = GetBufferManagerGLES()->AcquireBuffer((int)size, DataBufferGLES::kComputeGeneral, false);
    }
    else
        MemoryBarrierImmediate(record->lastWriteSerial, MemoryBarrierTrackerGLES::kTypeBufferUpdate);
    record->buffer->Upload(0, (int)size, data);
    record->lastWriteSerial = m_State.barriers.serial;
    gles::AddBarrierIfNeeded(m_State, record->lastWriteSerial, MemoryBarrierTrackerGLES::kTypeBufferUpdate);
}

void GfxDeviceGLES::GetComputeBufferData(ComputeBufferID id, void* dest, size_t size)
{
    ComputeBufferGLES* record = FindComputeBuffer(id);
    if (record == nullptr)
        return;
    MemoryBarrierImmediate(record->lastWriteSerial, MemoryBarrierTrackerGLES::kTypeBufferUpdate);
    // More than the buffer holds cannot be mapped: nothing is copied then.
    if (size == 0 || size > (size_t)record->buffer->GetSize())
        return;
    const void* mapped = record->buffer->Map(0, (int)size, GL_MAP_READ_BIT);
    if (mapped == nullptr)
        return;
    std::memcpy(dest, mapped, size);
    record->buffer->Unmap();
}

void GfxDeviceGLES::CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID dest, unsigned destOffset)
{
    ComputeBufferGLES* from = FindComputeBuffer(source);
    ComputeBufferGLES* to = FindComputeBuffer(dest);
    if (from == nullptr || to == nullptr || from->counterBindIndex < 0 || (uint64_t)destOffset + 4 > (uint64_t)to->buffer->GetSize())
        return;
    MemoryBarrierImmediate(from->lastWriteSerial, MemoryBarrierTrackerGLES::kTypeBufferUpdate);
    MemoryBarrierImmediate(from->lastWriteSerial, MemoryBarrierTrackerGLES::kTypeAtomicCounter);
    MemoryBarrierImmediate(to->lastWriteSerial, MemoryBarrierTrackerGLES::kTypeBufferUpdate);
    const DataBufferGLES* counters = m_AtomicCounterBuffers[from->counterBindIndex];
    if (counters != nullptr)
        to->buffer->CopySubData(*counters, from->counterOffset, (int)destOffset, 4);
}

// ---------------------------------------------------------------- random-write targets

namespace
{
    // Puts the texture or the buffer in the slot, emptying its other kind.
    void SetRandomWriteSlot(DeviceStateGLES& state, int index, TextureID texture, ComputeBufferID buffer)
    {
        if (index < 0 || index >= DeviceStateGLES::kMaxRandomWriteTargets)
        {
            ZUVEV_LOG_AT("Random write target index out of bounds", kScriptingWarning);
            return;
        }
        state.randomWriteTextures[index] = texture;
        state.randomWriteBuffers[index] = buffer;
        if (index > state.randomWriteMaxIndex)
            state.randomWriteMaxIndex = index;
    }
}

void GfxDeviceGLES::SetRandomWriteTargetTexture(int index, TextureID texture)
{
    SetRandomWriteSlot(m_State, index, texture, 0);
}

void GfxDeviceGLES::SetRandomWriteTargetBuffer(int index, ComputeBufferID buffer)
{
    SetRandomWriteSlot(m_State, index, 0, buffer);
}

void GfxDeviceGLES::ClearRandomWriteTargets()
{
    for (int i = 0; i <= m_State.randomWriteMaxIndex; ++i)
    {
        m_State.randomWriteTextures[i] = 0;
        m_State.randomWriteBuffers[i] = 0;
    }
    m_State.randomWriteMaxIndex = -1;
}

void GfxDeviceGLES::BindRandomWriteTargets()
{
    const dynamic_array<GpuProgramParameters::BufferParameter>* bufferParams =
        m_State.activeProgramParams != nullptr ? &m_State.activeProgramParams->GetBufferParams() : nullptr;
    for (int i = 0; i <= m_State.randomWriteMaxIndex; ++i)
    {
        if (m_State.randomWriteTextures[i] != 0)
            SetImageTexture(m_State.randomWriteTextures[i], i);
        else if (m_State.randomWriteBuffers[i] != 0)
        {
            ComputeBufferCounter counter;
            if (bufferParams != nullptr && (size_t)i < bufferParams->size())
            {
                counter.bindIndex = (*bufferParams)[i].extra0;
                counter.offset = (*bufferParams)[i].extra1;
            }
            SetComputeBuffer(m_State.randomWriteBuffers[i], i, counter, true, false, true);
        }
    }
}

void GfxDeviceGLES::DestroyComputeBuffers()
{
    for (auto& entry : m_ComputeBuffers)
    {
        entry.second->buffer->Release();
        ZUVEV_DELETE(entry.second, kMemGfxDevice);
    }
    m_ComputeBuffers.clear();
}
