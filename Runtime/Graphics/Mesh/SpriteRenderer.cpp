#include "Runtime/Graphics/Mesh/SpriteRenderer.h"

#include <new>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/BatchRendering.h"
#include "Runtime/GfxDevice/DefaultMeshVertexFormat.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/zevuvaz/AnimationBinding.h"

// Reference curves on "m_Sprite" of a sprite renderer swap its sprite; float
// curves are not served.
class SpriteRendererAnimationBinding : public IAnimationBinding
{
public:
    enum { kCustomBindingType = 23 };

    float GetFloatValue(const ZuvevEngine::Animation::BoundCurve&) const override { return 0.0f; }
    void SetFloatValue(const ZuvevEngine::Animation::BoundCurve&, float) const override {}
    void SetPPtrValue(const ZuvevEngine::Animation::BoundCurve& bound, int32_t instanceID) const override;
    int32_t GetPPtrValue(const ZuvevEngine::Animation::BoundCurve& bound) const override;
    bool GenerateBinding(const ZuvevStr& attribute, bool isReferenceCurve, ZuvevEngine::Animation::GenericBinding& output) const override;
    // Fills nothing; the bound value is a sprite reference (213).
    int BindValue(Object& target, const ZuvevEngine::Animation::GenericBinding& binding, ZuvevEngine::Animation::BoundCurve& bound) const override;
};

namespace
{
    const DadedoRoz::FastPropertyName kSLPropMainTex("_MainTex");
    const DadedoRoz::FastPropertyName kSLPropAlphaTex("_AlphaTex");
    const DadedoRoz::FastPropertyName kSLPropAlphaSplitEnabled("_AlphaSplitEnabled");
    const DadedoRoz::FastPropertyName kSLPropMainTex_TexelSize("_MainTex_TexelSize");

    // One chunk holds at most this many vertices (16-bit indices, signed draw counts).
    const uint32_t kMaxChunkVertices = 0x7FFF;
    const int kMaxJobsPerChunk = 128;
    const int kTextureDimension2D = 2;

    Zuvev::Material* gSpriteDefaultMaterial = nullptr;
    SpriteRendererAnimationBinding* gSpriteRendererBinding = nullptr;

    void LoadDefaultMaterial()
    {
        gSpriteDefaultMaterial = static_cast<Zuvev::Material*>(GetBuiltinResourceManager().GetResource(21, "Sprites-Default.mat"));
    }

    bool FindSpriteRenderer(Zuvev::GameObject& gameObject, const Sprite*& sprite)
    {
        const SpriteRenderer* renderer = gameObject.QueryComponentExactType<SpriteRenderer>();
        if (renderer == nullptr)
            return false;
        sprite = renderer->GetSprite();
        return true;
    }

    // The vertex colour as drawn: gamma to linear in a linear colour space, alpha kept.
    ColorRGBA32 DrawnColor(const ColorRGBAf& color)
    {
        ColorRGBAf drawn = color;
        if (GetActiveColorSpace() == kLinearColorSpace)
        {
            drawn.r = GammaToLinearSpace(color.r);
            drawn.g = GammaToLinearSpace(color.g);
            drawn.b = GammaToLinearSpace(color.b);
        }
        return ColorRGBA32(drawn);
    }

    // What the chunk's vertices are drawn with for a sprite channel mask.
    struct SpriteVertexSetup
    {
        unsigned mask;
        unsigned stride;
        unsigned availableChannels;
        VertexDeclaration* declaration;
    };

    SpriteVertexSetup MakeVertexSetup(GfxDevice& device, const ChannelAssigns& channels)
    {
        SpriteVertexSetup setup;
        setup.mask = CalculateSpriteChannelMask(channels);
        setup.stride = (unsigned)CalculateVertexSize(setup.mask, VertexLayouts::kVertexChannelsDefault);
        DefaultMeshVertexFormat& format = DefaultMeshVertexFormat::GetVertexFormat(setup.mask);
        setup.availableChannels = format.GetAvailableChannels();
        setup.declaration = format.GetVertexDeclaration(device, channels.sourceMask);
        return setup;
    }

