#include "Runtime/Camera/FlareManager.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/GfxDevice/DefaultMeshVertexFormat.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexFormatService.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

namespace
{
    const float kInfiniteRayLength = 10000.0F;
    const int kHiddenDontSave = 61;
    const unsigned kFlareChannelMask = 13;

    struct FlareVertex
    {
        Vector3f position;
        ColorRGBA32 color;
        float u, v;
    };
    static_assert(sizeof(FlareVertex) == 24, "a flare vertex is 24 bytes");

    DefaultMeshVertexFormat& GetFlareVertexFormat() { return DefaultMeshVertexFormat::GetVertexFormat(kFlareChannelMask); }

    FlareManager* s_FlareManagerManager = nullptr;
    void DestroyManagerAtCleanup(void*) { DestroyFlareManager(); }
    RegisterRuntimeInitializeAndCleanup s_Cleanup(nullptr, &DestroyManagerAtCleanup);
}

FlareManager::FlareManager()
{
    if (ScriptMapper* mapper = GetScriptMapperPtr())
        if (Shader* shader = mapper->FindShader("Hidden/Internal-Flare"))
            m_Material = Zuvev::Material::CreateMaterial(shader, kHiddenDontSave);
}

FlareManager::~FlareManager()
{
    if (Zuvev::Material* material = m_Material)
        DestroySingleObject(material);
}

int FlareManager::AddFlare()
{
    for (size_t i = 0; i < m_Flares.size(); ++i)
    {
        if (m_Flares[i].used)
            continue;
        m_Flares[i].used = true;
        for (auto& fades : m_Fades)
            fades.second[i] = 0.0F;
        return (int)i;
    }
    m_Flares.push_back(FlareEntry());
    for (auto& fades : m_Fades)
        fades.second.push_back(0.0F);
    return (int)m_Flares.size() - 1;
}

void FlareManager::UpdateFlare(int handle, const Flare* flare, const Vector3f& position, bool infinite, float brightness,
                               const ColorRGBAf& color, float fadeSpeed, uint32_t layers, uint32_t ignoredLayers)
{
    if (handle < 0 || handle >= (int)m_Flares.size())
        return;
    FlareEntry& entry = m_Flares[(size_t)handle];
    entry.flare = flare;
    entry.position = position;
    entry.infinite = infinite;
    entry.brightness = brightness;
    entry.color = color;
    entry.fadeSpeed = fadeSpeed;
    entry.layers = layers;
    entry.ignoredLayers = ignoredLayers;
}

void FlareManager::DeleteFlare(int handle)
{
    if (handle >= 0 && handle < (int)m_Flares.size())
        m_Flares[(size_t)handle].used = false;
}

void FlareManager::AddCamera(const Camera& camera)
{
    // A camera destroyed without its layer disabled leaves fades behind: drop them here.
    for (auto it = m_Fades.begin(); it != m_Fades.end();)
        it = dynamic_cast<Camera*>(Object::IDToPointer(it->first)) == nullptr ? m_Fades.erase(it) : std::next(it);
    m_Fades[camera.GetInstanceID()].assign(m_Flares.size(), 0.0F);
}

void FlareManager::RemoveCamera(int cameraInstanceID) { m_Fades.erase(cameraInstanceID); }

const std::vector<float>* FlareManager::GetFades(int cameraInstanceID) const
{
    auto found = m_Fades.find(cameraInstanceID);
    return found != m_Fades.end() ? &found->second : nullptr;
}

void FlareManager::Update()
{
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCameraPtr() : nullptr;
    if (camera == nullptr)
        return;
    auto found = m_Fades.find(camera->GetInstanceID());
    if (found == m_Fades.end())
        return;
    std::vector<float>& fades = found->second;
    fades.resize(m_Flares.size(), 0.0F);

    const TimeManager* time = GetTimeManagerPtr();
    const float dt = IsWorldPlaying() && time != nullptr ? time->GetDeltaTime() : 1.0F;
    const Vector3f cameraPosition = camera->GetPosition();
    std::vector<FlareManagerUpdateData> jobs;
    for (size_t i = 0; i < m_Flares.size(); ++i)
    {
        const FlareEntry& entry = m_Flares[i];
        if (!entry.used)
            continue;
        if (jobs.empty() || jobs.back().count == FlareManagerUpdateData::kMaxFlares)
        {
            jobs.emplace_back();
            FlareManagerUpdateData& job = jobs.back();
            job.count = 0;
            job.farClip = camera->GetFar();
            job.deltaTime = dt;
            job.cameraPosition = cameraPosition;
        }
        FlareManagerUpdateData& job = jobs.back();
        FlareManagerUpdateData::Item& item = job.items[job.count++];
        item.entry = &entry;
        item.fade = &fades[i];
        item.viewport = camera->WorldToViewportPoint(entry.infinite ? cameraPosition + entry.position : entry.position);
    }
    if (jobs.empty())
        return;
    std::vector<Job> work(jobs.size());
    for (size_t j = 0; j < jobs.size(); ++j)
    {
        work[j].jobFunc = reinterpret_cast<JobFunc>(&FlareManager::UpdateFunction);
        work[j].userData = &jobs[j];
    }
    JobFence fence;
    ScheduleDifferentJobsConcurrent(fence, work.data(), (int)work.size(), kJobPriorityNormal);
    SyncFence(fence);
}

