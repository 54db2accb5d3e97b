// Convex meshes, triangle meshes and height fields: the cooker's streams,
// the kit objects made from them and the Bullet shapes that stand for them.
//
// Cooked streams are the layer's own: 32-bit words (little-endian for ePC and
// eARM, byte-swapped for the consoles), a kind word, a version word, then
// counts and data. The kind word doubles as the magic, and a reader seeing it
// byte-swapped knows the stream was cooked for the other byte order. A convex
// stream keeps the hull's vertices with the mass properties at unit density; a
// triangle stream the vertices, the triangles left after dropping degenerate
// ones, the description's triangle count and the remap into it.
#include "Platform/Physics3D/PhysXPrivate.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace physx
{
namespace
{
constexpr PxU32 kConvexKind = 0x5843565au;   // "ZVCX"
constexpr PxU32 kTriangleKind = 0x4952545au; // "ZTRI"
constexpr PxU32 kStreamVersion = 2;
// A stream claiming more is corrupt (and would exhaust memory).
constexpr PxU32 kMaxStreamElements = 1u << 22;

PxU32 SwapWord(PxU32 w) { return __builtin_bswap32(w); }

// The consoles are big-endian; the PC and ARM targets little-endian.
bool IsBigEndianTarget(PxPlatform::Enum p) { return p == PxPlatform::eXENON || p == PxPlatform::ePLAYSTATION3; }

// Writes words in the target's byte order.
class WordWriter
{
public:
    WordWriter(PxOutputStream& s, bool bigEndian) : m_Stream(s), m_Swap(bigEndian) {}
    void Word(PxU32 w)
    {
        m_Buffer.push_back(m_Swap ? SwapWord(w) : w);
    }
    void Float(PxReal f)
    {
        PxU32 w;
        std::memcpy(&w, &f, 4);
        Word(w);
    }
    void Vec(const PxVec3& v)
    {
        Float(v.x);
        Float(v.y);
        Float(v.z);
    }
    bool Flush()
    {
        const PxU32 bytes = PxU32(m_Buffer.size() * 4);
        return m_Stream.write(m_Buffer.data(), bytes) == bytes;
    }

private:
    PxOutputStream& m_Stream;
    bool m_Swap;
    KitVector<PxU32> m_Buffer;
};

// Reads little-endian words; any shortfall marks the reader failed.
class WordReader
{
public:
    explicit WordReader(PxInputStream& s) : m_Stream(s) {}
    PxU32 Word()
    {
        PxU32 w = 0;
        if (m_Stream.read(&w, 4) != 4)
            m_Failed = true;
        return w;
    }
    PxReal Float()
    {
        const PxU32 w = Word();
        PxReal f;
        std::memcpy(&f, &w, 4);
        return f;
    }
    // Reads count words into out, growing it only as the bytes arrive.
    void Words(PxU32 count, KitVector<PxU32>& out)
    {
        out.clear();
        PxU32 chunk[1024];
        while (!m_Failed && count > 0)
        {
            const PxU32 n = std::min<PxU32>(count, 1024);
            if (m_Stream.read(chunk, n * 4) != n * 4)
            {
                m_Failed = true;
                break;
            }
            out.insert(out.end(), chunk, chunk + n);
            count -= n;
        }
    }
    bool Failed() const { return m_Failed; }

private:
    PxInputStream& m_Stream;
    bool m_Failed = false;
};

PxVec3 PointAt(const PxBoundedData& d, PxU32 i)
{
    PxVec3 v;
    std::memcpy(&v, static_cast<const char*>(d.data) + size_t(i) * d.stride, sizeof(v));
    return v;
}

bool PointsValid(const PxBoundedData& d)
{
    if (d.count == 0 || d.data == nullptr || d.stride < sizeof(PxVec3) || d.count > kMaxStreamElements)
        return false;
    for (PxU32 i = 0; i < d.count; ++i)
        if (!IsFinite(PointAt(d, i)))
            return false;
    return true;
}

// The hull of the points, its vertices in vertices. With more vertices than
// the limit, the hull of its support points along limit directions spread
// over the sphere stands for it.
bool ComputeHull(const KitVector<btVector3>& points, PxU32 limit, btConvexHullComputer& hull)
{
    if (hull.compute(&points[0].x(), sizeof(btVector3), int(points.size()), 0, 0) < 0 || hull.vertices.size() < 4)
        return false;
    if (PxU32(hull.vertices.size()) <= limit)
        return true;
    KitVector<btVector3> reduced;
    const PxReal golden = 2.39996323f;
    for (PxU32 i = 0; i < limit; ++i)
    {
        const PxReal y = 1 - 2 * (PxReal(i) + 0.5f) / PxReal(limit), r = std::sqrt(std::max<PxReal>(0, 1 - y * y));
        const btVector3 dir(r * std::cos(golden * PxReal(i)), y, r * std::sin(golden * PxReal(i)));
        int best = 0;
        for (int v = 1; v < hull.vertices.size(); ++v)
            if (hull.vertices[v].dot(dir) > hull.vertices[best].dot(dir))
                best = v;
        if (std::find(reduced.begin(), reduced.end(), hull.vertices[best]) == reduced.end())
            reduced.push_back(hull.vertices[best]);
    }
    return hull.compute(&reduced[0].x(), sizeof(btVector3), int(reduced.size()), 0, 0) >= 0 && hull.vertices.size() >= 4;
}

// Volume, centre and second moments (covariance about the centre) of the
// hull at unit density, from tetrahedra over its faces.
struct HullMass
{
    PxReal volume = 0;
    btVector3 center{0, 0, 0};
    btMatrix3x3 covariance{0, 0, 0, 0, 0, 0, 0, 0, 0};
};

HullMass ComputeHullMass(const btConvexHullComputer& hull)
{
    btVector3 ref(0, 0, 0);
    for (int i = 0; i < hull.vertices.size(); ++i)
        ref += hull.vertices[i];
    ref /= btScalar(hull.vertices.size());
    HullMass m;
    btVector3 weighted(0, 0, 0);
    btMatrix3x3 cov(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (int f = 0; f < hull.faces.size(); ++f)
    {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const btVector3 a = hull.vertices[first->getSourceVertex()] - ref;
        for (const btConvexHullComputer::Edge* e = first->getNextEdgeOfFace(); e->getTargetVertex() != first->getSourceVertex();
             e = e->getNextEdgeOfFace())
        {
            const btVector3 b = hull.vertices[e->getSourceVertex()] - ref, c = hull.vertices[e->getTargetVertex()] - ref;
            const btScalar det = a.dot(b.cross(c));
            m.volume += det / 6;
            weighted += (a + b + c) * (det / 24);
            const btVector3 s = a + b + c;
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 3; ++k)
                    cov[r][k] += det / 120 * (a[r] * a[k] + b[r] * b[k] + c[r] * c[k] + s[r] * s[k]);
        }
    }
    if (m.volume < 0)
    {
        // Faces wound the other way: every term changed sign.
        m.volume = -m.volume;
        weighted = -weighted;
        for (int r = 0; r < 3; ++r)
            cov[r] = -cov[r];
    }
    if (!(m.volume > 0))
        return HullMass();
    const btVector3 c = weighted / m.volume;
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            m.covariance[r][k] = cov[r][k] - m.volume * c[r] * c[k];
    m.center = c + ref;
    return m;
}

btMatrix3x3 InertiaFromCovariance(const btMatrix3x3& c)
{
    const btScalar trace = c[0][0] + c[1][1] + c[2][2];
    btMatrix3x3 inertia;
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            inertia[r][k] = (r == k ? trace : 0) - c[r][k];
    return inertia;
}

PxBounds3 BoundsOf(const PxVec3* v, PxU32 n)
{
    PxBounds3 b;
    if (n == 0)
        return b;
    b.minimum = b.maximum = v[0];
    for (PxU32 i = 1; i < n; ++i)
    {
        b.minimum = PxVec3(std::min(b.minimum.x, v[i].x), std::min(b.minimum.y, v[i].y), std::min(b.minimum.z, v[i].z));
        b.maximum = PxVec3(std::max(b.maximum.x, v[i].x), std::max(b.maximum.y, v[i].y), std::max(b.maximum.z, v[i].z));
    }
    return b;
}

template <typename T>
T* CopyToKit(const T* src, size_t n, const char* name)
{
    T* out = static_cast<T*>(KitAllocate(std::max<size_t>(n, 1) * sizeof(T), name));
    if (n)
        std::memcpy(out, src, n * sizeof(T));
    return out;
}

bool ScaleValid(const PxVec3& s) { return IsFinite(s) && s.x != 0 && s.y != 0 && s.z != 0; }
} // namespace

// --- Descriptions -----------------------------------------------------------------

bool PxConvexMeshDesc::isValid() const
{
    return PointsValid(points) && points.count >= 4 && vertexLimit >= 4 && vertexLimit <= 256;
}

bool PxTriangleMeshDesc::isValid() const
{
    const PxU32 indexSize = flags.isSet(PxMeshFlag::e16_BIT_INDICES) ? 2 : 4;
    return PointsValid(points) && triangles.count > 0 && triangles.data != nullptr && triangles.stride >= 3 * indexSize &&
           triangles.count <= kMaxStreamElements;
}

bool PxHeightFieldDesc::isValid() const
{
    return nbRows >= 2 && nbColumns >= 2 && format == PxHeightFieldFormat::eS16_TM && samples.data != nullptr &&
           samples.stride >= sizeof(PxHeightFieldSample) && uint64_t(nbRows) * nbColumns <= kMaxStreamElements;
}

// --- Cooking ----------------------------------------------------------------------

PxCooking* PxCreateCooking(PxU32 version, PxFoundation&, const PxCookingParams& params)
{
    if (version != PX_PHYSICS_VERSION)
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxCreateCooking: wrong version");
        return nullptr;
    }
    PxCooking* cooking = new PxCooking();
    cooking->m_Params = params;
    return cooking;
}

