#include "Tools/DataWriter/BuiltinMeshes.h"

#include <cmath>
#include <cstring>
#include <map>
#include <utility>

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Math/Vector3.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace BuiltinMeshes
{
    const Entry kMeshes[4] = {
        { "icosahedron.fbx", 10212 },
        { "icosphere.fbx", 10211 },
        { "pyramid.fbx", 10213 },
        { "Cube.fbx", 10202 },
    };
}

namespace
{
    struct Geometry
    {
        std::vector<Vector3f> positions;
        std::vector<Vector3f> normals;
        std::vector<uint32_t> indices;
    };

    void Icosahedron(std::vector<Vector3f>& vertices, std::vector<uint32_t>& faces)
    {
        const float t = (1.0F + std::sqrt(5.0F)) * 0.5F;
        const float v[12][3] = { { -1, t, 0 }, { 1, t, 0 }, { -1, -t, 0 }, { 1, -t, 0 }, { 0, -1, t }, { 0, 1, t },
                                 { 0, -1, -t }, { 0, 1, -t }, { t, 0, -1 }, { t, 0, 1 }, { -t, 0, -1 }, { -t, 0, 1 } };
        const uint32_t f[20][3] = { { 0, 11, 5 }, { 0, 5, 1 },  { 0, 1, 7 },   { 0, 7, 10 }, { 0, 10, 11 }, { 1, 5, 9 }, { 5, 11, 4 },
                                    { 11, 10, 2 }, { 10, 7, 6 }, { 7, 1, 8 },  { 3, 9, 4 },  { 3, 4, 2 },   { 3, 2, 6 }, { 3, 6, 8 },
                                    { 3, 8, 9 },  { 4, 9, 5 },  { 2, 4, 11 }, { 6, 2, 10 }, { 8, 6, 7 },   { 9, 8, 1 } };
        for (const auto& p : v)
            vertices.push_back(Normalize(Vector3f(p[0], p[1], p[2])));
        for (const auto& face : f)
            faces.insert(faces.end(), { face[0], face[1], face[2] });
    }

    // Each triangle into four, the new points pushed onto the unit sphere.
    void Subdivide(std::vector<Vector3f>& vertices, std::vector<uint32_t>& faces)
    {
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> middles;
        auto middle = [&](uint32_t a, uint32_t b) {
            const std::pair<uint32_t, uint32_t> key(std::min(a, b), std::max(a, b));
            auto found = middles.find(key);
            if (found != middles.end())
                return found->second;
            vertices.push_back(Normalize((vertices[a] + vertices[b]) * 0.5F));
            const uint32_t index = (uint32_t)vertices.size() - 1;
            middles[key] = index;
            return index;
        };
        std::vector<uint32_t> finer;
        for (size_t i = 0; i < faces.size(); i += 3)
        {
            const uint32_t a = faces[i], b = faces[i + 1], c = faces[i + 2];
            const uint32_t ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
            finer.insert(finer.end(), { a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca });
        }
        faces.swap(finer);
    }

    // A sphere whose nearest face plane lies at distance 1 from the centre.
    Geometry Sphere(int subdivisions)
    {
        Geometry g;
        Icosahedron(g.positions, g.indices);
        for (int i = 0; i < subdivisions; ++i)
            Subdivide(g.positions, g.indices);
        float nearest = 1.0F;
        for (size_t i = 0; i < g.indices.size(); i += 3)
        {
            const Vector3f& a = g.positions[g.indices[i]];
            const Vector3f n = Normalize(Cross(g.positions[g.indices[i + 1]] - a, g.positions[g.indices[i + 2]] - a));
            nearest = std::min(nearest, std::fabs(Dot(n, a)));
        }
        // A hair more than the exact scale, so rounding cannot cut into the sphere.
        const float scale = 1.0001F / nearest;
        for (Vector3f& p : g.positions)
        {
            g.normals.push_back(p);
            p = p * scale;
        }
        return g;
    }

    // Flat-shaded: three vertices of their own per triangle.
    Geometry Faceted(const std::vector<Vector3f>& corners, const std::vector<uint32_t>& triangles)
    {
        Geometry g;
        for (size_t i = 0; i < triangles.size(); i += 3)
        {
            const Vector3f a = corners[triangles[i]], b = corners[triangles[i + 1]], c = corners[triangles[i + 2]];
            const Vector3f n = Normalize(Cross(b - a, c - a));
            for (const Vector3f& p : { a, b, c })
            {
                g.indices.push_back((uint32_t)g.positions.size());
                g.positions.push_back(p);
                g.normals.push_back(n);
            }
        }
        return g;
    }

    Geometry Pyramid()
    {
        const std::vector<Vector3f> corners = { Vector3f(0, 0, 0), Vector3f(-1, -1, 1), Vector3f(1, -1, 1), Vector3f(1, 1, 1), Vector3f(-1, 1, 1) };
        return Faceted(corners, { 0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 1, 4, 1, 2, 3, 1, 3, 4 });
    }

    Geometry Cube()
    {
        std::vector<Vector3f> corners;
        for (int i = 0; i < 8; ++i)
            corners.push_back(Vector3f((i & 1) ? 0.5F : -0.5F, (i & 2) ? 0.5F : -0.5F, (i & 4) ? 0.5F : -0.5F));
        return Faceted(corners, { 0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4, 2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5 });
    }
}

bool BuiltinMeshes::Build(const char* name, Mesh& mesh)
{
    Geometry g;
    if (std::strcmp(name, "icosahedron.fbx") == 0)
        g = Sphere(0);
    else if (std::strcmp(name, "icosphere.fbx") == 0)
        g = Sphere(1);
    else if (std::strcmp(name, "pyramid.fbx") == 0)
        g = Pyramid();
    else if (std::strcmp(name, "Cube.fbx") == 0)
        g = Cube();
    else
        return false;
    mesh.Clear(false);
    mesh.SetVertices(g.positions.data(), g.positions.size());
    mesh.SetNormals(g.normals.data(), g.normals.size());
    return mesh.SetIndices(g.indices.data(), (uint32_t)g.indices.size(), 0, kPrimitiveTriangles);
}

bool BuiltinMeshes::AddTo(SerializedFileWriter& writer, std::vector<Object*>& made)
{
    for (const Entry& entry : kMeshes)
    {
        Object* object = Object::Produce(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
        if (object == nullptr)
            return false;
        made.push_back(object);
        object->Reset();
        Mesh& mesh = static_cast<Mesh&>(*object);
        if (!Build(entry.name, mesh))
            return false;
        mesh.SetName(entry.name);
        writer.AddObject(mesh, entry.localID);
    }
    return true;
}
