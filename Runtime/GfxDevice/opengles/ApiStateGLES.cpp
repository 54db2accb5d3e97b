// The cached operations of ApiGLES: a request for what the cache already
// holds returns without a GL call once the cache is valid.

#include "Runtime/GfxDevice/opengles/ApiGLES.h"

#include <algorithm>
#include <cstdio>

#include "Runtime/GfxDevice/opengles/TranslateGLES.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    const GLuint kUnknown = 0xFFFFFFFF;

    // A marker of the translation tables never reaches GL: the call is skipped.
    bool ApiStateGLESIsValidEnum(uint32_t value, const char* what)
    {
        if (value != gl::kInvalidEnum)
            return true;
        char message[128];
        std::snprintf(message, sizeof(message), "OpenGL ES: %s has no GL value here; the call is skipped", what);
        ErrorString(message);
        return false;
    }

    int IndexedBase(GLenum target)
    {
        switch (target)
        {
            case GL_UNIFORM_BUFFER: return 0;
            case GL_TRANSFORM_FEEDBACK_BUFFER: return gl::kMaxUniformBufferBindings;
            case GL_SHADER_STORAGE_BUFFER: return gl::kMaxUniformBufferBindings + gl::kMaxTransformFeedbackBufferBindings;
            default: return gl::kMaxUniformBufferBindings + gl::kMaxTransformFeedbackBufferBindings + gl::kMaxShaderStorageBufferBindings;
        }
    }
}

void ApiGLES::SetCap(gl::EnabledCap cap, bool enable)
{
    const uint32_t glCap = translate.Enable(cap);
    if (!ApiStateGLESIsValidEnum(glCap, "the capability"))
        return;
    const uint64_t bit = uint64_t(1) << cap;
    if (enable)
    {
        m_EnabledCaps |= bit;
        glEnable(glCap);
    }
    else
    {
        m_EnabledCaps &= ~bit;
        glDisable(glCap);
    }
}

void ApiGLES::UseProgram(GLuint program, uint32_t hasTessellation)
{
    m_CurrentProgram = program;
    m_CurrentProgramHasTessellation = hasTessellation;
    glUseProgram(program);
}

void ApiGLES::SelectTextureUnit(int unit)
{
    m_ActiveTextureUnit = unit;
    glActiveTexture(GL_TEXTURE0 + (GLenum)unit);
}

void ApiGLES::BindTextureOnActiveUnit(GLuint texture, TextureDimension dimension)
{
    const uint32_t target = translate.GetTextureTarget(dimension);
    if (!ApiStateGLESIsValidEnum(target, "the texture dimension"))
        return;
    m_TextureBindings[m_ActiveTextureUnit] = texture;
    m_TextureDimensions[m_ActiveTextureUnit] = dimension;
    glBindTexture(target, texture);
}

void ApiGLES::BindSampler(int unit, GLuint sampler)
{
    if (unit < 0 || unit >= gl::kMaxTextureUnits || (m_CacheValid && m_SamplerBindings[unit] == sampler))
        return;
    m_SamplerBindings[unit] = sampler;
    glBindSampler((GLuint)unit, sampler);
}

GLenum ApiGLES::BindMemoryBuffer(GLuint buffer, gl::BufferTarget target)
{
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    if (!caps.bindBuffersToOwnTarget)
        target = (gl::BufferTarget)caps.memoryBufferTarget;
    const GLenum glTarget = translate.GetBufferTarget(target);
    if (target >= gl::kBufferTargetSingleBindingCount)
        return glTarget;
    if (m_CacheValid && m_BufferBindings[target] == buffer)
        return glTarget;
    m_BufferBindings[target] = buffer;
    glBindBuffer(glTarget, buffer);
    return glTarget;
}

void ApiGLES::UnbindMemoryBuffer(gl::BufferTarget target)
{
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    if (!caps.bindBuffersToOwnTarget)
        target = (gl::BufferTarget)caps.memoryBufferTarget;
    if (target < gl::kBufferTargetSingleBindingCount)
        m_BufferBindings[target] = 0;
    glBindBuffer(translate.GetBufferTarget(target), 0);
}

void ApiGLES::BindElementArrayBufferNow(GLuint buffer)
{
    m_BufferBindings[gl::kElementArrayBuffer] = buffer;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    if (m_VertexInputDirtyFlags != nullptr)
        *m_VertexInputDirtyFlags |= 7;
}