void PxCooking::release() { delete this; }

bool PxCooking::cookConvexMesh(const PxConvexMeshDesc& desc, PxOutputStream& stream) const
{
    if (!desc.isValid())
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxCooking::cookConvexMesh: invalid description");
        return false;
    }
    KitVector<btVector3> points;
    points.reserve(desc.points.count);
    for (PxU32 i = 0; i < desc.points.count; ++i)
        points.push_back(ToBullet(PointAt(desc.points, i)));
    btConvexHullComputer hull;
    if (!ComputeHull(points, desc.vertexLimit, hull))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxCooking::cookConvexMesh: the points span no volume");
        return false;
    }
    const HullMass mass = ComputeHullMass(hull);
    if (!(mass.volume > 0))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxCooking::cookConvexMesh: the points span no volume");
        return false;
    }
    WordWriter out(stream, IsBigEndianTarget(m_Params.targetPlatform));
    out.Word(kConvexKind);
    out.Word(kStreamVersion);
    out.Word(PxU32(hull.vertices.size()));
    out.Float(mass.volume);
    out.Vec(FromBullet(mass.center));
    for (int r = 0; r < 3; ++r)
        out.Vec(FromBullet(mass.covariance[r]));
    for (int i = 0; i < hull.vertices.size(); ++i)
        out.Vec(FromBullet(hull.vertices[i]));
    if (!out.Flush())
    {
        KIT_ERROR(PxErrorCode::eINVALID_OPERATION, "PxCooking::cookConvexMesh: the stream took less than was written");
        return false;
    }
    return true;
}