void FlareManager::UpdateFunction(FlareManagerUpdateData* data)
{
    IRaycast* raycast = GetRaycastInterface();
    for (int i = 0; i < data->count; ++i)
    {
        const FlareManagerUpdateData::Item& item = data->items[i];
        const FlareEntry& entry = *item.entry;
        const Vector3f& v = item.viewport;
        float target = (entry.infinite || v.z < data->farClip) && v.x > 0.0F && v.x < 1.0F && v.y > 0.0F && v.y < 1.0F ? 1.0F : 0.0F;
        if (target > 0.0F && raycast != nullptr)
        {
            Vector3f direction;
            float distance;
            if (entry.infinite)
            {
                direction = -entry.position;
                distance = kInfiniteRayLength;
            }
            else
            {
                direction = entry.position - data->cameraPosition;
                distance = Magnitude(direction);
            }
            const float length = Magnitude(direction);
            if (length > 0.0F)
            {
                RaycastHit hit;
                if (raycast->Raycast(Ray(data->cameraPosition, direction / length), distance, (int)~entry.ignoredLayers, 0, hit))
                    target = 0.0F;
            }
        }
        float& fade = *item.fade;
        const float step = entry.fadeSpeed * data->deltaTime;
        if (target > fade)
            fade = std::min(fade + step, 1.0F);
        else if (target < fade)
            fade = std::max(fade - 0.5F * step, 0.0F);
    }
}