void ApiGLES::BindDrawIndirectBuffer(GLuint buffer)
{
    if (m_CacheValid && m_BufferBindings[gl::kDrawIndirectBuffer] == buffer)
        return;
    m_BufferBindings[gl::kDrawIndirectBuffer] = buffer;
    glBindBuffer(GL_DRAW_INDIRECT_BUFFER, buffer);
}

namespace
{
    template <int Count>
    bool InRange(int index) { return index >= 0 && index < Count; }
}

void ApiGLES::BindUniformBuffer(int index, GLuint buffer)
{
    if (!InRange<gl::kMaxUniformBufferBindings>(index))
        return;
    GLuint& entry = m_IndexedBufferBindings[IndexedBase(GL_UNIFORM_BUFFER) + index];
    if (m_CacheValid && entry == buffer)
        return;
    entry = buffer;
    glBindBufferBase(GL_UNIFORM_BUFFER, (GLuint)index, buffer);
}

void ApiGLES::BindTransformFeedbackBuffer(int index, GLuint buffer)
{
    if (!InRange<gl::kMaxTransformFeedbackBufferBindings>(index))
        return;
    GLuint& entry = m_IndexedBufferBindings[IndexedBase(GL_TRANSFORM_FEEDBACK_BUFFER) + index];
    if (m_CacheValid && entry == buffer)
        return;
    entry = buffer;
    glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, (GLuint)index, buffer);
}

void ApiGLES::BindShaderStorageBuffer(int index, GLuint buffer)
{
    if (!InRange<gl::kMaxShaderStorageBufferBindings>(index))
        return;
    GLuint& entry = m_IndexedBufferBindings[IndexedBase(GL_SHADER_STORAGE_BUFFER) + index];
    if (m_CacheValid && entry == buffer)
        return;
    entry = buffer;
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, (GLuint)index, buffer);
}

void ApiGLES::BindAtomicCounterBuffer(int index, GLuint buffer)
{
    if (!InRange<gl::kMaxAtomicCounterBufferBindings>(index))
        return;
    GLuint& entry = m_IndexedBufferBindings[IndexedBase(GL_ATOMIC_COUNTER_BUFFER) + index];
    if (m_CacheValid && entry == buffer)
        return;
    entry = buffer;
    glBindBufferBase(GL_ATOMIC_COUNTER_BUFFER, (GLuint)index, buffer);
}

void ApiGLES::BindVertexArray(GLuint vertexArray)
{
    if (m_CacheValid && m_VertexArrayBinding == vertexArray)
        return;
    m_VertexArrayBinding = vertexArray;
    glBindVertexArray(vertexArray);
}

GLuint ApiGLES::CreateVertexArray()
{
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    return vertexArray;
}

void ApiGLES::DeleteVertexArray(GLuint& vertexArray)
{
    glDeleteVertexArrays(1, &vertexArray);
    vertexArray = 0;
}

bool ApiGLES::IsVertexArray(GLuint vertexArray) const
{
    return glIsVertexArray != nullptr && glIsVertexArray(vertexArray) == GL_TRUE;
}

void ApiGLES::EnableVertexArrayAttrib(GLuint location, GLuint buffer, gl::VertexArrayAttribKind kind, GLint componentCount,
                                      VertexChannelFormat format, GLsizei stride, const void* pointerOrOffset)
{
    if (location >= (GLuint)gl::kMaxVertexAttributes)
        return;
    const uint32_t bit = 1u << location;
    if (!m_CacheValid || (m_EnabledAttributes & bit) == 0)
    {
        m_EnabledAttributes |= bit;
        glEnableVertexAttribArray(location);
    }
    VertexArray record;
    record.pointer = (uint64_t)(uintptr_t)pointerOrOffset;
    record.stride = stride;
    record.buffer = buffer;
    record.packed = (uint8_t)(TranslateGLES::VertexArrayKindBitfield(kind) | TranslateGLES::VertexArraySizeBitfield(componentCount)
                              | TranslateGLES::VertexArrayTypeBitfield(format));
    if (m_CacheValid && m_VertexArrays[location] == record)
        return;
    m_VertexArrays[location] = record;
    const GLenum type = translate.VertexType(format);
    if (!m_CacheValid || m_BufferBindings[gl::kArrayBuffer] != buffer)
    {
        m_BufferBindings[gl::kArrayBuffer] = buffer;
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
    }
    switch (kind)
    {
        case gl::kVertexArrayAttribFloat: glVertexAttribPointer(location, componentCount, type, GL_FALSE, stride, pointerOrOffset); break;
        case gl::kVertexArrayAttribNormalized: glVertexAttribPointer(location, componentCount, type, GL_TRUE, stride, pointerOrOffset); break;
        case gl::kVertexArrayAttribInteger: glVertexAttribIPointer(location, componentCount, type, stride, pointerOrOffset); break;
        case gl::kVertexArrayAttribLong:
            if (glVertexAttribLPointer != nullptr)
                glVertexAttribLPointer(location, componentCount, type, stride, pointerOrOffset);
            break;
    }
}

