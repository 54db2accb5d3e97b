#include "Runtime/Graphics/SpriteUtility.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <google/dense_hash_map>

#include "Runtime/Geometry/SpriteMeshGenerator.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    const char* const kUnreadablePixels =
        "Sprite outline generation failed - could not read texture pixel data. Did you forget to make the texture readable?";

    void LogErrorFor(const std::string& message, const Object* context)
    {
        DebugStringToFile(message.c_str(), 0, __FILE__, __LINE__, kError, context != nullptr ? context->GetInstanceID() : 0);
    }

    // An edge of a triangle; the same edge in either order.
    struct TriangleEdge
    {
        int a, b;
        bool operator==(const TriangleEdge& o) const { return (a == o.a && b == o.b) || (a == o.b && b == o.a); }
    };

    struct TriangleEdgeHash
    {
        size_t operator()(const TriangleEdge& e) const
        {
            const unsigned lo = (unsigned)std::min(e.a, e.b), hi = (unsigned)std::max(e.a, e.b);
            return (size_t)((lo << 16) | hi);
        }
    };

    typedef google::dense_hash_map<TriangleEdge, int, TriangleEdgeHash> EdgeCounts;

    // Counts the edge; the order of its first insertion is kept.
    void AddOrIncrementEdgeCount(int a, int b, EdgeCounts& counts)
    {
        const TriangleEdge edge = {a, b};
        EdgeCounts::iterator it = counts.find(edge);
        if (it == counts.end())
            counts.insert(std::make_pair(edge, 1));
        else
            ++it->second;
    }
}

bool GetSpriteMeshRectPixelBounds(int textureWidth, int textureHeight, const Rectf& rect, int& x0, int& y0, int& x1, int& y1)
{
    x0 = (int)std::floor(rect.x);
    y0 = (int)std::floor(rect.y);
    x1 = (int)std::ceil(rect.x + rect.width);
    y1 = (int)std::ceil(rect.y + rect.height);
    // One pixel of overshoot is tolerated.
    const bool outside = x0 < 0 || y0 < 0 || y1 > textureHeight + 1 || x1 > textureWidth + 1;
    x1 = std::min(x1, textureWidth);
    y1 = std::min(y1, textureHeight);
    return outside || x1 <= x0 || y1 <= y0;
}

