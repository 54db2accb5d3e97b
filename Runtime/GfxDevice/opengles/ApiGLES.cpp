#include "Runtime/GfxDevice/opengles/ApiGLES.h"

#include <cstring>

#include "Platform/EGL/PlatformEGL.h"
#include "Runtime/GfxDevice/opengles/CapsGLES.h"
#include "Runtime/GfxDevice/opengles/DebugGLES.h"
#include "Runtime/GfxDevice/opengles/TranslateGLES.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Utilities/Argv.h"

ApiGLES* gGL = nullptr;

namespace
{
    gles::ProcAddressLookup* s_Lookup = nullptr;

    void* DefaultLookup(const char* name, bool extension)
    {
        void* address = gles::GetProcAddress(name);
        if (address == nullptr && extension)
            address = egl::GetExtensionProcAddress(name);
        return address;
    }
}

namespace gles
{
    void* GetProcAddress(const char* name) { return egl::GetCoreProcAddress(name); }
    void* GetProcAddress_core(const char* name) { return GetProcAddress(name); }
    void SetProcAddressLookup(ProcAddressLookup* lookup) { s_Lookup = lookup; }
    void* LookUpProcAddress(const char* name, bool extension)
    {
        return s_Lookup != nullptr ? s_Lookup(name, extension) : DefaultLookup(name, extension);
    }
}

ApiGLES::ApiGLES()
    : m_OwnedTranslate(new TranslateGLES())
    , m_OwnedDebug(new DebugGLES(*this))
    , translate(*m_OwnedTranslate)
    , debug(*m_OwnedDebug)
{
    for (TextureDimension& dimension : m_TextureDimensions)
        dimension = kTexDim2D;
    // What gl::GetCurrentContext answers: the shell's context current on this thread.
    m_OwnerContext = ZuvevGetCurrentContextEAGL();
    m_OwnerThread = Thread::GetCurrentThreadID();
}

ApiGLES::~ApiGLES()
{
    delete m_OwnedTranslate;
    m_OwnedTranslate = nullptr;
    delete m_OwnedDebug;
    m_OwnedDebug = nullptr;
    if (gGL == this)
        gGL = nullptr;
}

void ApiGLES::Init(GfxContextGLES*, GfxDeviceLevelGL& level)
{
    m_OwnerContext = ZuvevGetCurrentContextEAGL();
    gGL = this;
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.gles.featureLevel = level;
    Load(level);
    gles::InitCaps(this, &caps, level);
    m_OwnedTranslate->Init(caps, level);
    gles::InitRenderTextureFormatSupport(this, &caps);
    if (caps.gles.hasDebugOutput)
        m_OwnedDebug->Init(*this);
}

namespace
{
    // One slot's lookups: a core name is always looked up, an extension name
    // only while its extension is reported. None clears a filled slot.
    class SlotLoader
    {
    public:
        explicit SlotLoader(const ApiGLES& api) : m_Api(api) {}

        template <typename Slot>
        void Core(Slot& slot, const char* name) const
        {
            if (slot == nullptr)
                slot = reinterpret_cast<Slot>(gles::LookUpProcAddress(name, false));
        }

        template <typename Slot>
        void Ext(Slot& slot, const char* name, const char* extension, const char* orExtension = nullptr) const
        {
            if (slot == nullptr && (m_Api.QueryExtension(extension) || (orExtension != nullptr && m_Api.QueryExtension(orExtension))))
                slot = reinterpret_cast<Slot>(gles::LookUpProcAddress(name, true));
        }

        // The first extension's entry when it is reported, else the second's.
        template <typename Slot>
        void ExtElse(Slot& slot, const char* name, const char* extension, const char* otherName, const char* otherExtension) const
        {
            if (m_Api.QueryExtension(extension))
                Ext(slot, name, extension);
            else
                Ext(slot, otherName, otherExtension);
        }

        // Replaces a filled slot: the extension's entry wins where the driver reports it.
        template <typename Slot>
        void Override(Slot& slot, const char* name, const char* extension, const char* orExtension) const
        {
            if (m_Api.QueryExtension(extension) || m_Api.QueryExtension(orExtension))
                if (void* address = gles::LookUpProcAddress(name, true))
                    slot = reinterpret_cast<Slot>(address);
        }

    private:
        const ApiGLES& m_Api;
    };
}