void ApiGLES::DisableVertexArrayAttrib(GLuint location)
{
    if (location >= (GLuint)gl::kMaxVertexAttributes)
        return;
    const uint32_t bit = 1u << location;
    if (m_CacheValid && (m_EnabledAttributes & bit) == 0)
        return;
    m_EnabledAttributes &= ~bit;
    glDisableVertexAttribArray(location);
}

void ApiGLES::SetPatchVertices(int count)
{
    if (m_CacheValid && m_PatchVertices == count)
        return;
    m_PatchVertices = count;
    if (glPatchParameteri != nullptr)
        glPatchParameteri(GL_PATCH_VERTICES, count);
}

void ApiGLES::BindStencilState(const GfxStencilState* state, int reference)
{
    if (state == nullptr || (m_CacheValid && m_StencilState == state && m_StencilReference == reference))
        return;
    m_StencilState = state;
    m_StencilReference = reference;
    if (state->stencilEnable)
        Enable(gl::kStencilTest);
    else
        Disable(gl::kStencilTest);
    // Every level this layer runs on (ES 2.0 and up, desktop core) has separate faces.
    const uint32_t front[4] = { translate.Func(state->stencilFuncFront), translate.StencilOperation(state->stencilFailOpFront),
                                translate.StencilOperation(state->stencilZFailOpFront), translate.StencilOperation(state->stencilPassOpFront) };
    const uint32_t back[4] = { translate.Func(state->stencilFuncBack), translate.StencilOperation(state->stencilFailOpBack),
                               translate.StencilOperation(state->stencilZFailOpBack), translate.StencilOperation(state->stencilPassOpBack) };
    for (int i = 0; i < 4; ++i)
        if (!ApiStateGLESIsValidEnum(front[i], "a stencil function or operation") || !ApiStateGLESIsValidEnum(back[i], "a stencil function or operation"))
            return;
    glStencilFuncSeparate(GL_FRONT, front[0], reference, state->readMask);
    glStencilOpSeparate(GL_FRONT, front[1], front[2], front[3]);
    glStencilFuncSeparate(GL_BACK, back[0], reference, state->readMask);
    glStencilOpSeparate(GL_BACK, back[1], back[2], back[3]);
    glStencilMask(state->writeMask);
}

void ApiGLES::SetPolygonMode(bool wireframe)
{
    if (!GetGraphicsCaps().gles.hasPolygonMode || glPolygonMode == nullptr)
        return;
    const uint8_t mode = wireframe ? 1 : 0;
    if (m_CacheValid && m_PolygonMode == mode)
        return;
    m_PolygonMode = mode;
    if (wireframe)
    {
        Enable(gl::kPolygonOffsetLine);
        glPolygonMode(GL_FRONT_AND_BACK, kGL_LINE);
    }
    else
    {
        Disable(gl::kPolygonOffsetLine);
        glPolygonMode(GL_FRONT_AND_BACK, kGL_FILL);
    }
}

void ApiGLES::SetCullMode(CullMode mode)
{
    if (m_CacheValid && m_CullMode == mode)
        return;
    m_CullMode = mode;
    if (mode == kCullOff)
        Disable(gl::kCullFace);
    else if (mode == kCullFront || mode == kCullBack)
    {
        glCullFace(mode == kCullFront ? GL_FRONT : GL_BACK);
        Enable(gl::kCullFace);
    }
}

void ApiGLES::BindFramebuffer(gl::FramebufferTarget target, GLuint framebuffer)
{
    if (m_FramebufferBindings[target] == framebuffer)
        return;
    const GLenum glTarget = translate.FramebufferTarget(target);
    if (glTarget == GL_FRAMEBUFFER)
        m_FramebufferBindings[gl::kDrawFramebuffer] = m_FramebufferBindings[gl::kReadFramebuffer] = framebuffer;
    else
        m_FramebufferBindings[target] = framebuffer;
    glBindFramebuffer(glTarget, framebuffer);
}

