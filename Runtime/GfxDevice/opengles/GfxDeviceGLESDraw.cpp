// The device's draws: the active program and its parameters, the work
// deferred until a draw (framebuffer, per-draw matrices, constant buffers,
// memory barriers), indexed and non-indexed draws with their statistics, and
// the draws without vertex input.

#include <algorithm>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/LogRepeatingMessages.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    // By the program's kind, as the shader code asks: no type lookup per set-pass.
    GlslGpuProgramGLES* AsGlslProgram(GpuProgram* program)
    {
        return program != nullptr && program->GetImplType() == kGpuProgramImplGlsl ? static_cast<GlslGpuProgramGLES*>(program) : nullptr;
    }
    const GlslGpuProgramGLES* ActiveProgram(const DeviceStateGLES& state) { return static_cast<const GlslGpuProgramGLES*>(state.activeProgram); }
}

// ---------------------------------------------------------------- programs

void GfxDeviceGLES::SetShadersThreadable(GpuProgram** programs, const GpuProgramParameters** params, const unsigned char* const* paramsBuffer)
{
    // A GLSL program holds all of its linked stages: the vertex entry is the program.
    GlslGpuProgramGLES* program = AsGlslProgram(programs[kShaderVertex]);
    if (program == nullptr || params[kShaderVertex] == nullptr)
    {
        m_State.activeProgram = nullptr;
        m_State.activeProgramParams = nullptr;
        return;
    }
    const GpuProgramParameters& table = *params[kShaderVertex];
    // Another program has none of the per-draw matrices the last one was
    // given; the same one lacks only the model-view-projection.
    m_MatrixDirty |= program != m_State.activeProgram ? 7u : 4u;
    m_State.activeProgram = program;
    m_State.activeProgramParams = &table;
    program->ApplyGpuProgramGLES(table, paramsBuffer[kShaderVertex], &m_State.constantBuffers);
    m_State.activeConstantBuffers = &table.GetConstantBuffers();
    m_BuiltinParamIndices[kShaderVertex] = &table.GetBuiltinParams();
    m_State.activeUniformCache = &program->GetUniformCache();
}

void GfxDeviceGLES::SetShaderPropertiesCopied(const ShaderPropertySheet& properties)
{
    GlslGpuProgramGLES* program = const_cast<GlslGpuProgramGLES*>(ActiveProgram(m_State));
    if (program == nullptr || m_State.activeProgramParams == nullptr)
        return;
    dynamic_array<uint8_t>& buffer = GetParamBuffer();
    buffer.clear();
    m_State.activeProgramParams->PrepareOverridingValues(properties, buffer);
    program->ApplyGpuProgramGLES(*m_State.activeProgramParams, buffer.data(), &m_State.constantBuffers);
    m_MatrixDirty |= 4;
}

bool GfxDeviceGLES::IsShaderActive(ShaderType type) const
{
    const GlslGpuProgramGLES* program = ActiveProgram(m_State);
    return program != nullptr && type >= 0 && type < kShaderTypeCount && program->HasStage(type);
}

void GfxDeviceGLES::DestroySubProgram(DadedoRoz::SubProgram* subprogram)
{
    DeleteSubProgramOnDevice(subprogram);
}

void GfxDeviceGLES::DestroyGpuProgram(const GpuProgram* program)
{
    if (program != nullptr && program == m_State.activeProgram)
    {
        m_State.activeProgram = nullptr;
        m_State.activeProgramParams = nullptr;
    }
    GfxDevice::DestroyGpuProgram(program);
}

void GfxDeviceGLES::SetGpuProgramName(GpuProgram* program, const char* name)
{
    const GlslGpuProgramGLES* glsl = AsGlslProgram(program);
    if (glsl == nullptr || name == nullptr || !glsl->IsSupported() || glsl->GetGLProgram() == 0 || glsl->GetGLProgram() == ~0u ||
        !GetGraphicsCaps().gles.hasDebugLabel)
        return;
    m_Api.DebugLabel(gl::kProgram, glsl->GetGLProgram(), 0, name);
}

// ---------------------------------------------------------------- before a draw

void GfxDeviceGLES::UploadUniformMatrix4(const BuiltinMatrixParamIndex& param, const Matrix4x4f& matrix)
{
    if (param.cbReference == 0)
    {
        m_Api.glUniformMatrix4fv(param.index, 1, GL_FALSE, matrix.GetPtr());
        return;
    }
    if (m_State.activeConstantBuffers == nullptr)
        return;
    for (const GpuProgramParameters::ConstantBuffer& buffer : *m_State.activeConstantBuffers)
    {
        if ((int)(((uint32_t)buffer.nameID & 0xFFFF) | ((uint32_t)buffer.size << 16)) != param.cbReference)
            continue;
        const int block = m_State.constantBuffers.FindAndBindCB(buffer.nameID, buffer.extra, buffer.size);
        if (block >= 0)
            m_State.constantBuffers.SetCBConstant(block, param.index, matrix.GetPtr(), 64);
        return;
    }
}

