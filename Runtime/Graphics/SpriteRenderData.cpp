#include "Runtime/Graphics/SpriteRenderData.h"

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    SharedSpriteRenderData* NewSharedData() { return ZUVEV_NEW(SharedSpriteRenderData, kMemSprites)(); }
}

SpriteRenderData::SpriteRenderData()
    : textureRect(0.0F, 0.0F, 0.0F, 0.0F), textureRectOffset(0.0F, 0.0F), settingsRaw(0), uvTransform(1.0F, 0.0F, 1.0F, 0.0F),
      uvDirty(true), m_SharedData(NewSharedData())
{
}

SpriteRenderData::~SpriteRenderData()
{
    if (m_SharedData != nullptr)
        m_SharedData->Release(kMemSprites);
    m_SharedData = nullptr;
}

SpriteRenderData::SpriteRenderData(const SpriteRenderData& other)
    : texture(other.texture), alphaTexture(other.alphaTexture), textureRect(other.textureRect), textureRectOffset(other.textureRectOffset),
      settingsRaw(other.settingsRaw), uvTransform(other.uvTransform), uvDirty(other.uvDirty), m_SharedData(other.m_SharedData)
{
    if (m_SharedData != nullptr)
        m_SharedData->AddRef();
}

SpriteRenderData& SpriteRenderData::operator=(const SpriteRenderData& other)
{
    if (this == &other)
        return *this;
    if (other.m_SharedData != nullptr)
        other.m_SharedData->AddRef();
    if (m_SharedData != nullptr)
        m_SharedData->Release(kMemSprites);
    m_SharedData = other.m_SharedData;
    texture = other.texture;
    alphaTexture = other.alphaTexture;
    textureRect = other.textureRect;
    textureRectOffset = other.textureRectOffset;
    settingsRaw = other.settingsRaw;
    uvTransform = other.uvTransform;
    uvDirty = other.uvDirty;
    return *this;
}

SharedSpriteRenderData* SpriteRenderData::GetSharedData()
{
    if (m_SharedData == nullptr)
        m_SharedData = NewSharedData();
    return m_SharedData;
}

void SpriteRenderData::UnshareData()
{
    SharedSpriteRenderData* shared = GetSharedData();
    if (shared->GetRefCount() == 1)
        return;
    SharedSpriteRenderData* copy = NewSharedData();
    // The copy constructors size the storage exactly and keep the labels.
    copy->vertices = dynamic_array<SpriteVertex>(shared->vertices, shared->vertices.get_memory_label());
    copy->indices = dynamic_array<uint16_t>(shared->indices, shared->indices.get_memory_label());
    shared->Release(kMemSprites);
    m_SharedData = copy;
}

void SpriteRenderData::GenerateQuadMesh(const Rectf& rect, const Vector2f& o, float p)
{
    UnshareData();
    const float hw = rect.width * 0.5F;
    const float hh = rect.height * 0.5F;
    uvTransform = Vector4f(p, hw + rect.x + o.x, p, hh + rect.y + o.y);

    SharedSpriteRenderData& mesh = *m_SharedData;
    const Vector2f corners[4] = {Vector2f(-hw - o.x, hh - o.y), Vector2f(hw - o.x, hh - o.y), Vector2f(-hw - o.x, -hh - o.y),
                                 Vector2f(hw - o.x, -hh - o.y)};
    mesh.vertices.clear();
    mesh.indices.clear();
    for (const Vector2f& corner : corners)
    {
        SpriteVertex vertex;
        vertex.pos = Vector3f(corner.x / p, corner.y / p, 0.0F);
        vertex.uv = Vector2f(0.0F, 0.0F);
        mesh.vertices.push_back(vertex);
    }
    const uint16_t quad[6] = {0, 1, 2, 2, 1, 3};
    mesh.indices.assign(quad, quad + 6);
}

void SpriteRenderData::GenerateFullMesh(const Rectf& rect, const Vector2f& offset, float pixelsToUnits, unsigned extrude, Rectf* outRect,
                                        bool isPolygon, Polygon2DPaths* outlines, const Object* owner)
{
    UnshareData();
    m_SharedData->vertices.clear();
    m_SharedData->indices.clear();
    GenerateSpriteOutline(texture, pixelsToUnits, rect, offset, -1.0F, 0, true, extrude, isPolygon, outlines, &m_SharedData->vertices,
                          &m_SharedData->indices, outRect, &uvTransform, owner);
}

void SpriteRenderData::CalculateUVsIfNeeded(bool force, const Vector2f& pivot, const Rectf& rect)
{
    if (!uvDirty && !force)
        return;
    const Texture2D* resolved = texture;
    if (resolved == nullptr)
        return;
    UnshareData();
    RecalculateUVs(m_SharedData->vertices, *resolved, pivot, rect, uvTransform, textureRect, textureRectOffset, GetPackingRotation());
    uvDirty = false;
}

void SpriteRenderData::RecalculateUVs(dynamic_array<SpriteVertex>& vertices, const Texture2D& texture, const Vector2f& pivot, const Rectf& rect,
                                      const Vector4f& t, const Rectf& tr, const Vector2f& to, SpritePackingRotation rotation)
{
    if ((int)rotation > (int)kSPRRotate90)
        return;
    const float W = (float)texture.GetGLWidth();
    const float H = (float)texture.GetGLHeight();
    const float A = to.x + (tr.width + (t.y - rect.width * pivot.x));
    const float B = A - tr.width;
    const float C = to.y + (tr.height + (t.w - rect.height * pivot.y));
    const float D = C - tr.height;
    for (SpriteVertex& vertex : vertices)
    {
        const float x = vertex.pos.x;
        const float y = vertex.pos.y;
        const float u = (x * t.x + t.y) / W;
        const float v = (y * t.z + t.w) / H;
        switch (rotation)
        {
            case kSPRNone: vertex.uv = Vector2f(u, v); break;
            case kSPRFlipHorizontal: vertex.uv = Vector2f(B / W + (A / W - u), v); break;
            case kSPRFlipVertical: vertex.uv = Vector2f(u, D / H + (C / H - v)); break;
            case kSPRRotate180: vertex.uv = Vector2f(B / W + (A / W - u), D / H + (C / H - v)); break;
            case kSPRRotate90: vertex.uv = Vector2f((y * t.x + t.y) / W, (x * t.z + t.w) / H); break;
        }
    }
}

bool SpriteRenderData::ValidateMesh(int ownerInstanceID)
{
    SharedSpriteRenderData& mesh = *GetSharedData();
    bool valid = mesh.indices.size() % 3 == 0;
    for (size_t i = 0; valid && i < mesh.indices.size(); ++i)
        valid = mesh.indices[i] < mesh.vertices.size();
    if (valid)
        return true;
    DebugStringToFile(Format("Sprite mesh refused: %u indices over %u vertices do not make triangles of them.", (unsigned)mesh.indices.size(),
                             (unsigned)mesh.vertices.size())
                          .c_str(),
                      0, __FILE__, __LINE__, kError, ownerInstanceID);
    UnshareData();
    m_SharedData->vertices.clear();
    m_SharedData->indices.clear();
    return false;
}
