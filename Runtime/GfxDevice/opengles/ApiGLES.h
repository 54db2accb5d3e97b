#pragma once
// The OpenGL ES API layer: every GL call of the GLES back-end goes through an
// ApiGLES. It holds the table of GL entry points resolved once when the
// device starts (per device level and reported extension), a cache of the GL
// state the back-end changes most, whose cached operations skip calls that
// would set what the driver already has, and thin wrappers around GL objects.
// `gGL` designates the object in use; code that is not handed one reaches GL
// through it.
//
// The cache is trusted only after a full invalidation (Invalidate), which
// resynchronises it with the driver; before that every cached operation
// reaches GL. Code that changes GL state behind the cache's back must
// invalidate it.
//
// Threads: the thread that owns the device's GL context (the main thread).
// Nothing here locks or checks the calling thread.

#include <cstdint>
#include <string>

#include "Platform/Device/ShellContextGLES.h"
#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/opengles/ApiConstantsGLES.h"
#include "Runtime/GfxDevice/opengles/IncludesGLES.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Threads/Thread.h"

class ApiGLES;
class DebugGLES;
class TranslateGLES;
class GfxContextGLES;
struct GfxStencilState;

extern ApiGLES* gGL;

namespace gles
{
    // The address of a GL entry point in the running program (its own symbol
    // table, opened once on first use), or null.
    void* GetProcAddress(const char* name);
    void* GetProcAddress_core(const char* name);

    // How the loader resolves a name: `extension` is true for the names of an
    // extension the driver reports (the driver is asked for those only). The
    // default looks core names up in the program and extension names in the
    // program, then through the driver. Tests install one that hides names or
    // supplies entry points; null restores the default.
    typedef void* ProcAddressLookup(const char* name, bool extension);
    void SetProcAddressLookup(ProcAddressLookup* lookup);
    void* LookUpProcAddress(const char* name, bool extension);
}

class ApiGLES
{
public:
    ApiGLES();
    ~ApiGLES();
    ApiGLES(const ApiGLES&) = delete;
    ApiGLES& operator=(const ApiGLES&) = delete;

    // Brings the object up for a device: owner context, gGL, loading,
    // capability detection (which may lower `level`), translation tables,
    // render-texture format support, the debug layer when asked for.
    void Init(GfxContextGLES* context, GfxDeviceLevelGL& level);
    // Fills the entry-point table for the level. Never fails: a missing entry
    // point leaves its slot null (capability detection then sets no
    // capability that needs it).
    void Load(GfxDeviceLevelGL level);

    // False for every name with the command-line option "no-extensions".
    bool QueryExtension(const char* extension) const;
    // The whole extension list; on ES 3.x and desktop levels each name
    // follows a space.
    std::string GetExtensionString() const;
    const char* GetDriverString(gl::DriverQuery query) const;
    // glGetIntegerv of the name; 0 when the driver writes nothing.
    int QueryCap(GLenum name) const;
    void Submit(gl::SubmitMode mode);
    // Object labels, only with "GL_EXT_debug_label"; otherwise nothing.
    void DebugLabel(gl::ObjectType type, GLuint name, GLsizei length, const char* label);
    void GetDebugLabel(gl::ObjectType type, GLuint name, GLsizei bufferSize, GLsizei* length, char* label);

