#include "Runtime/Camera/SkyboxGenerator.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "Runtime/GfxDevice/DefaultMeshVertexFormat.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexFormatService.h"

namespace SkyboxGenerator
{
namespace
{
    const int kCubemapSkyboxMaxVertices = 5040;

    GfxBuffer* s_SixFaceVB = nullptr;
    GfxBuffer* s_CubemapVB = nullptr;
    int s_CubemapVertexCount = 0;

    // Corners P1 (uv 0, 1), P2 (1, 1), P3 (1, 0), P4 (0, 0) of each face in
    // pass order; triangles (P1, P2, P3) and (P1, P3, P4).
    const float kFaceCorners[6][4][3] = {
        { { -1, 1, 1 }, { 1, 1, 1 }, { 1, -1, 1 }, { -1, -1, 1 } },
        { { 1, 1, -1 }, { -1, 1, -1 }, { -1, -1, -1 }, { 1, -1, -1 } },
        { { 1, 1, 1 }, { 1, 1, -1 }, { 1, -1, -1 }, { 1, -1, 1 } },
        { { -1, 1, -1 }, { -1, 1, 1 }, { -1, -1, 1 }, { -1, -1, -1 } },
        { { -1, 1, -1 }, { 1, 1, -1 }, { 1, 1, 1 }, { -1, 1, 1 } },
        { { -1, -1, 1 }, { 1, -1, 1 }, { 1, -1, -1 }, { -1, -1, -1 } },
    };

    struct SixFaceVertices
    {
        SixFaceSkyboxVertex vertices[kSixFaceVertexCount];
        SixFaceVertices()
        {
            const float uvs[4][2] = { { 0, 1 }, { 1, 1 }, { 1, 0 }, { 0, 0 } };
            const int order[6] = { 0, 1, 2, 0, 2, 3 };
            for (int face = 0; face < 6; ++face)
            {
                for (int i = 0; i < 6; ++i)
                {
                    const int corner = order[i];
                    SixFaceSkyboxVertex& v = vertices[face * 6 + i];
                    v.position = Vector3f(kFaceCorners[face][corner][0], kFaceCorners[face][corner][1], kFaceCorners[face][corner][2]);
                    v.color = ColorRGBA32(255, 255, 255, 255);
                    v.u = uvs[corner][0];
                    v.v = uvs[corner][1];
                }
            }
        }
    };
    const SixFaceVertices kSkyboxVB;

    Vector3f Mid(const Vector3f& a, const Vector3f& b) { return Normalize(a * 0.5F + b * 0.5F); }

    struct Triangle
    {
        Vector3f p[3];
    };

    // Three uniform subdivisions of the octahedron, then two refinements of
    // the triangles near the horizon, where a sky's gradients change fastest.
    void BuildSphere(std::vector<Triangle>& triangles)
    {
        const float octa[24][3] = {
            { 0, 1, 0 }, { 0, 0, -1 }, { 1, 0, 0 },  { 0, 1, 0 },  { 1, 0, 0 },  { 0, 0, 1 },
            { 0, 1, 0 }, { 0, 0, 1 },  { -1, 0, 0 }, { 0, 1, 0 },  { -1, 0, 0 }, { 0, 0, -1 },
            { 0, -1, 0 }, { 1, 0, 0 }, { 0, 0, -1 }, { 0, -1, 0 }, { 0, 0, 1 },  { 1, 0, 0 },
            { 0, -1, 0 }, { -1, 0, 0 }, { 0, 0, 1 }, { 0, -1, 0 }, { 0, 0, -1 }, { -1, 0, 0 },
        };
        triangles.clear();
        for (int t = 0; t < 8; ++t)
        {
            Triangle tri;
            for (int i = 0; i < 3; ++i)
                tri.p[i] = Normalize(Vector3f(octa[t * 3 + i][0], octa[t * 3 + i][1], octa[t * 3 + i][2]));
            triangles.push_back(tri);
        }
        std::vector<Triangle> next;
        for (int step = 0; step < 3; ++step)
        {
            next.clear();
            next.reserve(triangles.size() * 4);
            for (const Triangle& t : triangles)
            {
                const Vector3f& a = t.p[0];
                const Vector3f& b = t.p[1];
                const Vector3f& c = t.p[2];
                const Vector3f mab = Mid(a, b), mac = Mid(a, c), mbc = Mid(b, c);
                next.push_back({ { a, mab, mac } });
                next.push_back({ { mab, b, mbc } });
                next.push_back({ { mbc, mac, mab } });
                next.push_back({ { c, mac, mbc } });
            }
            triangles.swap(next);
        }
        float threshold = 0.5F;
        for (int step = 0; step < 2; ++step, threshold *= 0.5F)
        {
            next.clear();
            next.reserve(triangles.size() * 3);
            for (const Triangle& t : triangles)
            {
                const Vector3f& p0 = t.p[0];
                const Vector3f& p1 = t.p[1];
                const Vector3f& p2 = t.p[2];
                const float maxY = std::max(std::fabs(p0.y), std::max(std::fabs(p1.y), std::fabs(p2.y)));
                if (maxY > threshold)
                {
                    next.push_back(t);
                    continue;
                }
                const float d01 = std::fabs(p1.y - p0.y), d12 = std::fabs(p1.y - p2.y), d20 = std::fabs(p2.y - p0.y);
                Vector3f A, B, C;
                if (d01 < d12 && d01 < d20)
                    A = p2, B = p0, C = p1;
                else if (d12 < d01 && d12 < d20)
                    A = p0, B = p1, C = p2;
                else
                    A = p1, B = p2, C = p0;
                const Vector3f mAB = Mid(A, B), mAC = Mid(A, C);
                next.push_back({ { A, mAB, mAC } });
                if (SqrMagnitude(mAC - B) <= SqrMagnitude(mAB - C))
                {
                    next.push_back({ { mAC, mAB, B } });
                    next.push_back({ { mAC, B, C } });
                }
                else
                {
                    next.push_back({ { mAB, B, C } });
                    next.push_back({ { mAC, mAB, C } });
                }
            }
            triangles.swap(next);
        }
    }