bool PxCooking::cookTriangleMesh(const PxTriangleMeshDesc& desc, PxOutputStream& stream) const
{
    if (!desc.isValid())
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxCooking::cookTriangleMesh: invalid description");
        return false;
    }
    const bool shortIndices = desc.flags.isSet(PxMeshFlag::e16_BIT_INDICES);
    const bool flip = desc.flags.isSet(PxMeshFlag::eFLIPNORMALS);
    KitVector<PxU32> indices, remap;
    indices.reserve(size_t(desc.triangles.count) * 3);
    remap.reserve(desc.triangles.count);
    for (PxU32 t = 0; t < desc.triangles.count; ++t)
    {
        const char* at = static_cast<const char*>(desc.triangles.data) + size_t(t) * desc.triangles.stride;
        PxU32 v[3];
        for (int k = 0; k < 3; ++k)
        {
            if (shortIndices)
            {
                PxU16 i16;
                std::memcpy(&i16, at + 2 * k, 2);
                v[k] = i16;
            }
            else
            {
                std::memcpy(&v[k], at + 4 * k, 4);
            }
            if (v[k] >= desc.points.count)
            {
                KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxCooking::cookTriangleMesh: triangle %u names vertex %u of %u", t, v[k],
                          desc.points.count);
                return false;
            }
        }
        if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2])
            continue;
        if (flip)
            std::swap(v[1], v[2]);
        indices.insert(indices.end(), v, v + 3);
        remap.push_back(t);
    }
    if (remap.empty())
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxCooking::cookTriangleMesh: every triangle is degenerate");
        return false;
    }
    WordWriter out(stream, IsBigEndianTarget(m_Params.targetPlatform));
    out.Word(kTriangleKind);
    out.Word(kStreamVersion);
    out.Word(desc.points.count);
    out.Word(PxU32(remap.size()));
    out.Word(desc.triangles.count);
    for (PxU32 i = 0; i < desc.points.count; ++i)
        out.Vec(PointAt(desc.points, i));
    for (PxU32 i : indices)
        out.Word(i);
    for (PxU32 t : remap)
        out.Word(t);
    if (!out.Flush())
    {
        KIT_ERROR(PxErrorCode::eINVALID_OPERATION, "PxCooking::cookTriangleMesh: the stream took less than was written");
        return false;
    }
    return true;
}