    // ---- cached state (each: a compare and at most one GL call, no allocation)
    void Enable(gl::EnabledCap cap)
    {
        if (!m_CacheValid || (m_EnabledCaps & (uint64_t(1) << cap)) == 0)
            SetCap(cap, true);
    }
    void Disable(gl::EnabledCap cap)
    {
        if (!m_CacheValid || (m_EnabledCaps & (uint64_t(1) << cap)) != 0)
            SetCap(cap, false);
    }
    bool IsEnabled(gl::EnabledCap cap) const { return (m_EnabledCaps & (uint64_t(1) << cap)) != 0; }
    void BindProgram(GLuint program, uint32_t hasTessellation = 0)
    {
        if (!m_CacheValid || m_CurrentProgram != program)
            UseProgram(program, hasTessellation);
    }
    GLuint GetCurrentProgram() const { return m_CurrentProgram; }
    void ActiveTextureUnit(int unit)
    {
        if (!m_CacheValid || m_ActiveTextureUnit != unit)
            SelectTextureUnit(unit);
    }
    int GetActiveTextureUnit() const { return m_ActiveTextureUnit; }
    void BindTexture(int unit, GLuint texture, TextureDimension dimension)
    {
        ActiveTextureUnit(unit);
        BindTexture(texture, dimension);
    }
    // Binds on the active unit.
    void BindTexture(GLuint texture, TextureDimension dimension)
    {
        const int unit = m_ActiveTextureUnit;
        if (unit >= 0 && unit < gl::kMaxTextureUnits && (!m_CacheValid || m_TextureBindings[unit] != texture))
            BindTextureOnActiveUnit(texture, dimension);
    }
    GLuint GetBoundTexture(int unit) const { return m_TextureBindings[unit]; }
    void BindSampler(int unit, GLuint sampler);
    // Binds for data transfer and answers the GL target used: the capability
    // record's memory target unless buffers bind to their own target.
    GLenum BindMemoryBuffer(GLuint buffer, gl::BufferTarget target);
    // Always calls GL.
    void UnbindMemoryBuffer(gl::BufferTarget target);
    // A real call marks the device's vertex input stale (SetVertexInputDirtyFlags).
    void BindElementArrayBuffer(GLuint buffer)
    {
        if (!m_CacheValid || m_BufferBindings[gl::kElementArrayBuffer] != buffer)
            BindElementArrayBufferNow(buffer);
    }
    void BindDrawIndirectBuffer(GLuint buffer);
    void BindUniformBuffer(int index, GLuint buffer);
    void BindTransformFeedbackBuffer(int index, GLuint buffer);
    void BindShaderStorageBuffer(int index, GLuint buffer);
    void BindAtomicCounterBuffer(int index, GLuint buffer);
    GLuint GetBufferBinding(gl::BufferTarget target) const { return m_BufferBindings[target]; }
    void BindVertexArray(GLuint vertexArray);
    GLuint CreateVertexArray();
    void DeleteVertexArray(GLuint& vertexArray);
    bool IsVertexArray(GLuint vertexArray) const;
    void EnableVertexArrayAttrib(GLuint location, GLuint buffer, gl::VertexArrayAttribKind kind, GLint componentCount,
                                 VertexChannelFormat format, GLsizei stride, const void* pointerOrOffset);
    void DisableVertexArrayAttrib(GLuint location);
    void SetPatchVertices(int count);
    // The record is compared by address, with the reference value.
    void BindStencilState(const GfxStencilState* state, int reference);
    void SetPolygonMode(bool wireframe);
    void SetCullMode(CullMode mode);
    GLuint GetFramebufferBinding(gl::FramebufferTarget target) const { return m_FramebufferBindings[target]; }
    void BindFramebuffer(gl::FramebufferTarget target, GLuint framebuffer);

    // Full invalidation: brings driver and cache to the known state and
    // validates the cache, binding the context's default framebuffer for
    // drawing and (where a default vertex array is used) its vertex array.
    // The form with the context is defined with GfxContextGLES.
    void Invalidate(GfxContextGLES& context);
    void Invalidate(GLuint defaultFramebuffer, GLuint defaultVertexArray);
    bool IsCacheValid() const { return m_CacheValid; }

    void DrawArrays(GfxPrimitiveType type, GLint first, GLsizei count, GLsizei instanceCount);
    // Indices are 16-bit; a base vertex is passed only where the driver takes one.
    void DrawElements(GfxPrimitiveType type, const void* indices, GLsizei count, GLint baseVertex, GLsizei instanceCount);
    void DrawCapture(GfxPrimitiveType type, GLsizei count);
    void DrawIndirect(GfxPrimitiveType type, intptr_t bufferOffset);
    // Sets the clear values of the buffers in the mask and clears; the write
    // masks are the caller's.
    void Clear(GLbitfield mask, const float color[4], float depth, int stencil);