void ApiGLES::InvalidateIndexedBindings(GLenum target, int first, int count)
{
    for (int i = 0; i < count; ++i)
    {
        m_IndexedBufferBindings[first + i] = kUnknown;
        glBindBufferBase(target, (GLuint)i, 0);
    }
}

void ApiGLES::Invalidate(GLuint defaultFramebuffer, GLuint defaultVertexArray)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GraphicsCapsGLES& gles = caps.gles;
    const int level = gles.featureLevel;

    // 1.
    m_OwnerContext = ZuvevGetCurrentContextEAGL();
    m_OwnerThread = Thread::GetCurrentThreadID();
    m_CacheValid = false;
    m_EnabledCaps = 0;

    // 2.
    Disable(gl::kDepthTest);
    Disable(gl::kBlend);
    Disable(gl::kStencilTest);
    Disable(gl::kPolygonOffsetFill);
    Disable(gl::kScissorTest);
    if (gles.hasSRGBWriteControl)
        Disable(gl::kFramebufferSRGB);
    Enable(gl::kDither);
    if (IsGfxLevelCore(level) && caps.hasMultiSample)
        Enable(gl::kMultisample);
    if (gles.hasSeamlessCubemap)
        Enable(gl::kTextureCubeMapSeamless);

    // 3.
    glDepthFunc(GL_NEVER);
    glDepthMask(GL_FALSE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
    glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    for (GLenum face : { GL_FRONT, GL_BACK })
    {
        glStencilFuncSeparate(face, GL_ALWAYS, 0, 0xFF);
        glStencilOpSeparate(face, GL_KEEP, GL_KEEP, GL_KEEP);
    }
    glStencilMask(0xFF);
    m_StencilState = nullptr;

    // 4.
    SetCullMode(kCullBack);
    glFrontFace(GL_CW);
    if (gles.hasPolygonMode)
        SetPolygonMode(false);

    // 5.
    const int units = std::min(caps.maxTexUnits, (int)gl::kMaxTextureUnits);
    for (GLuint& sampler : m_SamplerBindings)
        sampler = kUnknown;
    if (gles.hasSamplerObjects)
        for (int unit = 0; unit < units; ++unit)
        {
            m_SamplerBindings[unit] = 0;
            glBindSampler((GLuint)unit, 0);
        }

    // 6.
    for (GLuint& binding : m_BufferBindings)
        binding = kUnknown;
    m_BufferBindings[gl::kArrayBuffer] = m_BufferBindings[gl::kElementArrayBuffer] = 0;
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    auto unbind = [this](gl::BufferTarget target) {
        m_BufferBindings[target] = 0;
        glBindBuffer(translate.GetBufferTarget(target), 0);
    };
    if (gles.hasQueryBufferObject)
        unbind(gl::kQueryBuffer);
    if (gles.hasIndirectParameters)
        unbind(gl::kParameterBuffer);
    if (gles.hasDrawIndirect)
        unbind(gl::kDrawIndirectBuffer);
    if (gles.hasCopyBuffer)
    {
        unbind(gl::kCopyReadBuffer);
        unbind(gl::kCopyWriteBuffer);
    }

    // 7-9.
    if (gles.hasUniformBuffer)
        InvalidateIndexedBindings(GL_UNIFORM_BUFFER, IndexedBase(GL_UNIFORM_BUFFER), std::min(gles.maxUniformBufferBindings, (int)gl::kMaxUniformBufferBindings));
    m_PatchVertices = -1;
    if (gles.maxTransformFeedbackBuffers > 0)
        InvalidateIndexedBindings(GL_TRANSFORM_FEEDBACK_BUFFER, IndexedBase(GL_TRANSFORM_FEEDBACK_BUFFER),
                                  std::min(gles.maxTransformFeedbackBuffers, (int)gl::kMaxTransformFeedbackBufferBindings));
    if (caps.hasComputeShaders)
    {
        InvalidateIndexedBindings(GL_SHADER_STORAGE_BUFFER, IndexedBase(GL_SHADER_STORAGE_BUFFER),
                                  std::min(gles.maxShaderStorageBufferBindings, (int)gl::kMaxShaderStorageBufferBindings));
        InvalidateIndexedBindings(GL_ATOMIC_COUNTER_BUFFER, IndexedBase(GL_ATOMIC_COUNTER_BUFFER),
                                  std::min(gles.maxAtomicCounterBufferBindings, (int)gl::kMaxAtomicCounterBufferBindings));
        unbind(gl::kDispatchIndirectBuffer);
    }

    // 10.
    m_CurrentProgram = 0;
    m_CurrentProgramHasTessellation = 0;
    glUseProgram(0);

    // 11.
    m_ActiveTextureUnit = -1;
    for (int unit = units - 1; unit >= 0; --unit)
        BindTexture(unit, 0, kTexDim2D);

    // 12.
    if (!IsGfxLevelES2(level))
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    // 13.
    m_FramebufferBindings[gl::kDrawFramebuffer] = kUnknown;
    BindFramebuffer(gl::kDrawFramebuffer, defaultFramebuffer);
    m_FramebufferBindings[gl::kReadFramebuffer] = kUnknown;
    BindFramebuffer(gl::kReadFramebuffer, 0);

    // 14.
    m_DefaultVertexArray = defaultVertexArray;
    if (gles.useDefaultVertexArray)
    {
        m_VertexArrayBinding = kUnknown;
        BindVertexArray(defaultVertexArray);
    }

    // 15.
    const int attributes = std::min(gles.maxVertexAttributes, (int)gl::kMaxVertexAttributes);
    for (int location = 0; location < attributes; ++location)
        glDisableVertexAttribArray((GLuint)location);
    m_EnabledAttributes = 0;
    for (VertexArray& record : m_VertexArrays)
        record = VertexArray();

    // 16.
    m_CacheValid = true;
}