void FlareManager::RenderFlares()
{
    Zuvev::Material* material = m_Material;
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCameraPtr() : nullptr;
    if (shader == nullptr || camera == nullptr)
        return;
    const int subShader = shader->GetActiveSubShaderIndex();
    Update();
    const std::vector<float>* fades = GetFades(camera->GetInstanceID());
    if (fades == nullptr)
        return;

    const float d = 2.0F * camera->GetNear();
    const Matrix4x4f& view = camera->GetWorldToCameraMatrix();
    const RenderSettings* settings = GetRenderSettingsPtr();
    const bool linear = GetActiveColorSpace() == 1;
    GfxDevice& device = GetGfxDevice();

    std::vector<GeometryJobInstruction> instructions;
    std::vector<int> drawList;
    FlareManagerGeometryJob* job = nullptr;
    const UniqueSmallID fence = device.GetGeometryJobIDs().CreateID();
    auto closeJob = [&]() {
        if (job == nullptr)
            return;
        job->quadCount = job->elementCount;
        GeometryJobInstruction instruction;
        instruction.fence = fence;
        instruction.data = &job->head;
        instruction.stride = sizeof(FlareVertex);
        instruction.vertexCount = 4u * (uint32_t)job->elementCount;
        instruction.indexCount = 0;
        instructions.push_back(instruction);
        job = nullptr;
    };
    for (size_t i = 0; i < m_Flares.size(); ++i)
    {
        const FlareEntry& entry = m_Flares[i];
        const float fade = i < fades->size() ? (*fades)[i] : 0.0F;
        if (!entry.used || fade <= 0.0F || entry.flare == nullptr)
            continue;
        const Flare& flare = *entry.flare;
        const Texture* texture = flare.m_FlareTexture;
        const int elementCount = std::min((int)flare.m_Elements.size(), (int)Flare::kMaxElements);
        if (texture == nullptr || elementCount == 0)
            continue;
        const Vector3f position = entry.infinite ? view.MultiplyVector3(entry.position * -d) : view.MultiplyPoint3(entry.position);
        float brightness = fade * entry.brightness;
        if (flare.m_UseFog && settings != nullptr)
            brightness *= 1.0F - settings->CalcFogFactor(position.z);
        if (job != nullptr && job->elementCount + elementCount > FlareManagerGeometryJob::kMaxElements)
            closeJob();
        if (job == nullptr)
        {
            job = static_cast<FlareManagerGeometryJob*>(ZUVEV_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(FlareManagerGeometryJob), 16));
            new (job) FlareManagerGeometryJob();
            job->elementCount = 0;
            job->linear = linear;
        }
        for (int e = 0; e < elementCount; ++e)
        {
            FlareManagerGeometryJob::Element& element = job->elements[job->elementCount++];
            element.element = flare.m_Elements[(size_t)e];
            element.brightness = brightness;
            element.color = entry.color;
            element.layout = flare.m_TextureLayout;
            element.position = position;
            element.halfTexelU = 0.5F * texture->GetTexelSizeX();
            element.halfTexelV = 0.5F * texture->GetTexelSizeY();
        }
        drawList.push_back((int)i);
    }
    closeJob();
    if (instructions.empty())
    {
        device.GetGeometryJobIDs().DestroyID(fence);
        return;
    }
    DynamicVBOChunkHandle chunk;
    device.ScheduleDynamicVBOGeometryJobsInternal(reinterpret_cast<GeometryJobFunc*>(&FlareManager::RenderGeometryJob), instructions.data(),
                                                  (unsigned)instructions.size(), kPrimitiveQuads, &chunk);
    device.PutGeometryJobFence(fence);

    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    device.SetViewMatrix(Matrix4x4f::identity);  // the vertices are in camera space
    static const DadedoRoz::FastPropertyName kFlareTexture("_FlareTexture");
    DefaultMeshVertexFormat& format = GetFlareVertexFormat();
    DynamicVBO& vbo = device.GetDynamicVBO();
    const ChannelAssigns* channels = nullptr;
    const Texture* current = nullptr;
    uint32_t count = 0, offset = 0;
    auto draw = [&]() {
        if (count == 0 || channels == nullptr)
            return;
        DynamicVBO::DrawParams params;
        params.stride = sizeof(FlareVertex);
        params.vertexOffset = offset;
        params.vertexCount = count;
        params.indexOffset = 0;
        params.indexCount = count / 4 * 6;
        vbo.DrawChunk(chunk, *channels, format.GetAvailableChannels(), format.GetVertexDeclaration(device, channels->sourceMask), &params);
    };
    for (size_t k = 0; k < drawList.size(); ++k)
    {
        const Flare& flare = *m_Flares[(size_t)drawList[k]].flare;
        const Texture* texture = flare.m_FlareTexture;
        if (k == 0 || texture != current)
        {
            draw();
            offset += (uint32_t)sizeof(FlareVertex) * count;
            count = 0;
            current = texture;
            GetSharedPassContext().m_GlobalProperties.SetTexture(kFlareTexture, texture);
            channels = material->SetPassSlow(0, GetSharedPassContext(), subShader);
        }
        count += 4u * (uint32_t)std::min((int)flare.m_Elements.size(), (int)Flare::kMaxElements);
    }
    draw();
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