// --- Mesh objects -----------------------------------------------------------------

PxRefCounted::~PxRefCounted()
{
    if (m_Physics)
    {
        KitVector<PxRefCounted*>& list = m_Physics->m_Impl->meshes;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void PxRefCounted::release()
{
    if (--m_RefCount == 0)
        delete this;
}

namespace
{
// The kind and version words; false (reported) when they are not the expected ones.
bool ReadHeader(WordReader& in, PxU32 kind, const char* what)
{
    const PxU32 word = in.Word();
    const PxU32 version = in.Word();
    if (in.Failed())
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "%s: the stream is truncated", what);
        return false;
    }
    if (word == SwapWord(kind))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "%s: the stream was cooked for a big-endian platform", what);
        return false;
    }
    if (word != kind || version != kStreamVersion)
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "%s: the stream is not a cooked mesh of this kind and version", what);
        return false;
    }
    return true;
}

PxReal WordFloat(PxU32 w)
{
    PxReal f;
    std::memcpy(&f, &w, 4);
    return f;
}
} // namespace

PxConvexMesh* PxPhysics::createConvexMesh(PxInputStream& stream)
{
    const char* what = "PxPhysics::createConvexMesh";
    WordReader in(stream);
    if (!ReadHeader(in, kConvexKind, what))
        return nullptr;
    const PxU32 count = in.Word();
    KitVector<PxU32> words;
    if (!in.Failed() && count >= 4 && count <= 256)
        in.Words(13 + 3 * count, words);
    if (in.Failed() || words.size() != 13 + 3 * size_t(count))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "%s: the stream is truncated or its vertex count is out of range", what);
        return nullptr;
    }
    for (PxU32 w : words)
        if (!std::isfinite(WordFloat(w)))
        {
            KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "%s: the stream holds a value that is not finite", what);
            return nullptr;
        }
    if (!(WordFloat(words[0]) > 0))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "%s: the stream's volume is not positive", what);
        return nullptr;
    }
    PxConvexMesh* mesh = new PxConvexMesh();
    mesh->m_Physics = this;
    mesh->m_Volume = WordFloat(words[0]);
    mesh->m_Center = PxVec3(WordFloat(words[1]), WordFloat(words[2]), WordFloat(words[3]));
    for (int i = 0; i < 9; ++i)
        mesh->m_Inertia[i] = WordFloat(words[4 + i]); // the covariance until below
    btMatrix3x3 cov(mesh->m_Inertia[0], mesh->m_Inertia[1], mesh->m_Inertia[2], mesh->m_Inertia[3], mesh->m_Inertia[4],
                    mesh->m_Inertia[5], mesh->m_Inertia[6], mesh->m_Inertia[7], mesh->m_Inertia[8]);
    const btMatrix3x3 inertia = InertiaFromCovariance(cov);
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            mesh->m_Inertia[3 * r + k] = inertia[r][k];
    mesh->m_VertexCount = count;
    mesh->m_Vertices = static_cast<PxVec3*>(KitAllocate(sizeof(PxVec3) * count, "PxConvexMesh"));
    for (PxU32 i = 0; i < count; ++i)
        mesh->m_Vertices[i] = PxVec3(WordFloat(words[13 + 3 * i]), WordFloat(words[14 + 3 * i]), WordFloat(words[15 + 3 * i]));
    m_Impl->meshes.push_back(mesh);
    return mesh;
}