GLenum ApiGLES::Topology(GfxPrimitiveType type) const
{
    return m_CurrentProgramHasTessellation != 0 ? GL_PATCHES : translate.Topology(type);
}

void ApiGLES::DrawArrays(GfxPrimitiveType type, GLint first, GLsizei count, GLsizei instanceCount)
{
    const GLenum mode = Topology(type);
    if (!ApiStateGLESIsValidEnum(mode, "the primitive type"))
        return;
    if (instanceCount > 1 && GetGraphicsCaps().hasInstancing)
        glDrawArraysInstanced(mode, first, count, instanceCount);
    else
        glDrawArrays(mode, first, count);
}

void ApiGLES::DrawElements(GfxPrimitiveType type, const void* indices, GLsizei count, GLint baseVertex, GLsizei instanceCount)
{
    const GLenum mode = Topology(type);
    if (!ApiStateGLESIsValidEnum(mode, "the primitive type"))
        return;
    const bool instanced = instanceCount > 1 && GetGraphicsCaps().hasInstancing;
    // Without base-vertex draws the caller offsets the attributes instead.
    AssertMsg(baseVertex == 0 || GetGraphicsCaps().gles.hasDrawBaseVertex, "DrawElements: a base vertex without base-vertex draws");
    if (baseVertex != 0 && GetGraphicsCaps().gles.hasDrawBaseVertex)
    {
        if (instanced)
            glDrawElementsInstancedBaseVertex(mode, count, GL_UNSIGNED_SHORT, indices, instanceCount, baseVertex);
        else
            glDrawElementsBaseVertex(mode, count, GL_UNSIGNED_SHORT, indices, baseVertex);
    }
    else if (instanced)
        glDrawElementsInstanced(mode, count, GL_UNSIGNED_SHORT, indices, instanceCount);
    else
        glDrawElements(mode, count, GL_UNSIGNED_SHORT, indices);
}

void ApiGLES::DrawCapture(GfxPrimitiveType type, GLsizei count)
{
    const GLenum mode = translate.Topology(type);
    if (!ApiStateGLESIsValidEnum(mode, "the primitive type"))
        return;
    glBeginTransformFeedback(mode);
    DrawArrays(type, 0, count, 1);
    glEndTransformFeedback();
}

void ApiGLES::DrawIndirect(GfxPrimitiveType type, intptr_t bufferOffset)
{
    const GLenum mode = translate.Topology(type);
    if (!ApiStateGLESIsValidEnum(mode, "the primitive type"))
        return;
    glDrawArraysIndirect(mode, reinterpret_cast<const void*>(bufferOffset));
}

void ApiGLES::Clear(GLbitfield mask, const float color[4], float depth, int stencil)
{
    if ((mask & GL_COLOR_BUFFER_BIT) != 0)
        glClearColor(color[0], color[1], color[2], color[3]);
    if ((mask & GL_DEPTH_BUFFER_BIT) != 0)
    {
        if (GetGraphicsCaps().gles.hasClearDepthf)
            glClearDepthf(depth);
        else if (glClearDepth != nullptr)
            glClearDepth((double)depth);
    }
    if ((mask & GL_STENCIL_BUFFER_BIT) != 0)
        glClearStencil(stencil);
    glClear(mask);
}
