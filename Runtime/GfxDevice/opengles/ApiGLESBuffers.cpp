// ApiGLES's buffer-object wrappers.
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    const GLenum kSingleBindingTargets[gl::kBufferTargetSingleBindingCount] = {
        GL_ELEMENT_ARRAY_BUFFER, GL_ARRAY_BUFFER, GL_COPY_WRITE_BUFFER, GL_COPY_READ_BUFFER, GL_PIXEL_PACK_BUFFER,
        GL_PIXEL_UNPACK_BUFFER, GL_DISPATCH_INDIRECT_BUFFER, GL_DRAW_INDIRECT_BUFFER, kGL_PARAMETER_BUFFER, kGL_QUERY_BUFFER,
    };
}

GLuint ApiGLES::CreateBuffer(gl::BufferTarget target, GLsizeiptr size, const void* data, GLenum usage)
{
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    const GLenum glTarget = BindMemoryBuffer(buffer, target);
    glBufferData(glTarget, size, data, usage);
    return buffer;
}

GLuint ApiGLES::RecreateBuffer(GLuint buffer, gl::BufferTarget target, GLsizeiptr size, const void* data, GLenum usage)
{
    const GLenum glTarget = BindMemoryBuffer(buffer, target);
    glBufferData(glTarget, size, data, usage);
    if (GetGraphicsCaps().gles.unbindAfterBufferOperation)
        UnbindMemoryBuffer(target);
    return buffer;
}

void ApiGLES::UploadBufferSubData(GLuint buffer, gl::BufferTarget target, GLintptr offset, GLsizeiptr size, const void* data)
{
    const GLenum glTarget = BindMemoryBuffer(buffer, target);
    glBufferSubData(glTarget, offset, size, data);
    if (GetGraphicsCaps().gles.unbindAfterBufferOperation)
        UnbindMemoryBuffer(target);
}

void* ApiGLES::MapBuffer(GLuint buffer, gl::BufferTarget target, GLintptr offset, GLsizeiptr size, GLbitfield access)
{
    const GLenum glTarget = BindMemoryBuffer(buffer, target);
    void* mapped = glMapBufferRange != nullptr ? glMapBufferRange(glTarget, offset, size, access) : nullptr;
    if (GetGraphicsCaps().gles.unbindAfterBufferOperation)
        UnbindMemoryBuffer(target);
    return mapped;
}

void ApiGLES::UnmapBuffer(GLuint buffer, gl::BufferTarget target)
{
    const GLenum glTarget = BindMemoryBuffer(buffer, target);
    if (glUnmapBuffer != nullptr)
        glUnmapBuffer(glTarget);
    if (GetGraphicsCaps().gles.unbindAfterBufferOperation)
        UnbindMemoryBuffer(target);
}

void ApiGLES::FlushBuffer(GLuint buffer, gl::BufferTarget target, GLintptr offset, GLsizeiptr size)
{
    const GLenum glTarget = BindMemoryBuffer(buffer, target);
    if (glFlushMappedBufferRange != nullptr)
        glFlushMappedBufferRange(glTarget, offset, size);
    if (GetGraphicsCaps().gles.unbindAfterBufferOperation)
        UnbindMemoryBuffer(target);
}

void ApiGLES::CopyBufferSubData(GLuint source, GLuint destination, GLintptr srcOffset, GLintptr dstOffset, GLsizeiptr size)
{
    BindMemoryBuffer(destination, gl::kCopyWriteBuffer);
    if (!m_CacheValid || m_BufferBindings[gl::kCopyReadBuffer] != source)
    {
        m_BufferBindings[gl::kCopyReadBuffer] = source;
        glBindBuffer(GL_COPY_READ_BUFFER, source);
    }
    glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, srcOffset, dstOffset, size);
    if (GetGraphicsCaps().gles.unbindAfterBufferOperation)
        UnbindMemoryBuffer(gl::kCopyWriteBuffer);
}