PxConvexMesh::~PxConvexMesh() { KitFree(m_Vertices); }

PxBounds3 PxConvexMesh::getLocalBounds() const { return BoundsOf(m_Vertices, m_VertexCount); }

void PxConvexMesh::getMassInformation(PxReal& mass, PxReal (&localInertia)[9], PxVec3& localCenterOfMass) const
{
    mass = m_Volume;
    std::memcpy(localInertia, m_Inertia, sizeof(m_Inertia));
    localCenterOfMass = m_Center;
}

PxTriangleMesh* PxPhysics::createTriangleMesh(PxInputStream& stream)
{
    const char* what = "PxPhysics::createTriangleMesh";
    WordReader in(stream);
    if (!ReadHeader(in, kTriangleKind, what))
        return nullptr;
    const PxU32 vertexCount = in.Word(), triangleCount = in.Word(), sourceTriangleCount = in.Word();
    KitVector<PxU32> vertices, indices, remap;
    const bool countsValid = vertexCount >= 3 && vertexCount <= kMaxStreamElements && triangleCount >= 1 &&
                             triangleCount <= sourceTriangleCount && sourceTriangleCount <= kMaxStreamElements;
    if (!in.Failed() && countsValid)
    {
        in.Words(3 * vertexCount, vertices);
        in.Words(3 * triangleCount, indices);
        in.Words(triangleCount, remap);
    }
    if (in.Failed() || !countsValid)
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "%s: the stream is truncated or its counts are out of range", what);
        return nullptr;
    }
    for (PxU32 w : vertices)
        if (!std::isfinite(WordFloat(w)))
        {
            KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "%s: the stream holds a vertex that is not finite", what);
            return nullptr;
        }
    for (PxU32 i : indices)
        if (i >= vertexCount)
        {
            KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "%s: the stream names a vertex out of range", what);
            return nullptr;
        }
    for (PxU32 t : remap)
        if (t >= sourceTriangleCount)
        {
            KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "%s: the stream's remap names a triangle out of range", what);
            return nullptr;
        }
    PxTriangleMesh* mesh = new PxTriangleMesh();
    mesh->m_Physics = this;
    mesh->m_VertexCount = vertexCount;
    mesh->m_TriangleCount = triangleCount;
    mesh->m_Vertices = CopyToKit(reinterpret_cast<const PxVec3*>(vertices.data()), vertexCount, "PxTriangleMesh");
    mesh->m_Indices = CopyToKit(indices.data(), indices.size(), "PxTriangleMesh");
    mesh->m_Remap = CopyToKit(remap.data(), remap.size(), "PxTriangleMesh");
    btIndexedMesh part;
    part.m_numTriangles = int(triangleCount);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->m_Indices);
    part.m_triangleIndexStride = 3 * sizeof(PxU32);
    part.m_numVertices = int(vertexCount);
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->m_Vertices);
    part.m_vertexStride = sizeof(PxVec3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    btTriangleIndexVertexArray* array = new btTriangleIndexVertexArray();
    array->addIndexedMesh(part, PHY_INTEGER);
    mesh->m_BulletArray = array;
    mesh->m_BulletShape = new btBvhTriangleMeshShape(array, true);
    m_Impl->meshes.push_back(mesh);
    return mesh;
}