void GfxDeviceGLES::BeforeDrawCall()
{
    GetFramebuffer().Prepare();
    const uint32_t dirty = m_MatrixDirty;
    if ((dirty & 3) != 0)
    {
        m_WorldViewMatrix = GetViewMatrix() * m_WorldMatrix;
        m_MatrixDirty &= ~3u;
    }
    if (m_State.activeProgram != nullptr)
    {
        const BuiltinMatrixParamIndex* mat = m_BuiltinParamIndices[kShaderVertex]->mat;
        const bool worldOrView = (dirty & 3) != 0;
        if (mat[kShaderInstanceMatMVP].IsValid() && (dirty & 7) != 0)
            UploadUniformMatrix4(mat[kShaderInstanceMatMVP], m_ProjectionMatrix * m_WorldViewMatrix);
        if (worldOrView)
        {
            if (mat[kShaderInstanceMatMV].IsValid())
                UploadUniformMatrix4(mat[kShaderInstanceMatMV], m_WorldViewMatrix);
            if (mat[kShaderInstanceMatTransMV].IsValid())
            {
                Matrix4x4f transposed = m_WorldViewMatrix;
                UploadUniformMatrix4(mat[kShaderInstanceMatTransMV], transposed.Transpose());
            }
            if (mat[kShaderInstanceMatInvTransMV].IsValid())
            {
                Matrix4x4f inverse;
                InvertMatrix4x4_General3D(m_WorldViewMatrix.GetPtr(), inverse.GetPtr());
                UploadUniformMatrix4(mat[kShaderInstanceMatInvTransMV], inverse.Transpose());
            }
        }
        if ((dirty & 1) != 0)
        {
            if (mat[kShaderInstanceMatM].IsValid())
                UploadUniformMatrix4(mat[kShaderInstanceMatM], m_WorldMatrix);
            if (mat[kShaderInstanceMatInvM].IsValid())
            {
                Matrix4x4f inverse;
                InvertMatrix4x4_General3D(m_WorldMatrix.GetPtr(), inverse.GetPtr());
                UploadUniformMatrix4(mat[kShaderInstanceMatInvM], inverse);
            }
        }
    }
    m_State.constantBuffers.UpdateBuffers();
    // Random-write targets come with compute; their writes are ordered here.
    if (GetGraphicsCaps().hasComputeShaders)
    {
        BindRandomWriteTargets();
        DoMemoryBarriers();
    }
}

// ---------------------------------------------------------------- draws

void GfxDeviceGLES::DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* vertexStreams, int vertexStreamCount,
                                const DrawBuffersRange* drawRanges, int drawRangeCount, VertexDeclaration* vertexDecl,
                                const ChannelAssigns& channels)
{
    if (vertexDecl == nullptr || drawRangeCount <= 0)
        return;
    const VertexDeclarationGLES& declaration = *static_cast<const VertexDeclarationGLES*>(vertexDecl);
    uint32_t maxVertices = 0;
    for (int i = 0; i < drawRangeCount; ++i)
        maxVertices = std::max(maxVertices, drawRanges[i].vertexCount);

    // Each range's base vertex: passed to the draw where the driver takes
    // one, else by pointing the attributes that many vertices further.
    const bool baseVertexDraws = GetGraphicsCaps().gles.hasDrawBaseVertex;
    uint32_t attributeOffset = baseVertexDraws ? 0 : drawRanges[0].baseVertex;
    SetVertexStateGLES(channels, declaration, vertexStreams, (int)attributeOffset, vertexStreamCount, (int)maxVertices);
    BeforeDrawCall();

    const GlslGpuProgramGLES* program = ActiveProgram(m_State);
    const DataBufferGLES* indices = indexBuffer != nullptr ? static_cast<DrawBufferGLES*>(indexBuffer)->GetDataBuffer() : nullptr;
    GfxDeviceStats::DrawStats& stats = m_Stats.m_Draw;
    ++stats.calls;
    for (int i = 0; i < drawRangeCount; ++i)
    {
        const DrawBuffersRange& range = drawRanges[i];
        if (program != nullptr && program->HasStage(kShaderGeometry) && program->GetGeometryInputType() != range.topology)
            LogRepeatingStringWithFlags("The given primitive topology does not match with the topology expected by the geometry shader", 256);
        if (!baseVertexDraws && range.baseVertex != attributeOffset)
        {
            attributeOffset = range.baseVertex;
            SetVertexStateGLES(channels, declaration, vertexStreams, (int)attributeOffset, vertexStreamCount, (int)maxVertices);
        }
        int count;
        if (indices != nullptr)
        {
            m_Api.BindElementArrayBuffer(indices->GetBuffer());
            m_Api.DrawElements(range.topology, reinterpret_cast<const void*>((uintptr_t)range.firstIndexByte), (GLsizei)range.indexCount,
                               baseVertexDraws ? (GLint)range.baseVertex : 0, (GLsizei)range.instanceCount);
            count = (int)range.indexCount;
        }
        else
        {
            m_Api.DrawArrays(range.topology, (GLint)range.firstVertex, (GLsizei)range.vertexCount, (GLsizei)range.instanceCount);
            count = (int)range.vertexCount;
        }
        stats.AddRange(count, range.topology, (int)range.vertexCount);
    }

    if (indices != nullptr)
        const_cast<DataBufferGLES*>(indices)->RecordRender();
    for (int i = 0; i < vertexStreamCount; ++i)
    {
        if (vertexStreams[i].buffer == nullptr)
            continue;
        DataBufferGLES* data = static_cast<DrawBufferGLES*>(vertexStreams[i].buffer)->GetDataBuffer();
        if (data != nullptr)
            data->RecordRender();
    }
}

void GfxDeviceGLES::DrawNullGeometry(GfxPrimitiveType topology, int vertexCount, int instanceCount)
{
    BeforeDrawCall();
    m_Api.DrawArrays(topology, 0, vertexCount, instanceCount);
}
