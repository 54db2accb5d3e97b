#include "Runtime/GfxDevice/opengles/GfxContextGLES.h"

#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    void* const kMasterContext = reinterpret_cast<void*>(1);
}

GfxContextGLES::Instance::Instance(ApiGLES& api, void* context) : m_Api(api), m_Framebuffer(new GfxFramebufferGLES(api, context))
{
    if (GetGraphicsCaps().gles.useDefaultVertexArray)
        m_DefaultVertexArray = api.CreateVertexArray();
}

GfxContextGLES::Instance::~Instance()
{
    if (GetGraphicsCaps().gles.useDefaultVertexArray && m_DefaultVertexArray != 0)
        m_Api.DeleteVertexArray(m_DefaultVertexArray);
    delete m_Framebuffer;
}

GfxContextGLES::~GfxContextGLES()
{
    for (std::pair<void* const, Instance*>& entry : m_Instances)
        delete entry.second;
}

GfxContextGLES::Instance& GfxContextGLES::MakeCurrent(ApiGLES& api, void* nativeContext)
{
    if (nativeContext == kMasterContext && !m_Instances.empty())
    {
        m_CurrentContext = m_MasterContext;
        m_CurrentInstance = m_MasterInstance;
    }
    else if (nativeContext != m_CurrentContext || m_CurrentInstance == nullptr)
    {
        std::map<void*, Instance*>::iterator it = m_Instances.find(nativeContext);
        if (it != m_Instances.end())
        {
            m_CurrentContext = nativeContext;
            m_CurrentInstance = it->second;
        }
        else
        {
            const bool first = m_Instances.empty();
            Instance* instance = new Instance(api, nativeContext);
            m_Instances.insert(std::make_pair(nativeContext, instance));
            m_CurrentContext = nativeContext;
            m_CurrentInstance = instance;
            if (first)
            {
                m_MasterContext = nativeContext;
                m_MasterInstance = instance;
            }
        }
    }
    api.Invalidate(*this);
    // The GL cache now binds the default framebuffer: the manager binds its
    // own again before the next draw, and drops what other contexts destroyed.
    GfxFramebufferGLES& framebuffer = m_CurrentInstance->GetFramebuffer();
    framebuffer.InvalidateActiveFramebufferState();
    framebuffer.ProcessInvalidatedRenderSurfaces();
    return *m_CurrentInstance;
}

void GfxContextGLES::Invalidate(ApiGLES& api)
{
    for (std::pair<void* const, Instance*>& entry : m_Instances)
        entry.second->GetFramebuffer().Invalidate();
    // Only the current context's vertex array is valid in the current context.
    if (m_CurrentInstance != nullptr)
        api.BindVertexArray(m_CurrentInstance->DefaultVertexArray());
    m_CurrentContext = nullptr;
    m_CurrentInstance = nullptr;
}

uint32_t GfxContextGLES::GetDefaultVertexArray() const
{
    if (m_CurrentInstance == nullptr)
        return 0;
    uint32_t& vertexArray = m_CurrentInstance->DefaultVertexArray();
    if (GetGraphicsCaps().gles.useDefaultVertexArray && gGL != nullptr && !gGL->IsVertexArray(vertexArray))
        vertexArray = gGL->CreateVertexArray();
    return vertexArray;
}

void GfxContextGLES::AddRenderSurfaceToDeferredFBOInvalidateList(const RenderSurfaceBase* surface)
{
    for (std::pair<void* const, Instance*>& entry : m_Instances)
        if (entry.first != m_CurrentContext)
            entry.second->GetFramebuffer().AddRenderSurfaceToDeferredFBOInvalidateList(surface);
}

void ApiGLES::Invalidate(GfxContextGLES& context)
{
    Invalidate(context.GetDefaultFBO(), context.GetDefaultVertexArray());
}