void FlareManager::RenderGeometryJob(FlareManagerGeometryJob* job)
{
    FlareVertex* out = static_cast<FlareVertex*>(job->head.vertexData);
    for (int i = 0; out != nullptr && i < job->elementCount && (uint32_t)(4 * (i + 1)) <= job->head.vertexAmount; ++i)
    {
        const FlareManagerGeometryJob::Element& e = job->elements[i];
        const FlareElement& element = e.element;
        const Vector3f& P = e.position;
        const float pu = e.halfTexelU, pv = e.halfTexelV;

        const float length = std::sqrt(P.x * P.x + P.y * P.y);
        const float dx = length > 1e-5F ? P.x / length : 1.0F;
        const float dy = length > 1e-5F ? P.y / length : 0.0F;

        // The image's rectangle in the texture layout.
        const int g = element.imageIndex;
        float u0, v0, u1, v1;
        if (e.layout == 0)
        {
            if (g == 0)
                u0 = pu, v0 = pv, u1 = 1.0F - pu, v1 = 0.5F - pv;
            else
            {
                const int n = g - 1, column = n % 2, row = n / 2;
                u0 = 0.5F * column + pu, v0 = 0.5F + 0.25F * row + pv, u1 = 0.5F * (column + 1) - pu, v1 = 0.5F + 0.25F * (row + 1) - pv;
            }
        }
        else if (e.layout == 1)
        {
            if (g == 0)
                u0 = 0.0F, v0 = 0.0F, u1 = 1.0F - pu, v1 = 0.5F - pv;
            else if (g == 1)
                u0 = 0.0F, v0 = 0.5F, u1 = 0.5F - pu, v1 = 0.75F - pv;
            else if (g == 2)
                u0 = 0.0F, v0 = 0.75F, u1 = 0.5F - pu, v1 = 1.0F - pv;
            else
            {
                const int n = g - 3, column = n % 2, row = n / 2;
                u0 = 0.5F + 0.25F * column + pu, v0 = 0.5F + 0.125F * row + pv;
                u1 = 0.5F + 0.25F * (column + 1) - pu, v1 = 0.5F + 0.125F * (row + 1) - pv;
            }
        }
        else
        {
            const int k = std::max(e.layout - 1, 1);
            const float F = 1.0F / (float)k;
            const int column = g % k, row = g / k;
            u0 = column * F + pu, v0 = row * F + pv, u1 = (column + 1) * F - pu, v1 = (row + 1) * F - pv;
        }

        float s = element.size * P.z * 0.01F;
        if (element.zoom)
            s *= e.brightness;
        const float a = element.rotate ? 1.4F * s * dx : s;
        const float a2 = element.rotate ? 1.4F * s * dy : s;
        const float cx = (1.0F - element.position) * P.x, cy = (1.0F - element.position) * P.y, cz = P.z;

        const float k = LinearToGammaSpace(e.brightness);
        ColorRGBAf color = element.color;
        if (element.useLightColor)
        {
            color = ColorRGBAf(color.r * e.color.r, color.g * e.color.g, color.b * e.color.b, color.a * e.color.a);
            if (element.fade)
                color = ColorRGBAf(color.r * k, color.g * k, color.b * k, color.a * k);
        }
        else
        {
            color = ColorRGBAf(color.r * k, color.g * k, color.b * k, color.a * k);
        }
        ColorRGBA32 packed(color);
        if (job->linear)
            for (int c = 0; c < 3; ++c)
                packed[c] = NormalizedToByte(GammaToLinearSpace(packed[c] / 255.0F));

        const float xs[4] = { cx - a, cx + a2, cx + a, cx - a2 };
        const float ys[4] = { cy - a2, cy - a, cy + a2, cy + a };
        const float us[4] = { u1, u0, u0, u1 };
        const float vs[4] = { 1.0F - v0, 1.0F - v0, 1.0F - v1, 1.0F - v1 };
        for (int q = 0; q < 4; ++q)
        {
            FlareVertex& vertex = out[4 * i + q];
            vertex.position = Vector3f(xs[q], ys[q], cz);
            vertex.color = packed;
            vertex.u = us[q];
            vertex.v = vs[q];
        }
    }
    job->~FlareManagerGeometryJob();
    ZUVEV_FREE(kMemTempJobAlloc, job);
}

FlareManager& GetFlareManager()
{
    if (s_FlareManagerManager == nullptr)
        s_FlareManagerManager = ZUVEV_NEW_ALIGNED(FlareManager, kMemRenderer, 16)();
    return *s_FlareManagerManager;
}

void DestroyFlareManager()
{
    if (s_FlareManagerManager == nullptr)
        return;
    ZUVEV_DELETE(s_FlareManagerManager, kMemRenderer);
    s_FlareManagerManager = nullptr;
}

// ---- FlareLayer

Object* FlareLayer::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<FlareLayer>(label, mode); }

void FlareLayer::RegisterClass()
{
    if (Object::ClassIDToRTTI(Behaviour::GetClassIDStatic()) == nullptr)
        Behaviour::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Behaviour::GetClassIDStatic(), "FlareLayer", (int)sizeof(FlareLayer), &FlareLayer::PRODUCE, false, false);
}

void FlareLayer::AddToManager()
{
    Camera* camera = GetGameObjectPtr() != nullptr ? QueryComponent<Camera>() : nullptr;
    if (camera == nullptr)
        return;
    m_CameraID = camera->GetInstanceID();
    GetFlareManager().AddCamera(*camera);
}

void FlareLayer::RemoveFromManager()
{
    if (m_CameraID != 0 && s_FlareManagerManager != nullptr)
        s_FlareManagerManager->RemoveCamera(m_CameraID);
    m_CameraID = 0;
}

void RegisterClass_FlareLayer()
{
    RegisterInitializeClassCallback(FlareLayer::GetClassIDStatic(), &FlareLayer::RegisterClass, nullptr, nullptr, nullptr);
}