bool GenerateSpriteOutline(PPtr<Texture2D> texture, float pixelsToUnits, const Rectf& rect, const Vector2f& offset,
                           float detail, uint8_t alphaTolerance, bool holeDetection, unsigned extrude, bool useGivenOutlines,
                           Polygon2DPaths* outlines, dynamic_array<SpriteVertex>* vertices, dynamic_array<uint16_t>* indices,
                           Rectf* outRect, Vector4f* uvTransform, const Object* meshOwner)
{
    Texture2D* tex = texture;
    if (tex == nullptr)
        return true;
    const int W = tex->GetDataWidth(), H = tex->GetDataHeight();
    int x0, y0, x1, y1;
    if (GetSpriteMeshRectPixelBounds(W, H, rect, x0, y0, x1, y1))
        return true;
    const int pw = x1 - x0, ph = y1 - y0;
    // The pivot in the pixel rectangle's own coordinates.
    const float D = pw * 0.5F + offset.x - (rect.x - x0);
    const float E = ph * 0.5F + offset.y - (rect.y - y0);

    if (uvTransform != nullptr)
        *uvTransform = Vector4f(pixelsToUnits, D + rect.x, pixelsToUnits, E + rect.y);

    SpriteMeshGenerator generator;
    if (useGivenOutlines && outlines != nullptr && !outlines->empty())
    {
        for (const Polygon2DPath& outline : *outlines)
        {
            SpriteMeshGenerator::path p;
            for (const Vector2f& point : outline)
                p.GetVertices().push_back(SpriteMeshGenerator::vertex(Vector2f(point.x - rect.x, point.y - rect.y)));
            p.SetSizeUnOptimized(pw, ph);
            generator.GetPaths().push_back(p);
        }
    }
    else
    {
        dynamic_array<ColorRGBA32, 16> block(kMemDefault);
        {
            dynamic_array<ColorRGBA32, 16> pixels(kMemDefault);
            if (!pixels.resize_uninitialized((size_t)W * H) || !tex->GetPixels32(0, pixels.data(), W * H))
            {
                LogErrorFor(kUnreadablePixels, tex);
                return false;
            }
            block.resize_uninitialized((size_t)pw * ph);
            for (int r = 0; r < ph; ++r)
                std::copy(pixels.data() + (size_t)(y0 + r) * W + x0, pixels.data() + (size_t)(y0 + r) * W + x0 + pw,
                          block.data() + (size_t)r * pw);
        }
        const float generatorDetail = detail >= 0.0F ? 1.0F - std::min(1.0F, std::max(0.0F, detail)) : detail;
        const unsigned generatorExtrude = extrude == 0 ? 1u : std::min(extrude, 32u);
        generator.MakeShape(block.data(), pw, ph, generatorDetail, alphaTolerance, holeDetection, generatorExtrude, 1.0F);

        if (outlines != nullptr)
        {
            const int count = (int)generator.GetPaths().size();
            outlines->resize(count);
            for (int i = 0; i < count; ++i)
            {
                const SpriteMeshGenerator::path p = generator.GetOptimizedPath(i);
                Polygon2DPath outline(kMemDynamicArray);
                outline.reserve(p.GetVertices().size());
                for (const SpriteMeshGenerator::vertex& v : p.GetVertices())
                    outline.push_back(Vector2f(v.p.x - D, v.p.y - E));
                (*outlines)[i] = outline;
            }
        }
    }

    bool ok = true;
    if (vertices != nullptr && indices != nullptr)
    {
        dynamic_array<Vector2f> meshVertices(kMemTempAlloc);
        dynamic_array<uint16_t> meshIndices(kMemTempAlloc);
        if (!generator.Decompose(&meshVertices, &meshIndices, !useGivenOutlines) && !generator.GetPaths().empty())
        {
            // Indices are 16 bits: a mesh past that is not made at all.
            const Object* context = meshOwner != nullptr ? meshOwner : tex;
            LogErrorFor(Format("Sprite outline generation failed - the mesh of '%s' would need more than %d vertices",
                               context->GetName(), SpriteMeshGenerator::kMaxVertices),
                        context);
            vertices->clear();
            indices->clear();
            ok = false;
        }
        else if (!meshIndices.empty())
        {
            // Reversed: every triangle is wound the other way.
            indices->clear();
            indices->reserve(meshIndices.size());
            for (size_t i = meshIndices.size(); i-- > 0;)
                indices->push_back(meshIndices[i]);
            vertices->clear();
            vertices->reserve(meshVertices.size());
            const float scale = 1.0F / pixelsToUnits;
            for (const Vector2f& v : meshVertices)
            {
                SpriteVertex sv;
                sv.pos = Vector3f((v.x - D) * scale, (v.y - E) * scale, 0.0F);
                sv.uv = Vector2f(0.0F, 0.0F);
                vertices->push_back(sv);
            }
        }
    }

    if (outRect != nullptr && !generator.FindBounds(*outRect))
        *outRect = Rectf(0.0F, 0.0F, (float)pw, (float)ph);
    return ok;
}

void GenerateOutlineFromMeshData(const dynamic_array<uint16_t>& indices, const dynamic_array<SpriteVertex>& vertices,
                                 dynamic_array<Vector2f>& outline)
{
    EdgeCounts counts;
    counts.set_empty_key(TriangleEdge{-1, -1});
    const size_t vertexCount = vertices.size();
    for (size_t t = 0; t + 2 < indices.size(); t += 3)
    {
        const int i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        // A triangle naming a vertex that is not there has no edges.
        if ((size_t)i0 >= vertexCount || (size_t)i1 >= vertexCount || (size_t)i2 >= vertexCount)
            continue;
        AddOrIncrementEdgeCount(i0, i1, counts);
        AddOrIncrementEdgeCount(i1, i2, counts);
        AddOrIncrementEdgeCount(i2, i0, counts);
    }

    std::vector<TriangleEdge> edges;
    for (EdgeCounts::const_iterator it = counts.begin(); it != counts.end(); ++it)
        if (it->second == 1)
            edges.push_back(it->first);
    for (size_t i = 1; i < edges.size(); ++i)
        for (size_t j = i; j < edges.size(); ++j)
            if (edges[j].a == edges[i - 1].b)
            {
                std::swap(edges[i], edges[j]);
                break;
            }

    outline.clear();
    outline.reserve(edges.size());
    for (const TriangleEdge& e : edges)
        outline.push_back(Vector2f(vertices[e.a].pos.x, vertices[e.a].pos.y));
}