    // Position, colour and a three-component first texture coordinate in one stream.
    VertexChannelsInfo CubemapSkyboxChannels()
    {
        VertexChannelsInfo info;
        info.channels[kShaderChannelVertex] = { 0, (uint8_t)offsetof(CubemapSkyboxVertex, position), kChannelFormatFloat, 3 };
        info.channels[kShaderChannelColor] = { 0, (uint8_t)offsetof(CubemapSkyboxVertex, color), kChannelFormatColor, 4 };
        info.channels[kShaderChannelTexCoord0] = { 0, (uint8_t)offsetof(CubemapSkyboxVertex, uvw), kChannelFormatFloat, 3 };
        return info;
    }
}

const SixFaceSkyboxVertex* GetSixFaceSkyboxVertices() { return kSkyboxVB.vertices; }

int BuildCubemapSkyboxVertices(CubemapSkyboxVertex* out, int capacity)
{
    std::vector<Triangle> triangles;
    BuildSphere(triangles);
    int count = 0;
    for (const Triangle& t : triangles)
    {
        for (const Vector3f& p : t.p)
        {
            if (count == capacity)
                return count;
            out[count].position = p;
            out[count].color = ColorRGBA32(255, 255, 255, 255);
            out[count].uvw = p;
            ++count;
        }
    }
    return count;
}

GfxBuffer* GetSixFaceSkyboxVB()
{
    if (s_SixFaceVB == nullptr)
    {
        GfxDevice& device = GetGfxDevice();
        s_SixFaceVB = device.CreateVertexBuffer();
        device.UpdateBuffer(s_SixFaceVB, kGfxBufferModeImmutable, kGfxBufferLabelInternal, sizeof(kSkyboxVB.vertices), kSkyboxVB.vertices, 0);
    }
    return s_SixFaceVB;
}

DefaultMeshVertexFormat& GetSixFaceSkyboxVertexFormat() { return DefaultMeshVertexFormat::GetVertexFormat(kSkyboxChannelMask); }

GfxBuffer* GetCubemapSkyboxVB()
{
    if (s_CubemapVB == nullptr)
    {
        std::vector<CubemapSkyboxVertex> vertices(kCubemapSkyboxMaxVertices);
        const int count = BuildCubemapSkyboxVertices(vertices.data(), (int)vertices.size());
        GfxDevice& device = GetGfxDevice();
        s_CubemapVB = device.CreateVertexBuffer();
        device.UpdateBuffer(s_CubemapVB, kGfxBufferModeImmutable, kGfxBufferLabelInternal, (size_t)count * sizeof(CubemapSkyboxVertex),
                            vertices.data(), 0);
        s_CubemapVertexCount = count;
    }
    return s_CubemapVB;
}

LayoutVertexFormat& GetCubemapSkyboxVertexFormat()
{
    static LayoutVertexFormat s_Format(CubemapSkyboxChannels(), false);
    return s_Format;
}

int GetCubemapSkyboxVertexCount() { return s_CubemapVertexCount; }

void ReleaseSkyboxVertexBuffers()
{
    if (IsGfxDevice())
    {
        GfxDevice& device = GetGfxDevice();
        if (s_SixFaceVB != nullptr)
            device.DeleteBuffer(s_SixFaceVB);
        if (s_CubemapVB != nullptr)
            device.DeleteBuffer(s_CubemapVB);
    }
    s_SixFaceVB = nullptr;
    s_CubemapVB = nullptr;
    s_CubemapVertexCount = 0;
}
}