    const SpriteRenderer& SpriteRendererOf(BaseRenderer* renderer)
    {
        return static_cast<const SpriteRenderer&>(*Renderer::FromBaseRenderer(renderer));
    }
}

unsigned CalculateSpriteChannelMask(const ChannelAssigns& channels)
{
    const unsigned always = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    const unsigned asked = (1u << kShaderChannelNormal) | (1u << kShaderChannelTangent);
    return always | (channels.sourceMask & asked);
}

// --- class ------------------------------------------------------------------

SpriteRenderer::SpriteRenderer(MemLabelIdentifier label, ObjectCreationMode mode)
    : Renderer(kRendererSprite, label, mode)
    , m_Color(1.0F, 1.0F, 1.0F, 1.0F)
    , m_FlipX(false)
    , m_FlipY(false)
{
    m_CastShadows = kShadowCastingOff;
    m_ReceiveShadows = false;
    m_ReflectionProbeUsage = 0;
    m_LightProbeUsage = 0;
}

SpriteRenderer::~SpriteRenderer() = default;

Object* SpriteRenderer::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<SpriteRenderer>(label, mode); }

void SpriteRenderer::RegisterClass()
{
    if (Object::ClassIDToRTTI(Renderer::GetClassIDStatic()) == nullptr)
        Renderer::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Renderer::GetClassIDStatic(), "SpriteRenderer", (int)sizeof(SpriteRenderer), &SpriteRenderer::PRODUCE, false, true);
}

void SpriteRenderer::InitializeClass()
{
    GlobalCallbacks::Get().initializedEngineGraphics.Register(&LoadDefaultMaterial);
    UI::SetRectTransformSpriteRendererLookup(&FindSpriteRenderer);
    InitializeSpriteRendererAnimationBindingInterface();
}

void SpriteRenderer::CleanupClass()
{
    GlobalCallbacks::Get().initializedEngineGraphics.Unregister(&LoadDefaultMaterial);
    CleanupSpriteRendererAnimationBindingInterface();
    gSpriteDefaultMaterial = nullptr;
}

Zuvev::Material* SpriteRenderer::GetDefaultMaterial() { return gSpriteDefaultMaterial; }

IMPLEMENT_OBJECT_SERIALIZE(SpriteRenderer)

void RegisterClass_SpriteRenderer()
{
    RegisterInitializeClassCallback(SpriteRenderer::GetClassIDStatic(), &SpriteRenderer::RegisterClass, &SpriteRenderer::InitializeClass, nullptr,
                                    &SpriteRenderer::CleanupClass);
}

// --- reset, load and the sprite ---------------------------------------------

void SpriteRenderer::SmartReset()
{
    Renderer::SmartReset();
    SetMaterialCount(1);
    SetMaterial(PPtr<Zuvev::Material>(gSpriteDefaultMaterial), 0);
}

void SpriteRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeFromLoad(mode);
    BoundsChanged();
    SetupProperties();
}

void SpriteRenderer::SetSprite(PPtr<Sprite> sprite)
{
    if (sprite.GetInstanceID() == m_Sprite.GetInstanceID())
        return;
    m_Sprite = sprite;
    BoundsChanged();
    SetupProperties();
}

void SpriteRenderer::SetupProperties()
{
    Sprite* sprite = m_Sprite;
    if (sprite == nullptr)
        return;
    ShaderPropertySheet& sheet = GetCustomPropertiesRememberToUpdateHash();
    SetupProperties(sheet, sprite->GetRenderDataForPlayMode());
    sheet.ComputeHash();
}

