#include "Runtime/ParticlesLegacy/ParticleRenderer.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/DefaultMeshVertexFormat.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/ParticlesLegacy/ParticleEmitter.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    const unsigned kParticleChannelMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelColor) |
                                          (1u << kShaderChannelTexCoord0);
    const float kHalfDiagonal = 0.70710677F;

    struct ParticleVertex
    {
        Vector3f position;
        Vector3f normal;
        ColorRGBA32 color;
        float u, v;
    };
    static_assert(sizeof(ParticleVertex) == 36, "the particle vertex is the 36-byte default particle layout");

    ParticleEmitter* FindEmitter(const ParticleRenderer& renderer)
    {
        if (renderer.GetGameObjectPtr() == nullptr)
            return nullptr;
        Zuvev::Component* c = renderer.GetGameObject().QueryComponentImplementation(ParticleEmitter::GetClassIDStatic());
        return static_cast<ParticleEmitter*>(c);
    }

    void WriteQuad(ParticleVertex* out, const Vector3f corners[4], ColorRGBA32 color, const float uv[8])
    {
        for (int k = 0; k < 4; ++k)
        {
            out[k].position = corners[k];
            out[k].normal = Vector3f(0.0F, 0.0F, 1.0F);
            out[k].color = color;
            out[k].u = uv[2 * k];
            out[k].v = uv[2 * k + 1];
        }
    }

    // Back to front: ascending view depth (z is negative in front of the camera).
    void GnomeSortByDepth(ParticleArray& particles, float* depths)
    {
        const int count = (int)particles.size();
        int i = 0;
        while (i + 1 < count)
        {
            if (depths[i] > depths[i + 1])
            {
                std::swap(depths[i], depths[i + 1]);
                std::swap(particles[(size_t)i], particles[(size_t)i + 1]);
                if (i > 0)
                    --i;
            }
            else
            {
                ++i;
            }
        }
    }
}

ParticleRenderer::ParticleRenderer(MemLabelIdentifier label, ObjectCreationMode mode)
    : Renderer(kRendererLegacyParticle, label, mode)
    , m_CameraVelocityScale(0.0F)
    , m_StretchParticles(0)
    , m_LengthScale(2.0F)
    , m_VelocityScale(0.0F)
    , m_MaxParticleSize(0.25F)
    , m_NumberOfUVFrames(0)
    , m_UVFrames(nullptr)
{
}

ParticleRenderer::~ParticleRenderer()
{
    FreeUVFrames();
}

Object* ParticleRenderer::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<ParticleRenderer>(label, mode); }

void ParticleRenderer::RegisterClass()
{
    if (Object::ClassIDToRTTI(Renderer::GetClassIDStatic()) == nullptr)
        Renderer::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Renderer::GetClassIDStatic(), "ParticleRenderer", (int)sizeof(ParticleRenderer), &ParticleRenderer::PRODUCE, false,
                          false);
}

IMPLEMENT_OBJECT_SERIALIZE(ParticleRenderer)

void RegisterClass_ParticleRenderer()
{
    RegisterInitializeClassCallback(ParticleRenderer::GetClassIDStatic(), &ParticleRenderer::RegisterClass, nullptr, nullptr, nullptr);
}

DefaultMeshVertexFormat& ParticleRenderer::GetParticleVertexFormat()
{
    static DefaultMeshVertexFormat& gFormat = DefaultMeshVertexFormat::GetVertexFormat(kParticleChannelMask);
    return gFormat;
}

void ParticleRenderer::Reset()
{
    Renderer::Reset();
    m_CameraVelocityScale = 0.0F;
    m_StretchParticles = 0;
    m_LengthScale = 2.0F;
    m_VelocityScale = 0.0F;
    m_MaxParticleSize = 0.25F;
    m_UVAnimation = UVAnimation();
}

void ParticleRenderer::CheckConsistency()
{
    Renderer::CheckConsistency();
    m_MaxParticleSize = std::max(m_MaxParticleSize, 0.0F);
    m_UVAnimation.xTile = std::max(m_UVAnimation.xTile, 1);
    m_UVAnimation.yTile = std::max(m_UVAnimation.yTile, 1);
    m_UVAnimation.cycles = std::max(m_UVAnimation.cycles, 0.0F);
}

void ParticleRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeFromLoad(mode);
    GenerateUVFrames();
}

