#include "Runtime/Camera/HaloManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/GfxDevice/DefaultMeshVertexFormat.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexFormatService.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
    const int kHaloQueue = 3000;
    const int kHaloManagerHiddenDontSave = 61;
    const unsigned kHaloChannelMask = 13;

    struct HaloVertex
    {
        Vector3f position;
        ColorRGBA32 color;
        float u, v;
    };
    static_assert(sizeof(HaloVertex) == 24, "a halo vertex is 24 bytes");

    HaloManager* s_HaloManager = nullptr;
    RenderManager* s_RegisteredWith = nullptr;  // the render manager that draws it

    DefaultMeshVertexFormat& GetHaloVertexFormat() { return DefaultMeshVertexFormat::GetVertexFormat(kHaloChannelMask); }
}

HaloManager::HaloManager() = default;

HaloManager::~HaloManager()
{
    if (Zuvev::Material* material = m_Material)
        DestroySingleObject(material);
}

int HaloManager::AddHalo()
{
    Halo halo;
    halo.handle = m_Halos.empty() ? 1 : m_Halos.back().handle + 1;
    m_Halos.push_back(halo);
    return halo.handle;
}

void HaloManager::UpdateHalo(int handle, const Vector3f& position, const ColorRGBA32& color, float size, uint32_t layers, const Object*)
{
    for (Halo& halo : m_Halos)
    {
        if (halo.handle != handle)
            continue;
        halo.position = position;
        halo.color = color;
        halo.size = size;
        halo.layers = layers;
        return;
    }
}

void HaloManager::DeleteHalo(int handle, const Object*)
{
    auto found = std::find_if(m_Halos.begin(), m_Halos.end(), [handle](const Halo& halo) { return halo.handle == handle; });
    if (found != m_Halos.end())
        m_Halos.erase(found);
}

void HaloManager::AddAsRenderNode(RenderNodeQueue& queue, int nodeIndex)
{
    RenderNodeQueue::Node* node = queue.push_back();
    if (node == nullptr)
        return;
    std::memset(static_cast<void*>(node), 0, sizeof(*node));
    node->firstValue = nodeIndex;
}

Zuvev::Material* HaloManager::LoadHaloMaterial()
{
    if (Zuvev::Material* material = m_Material)
        return material;
    ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/Internal-Halo") : nullptr;
    if (shader == nullptr)
        return nullptr;
    Zuvev::Material* material = Zuvev::Material::CreateMaterial(shader, kHaloManagerHiddenDontSave);
    m_Material = material;
    return material;
}

void HaloManager::RenderRenderable(const CullResults& results, ShaderPassContext& passContext)
{
    if (m_Halos.empty() || results.shaderReplaceData.replacementShader != nullptr)
        return;
    Zuvev::Material* material = LoadHaloMaterial();
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCameraPtr() : nullptr;
    if (material == nullptr || camera == nullptr)
        return;
    const Matrix4x4f& view = camera->GetWorldToCameraMatrix();
    const uint32_t cullingMask = camera->GetCullingMask();
    const bool linear = GetActiveColorSpace() == 1;
    GfxDevice& device = GetGfxDevice();

    std::vector<GeometryJobInstruction> instructions;
    HaloManagerGeometryJob* job = nullptr;
    uint32_t drawn = 0;
    const UniqueSmallID fence = device.GetGeometryJobIDs().CreateID();
    auto closeJob = [&]() {
        GeometryJobInstruction instruction;
        instruction.fence = fence;
        instruction.data = &job->head;
        instruction.stride = sizeof(HaloVertex);
        instruction.vertexCount = (uint32_t)HaloManagerGeometryJob::kVerticesPerHalo * (uint32_t)job->count;
        instruction.indexCount = 0;
        instructions.push_back(instruction);
        job = nullptr;
    };
    for (Halo& halo : m_Halos)
    {
        halo.cameraSpacePosition = view.MultiplyPoint3(halo.position);
        if (halo.cameraSpacePosition.z > -halo.size || (halo.layers & cullingMask) == 0)
            continue;
        if (job == nullptr)
        {
            job = static_cast<HaloManagerGeometryJob*>(ZUVEV_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(HaloManagerGeometryJob), 16));
            new (job) HaloManagerGeometryJob();
            job->count = 0;
            job->linear = linear;
        }
        job->halos[job->count++] = halo;
        ++drawn;
        if (job->count == HaloManagerGeometryJob::kMaxHalos)
            closeJob();
    }
    if (job != nullptr)
        closeJob();
    if (instructions.empty())
    {
        device.GetGeometryJobIDs().DestroyID(fence);
        return;
    }
    DynamicVBOChunkHandle chunk;
    device.ScheduleDynamicVBOGeometryJobsInternal(reinterpret_cast<GeometryJobFunc*>(&HaloManager::RenderGeometryJob), instructions.data(),
                                                  (unsigned)instructions.size(), kPrimitiveTriangleStrip, &chunk);
    device.PutGeometryJobFence(fence);

    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    device.SetViewMatrix(Matrix4x4f::identity);  // the vertices are in camera space
    Shader* shader = material->GetShader();
    const int subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    if (const ChannelAssigns* channels = material->SetPassSlow(0, passContext, subShader))
    {
        DefaultMeshVertexFormat& format = GetHaloVertexFormat();
        DynamicVBO::DrawParams params;
        params.stride = sizeof(HaloVertex);
        params.vertexOffset = 0;
        params.vertexCount = (uint32_t)HaloManagerGeometryJob::kVerticesPerHalo * drawn;
        device.GetDynamicVBO().DrawChunk(chunk, *channels, format.GetAvailableChannels(), format.GetVertexDeclaration(device, channels->sourceMask),
                                         &params);
    }
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