void SpriteRenderer::SetupProperties(ShaderPropertySheet& sheet, const SpriteRenderData& renderData)
{
    sheet.ReservePropertyCount(4);
    const Texture2D* texture = renderData.texture;
    sheet.SetTextureWithNoAuxiliaryProperties(kSLPropMainTex, texture != nullptr ? texture->GetUnscaledTextureID() : TextureID(), kTextureDimension2D);
    const Vector4f texelSize = texture != nullptr ? Vector4f(texture->GetTexelSizeX(), texture->GetTexelSizeY(), (float)texture->GetDataWidth(),
                                                             (float)texture->GetDataHeight())
                                                  : Vector4f(0.0F, 0.0F, 0.0F, 0.0F);
    sheet.SetVector(kSLPropMainTex_TexelSize, texelSize);
    const Texture2D* alphaTexture = renderData.alphaTexture.GetInstanceID() != 0 ? static_cast<Texture2D*>(renderData.alphaTexture) : nullptr;
    if (alphaTexture != nullptr)
    {
        sheet.SetTextureWithNoAuxiliaryProperties(kSLPropAlphaTex, alphaTexture->GetUnscaledTextureID(), kTextureDimension2D);
        sheet.SetFloat(kSLPropAlphaSplitEnabled, 1.0F);
    }
    else
    {
        sheet.SetFloat(kSLPropAlphaSplitEnabled, 0.0F);
    }
}

// --- bounds -----------------------------------------------------------------

void SpriteRenderer::UpdateLocalAABB()
{
    Sprite* sprite = m_Sprite;
    if (sprite != nullptr)
        m_TransformInfo.localAABB = sprite->GetBounds(Vector2f(0.0F, 0.0F), m_FlipX, m_FlipY);
    else
        m_TransformInfo.localAABB = AABB(Vector3f::zero, Vector3f::zero);
}

void SpriteRenderer::UpdateTransformInfo()
{
    if (m_TransformDirty)
    {
        Transform* transform = GetTransform();
        m_TransformInfo.worldMatrix = Matrix4x4f::identity;
        const int type = transform != nullptr ? (int)transform->CalculateTransformMatrix(m_TransformInfo.worldMatrix) : (int)kNoScaleTransform;
        // Sprites always draw as non-uniformly scaled, never as mirrored.
        m_TransformInfo.transformType = (int32_t)((type & ~7) | kNonUniformScaleTransform);
    }
    if (m_BoundsDirty)
        UpdateLocalAABB();
    TransformAABBSlow(m_TransformInfo.localAABB, m_TransformInfo.worldMatrix, m_TransformInfo.worldAABB);
}

// --- drawing ----------------------------------------------------------------

SharedSpriteRenderData* SpriteRenderer::GetGeometry() const
{
    Sprite* sprite = m_Sprite;
    if (sprite == nullptr)
        return nullptr;
    SharedSpriteRenderData* geometry = sprite->GetRenderDataForPlayMode().GetSharedData();
    if (geometry->vertices.empty() || geometry->indices.empty())
        return nullptr;
    geometry->AddRef();
    return geometry;
}