    // The device state's dirty word whose three low bits a real element-array
    // bind sets (the bound vertex array owns that binding). Null: none.
    void SetVertexInputDirtyFlags(uint32_t* flags) { m_VertexInputDirtyFlags = flags; }

    ZuvevEAGLContext GetOwnerContext() const { return m_OwnerContext; }
    ThreadId GetOwnerThread() const { return m_OwnerThread; }

    // One attribute location's pointer set-up, as last issued.
    struct VertexArray
    {
        uint64_t pointer = 0;  // client pointer or buffer offset
        int32_t stride = 0;
        GLuint buffer = 0;
        uint8_t packed = 0;  // kind, component count and type bits (TranslateGLES)
        bool operator==(const VertexArray& o) const { return pointer == o.pointer && stride == o.stride && buffer == o.buffer && packed == o.packed; }
    };

#include "Runtime/GfxDevice/opengles/ApiGLESObjectMembers.h"

    // ---- the entry-point table (public: the wrappers and tests read it)
#define GLES_CORE_SLOT(type, name) type name = nullptr;
#define GLES_SLOT(type, name) type name = nullptr;
#include "Runtime/GfxDevice/opengles/ApiGLESSlots.h"
#undef GLES_SLOT
#undef GLES_CORE_SLOT

private:
    friend class DebugGLES;
    TranslateGLES* m_OwnedTranslate;
    DebugGLES* m_OwnedDebug;

public:
    // Everything else reads the translator and the debug layer through these.
    TranslateGLES& translate;
    DebugGLES& debug;

private:
    // The calls behind the cached operations above, made once the cache says
    // the driver differs.
    void SetCap(gl::EnabledCap cap, bool enable);
    void UseProgram(GLuint program, uint32_t hasTessellation);
    void SelectTextureUnit(int unit);
    void BindTextureOnActiveUnit(GLuint texture, TextureDimension dimension);
    void BindElementArrayBufferNow(GLuint buffer);
    GLenum Topology(GfxPrimitiveType type) const;
    // Calls visit with each name of the indexed extension list until it answers true.
    template <typename Visit>
    bool ForEachIndexedExtension(Visit visit) const;
    void InvalidateIndexedBindings(GLenum target, int first, int count);

    GLuint m_CurrentProgram = 0;
    uint32_t m_CurrentProgramHasTessellation = 0;
    GLuint m_FramebufferBindings[gl::kFramebufferTargetCount] = {};
    GLuint m_BufferBindings[gl::kBufferTargetSingleBindingCount] = {};
    GLuint m_IndexedBufferBindings[gl::kIndexedBufferBindingCount] = {};
    GLuint m_VertexArrayBinding = 0;
    VertexArray m_VertexArrays[gl::kMaxVertexAttributes];
    GLuint m_DefaultVertexArray = 0;
    uint32_t m_EnabledAttributes = 0;
    int m_CullMode = 0;
    int m_PatchVertices = 0;
    const GfxStencilState* m_StencilState = nullptr;
    int m_StencilReference = 0;
    uint64_t m_EnabledCaps = 0;
    uint8_t m_PolygonMode = 0;  // 1 lines, 0 fill
    int m_ActiveTextureUnit = 0;
    GLuint m_TextureBindings[gl::kMaxTextureUnits] = {};
    TextureDimension m_TextureDimensions[gl::kMaxTextureUnits];
    GLuint m_SamplerBindings[gl::kMaxTextureUnits] = {};
    uint32_t* m_VertexInputDirtyFlags = nullptr;

    ZuvevEAGLContext m_OwnerContext = nullptr;
    ThreadId m_OwnerThread = ThreadId();
    bool m_CacheValid = false;
};