// --- the frame table ---------------------------------------------------------

void ParticleRenderer::FreeUVFrames()
{
    if (m_UVFrames != nullptr)
        ZUVEV_FREE(kMemParticles, m_UVFrames);
    m_UVFrames = nullptr;
    m_NumberOfUVFrames = 0;
}

bool ParticleRenderer::AllocateUVFrames(uint64_t count)
{
    FreeUVFrames();
    if (count == 0 || count > (uint64_t)kMaxUVFrames)
        return false;
    m_UVFrames = static_cast<Rectf*>(ZUVEV_MALLOC_ALIGNED(kMemParticles, sizeof(Rectf) * (size_t)count, 16));
    if (m_UVFrames == nullptr)
        return false;
    m_NumberOfUVFrames = (int)count;
    return true;
}

void ParticleRenderer::GenerateUVFrames()
{
    m_UVAnimation.xTile = std::max(m_UVAnimation.xTile, 1);
    m_UVAnimation.yTile = std::max(m_UVAnimation.yTile, 1);
    const int x = m_UVAnimation.xTile;
    const int y = m_UVAnimation.yTile;
    // The product of two stored ints: in 64 bits, and a table only up to
    // kMaxUVFrames rectangles (more uses the whole texture).
    const uint64_t n = (uint64_t)x * (uint64_t)y;
    if (n == 1)
    {
        FreeUVFrames();
        return;
    }
    if (n > (uint64_t)kMaxUVFrames)
    {
        FreeUVFrames();
        const std::string message = Format("ParticleRenderer \"%s\": %d x %d texture-sheet tiles are more than %d frames; the whole texture is used",
                                           GetName(), x, y, (int)kMaxUVFrames);
        DebugStringToFile(message.c_str(), 0, __FILE__, __LINE__, kScriptingWarning, GetInstanceID());
        return;
    }
    if (!AllocateUVFrames(n))
        return;
    const float w = 1.0F / (float)x;
    const float h = 1.0F / (float)y;
    for (int i = 0; i < m_NumberOfUVFrames; ++i)
        m_UVFrames[i] = Rectf((float)(i % x) / (float)x, 1.0F - h - (float)(i / x) / (float)y, w, h);
}

int ParticleRenderer::FrameForEnergy(float energy, float startEnergy) const
{
    if (m_NumberOfUVFrames == 0)
        return -1;
    const float frames = (float)(int)((float)m_NumberOfUVFrames * m_UVAnimation.cycles);
    float alive = startEnergy != 0.0F ? energy / startEnergy : 0.0F;
    alive = std::min(std::max(alive, 0.0F), 1.0F);
    return (int)((unsigned)((1.0F - alive) * frames) % (unsigned)m_NumberOfUVFrames);
}

// --- the per-frame state and bounds ------------------------------------------

void ParticleRenderer::UpdateRenderer()
{
    if (ParticleEmitter* emitter = FindEmitter(*this))
    {
        const bool hasParticles = !emitter->GetParticles().empty();
        SetVisible(hasParticles);
        if (hasParticles)
            BoundsChanged();
    }
    else
    {
        UpdateManagerState(false);
    }
    Renderer::UpdateRenderer();
}

void ParticleRenderer::UpdateTransformInfo()
{
    Transform* transform = QueryComponentTransform();
    if (transform != nullptr)
        m_TransformInfo.transformType = (int32_t)transform->CalculateTransformMatrix(m_TransformInfo.worldMatrix);
    else
        m_TransformInfo.worldMatrix = Matrix4x4f::identity;

    ParticleEmitter* emitter = FindEmitter(*this);
    if (emitter == nullptr || emitter->GetParticles().empty())
    {
        m_TransformInfo.worldAABB = AABB(Vector3f::zero, Vector3f::zero);
        m_TransformInfo.localAABB = AABB(Vector3f::zero, Vector3f::zero);
        return;
    }
    const PrivateParticleInfo& info = emitter->GetPrivateInfo();
    MinMaxAABB box(info.boundsMin, info.boundsMax);
    if (m_StretchParticles == 3)
    {
        for (const Particle& p : emitter->GetParticles())
        {
            const float speed2 = SqrMagnitude(p.velocity);
            if (speed2 > 0.00001F)
                box.Encapsulate(p.position - p.velocity * (m_VelocityScale + m_LengthScale * p.size / std::sqrt(speed2)));
        }
    }
    const float h = info.maxParticleSize * kHalfDiagonal;
    box.m_Min -= Vector3f(h, h, h);
    box.m_Max += Vector3f(h, h, h);
    const AABB bounds(box);

    Vector3f position = Vector3f::zero;
    Quaternionf rotation = Quaternionf::identity();
    if (transform != nullptr)
        transform->GetPositionAndRotation(position, rotation);
    if (info.worldSpace)
    {
        m_TransformInfo.worldAABB = bounds;
        InverseTransformAABB(bounds, position, rotation, m_TransformInfo.localAABB);
    }
    else
    {
        m_TransformInfo.localAABB = bounds;
        TransformAABB(bounds, position, rotation, m_TransformInfo.worldAABB);
    }
}