void SpriteRenderer::Render(int subsetIndex, const ChannelAssigns& channels)
{
    if (subsetIndex >= 1)
    {
        DebugStringToFile(Format("%s has more than 1 material attached to its SpriteRenderer. Use Debug Inspector to reset the SpriteRenderer's "
                                 "material list.",
                                 GetName())
                              .c_str(),
                          0, __FILE__, __LINE__, kScriptingWarning, GetInstanceID());
        return;
    }
    SharedSpriteRenderData* geometry = GetGeometry();
    if (geometry == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    const SpriteVertexSetup setup = MakeVertexSetup(device, channels);
    const uint32_t vertexCount = (uint32_t)geometry->vertices.size();
    const uint32_t indexCount = (uint32_t)geometry->indices.size();
    DynamicVBO& vbo = device.GetDynamicVBO();
    DynamicVBOChunkHandle chunk;
    if (!vbo.GetChunk(setup.stride, vertexCount, indexCount, kPrimitiveTriangles, &chunk))
    {
        geometry->Release(kMemSprites);
        return;
    }
    Matrix4x4f transform = Matrix4x4f::identity;
    if (m_FlipX)
        transform.Get(0, 0) = -1.0F;
    if (m_FlipY)
        transform.Get(1, 1) = -1.0F;
    uint8_t* vertexWrite = static_cast<uint8_t*>(chunk.vbPtr);
    uint16_t* indexWrite = chunk.ibPtr;
    TransformSprite(vertexWrite, indexWrite, setup.mask, transform, geometry->vertices.data(), vertexCount, geometry->indices.data(), indexCount,
                    DrawnColor(m_Color), 0);
    vbo.ReleaseChunk(chunk, vertexCount, indexCount);
    if (m_CustomProperties != nullptr)
        device.SetShaderPropertiesShared(*m_CustomProperties);
    vbo.DrawChunk(chunk, channels, setup.availableChannels, setup.declaration);
    geometry->Release(kMemSprites);
}

void SpriteRenderer::RenderMultiple(const RenderMultipleMeshData& data, const ChannelAssigns& channels)
{
    GfxDevice& device = GetGfxDevice();
    device.SetWorldMatrix(Matrix4x4f::identity);
    GeometryJobInstruction* instructions =
        static_cast<GeometryJobInstruction*>(ZUVEV_MALLOC(kMemTempAlloc, sizeof(GeometryJobInstruction) * kMaxJobsPerChunk));
    const SpriteVertexSetup setup = MakeVertexSetup(device, channels);
    DynamicVBO& vbo = device.GetDynamicVBO();

    uint32_t next = 0;
    while (next < data.count)
    {
        const UniqueSmallID fence = device.GetGeometryJobIDs().CreateID();
        uint32_t batchVertices = 0;
        uint32_t batchIndices = 0;
        int jobCount = 0;
        SpriteRendererGeometryJob* job = nullptr;
        uint32_t jobVertices = 0;
        uint32_t jobIndices = 0;

        const auto closeJob = [&]() {
            GeometryJobInstruction& instruction = instructions[jobCount - 1];
            new (&instruction) GeometryJobInstruction();
            instruction.fence = fence;
            instruction.data = &job->head;
            instruction.stride = setup.stride;
            instruction.vertexCount = jobVertices;
            instruction.indexCount = jobIndices;
            job = nullptr;
        };

        for (; next < data.count; ++next)
        {
            const BatchInstanceData& entry = data.instances[next];
            const SpriteRenderer& renderer = SpriteRendererOf(entry.renderer);
            SharedSpriteRenderData* geometry = renderer.GetGeometry();
            if (geometry == nullptr)
                continue;
            const uint32_t vertexCount = (uint32_t)geometry->vertices.size();
            if (vertexCount > kMaxChunkVertices)
            {
                // Never fits a chunk: drawn alone with its entry's matrix,
                // after the batch before it, so the drawing order holds.
                geometry->Release(kMemSprites);
                if (batchVertices > 0)
                    break;
                device.SetWorldMatrix(entry.xform);
                const_cast<SpriteRenderer&>(renderer).Render(0, channels);
                device.SetWorldMatrix(Matrix4x4f::identity);
                continue;
            }
            if (batchVertices + vertexCount > kMaxChunkVertices)
            {
                geometry->Release(kMemSprites);
                break;
            }
            if (job == nullptr)
            {
                job = static_cast<SpriteRendererGeometryJob*>(ZUVEV_MALLOC(kMemTempJobAlloc, sizeof(SpriteRendererGeometryJob)));
                new (&job->head) GeometryJobData();
                job->firstVertex = batchVertices;
                job->count = 0;
                jobVertices = 0;
                jobIndices = 0;
                ++jobCount;
            }
            const uint32_t slot = job->count++;
            job->geometries[slot] = geometry;
            job->colors[slot] = renderer.m_Color;
            job->channelMasks[slot] = setup.mask;
            Matrix4x4f transform = entry.xform;
            if (renderer.m_FlipX || renderer.m_FlipY)
            {
                Matrix4x4f flip;
                flip.SetScale(Vector3f(renderer.m_FlipX ? -1.0F : 1.0F, renderer.m_FlipY ? -1.0F : 1.0F, 1.0F));
                transform = entry.xform * flip;
            }
            job->transforms[slot] = transform;
            const uint32_t indexCount = (uint32_t)geometry->indices.size();
            jobVertices += vertexCount;
            jobIndices += indexCount;
            batchVertices += vertexCount;
            batchIndices += indexCount;
            if (job->count == SpriteRendererGeometryJob::kMaxEntries)
            {
                closeJob();
                if (jobCount == kMaxJobsPerChunk)
                {
                    ++next;
                    break;
                }
            }
        }
        if (job != nullptr)
            closeJob();

        if (jobCount == 0)
        {
            device.GetGeometryJobIDs().DestroyID(fence);
            continue;
        }
        DynamicVBOChunkHandle chunk;
        device.ScheduleDynamicVBOGeometryJobsInternal(reinterpret_cast<GeometryJobFunc*>(&SpriteRenderer::RenderGeometryJob), instructions,
                                                      (unsigned)jobCount, kPrimitiveTriangles, &chunk);
        device.PutGeometryJobFence(fence);
        // No chunk: the jobs wrote nothing and the draw is skipped. A threaded
        // device names its chunk by the handle alone (the render thread's
        // jobs fill it later), and a chunk refused there draws nothing.
        if (chunk.id == -1)
            continue;
        const SpriteRenderer& first = SpriteRendererOf(data.instances[0].renderer);
        if (first.m_CustomProperties != nullptr)
            device.SetShaderPropertiesShared(*first.m_CustomProperties);
        DynamicVBO::DrawParams params;
        params.stride = setup.stride;
        params.vertexOffset = 0;
        params.vertexCount = batchVertices;
        params.indexOffset = 0;
        params.indexCount = batchIndices;
        vbo.DrawChunk(chunk, channels, setup.availableChannels, setup.declaration, &params);
    }
    ZUVEV_FREE(kMemTempAlloc, instructions);
}

void SpriteRenderer::RenderGeometryJob(SpriteRendererGeometryJob* job)
{
    uint8_t* vertexWrite = static_cast<uint8_t*>(job->head.vertexData);
    uint16_t* indexWrite = job->head.indexData;
    const bool write = vertexWrite != nullptr && indexWrite != nullptr;
    uint32_t firstVertex = job->firstVertex;
    for (uint32_t i = 0; i < job->count; ++i)
    {
        SharedSpriteRenderData* geometry = job->geometries[i];
        const size_t vertexCount = geometry->vertices.size();
        if (write)
            TransformSprite(vertexWrite, indexWrite, job->channelMasks[i], job->transforms[i], geometry->vertices.data(), vertexCount,
                            geometry->indices.data(), geometry->indices.size(), DrawnColor(job->colors[i]), (uint16_t)firstVertex);
        firstVertex += (uint32_t)vertexCount;
        geometry->Release(kMemSprites);
    }
    ZUVEV_FREE(kMemTempJobAlloc, job);
}

// --- animation binding ------------------------------------------------------

void SpriteRendererAnimationBinding::SetPPtrValue(const ZuvevEngine::Animation::BoundCurve& bound, int32_t instanceID) const
{
    static_cast<SpriteRenderer*>(bound.targetObject)->SetSprite(PPtr<Sprite>(instanceID));
}

int32_t SpriteRendererAnimationBinding::GetPPtrValue(const ZuvevEngine::Animation::BoundCurve& bound) const
{
    return static_cast<SpriteRenderer*>(bound.targetObject)->GetSpritePPtr().GetInstanceID();
}

bool SpriteRendererAnimationBinding::GenerateBinding(const ZuvevStr& attribute, bool isReferenceCurve,
                                                     ZuvevEngine::Animation::GenericBinding& output) const
{
    if (!isReferenceCurve || attribute != "m_Sprite")
        return false;
    output.attribute = 0;
    return true;
}

int SpriteRendererAnimationBinding::BindValue(Object&, const ZuvevEngine::Animation::GenericBinding&, ZuvevEngine::Animation::BoundCurve&) const
{
    return Sprite::GetClassIDStatic();
}

void InitializeSpriteRendererAnimationBindingInterface()
{
    IAnimation* animation = GetIAnimation();
    if (animation == nullptr)
        return;
    gSpriteRendererBinding = ZUVEV_NEW(SpriteRendererAnimationBinding, kMemAnimation)();
    animation->RegisterIAnimationBinding(SpriteRenderer::GetClassIDStatic(), SpriteRendererAnimationBinding::kCustomBindingType, gSpriteRendererBinding);
}

void CleanupSpriteRendererAnimationBindingInterface()
{
    ZUVEV_DELETE(gSpriteRendererBinding, kMemAnimation);
    gSpriteRendererBinding = nullptr;
}
