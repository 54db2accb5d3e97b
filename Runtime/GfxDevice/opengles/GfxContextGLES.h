#pragma once
// The engine's records of the native GL contexts: each context gets its own
// framebuffer manager and default vertex array, made in that context the
// first time it becomes current. The first context ever made current is the
// master; the native context value 1 stands for it.
//
// Threads: the thread that owns the contexts. MakeCurrent expects the native
// context to be current on the calling thread already; it switches the
// records and resynchronises the GL cache.

#include <cstdint>
#include <map>

#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"

class ApiGLES;

class GfxContextGLES
{
public:
    class Instance
    {
    public:
        explicit Instance(ApiGLES& api, void* context);
        ~Instance();
        Instance(const Instance&) = delete;
        Instance& operator=(const Instance&) = delete;

        GfxFramebufferGLES& GetFramebuffer() { return *m_Framebuffer; }
        uint32_t& DefaultVertexArray() { return m_DefaultVertexArray; }

    private:
        ApiGLES& m_Api;
        GfxFramebufferGLES* m_Framebuffer;
        uint32_t m_DefaultVertexArray = 0;
    };

    GfxContextGLES() = default;
    ~GfxContextGLES();
    GfxContextGLES(const GfxContextGLES&) = delete;
    GfxContextGLES& operator=(const GfxContextGLES&) = delete;

    Instance& MakeCurrent(ApiGLES& api, void* nativeContext);
    // The GL objects went with the contexts: forget framebuffers, rebind the
    // current instance's vertex array, and no context is current.
    void Invalidate(ApiGLES& api);

    GfxFramebufferGLES& GetFramebuffer() { return m_CurrentInstance->GetFramebuffer(); }
    uint32_t GetDefaultFBO() const { return m_CurrentInstance != nullptr ? m_CurrentInstance->GetFramebuffer().GetDefaultFBO() : 0; }
    // Made again when the context lost it.
    uint32_t GetDefaultVertexArray() const;
    bool HasCurrent() const { return m_CurrentInstance != nullptr; }
    void* GetCurrentContext() const { return m_CurrentContext; }
    // Surfaces destroyed here leave cache entries in the other contexts,
    // removed when each becomes current.
    void AddRenderSurfaceToDeferredFBOInvalidateList(const RenderSurfaceBase* surface);

private:
    std::map<void*, Instance*> m_Instances;
    void* m_CurrentContext = nullptr;
    Instance* m_CurrentInstance = nullptr;
    void* m_MasterContext = nullptr;
    Instance* m_MasterInstance = nullptr;
};