void ApiGLES::ClearBuffer(GLuint buffer, gl::BufferTarget target)
{
    const GLenum glTarget = BindMemoryBuffer(buffer, target);
    if (glClearBufferData != nullptr)
    {
        const GLuint zero = 0;
        glClearBufferData(glTarget, GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT, &zero);
    }
    if (GetGraphicsCaps().gles.unbindAfterBufferOperation)
        UnbindMemoryBuffer(target);
}

void ApiGLES::ClearBufferSubData(GLuint buffer, gl::BufferTarget target, GLintptr offset, GLsizeiptr size)
{
    if (size <= 0)
        return;
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    const GLenum glTarget = BindMemoryBuffer(buffer, target);
    if (caps.hasClearBufferObject && glClearBufferSubData != nullptr)
    {
        const GLuint zero = 0;
        glClearBufferSubData(glTarget, GL_R32UI, offset, size, GL_RED_INTEGER, GL_UNSIGNED_INT, &zero);
    }
    else if (caps.hasMapBufferRange && glMapBufferRange != nullptr)
    {
        // Only the range is invalidated: the rest of the buffer keeps its data.
        void* mapped = glMapBufferRange(glTarget, offset, size, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
        if (mapped != nullptr)
        {
            std::memset(mapped, 0, (size_t)size);
            glUnmapBuffer(glTarget);
        }
    }
    else
    {
        std::vector<unsigned char> zeros((size_t)size, 0);
        glBufferSubData(glTarget, offset, size, zeros.data());
    }
    if (caps.unbindAfterBufferOperation)
        UnbindMemoryBuffer(target);
}

void ApiGLES::DeleteBuffer(GLuint& buffer)
{
    if (buffer == 0 || buffer == 0xFFFFFFFFu)
        return;
    const GraphicsCaps& allCaps = GetGraphicsCaps();
    const GraphicsCapsGLES& caps = allCaps.gles;
    const bool targetInUse[gl::kBufferTargetSingleBindingCount] = {
        true, true, caps.hasCopyBuffer, caps.hasCopyBuffer, false, false,
        allCaps.hasComputeShaders, caps.hasDrawIndirect, caps.hasIndirectParameters, caps.hasQueryBufferObject,
    };
    for (int target = 0; target < gl::kBufferTargetSingleBindingCount; ++target)
    {
        if (!targetInUse[target] || m_BufferBindings[target] != buffer)
            continue;
        m_BufferBindings[target] = 0;
        glBindBuffer(kSingleBindingTargets[target], 0);
        if (target == gl::kElementArrayBuffer && m_VertexInputDirtyFlags != nullptr)
            *m_VertexInputDirtyFlags |= 7;
    }
    struct IndexedRange { GLenum target; int first; int count; };
    const IndexedRange ranges[] = {
        { GL_UNIFORM_BUFFER, 0, gl::kMaxUniformBufferBindings },
        { GL_TRANSFORM_FEEDBACK_BUFFER, gl::kMaxUniformBufferBindings, gl::kMaxTransformFeedbackBufferBindings },
        { GL_SHADER_STORAGE_BUFFER, gl::kMaxUniformBufferBindings + gl::kMaxTransformFeedbackBufferBindings,
          gl::kMaxShaderStorageBufferBindings },
        { GL_ATOMIC_COUNTER_BUFFER,
          gl::kMaxUniformBufferBindings + gl::kMaxTransformFeedbackBufferBindings + gl::kMaxShaderStorageBufferBindings,
          gl::kMaxAtomicCounterBufferBindings },
    };
    for (const IndexedRange& range : ranges)
    {
        for (int i = 0; i < range.count; ++i)
        {
            if (m_IndexedBufferBindings[range.first + i] != buffer)
                continue;
            m_IndexedBufferBindings[range.first + i] = 0;
            glBindBufferBase(range.target, i, 0);
        }
    }
    glDeleteBuffers(1, &buffer);
    buffer = 0xFFFFFFFFu;
}