// --- drawing -----------------------------------------------------------------

float ParticleRenderer::SizeLimitAtDepth(const Camera& camera, float z) const
{
    const float limit = camera.CalculateFarPlaneWorldSpaceLength() * m_MaxParticleSize;
    if (camera.GetOrthographic())
        return limit;
    return z * (-limit / camera.GetFar());
}

void ParticleRenderer::Render(int, const ChannelAssigns& channels)
{
    ParticleEmitter* emitter = FindEmitter(*this);
    if (emitter == nullptr || emitter->GetParticles().empty())
        return;
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCameraPtr() : nullptr;
    if (camera == nullptr)
        return;

    GfxDevice& device = GetGfxDevice();
    ParticleArray& particles = emitter->GetParticles();
    const PrivateParticleInfo& info = emitter->GetPrivateInfo();
    Matrix4x4f view = device.GetViewMatrix();
    Vector3f cameraVelocity = camera->GetVelocity();
    Transform* emitterTransform = emitter->GetGameObject().QueryComponentTransform();
    if (!info.worldSpace && emitterTransform != nullptr)
    {
        view = view * emitterTransform->GetLocalToWorldMatrixNoScale();
        cameraVelocity = emitterTransform->InverseTransformDirection(cameraVelocity);
    }

    const float farLength = camera->CalculateFarPlaneWorldSpaceLength() * m_MaxParticleSize;
    const bool orthographic = camera->GetOrthographic();
    const float perDepth = -farLength / camera->GetFar();
    auto limitAt = [&](float z) { return orthographic ? farLength : z * perDepth; };

    if (m_StretchParticles == 2)
    {
        const size_t bytes = particles.size() * sizeof(float);
        float stackDepths[1999 / sizeof(float)];
        float* depths = bytes + 15 <= 1999 ? stackDepths : static_cast<float*>(ZUVEV_MALLOC(kMemTempAlloc, bytes));
        const Vector4f row = view.GetRow(2);
        for (size_t i = 0; i < particles.size(); ++i)
        {
            const Vector3f& p = particles[i].position;
            depths[i] = row.x * p.x + row.y * p.y + row.z * p.z + row.w;
        }
        GnomeSortByDepth(particles, depths);
        if (depths != stackDepths)
            ZUVEV_FREE(kMemTempAlloc, depths);
    }

    const unsigned count = (unsigned)particles.size();
    DynamicVBO& vbo = device.GetDynamicVBO();
    DynamicVBOChunkHandle chunk;
    if (!vbo.GetChunk(sizeof(ParticleVertex), 4u * count, 0, kPrimitiveQuads, &chunk) || chunk.vbPtr == nullptr)
        return;
    ParticleVertex* out = static_cast<ParticleVertex*>(chunk.vbPtr);

    Vector3f camForward = Vector3f::zero;
    if (Transform* cameraTransform = camera->GetGameObject().QueryComponentTransform())
        camForward = cameraTransform->TransformDirection(Vector3f(0.0F, 0.0F, 1.0F));
    camForward.y = 0.0F;
    Vector3f uprightRight = Cross(Vector3f(0.0F, 1.0F, 0.0F), camForward);
    const float rightLength = Magnitude(uprightRight);
    uprightRight = rightLength > 0.00001F ? uprightRight / rightLength : Vector3f::zero;

    const int mode = m_StretchParticles;
    for (unsigned i = 0; i < count; ++i)
    {
        const Particle& p = particles[i];
        float uv[8] = { 0, 1, 1, 1, 1, 0, 0, 0 };
        const int frame = FrameForEnergy(p.energy, p.startEnergy);
        if (frame >= 0)
        {
            const Rectf& r = m_UVFrames[frame];
            const float sheet[8] = { r.x, r.y + r.height, r.x + r.width, r.y + r.height, r.x + r.width, r.y, r.x, r.y };
            std::copy(sheet, sheet + 8, uv);
        }

        Vector3f corners[4];
        if (mode == 1 || mode == 3)
        {
            const Vector3f v = p.velocity - cameraVelocity * m_CameraVelocityScale;
            const float speed2 = SqrMagnitude(v);
            const float s = speed2 > 0.00001F ? m_VelocityScale + p.size * m_LengthScale / std::sqrt(speed2) : 0.0F;
            const Vector3f head = view.MultiplyPoint3(p.position);
            const Vector3f tail = view.MultiplyPoint3(mode == 1 ? p.position + v * s : p.position - v * s);
            const float hs = 0.5F * std::min(p.size, limitAt(tail.z));
            Vector3f across;
            if (mode == 1)
            {
                Vector2f d(tail.x - head.x, tail.y - head.y);
                if (d.x * d.x + d.y * d.y < 0.00001F)
                    d = Vector2f(1.0F, 0.0F);
                const float length = std::sqrt(d.x * d.x + d.y * d.y);
                across = Vector3f(-d.y / length * hs, d.x / length * hs, 0.0F);
            }
            else
            {
                const Vector3f c = Cross(head, tail - head);
                const float length = std::sqrt(c.x * c.x + c.y * c.y);
                across = length > 0.0F ? Vector3f(c.x / length * hs, c.y / length * hs, 0.0F) : Vector3f(hs, 0.0F, 0.0F);
            }
            corners[0] = head + across;
            corners[1] = tail + across;
            corners[2] = tail - across;
            corners[3] = head - across;
        }
        else if (mode == 4 || mode == 5)
        {
            Vector3f right = mode == 4 ? Vector3f(1.0F, 0.0F, 0.0F) : uprightRight;
            Vector3f up = mode == 4 ? Vector3f(0.0F, 0.0F, 1.0F) : Vector3f(0.0F, 1.0F, 0.0F);
            const float z = view.MultiplyPoint3(p.position).z;
            const float hs = 0.5F * std::min(p.size, limitAt(z - p.size * kHalfDiagonal));
            if (p.rotation != 0.0F)
            {
                const float c = std::cos(p.rotation);
                const float sn = std::sin(p.rotation);
                const Vector3f r2 = right * c + up * sn;
                const Vector3f u2 = up * c - right * sn;
                right = r2;
                up = u2;
            }
            right *= hs;
            up *= hs;
            corners[0] = view.MultiplyPoint3(p.position - right + up);
            corners[1] = view.MultiplyPoint3(p.position + right + up);
            corners[2] = view.MultiplyPoint3(p.position + right - up);
            corners[3] = view.MultiplyPoint3(p.position - right - up);
        }
        else
        {
            const Vector3f c = view.MultiplyPoint3(p.position);
            const float hs = 0.5F * std::min(p.size, limitAt(c.z));
            const float offsets[4][2] = { { -hs, hs }, { hs, hs }, { hs, -hs }, { -hs, -hs } };
            const float cs = p.rotation != 0.0F ? std::cos(p.rotation) : 1.0F;
            const float sn = p.rotation != 0.0F ? std::sin(p.rotation) : 0.0F;
            for (int k = 0; k < 4; ++k)
            {
                const float a = offsets[k][0];
                const float b = offsets[k][1];
                corners[k] = Vector3f(c.x + a * cs + b * sn, c.y - a * sn + b * cs, c.z);
            }
        }
        WriteQuad(out + 4 * i, corners, p.color, uv);
    }

    vbo.ReleaseChunk(chunk, 4u * count, 0);
    const Matrix4x4f savedView = device.GetViewMatrix();
    device.SetViewMatrix(Matrix4x4f::identity);
    if (m_CustomProperties != nullptr)
        device.SetShaderPropertiesCopied(*m_CustomProperties);
    DefaultMeshVertexFormat& format = GetParticleVertexFormat();
    vbo.DrawChunk(chunk, channels, format.GetAvailableChannels(), format.GetVertexDeclaration(device, channels.sourceMask));
    device.SetViewMatrix(savedView);
}