void HaloManager::RenderGeometryJob(HaloManagerGeometryJob* job)
{
    HaloVertex* out = static_cast<HaloVertex*>(job->head.vertexData);
    const int room = out != nullptr ? (int)(job->head.vertexAmount / HaloManagerGeometryJob::kVerticesPerHalo) : 0;
    const int count = std::min(job->count, room);
    for (int i = 0; i < count; ++i)
    {
        const Halo& halo = job->halos[i];
        const float x = halo.cameraSpacePosition.x, y = halo.cameraSpacePosition.y, z = halo.cameraSpacePosition.z;
        const float r = halo.size;
        ColorRGBA32 color = halo.color;
        // Fades out as the disc's front nears the camera plane.
        if (z > -2.0F * r)
        {
            const int n = (int)std::floor(-255.0F * z / r - 255.0F + 0.5F);
            const int factor = std::min(std::max(n + 1, 0), 256);
            for (int c = 0; c < 4; ++c)
                color[c] = (uint8_t)((color[c] * factor) >> 8);
        }
        if (job->linear)
            for (int c = 0; c < 3; ++c)
                color[c] = NormalizedToByte(GammaToLinearSpace(color[c] / 255.0F));

        struct Point { float x, y, z, u, v; };
        const Point M = { x, y, z + 0.333F * r, 0.5F, 0.5F };
        const Point ring[9] = {
            { x - r, y, z, 0.0F, 0.5F },     { x - r, y - r, z, 0.0F, 0.0F }, { x, y - r, z, 0.5F, 0.0F },
            { x + r, y - r, z, 1.0F, 0.0F }, { x + r, y, z, 1.0F, 0.5F },     { x + r, y + r, z, 1.0F, 1.0F },
            { x, y + r, z, 0.5F, 1.0F },     { x - r, y + r, z, 0.0F, 1.0F }, { x - r, y, z, 0.0F, 0.5F },
        };
        // M, M, L, M, LB, ..., M, LT, M, L, M, M: the doubled centres join consecutive halos.
        HaloVertex* v = out + HaloManagerGeometryJob::kVerticesPerHalo * i;
        auto put = [&](const Point& p) {
            v->position = Vector3f(p.x, p.y, p.z);
            v->color = color;
            v->u = p.u;
            v->v = p.v;
            ++v;
        };
        put(M);
        for (const Point& p : ring)
        {
            put(M);
            put(p);
        }
        put(M);
        put(M);
    }
    job->~HaloManagerGeometryJob();
    ZUVEV_FREE(kMemTempJobAlloc, job);
}

void InitializeHaloManager()
{
    if (s_HaloManager != nullptr)
        return;
    s_HaloManager = ZUVEV_NEW(HaloManager, kMemDefault)();
    s_RegisteredWith = GetRenderManagerPtr();
    if (s_RegisteredWith != nullptr)
        s_RegisteredWith->AddCameraRenderable(s_HaloManager, kHaloQueue);
}

void CleanupHaloManager()
{
    if (s_HaloManager == nullptr)
        return;
    if (s_RegisteredWith != nullptr)
        s_RegisteredWith->RemoveCameraRenderable(s_HaloManager);
    s_RegisteredWith = nullptr;
    ZUVEV_DELETE(s_HaloManager, kMemDefault);
    s_HaloManager = nullptr;
}

HaloManager* GetHaloManagerPtr() { return s_HaloManager; }