void ApiGLES::Load(GfxDeviceLevelGL level)
{
    const SlotLoader load(*this);

    // 1. Core names.
#define GLES_CORE_SLOT(type, name) load.Core(name, #name);
#define GLES_SLOT(type, name)
#include "Runtime/GfxDevice/opengles/ApiGLESSlots.h"
#undef GLES_SLOT
#undef GLES_CORE_SLOT
    load.Ext(glPatchParameteri, "glPatchParameteriOES", "GL_OES_tessellation_shader");
    load.Ext(glPatchParameteri, "glPatchParameteriEXT", "GL_EXT_tessellation_shader");
    load.Ext(glPatchParameterfv, "glPatchParameterfvOES", "GL_OES_tessellation_shader");
    load.Ext(glPatchParameterfv, "glPatchParameterfvEXT", "GL_EXT_tessellation_shader");

    // 2. Level-free variants.
    load.Core(glBufferStorage, "glBufferStorage");
    load.Ext(glBufferStorage, "glBufferStorageEXT", "GL_EXT_buffer_storage");
    load.Override(glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleEXT",
                  "GL_EXT_multisampled_render_to_texture", "GL_EXT_framebuffer_multisample");
    load.Ext(glFramebufferTexture2DMultisample, "glFramebufferTexture2DMultisampleEXT", "GL_EXT_multisampled_render_to_texture");
    load.Ext(glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleIMG", "GL_IMG_multisampled_render_to_texture");
    load.Ext(glFramebufferTexture2DMultisample, "glFramebufferTexture2DMultisampleIMG", "GL_IMG_multisampled_render_to_texture");
    load.Ext(glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleAPPLE", "GL_APPLE_framebuffer_multisample");
    load.Ext(glResolveMultisampleFramebufferAPPLE, "glResolveMultisampleFramebufferAPPLE", "GL_APPLE_framebuffer_multisample");
    load.Ext(glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleNV", "GL_NV_framebuffer_multisample");

    // 3. Debug functions: the KHR names on ES levels, the core names on desktop levels.
    auto debugEntry = [&](auto& slot, const char* name) {
        if (IsGfxLevelES(level))
            load.Ext(slot, (std::string(name) + "KHR").c_str(), "GL_KHR_debug");
        else if (IsGfxLevelCore(level))
            load.Core(slot, name);
    };
    debugEntry(glDebugMessageControl, "glDebugMessageControl");
    debugEntry(glDebugMessageCallback, "glDebugMessageCallback");
    debugEntry(glDebugMessageInsert, "glDebugMessageInsert");
    debugEntry(glObjectLabel, "glObjectLabel");
    debugEntry(glGetObjectLabel, "glGetObjectLabel");
    debugEntry(glPushDebugGroup, "glPushDebugGroup");
    debugEntry(glPopDebugGroup, "glPopDebugGroup");
    load.Ext(glDebugMessageControl, "glDebugMessageControlARB", "GL_ARB_debug_output");
    load.Ext(glDebugMessageCallback, "glDebugMessageCallbackARB", "GL_ARB_debug_output");
    load.Ext(glDebugMessageInsert, "glDebugMessageInsertARB", "GL_ARB_debug_output");
    load.Ext(glPushGroupMarkerEXT, "glPushGroupMarkerEXT", "GL_EXT_debug_marker");
    load.Ext(glPopGroupMarkerEXT, "glPopGroupMarkerEXT", "GL_EXT_debug_marker");
    load.Ext(glLabelObjectEXT, "glLabelObjectEXT", "GL_EXT_debug_label");
    load.Ext(glGetObjectLabelEXT, "glGetObjectLabelEXT", "GL_EXT_debug_label");

    // 4. Query objects.
    const char* const kQueries = "GL_EXT_disjoint_timer_query";
    const char* const kOcclusion = "GL_EXT_occlusion_query_boolean";
    load.Ext(glGenQueries, "glGenQueriesEXT", kQueries, kOcclusion);
    load.Ext(glDeleteQueries, "glDeleteQueriesEXT", kQueries, kOcclusion);
    load.Ext(glBeginQuery, "glBeginQueryEXT", kQueries, kOcclusion);
    load.Ext(glEndQuery, "glEndQueryEXT", kQueries, kOcclusion);
    load.Ext(glQueryCounter, "glQueryCounterEXT", kQueries);
    load.Ext(glGetQueryObjectui64v, "glGetQueryObjectui64vEXT", kQueries);
    load.Ext(glGetQueryObjectuiv, "glGetQueryObjectuivEXT", kQueries, kOcclusion);
    load.Ext(glQueryCounter, "glQueryCounterNV", "GL_NV_timer_query");
    load.Ext(glGetQueryObjectui64v, "glGetQueryObjectui64vNV", "GL_NV_timer_query");

    // 5. Extension-gated variants.
    load.Ext(glTexImage3D, "glTexImage3DOES", "GL_OES_texture_3D");
    load.Ext(glTexSubImage3D, "glTexSubImage3DOES", "GL_OES_texture_3D");
    load.Ext(glBindVertexArray, "glBindVertexArrayOES", "GL_OES_vertex_array_object");
    load.Ext(glDeleteVertexArrays, "glDeleteVertexArraysOES", "GL_OES_vertex_array_object");
    load.Ext(glGenVertexArrays, "glGenVertexArraysOES", "GL_OES_vertex_array_object");
    load.Ext(glGenQueries, "glGenQueriesEXT", "GL_EXT_disjoint_timer_query");
    load.ExtElse(glDrawBuffers, "glDrawBuffersEXT", "GL_EXT_draw_buffers", "glDrawBuffersNV", "GL_NV_draw_buffers");
    load.Ext(glReadBuffer, "glReadBufferNV", "GL_NV_read_buffer");
    load.Ext(glBlitFramebuffer, "glBlitFramebufferNV", "GL_NV_framebuffer_blit");
    load.Ext(glInvalidateFramebuffer, "glDiscardFramebufferEXT", "GL_EXT_discard_framebuffer");
    load.Ext(glMapBufferRange, "glMapBufferRangeEXT", "GL_EXT_map_buffer_range");
    load.Ext(glFlushMappedBufferRange, "glFlushMappedBufferRangeEXT", "GL_EXT_map_buffer_range");
    load.Ext(glUnmapBuffer, "glUnmapBufferOES", "GL_EXT_map_buffer_range");
    load.Ext(glUnmapBuffer, "glUnmapBufferEXT", "GL_EXT_map_buffer_range");
    load.Ext(glMapBuffer, "glMapBufferOES", "GL_OES_map_buffer");
    load.Ext(glUnmapBuffer, "glUnmapBufferOES", "GL_OES_map_buffer");
    load.Ext(glGetProgramBinary, "glGetProgramBinaryOES", "GL_OES_get_program_binary");
    load.Ext(glProgramBinary, "glProgramBinaryOES", "GL_OES_get_program_binary");
    load.ExtElse(glDrawElementsBaseVertex, "glDrawElementsBaseVertexOES", "GL_OES_draw_elements_base_vertex",
                 "glDrawElementsBaseVertexEXT", "GL_EXT_draw_elements_base_vertex");
    load.ExtElse(glDrawElementsInstancedBaseVertex, "glDrawElementsInstancedBaseVertexOES", "GL_OES_draw_elements_base_vertex",
                 "glDrawElementsInstancedBaseVertexEXT", "GL_EXT_draw_elements_base_vertex");
    load.ExtElse(glTexPageCommitment, "glTexPageCommitmentARB", "GL_ARB_sparse_texture", "glTexPageCommitmentEXT", "GL_EXT_sparse_texture");
    load.Ext(glTexStorage2D, "glTexStorage2DEXT", "GL_EXT_texture_storage");
    load.Ext(glTexStorage3D, "glTexStorage3DEXT", "GL_EXT_texture_storage");
    load.ExtElse(glBlendBarrier, "glBlendBarrierKHR", "GL_KHR_blend_equation_advanced", "glBlendBarrierNV", "GL_NV_blend_equation_advanced");
}

template <typename Visit>
bool ApiGLES::ForEachIndexedExtension(Visit visit) const
{
    if (glGetStringi == nullptr)
        return false;
    const int count = QueryCap(GL_NUM_EXTENSIONS);
    for (int i = 0; i < count; ++i)
    {
        const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, (GLuint)i));
        if (visit(name != nullptr ? name : ""))
            return true;
    }
    return false;
}

bool ApiGLES::QueryExtension(const char* extension) const
{
    if (extension == nullptr || HasARGV("no-extensions"))
        return false;
    if (IsGfxLevelES2(GetGraphicsCaps().gles.featureLevel))
        return egl::ListHasName(GetDriverString(gl::kDriverQueryExtensions), extension);
    return ForEachIndexedExtension([extension](const char* name) { return std::strcmp(name, extension) == 0; });
}

std::string ApiGLES::GetExtensionString() const
{
    if (IsGfxLevelES2(GetGraphicsCaps().gles.featureLevel))
    {
        const char* list = GetDriverString(gl::kDriverQueryExtensions);
        return list != nullptr ? list : "";
    }
    std::string result;
    ForEachIndexedExtension([&result](const char* name) {
        result += ' ';
        result += name;
        return false;
    });
    return result;
}

const char* ApiGLES::GetDriverString(gl::DriverQuery query) const
{
    if (glGetString == nullptr)
        return nullptr;
    return reinterpret_cast<const char*>(glGetString(GL_VENDOR + (GLenum)query));
}

int ApiGLES::QueryCap(GLenum name) const
{
    GLint value = 0;
    if (glGetIntegerv != nullptr)
        glGetIntegerv(name, &value);
    return value;
}

void ApiGLES::Submit(gl::SubmitMode mode)
{
    if (mode == gl::kSubmitFlush)
        glFlush();
    else if (mode == gl::kSubmitFinish)
        glFinish();
}

void ApiGLES::DebugLabel(gl::ObjectType type, GLuint name, GLsizei length, const char* label)
{
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    if (!caps.hasDebugLabel)
        return;
    const GLenum namespaceEnum = translate.ObjectType(type);
    if (caps.hasDebugKHR && glObjectLabel != nullptr)
        glObjectLabel(namespaceEnum, name, length, label);
    else if (glLabelObjectEXT != nullptr)
        glLabelObjectEXT(namespaceEnum, name, length, label);
}

void ApiGLES::GetDebugLabel(gl::ObjectType type, GLuint name, GLsizei bufferSize, GLsizei* length, char* label)
{
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    if (!caps.hasDebugLabel)
        return;
    const GLenum namespaceEnum = translate.ObjectType(type);
    if (caps.hasDebugKHR && glGetObjectLabel != nullptr)
        glGetObjectLabel(namespaceEnum, name, bufferSize, length, label);
    else if (glGetObjectLabelEXT != nullptr)
        glGetObjectLabelEXT(namespaceEnum, name, bufferSize, length, label);
}