PxTriangleMesh::~PxTriangleMesh()
{
    delete m_BulletShape;
    delete static_cast<btTriangleIndexVertexArray*>(m_BulletArray);
    KitFree(m_Vertices);
    KitFree(m_Indices);
    KitFree(m_Remap);
}

PxBounds3 PxTriangleMesh::getLocalBounds() const { return BoundsOf(m_Vertices, m_VertexCount); }

PxHeightField* PxPhysics::createHeightField(const PxHeightFieldDesc& desc)
{
    if (!desc.isValid())
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxPhysics::createHeightField: invalid description");
        return nullptr;
    }
    PxHeightField* field = new PxHeightField();
    field->m_Physics = this;
    field->m_Rows = desc.nbRows;
    field->m_Columns = desc.nbColumns;
    field->m_Heights = static_cast<PxI16*>(KitAllocate(sizeof(PxI16) * desc.nbRows * desc.nbColumns, "PxHeightField"));
    field->m_MinHeight = INT16_MAX;
    field->m_MaxHeight = INT16_MIN;
    for (PxU32 row = 0; row < desc.nbRows; ++row)
        for (PxU32 column = 0; column < desc.nbColumns; ++column)
        {
            PxHeightFieldSample sample;
            std::memcpy(&sample, static_cast<const char*>(desc.samples.data) + size_t(row * desc.nbColumns + column) * desc.samples.stride,
                        sizeof(sample));
            field->m_Heights[column * desc.nbRows + row] = sample.height;
            field->m_MinHeight = std::min(field->m_MinHeight, sample.height);
            field->m_MaxHeight = std::max(field->m_MaxHeight, sample.height);
        }
    m_Impl->meshes.push_back(field);
    return field;
}

PxHeightField::~PxHeightField() { KitFree(m_Heights); }

PxReal PxHeightField::getHeight(PxU32 row, PxU32 column) const
{
    return row < m_Rows && column < m_Columns ? PxReal(m_Heights[column * m_Rows + row]) : 0;
}

PxShape* FirstConcaveShape(const PxRigidActor& actor)
{
    for (PxU32 i = 0; i < ShapeAccess::SimulationShapeCount(actor); ++i)
    {
        PxShape* s = ShapeAccess::SimulationShapes(actor)[i];
        if (s->getGeometryType() == PxGeometryType::eTRIANGLEMESH || s->getGeometryType() == PxGeometryType::eHEIGHTFIELD)
            return s;
    }
    return ShapeAccess::SimulationShape(actor, 0);
}

// --- Geometries -------------------------------------------------------------------

bool PxConvexMeshGeometry::isValid() const { return convexMesh != nullptr && ScaleValid(scale.scale); }
bool PxTriangleMeshGeometry::isValid() const { return triangleMesh != nullptr && ScaleValid(scale.scale); }
bool PxHeightFieldGeometry::isValid() const
{
    return heightField != nullptr && std::isfinite(heightScale) && std::isfinite(rowScale) && std::isfinite(columnScale) &&
           heightScale > 0 && rowScale != 0 && columnScale != 0;
}

btCollisionShape* CreateMeshBulletShape(const PxGeometry& g)
{
    switch (g.getType())
    {
        case PxGeometryType::eCONVEXMESH:
        {
            const PxConvexMeshGeometry& c = static_cast<const PxConvexMeshGeometry&>(g);
            btConvexHullShape* hull =
                new btConvexHullShape(&c.convexMesh->getVertices()[0].x, int(c.convexMesh->getNbVertices()), sizeof(PxVec3));
            // A thin margin: Bullet's default would grow the hull by 4 cm.
            hull->setMargin(0.001f);
            hull->setLocalScaling(ToBullet(c.scale.scale)); // also recomputes the cached bounds
            hull->initializePolyhedralFeatures();
            hull->initializePolyhedralFeatures();
            return hull;
        }
        case PxGeometryType::eTRIANGLEMESH:
        {
            const PxTriangleMeshGeometry& t = static_cast<const PxTriangleMeshGeometry&>(g);
            return new btScaledBvhTriangleMeshShape(static_cast<btBvhTriangleMeshShape*>(ShapeAccess::MeshShape(*t.triangleMesh)),
                                                    ToBullet(t.scale.scale));
        }
        case PxGeometryType::eHEIGHTFIELD:
        {
            const PxHeightFieldGeometry& h = static_cast<const PxHeightFieldGeometry&>(g);
            const PxHeightField& field = *h.heightField;
            btHeightfieldTerrainShape* terrain = new btHeightfieldTerrainShape(
                int(field.getNbRows()), int(field.getNbColumns()), ShapeAccess::Heights(field), h.heightScale,
                ShapeAccess::MinHeight(field) * h.heightScale, ShapeAccess::MaxHeight(field) * h.heightScale, 1, false);
            terrain->setLocalScaling(btVector3(h.rowScale, 1, h.columnScale));
            return terrain;
        }
        default: return nullptr;
    }
}

PxTransform BulletShapeOffset(const PxGeometry& g)
{
    if (g.getType() != PxGeometryType::eHEIGHTFIELD)
        return PxTransform();
    // Bullet centres a height field on the middle of its bounds.
    const PxHeightFieldGeometry& h = static_cast<const PxHeightFieldGeometry&>(g);
    const PxHeightField& field = *h.heightField;
    return PxTransform(PxVec3(PxReal(field.getNbRows() - 1) / 2 * h.rowScale,
                              (ShapeAccess::MinHeight(field) + ShapeAccess::MaxHeight(field)) * 0.5f * h.heightScale,
                              PxReal(field.getNbColumns() - 1) / 2 * h.columnScale));
}

MeshMass MassOfMesh(const PxConvexMeshGeometry& g)
{
    MeshMass m;
    PxReal volume, inertia[9];
    PxVec3 center;
    g.convexMesh->getMassInformation(volume, inertia, center);
    // A scale S stretches the covariance to det(S)·S·C·S, the volume by det(S).
    const btVector3 s = ToBullet(g.scale.scale);
    const btScalar det = std::fabs(s.x() * s.y() * s.z());
    const btMatrix3x3 i(inertia[0], inertia[1], inertia[2], inertia[3], inertia[4], inertia[5], inertia[6], inertia[7], inertia[8]);
    const btScalar trace = (i[0][0] + i[1][1] + i[2][2]) / 2;
    btMatrix3x3 cov;
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            cov[r][k] = ((r == k ? trace : 0) - i[r][k]) * s[r] * s[k] * det;
    m.volume = volume * det;
    m.center = ToBullet(center) * s;
    m.inertiaPerMass = InertiaFromCovariance(cov) * (1 / m.volume);
    return m;
}
} // namespace physx
