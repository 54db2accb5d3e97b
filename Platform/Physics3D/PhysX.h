#pragma once
// The 3D physics kit the engine simulates through (namespace physx): a
// foundation with the engine's allocator and error callbacks, a physics object
// that makes materials, shapes and rigid actors, and scenes that step them,
// report contacts and triggers, and answer ray, overlap and sweep queries.
// Our own layer over Bullet (single precision); README.md says what it cannot
// do. Only this layer includes Bullet's headers.
//
// Threads: every call from one thread at a time (the engine's main thread).
// PxScene::simulate hands the step to the scene's CPU dispatcher as one task;
// until fetchResults returns, nothing of the scene may be touched. The
// simulation event callback runs inside fetchResults, on its caller's thread.
//
// Ownership: every object lives until its release(); releasing the physics
// object releases what it made, and a scene releases the actors still in it.

#include <atomic>
#include <cstddef>
#include <cstdint>

class btCollisionObject;
class btCollisionWorld;
class btCollisionShape;
class btRigidBody;
class btTypedConstraint;

namespace physx
{
typedef float PxReal;
typedef uint8_t PxU8;
typedef uint16_t PxU16;
typedef int16_t PxI16;
typedef uint32_t PxU32;
typedef int32_t PxI32;

// The version word PxCreateFoundation and PxCreateBasePhysics expect.
constexpr PxU32 PX_PHYSICS_VERSION = (3u << 24) | (3u << 16) | (1u << 8);

struct PxVec3
{
    PxReal x = 0, y = 0, z = 0;
    PxVec3() = default;
    PxVec3(PxReal ax, PxReal ay, PxReal az) : x(ax), y(ay), z(az) {}
    PxVec3 operator+(const PxVec3& o) const { return PxVec3(x + o.x, y + o.y, z + o.z); }
    PxVec3 operator-(const PxVec3& o) const { return PxVec3(x - o.x, y - o.y, z - o.z); }
    PxVec3 operator-() const { return PxVec3(-x, -y, -z); }
    PxVec3 operator*(PxReal s) const { return PxVec3(x * s, y * s, z * s); }
    PxReal dot(const PxVec3& o) const { return x * o.x + y * o.y + z * o.z; }
    PxVec3 cross(const PxVec3& o) const { return PxVec3(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x); }
    PxReal magnitudeSquared() const { return dot(*this); }
    PxReal magnitude() const;
    bool operator==(const PxVec3& o) const { return x == o.x && y == o.y && z == o.z; }
};

struct PxQuat
{
    PxReal x = 0, y = 0, z = 0, w = 1;
    PxQuat() = default;
    PxQuat(PxReal ax, PxReal ay, PxReal az, PxReal aw) : x(ax), y(ay), z(az), w(aw) {}
    // The rotation of angle radians about the unit axis.
    PxQuat(PxReal angle, const PxVec3& unitAxis);
    PxQuat operator*(const PxQuat& o) const;
    PxQuat getConjugate() const { return PxQuat(-x, -y, -z, w); }
    PxVec3 rotate(const PxVec3& v) const;
};

struct PxTransform
{
    PxVec3 p;
    PxQuat q;
    PxTransform() = default;
    explicit PxTransform(const PxVec3& position) : p(position) {}
    PxTransform(const PxVec3& position, const PxQuat& rotation) : p(position), q(rotation) {}
    PxTransform operator*(const PxTransform& o) const { return PxTransform(q.rotate(o.p) + p, q * o.q); }
    PxTransform getInverse() const;
    PxVec3 transform(const PxVec3& v) const { return q.rotate(v) + p; }
};

struct PxBounds3
{
    PxVec3 minimum, maximum;
};

struct PxFilterData
{
    PxU32 word0 = 0, word1 = 0, word2 = 0, word3 = 0;
    PxFilterData() = default;
    PxFilterData(PxU32 w0, PxU32 w1, PxU32 w2, PxU32 w3) : word0(w0), word1(w1), word2(w2), word3(w3) {}
};

// A set of bit flags of an enum.
template <typename Enum, typename Storage>
class PxFlags
{
public:
    PxFlags() = default;
    PxFlags(Enum e) : m_Bits(static_cast<Storage>(e)) {}
    explicit PxFlags(Storage bits) : m_Bits(bits) {}
    bool isSet(Enum e) const { return (m_Bits & static_cast<Storage>(e)) != 0; }
    PxFlags& operator|=(Enum e) { m_Bits = static_cast<Storage>(m_Bits | static_cast<Storage>(e)); return *this; }
    PxFlags& operator|=(PxFlags o) { m_Bits = static_cast<Storage>(m_Bits | o.m_Bits); return *this; }
    PxFlags operator|(Enum e) const { PxFlags f(*this); f |= e; return f; }
    PxFlags operator&(PxFlags o) const { return PxFlags(static_cast<Storage>(m_Bits & o.m_Bits)); }
    void clear(Enum e) { m_Bits = static_cast<Storage>(m_Bits & ~static_cast<Storage>(e)); }
    void set(Enum e) { *this |= e; }
    explicit operator bool() const { return m_Bits != 0; }
    operator Storage() const { return m_Bits; }

private:
    Storage m_Bits = 0;
};

// The kit's own objects come from the foundation's allocator callback.
struct PxUserAllocated
{
    static void* operator new(size_t size);
    static void operator delete(void* ptr);
};

// --- Foundation and process-wide callbacks --------------------------------

struct PxErrorCode
{
    enum Enum
    {
        eNO_ERROR = 0,
        eDEBUG_INFO = 1,
        eDEBUG_WARNING = 2,
        eINVALID_PARAMETER = 4,
        eINVALID_OPERATION = 8,
        eOUT_OF_MEMORY = 16,
        eINTERNAL_ERROR = 32,
        eABORT = 64,
        ePERF_WARNING = 128,
        eMASK_ALL = -1
    };
};

// Every block of the kit, Bullet's included, comes from here (16-byte aligned).
class PxAllocatorCallback
{
public:
    virtual ~PxAllocatorCallback() = default;
    virtual void* allocate(size_t size, const char* typeName, const char* filename, int line) = 0;
    virtual void deallocate(void* ptr) = 0;
};

class PxErrorCallback
{
public:
    virtual ~PxErrorCallback() = default;
    virtual void reportError(PxErrorCode::Enum code, const char* message, const char* file, int line) = 0;
};

class PxFoundation : public PxUserAllocated
{
public:
    // Codes outside the mask are not passed to the error callback.
    void setErrorLevel(PxErrorCode::Enum mask);
    PxErrorCode::Enum getErrorLevel() const;
    PxAllocatorCallback& getAllocatorCallback();
    // Restores Bullet's own allocator; every object of the kit must be released.
    void release();
};

// Null when the version word is not PX_PHYSICS_VERSION (reported as an error
// through errorCallback) or a foundation already exists: there is one per
// process, because Bullet's allocation hooks are process-wide.
PxFoundation* PxCreateFoundation(PxU32 version, PxAllocatorCallback& allocator, PxErrorCallback& errorCallback);

// --- Tasks ------------------------------------------------------------------

class PxTaskManager;

class PxBaseTask
{
public:
    virtual ~PxBaseTask() = default;
    virtual void run() = 0;
    virtual const char* getName() const = 0;
    // Called by whoever ran the task, once it returned.
    virtual void release() {}
    virtual void addReference() = 0;
    // The last reference hands the task to its dispatcher.
    virtual void removeReference() = 0;
    virtual PxI32 getReference() const = 0;
};

// Runs the kit's tasks: submitTask may run the task at once or on any thread,
// and must call its release() after run().
class PxCpuDispatcher
{
public:
    virtual ~PxCpuDispatcher() = default;
    virtual void submitTask(PxBaseTask& task) = 0;
    virtual PxU32 getWorkerCount() const = 0;
};

class PxTaskManager
{
public:
    PxCpuDispatcher* getCpuDispatcher() const { return m_Dispatcher; }

private:
    friend class PxPhysics;
    PxCpuDispatcher* m_Dispatcher = nullptr;
};

// A task that is submitted when its last reference goes; the reference count
// may be dropped from any thread.
class PxLightCpuTask : public PxBaseTask
{
public:
    // Arms the task with one reference and the task to release after it runs.
    void setContinuation(PxTaskManager& tm, PxBaseTask* continuation);
    void addReference() override { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // The last reference submits the task to the task manager's dispatcher
    // (or runs it at once when there is none).
    void removeReference() override;
    PxI32 getReference() const override { return m_RefCount.load(std::memory_order_relaxed); }
    // Removes a reference of the continuation.
    void release() override;

private:
    std::atomic<PxTaskManager*> m_TaskManager{nullptr};
    std::atomic<PxBaseTask*> m_Continuation{nullptr};
    std::atomic<PxI32> m_RefCount{0};
};

// --- Materials, geometry, shapes ---------------------------------------------

struct PxCombineMode
{
    // When two materials meet, the higher mode of the two is used.
    enum Enum { eAVERAGE = 0, eMIN = 1, eMULTIPLY = 2, eMAX = 3 };
};

struct PxMaterialFlag
{
    enum Enum { eDISABLE_FRICTION = 1 << 0, eDISABLE_STRONG_FRICTION = 1 << 1 };
};
typedef PxFlags<PxMaterialFlag::Enum, PxU16> PxMaterialFlags;

class PxMaterial : public PxUserAllocated
{
public:
    void setStaticFriction(PxReal v) { m_StaticFriction = v; }
    PxReal getStaticFriction() const { return m_StaticFriction; }
    void setDynamicFriction(PxReal v) { m_DynamicFriction = v; }
    PxReal getDynamicFriction() const { return m_DynamicFriction; }
    void setRestitution(PxReal v) { m_Restitution = v; }
    PxReal getRestitution() const { return m_Restitution; }
    void setFrictionCombineMode(PxCombineMode::Enum m) { m_FrictionCombine = m; }
    PxCombineMode::Enum getFrictionCombineMode() const { return m_FrictionCombine; }
    void setRestitutionCombineMode(PxCombineMode::Enum m) { m_RestitutionCombine = m; }
    PxCombineMode::Enum getRestitutionCombineMode() const { return m_RestitutionCombine; }
    void setFlag(PxMaterialFlag::Enum flag, bool value);
    void setFlags(PxMaterialFlags flags) { m_Flags = flags; }
    PxMaterialFlags getFlags() const { return m_Flags; }
    // Shapes hold references: a released material lives on until the last
    // shape that uses it lets go.
    void release();
    PxU32 getReferenceCount() const { return m_RefCount; }

    void* userData = nullptr;

private:
    friend class PxPhysics;
    friend class PxShape;
    void AddReference() { ++m_RefCount; }
    PxU32 m_RefCount = 1;
    PxReal m_StaticFriction = 0.5f, m_DynamicFriction = 0.5f, m_Restitution = 0;
    PxCombineMode::Enum m_FrictionCombine = PxCombineMode::eAVERAGE;
    PxCombineMode::Enum m_RestitutionCombine = PxCombineMode::eAVERAGE;
    PxMaterialFlags m_Flags;
    class PxPhysics* m_Physics = nullptr;
};

struct PxGeometryType
{
    enum Enum { eSPHERE, ePLANE, eCAPSULE, eBOX, eCONVEXMESH, eTRIANGLEMESH, eHEIGHTFIELD, eINVALID = -1 };
};

class PxGeometry
{
public:
    PxGeometryType::Enum getType() const { return m_Type; }

protected:
    explicit PxGeometry(PxGeometryType::Enum type) : m_Type(type) {}
    PxGeometryType::Enum m_Type;
};

class PxBoxGeometry : public PxGeometry
{
public:
    PxBoxGeometry() : PxGeometry(PxGeometryType::eBOX) {}
    explicit PxBoxGeometry(const PxVec3& half) : PxGeometry(PxGeometryType::eBOX), halfExtents(half) {}
    PxBoxGeometry(PxReal hx, PxReal hy, PxReal hz) : PxBoxGeometry(PxVec3(hx, hy, hz)) {}
    bool isValid() const;
    PxVec3 halfExtents;
};

class PxSphereGeometry : public PxGeometry
{
public:
    PxSphereGeometry() : PxGeometry(PxGeometryType::eSPHERE) {}
    explicit PxSphereGeometry(PxReal r) : PxGeometry(PxGeometryType::eSPHERE), radius(r) {}
    bool isValid() const;
    PxReal radius = 0;
};

// A capsule along the local X axis: halfHeight is half the length of its
// cylinder, without the caps.
class PxCapsuleGeometry : public PxGeometry
{
public:
    PxCapsuleGeometry() : PxGeometry(PxGeometryType::eCAPSULE) {}
    PxCapsuleGeometry(PxReal r, PxReal hh) : PxGeometry(PxGeometryType::eCAPSULE), radius(r), halfHeight(hh) {}
    bool isValid() const;
    PxReal radius = 0, halfHeight = 0;
};

struct PxTolerancesScale
{
    PxReal length = 1, mass = 1000, speed = 10;
};

// --- Streams, cooking, meshes and height fields ----------------------------------

// The engine's byte streams the cooker writes to and mesh creation reads from.
class PxOutputStream
{
public:
    virtual ~PxOutputStream() = default;
    // Returns the number of bytes written.
    virtual PxU32 write(const void* src, PxU32 count) = 0;
};

class PxInputStream
{
public:
    virtual ~PxInputStream() = default;
    // Returns the number of bytes read: fewer than asked at the stream's end.
    virtual PxU32 read(void* dest, PxU32 count) = 0;
};

// count elements of stride bytes each.
struct PxBoundedData
{
    PxU32 count = 0;
    PxU32 stride = 0;
    const void* data = nullptr;
};

struct PxConvexFlag
{
    enum Enum { e16_BIT_INDICES = 1 << 0, eCOMPUTE_CONVEX = 1 << 1, eINFLATE_CONVEX = 1 << 3 };
};
typedef PxFlags<PxConvexFlag::Enum, PxU16> PxConvexFlags;

// A convex mesh from points: the cooker computes their hull (polygons and
// indices are not read; eCOMPUTE_CONVEX is always assumed).
struct PxConvexMeshDesc
{
    PxBoundedData points; // PxVec3 each
    PxBoundedData polygons;
    PxBoundedData indices;
    PxConvexFlags flags;
    PxU16 vertexLimit = 256; // the hull keeps at most this many vertices (4 to 256)
    bool isValid() const;
};

struct PxMeshFlag
{
    enum Enum { eFLIPNORMALS = 1 << 0, e16_BIT_INDICES = 1 << 1 };
};
typedef PxFlags<PxMeshFlag::Enum, PxU16> PxMeshFlags;

struct PxTriangleMeshDesc
{
    PxBoundedData points; // PxVec3 each
    PxBoundedData triangles; // three indices each, 16-bit with e16_BIT_INDICES, else 32-bit
    PxMeshFlags flags;
    PxReal convexEdgeThreshold = 0.001f; // not used
    bool isValid() const;
};

struct PxPlatform
{
    // The byte order of cooked streams: ePC and eARM little-endian, the consoles big-endian.
    enum Enum { ePC = 0, eXENON = 1, ePLAYSTATION3 = 2, eARM = 3 };
};

struct PxCookingParams
{
    PxPlatform::Enum targetPlatform = PxPlatform::ePC; // first, as callers rely on
    PxReal skinWidth = 0.025f;
    PxTolerancesScale scale;
    PxCookingParams() = default;
    explicit PxCookingParams(const PxTolerancesScale& s) : scale(s) {}
};

// Turns mesh descriptions into the layer's cooked streams, which
// PxPhysics::createConvexMesh and createTriangleMesh read back. A stream
// cooked for a big-endian platform is stored, not loaded, on this one.
class PxCooking : public PxUserAllocated
{
public:
    // False (reported) for an invalid description, a degenerate hull or a failed write.
    bool cookConvexMesh(const PxConvexMeshDesc& desc, PxOutputStream& stream) const;
    // False (reported) for an invalid description, an index out of range or a failed write.
    bool cookTriangleMesh(const PxTriangleMeshDesc& desc, PxOutputStream& stream) const;
    const PxCookingParams& getParams() const { return m_Params; }
    void setParams(const PxCookingParams& params) { m_Params = params; }
    void release();

private:
    friend PxCooking* PxCreateCooking(PxU32, PxFoundation&, const PxCookingParams&);
    PxCooking() = default;
    PxCookingParams m_Params;
};

// Null (reported) on a version mismatch.
PxCooking* PxCreateCooking(PxU32 version, PxFoundation& foundation, const PxCookingParams& params);

// What the physics object makes and shapes reference: release() drops the
// caller's reference, the last shape that uses it frees it.
class PxRefCounted : public PxUserAllocated
{
public:
    void release();
    PxU32 getReferenceCount() const { return m_RefCount; }

protected:
    friend class PxShape;
    friend class PxPhysics;
    friend struct ShapeAccess;
    PxRefCounted() = default;
    virtual ~PxRefCounted();
    void AddReference() { ++m_RefCount; }
    PxU32 m_RefCount = 1;
    class PxPhysics* m_Physics = nullptr;
};

class PxConvexMesh : public PxRefCounted
{
public:
    // The hull's vertices.
    PxU32 getNbVertices() const { return m_VertexCount; }
    const PxVec3* getVertices() const { return m_Vertices; }
    PxBounds3 getLocalBounds() const;
    // At unit density: the volume, its centre and the inertia tensor about it (row-major).
    void getMassInformation(PxReal& mass, PxReal (&localInertia)[9], PxVec3& localCenterOfMass) const;

private:
    friend class PxPhysics;
    PxConvexMesh() = default;
    ~PxConvexMesh() override;
    PxVec3* m_Vertices = nullptr;
    PxU32 m_VertexCount = 0;
    PxReal m_Volume = 0;
    PxVec3 m_Center;
    PxReal m_Inertia[9] = {};
};

class PxTriangleMesh : public PxRefCounted
{
public:
    PxU32 getNbVertices() const { return m_VertexCount; }
    const PxVec3* getVertices() const { return m_Vertices; }
    PxU32 getNbTriangles() const { return m_TriangleCount; }
    // Three 32-bit indices per triangle (the mesh's own order).
    const PxU32* getTriangles() const { return m_Indices; }
    // For each of the mesh's triangles, its index in the description it was
    // cooked from (degenerate triangles were dropped).
    const PxU32* getTrianglesRemap() const { return m_Remap; }
    PxBounds3 getLocalBounds() const;

private:
    friend class PxPhysics;
    friend struct ShapeAccess;
    PxTriangleMesh() = default;
    ~PxTriangleMesh() override;
    PxVec3* m_Vertices = nullptr;
    PxU32* m_Indices = nullptr;
    PxU32* m_Remap = nullptr;
    PxU32 m_VertexCount = 0, m_TriangleCount = 0;
    void* m_BulletArray = nullptr; // btTriangleIndexVertexArray
    btCollisionShape* m_BulletShape = nullptr; // btBvhTriangleMeshShape, shared by every shape
};

struct PxHeightFieldSample
{
    PxI16 height = 0;
    PxU8 materialIndex0 = 0; // the low 7 bits; bit 7 is the cell's tessellation flag
    PxU8 materialIndex1 = 0;
};

struct PxHeightFieldFormat
{
    enum Enum { eS16_TM = 1 << 0 };
};

// nbRows × nbColumns samples, row after row; a row runs along X, a column along Z.
struct PxHeightFieldDesc
{
    PxU32 nbRows = 0, nbColumns = 0;
    PxHeightFieldFormat::Enum format = PxHeightFieldFormat::eS16_TM;
    PxBoundedData samples; // PxHeightFieldSample each
    PxReal thickness = -1; // not used: the surface is two-sided
    bool isValid() const;
};

class PxHeightField : public PxRefCounted
{
public:
    PxU32 getNbRows() const { return m_Rows; }
    PxU32 getNbColumns() const { return m_Columns; }
    // The height of the sample; 0 outside the field.
    PxReal getHeight(PxU32 row, PxU32 column) const;

private:
    friend class PxPhysics;
    friend struct ShapeAccess;
    PxHeightField() = default;
    ~PxHeightField() override;
    PxU32 m_Rows = 0, m_Columns = 0;
    PxI16* m_Heights = nullptr; // column after column, the order Bullet reads
    PxI16 m_MinHeight = 0, m_MaxHeight = 0;
};

// Scales a mesh along its own axes (the rotation of the kit's scale is not supported).
struct PxMeshScale
{
    PxVec3 scale{1, 1, 1};
    PxMeshScale() = default;
    explicit PxMeshScale(const PxVec3& s) : scale(s) {}
};

struct PxMeshGeometryFlag
{
    enum Enum { eDOUBLE_SIDED = 1 << 1 };
};
typedef PxFlags<PxMeshGeometryFlag::Enum, PxU8> PxMeshGeometryFlags;

class PxConvexMeshGeometry : public PxGeometry
{
public:
    PxConvexMeshGeometry() : PxGeometry(PxGeometryType::eCONVEXMESH) {}
    explicit PxConvexMeshGeometry(PxConvexMesh* mesh, const PxMeshScale& s = PxMeshScale())
        : PxGeometry(PxGeometryType::eCONVEXMESH), scale(s), convexMesh(mesh)
    {
    }
    bool isValid() const;
    PxMeshScale scale;
    PxConvexMesh* convexMesh = nullptr;
};

// Triangle meshes and height fields collide only with convex shapes (boxes,
// spheres, capsules, convex meshes) and add no mass to a body.
class PxTriangleMeshGeometry : public PxGeometry
{
public:
    PxTriangleMeshGeometry() : PxGeometry(PxGeometryType::eTRIANGLEMESH) {}
    explicit PxTriangleMeshGeometry(PxTriangleMesh* mesh, const PxMeshScale& s = PxMeshScale(), PxMeshGeometryFlags f = PxMeshGeometryFlags())
        : PxGeometry(PxGeometryType::eTRIANGLEMESH), scale(s), meshFlags(f), triangleMesh(mesh)
    {
    }
    bool isValid() const;
    PxMeshScale scale;
    PxMeshGeometryFlags meshFlags;
    PxTriangleMesh* triangleMesh = nullptr;
};

// The sample (row, column) sits at (row × rowScale, height × heightScale, column × columnScale).
class PxHeightFieldGeometry : public PxGeometry
{
public:
    PxHeightFieldGeometry() : PxGeometry(PxGeometryType::eHEIGHTFIELD) {}
    PxHeightFieldGeometry(PxHeightField* field, PxMeshGeometryFlags f, PxReal heightScale_, PxReal rowScale_, PxReal columnScale_)
        : PxGeometry(PxGeometryType::eHEIGHTFIELD), heightField(field), heightScale(heightScale_), rowScale(rowScale_),
          columnScale(columnScale_), heightFieldFlags(f)
    {
    }
    bool isValid() const;
    PxHeightField* heightField = nullptr;
    PxReal heightScale = 1, rowScale = 1, columnScale = 1;
    PxMeshGeometryFlags heightFieldFlags;
};

struct PxShapeFlag
{
    enum Enum { eSIMULATION_SHAPE = 1 << 0, eSCENE_QUERY_SHAPE = 1 << 1, eTRIGGER_SHAPE = 1 << 2, eVISUALIZATION = 1 << 3 };
};
typedef PxFlags<PxShapeFlag::Enum, PxU8> PxShapeFlags;

class PxRigidActor;

class PxShape : public PxUserAllocated
{
public:
    void setSimulationFilterData(const PxFilterData& data) { m_SimulationFilter = data; }
    PxFilterData getSimulationFilterData() const { return m_SimulationFilter; }
    void setQueryFilterData(const PxFilterData& data) { m_QueryFilter = data; }
    PxFilterData getQueryFilterData() const { return m_QueryFilter; }

    // A shape is a simulation shape or a trigger shape, never both: setting
    // one flag of the two on an attached shape clears the other.
    void setFlag(PxShapeFlag::Enum flag, bool value);
    void setFlags(PxShapeFlags flags);
    PxShapeFlags getFlags() const { return m_Flags; }

    PxGeometryType::Enum getGeometryType() const { return m_Geometry.type; }
    // False (and the argument untouched) when the shape is of another type.
    bool getBoxGeometry(PxBoxGeometry& out) const;
    bool getSphereGeometry(PxSphereGeometry& out) const;
    bool getCapsuleGeometry(PxCapsuleGeometry& out) const;
    bool getConvexMeshGeometry(PxConvexMeshGeometry& out) const;
    bool getTriangleMeshGeometry(PxTriangleMeshGeometry& out) const;
    bool getHeightFieldGeometry(PxHeightFieldGeometry& out) const;
    // The type must stay; an invalid geometry is refused with an error.
    void setGeometry(const PxGeometry& geometry);

    void setLocalPose(const PxTransform& pose);
    PxTransform getLocalPose() const { return m_LocalPose; }
    // Pairs start touching within the sum of both shapes' contact offsets.
    void setContactOffset(PxReal offset);
    PxReal getContactOffset() const { return m_ContactOffset; }
    void setMaterials(PxMaterial* const* materials, PxU16 count);
    PxU16 getNbMaterials() const { return m_Material ? 1 : 0; }
    PxU16 getMaterials(PxMaterial** buffer, PxU16 size) const;
    PxRigidActor* getActor() const { return m_Actor; }
    // The shape's place in the physics object's creation order (the order of reports).
    PxU32 getSerial() const { return m_Serial; }
    // Releases the shape: it is detached from its actor first.
    void release();

    void* userData = nullptr;

private:
    friend class PxPhysics;
    friend class PxRigidActor;
    friend class PxRigidBody;
    friend class PxRigidBodyExt;
    friend class PxScene;
    friend class PxGeometryQuery;
    friend struct ShapeAccess;
    PxShape() = default;
    ~PxShape();
    void RebuildBulletShape();

    struct Geometry
    {
        PxGeometryType::Enum type = PxGeometryType::eINVALID;
        PxVec3 halfExtents; // box
        PxReal radius = 0, halfHeight = 0; // sphere, capsule
        PxRefCounted* mesh = nullptr; // convex mesh, triangle mesh, height field (referenced)
        PxVec3 scale{1, 1, 1}; // meshes; height field: row, height, column scale
        PxU8 meshFlags = 0;
    };
    Geometry m_Geometry;
    PxFilterData m_SimulationFilter, m_QueryFilter;
    PxShapeFlags m_Flags;
    PxTransform m_LocalPose;
    PxReal m_ContactOffset = 0.02f;
    PxMaterial* m_Material = nullptr;
    PxRigidActor* m_Actor = nullptr;
    class PxPhysics* m_Physics = nullptr;
    PxU32 m_Serial = 0; // creation order, which orders reports
    btCollisionShape* m_BulletShape = nullptr;
    PxTransform m_BulletOffset; // Bullet's shape frame in the shape's (height fields centre theirs)
    btCollisionObject* m_TriggerObject = nullptr; // trigger shapes only, while in a scene
    PxU32 m_ChildIndex = 0; // index among the actor's simulation shapes
};

// --- Actors -------------------------------------------------------------------

struct PxActorType
{
    enum Enum { eRIGID_STATIC, eRIGID_DYNAMIC, eCLOTH };
};

struct PxActorTypeSelectionFlag
{
    enum Enum { eRIGID_STATIC = 1 << 0, eRIGID_DYNAMIC = 1 << 1, eCLOTH = 1 << 4 };
};
typedef PxFlags<PxActorTypeSelectionFlag::Enum, PxU16> PxActorTypeSelectionFlags;

struct PxActorFlag
{
    // A dynamic actor with eDISABLE_GRAVITY falls under no gravity.
    enum Enum { eDISABLE_GRAVITY = 1 << 1 };
};
typedef PxFlags<PxActorFlag::Enum, PxU8> PxActorFlags;

class PxScene;

class PxActor : public PxUserAllocated
{
public:
    PxActorType::Enum getType() const { return m_Type; }
    PxScene* getScene() const { return m_Scene; }
    void setActorFlag(PxActorFlag::Enum flag, bool value);
    PxActorFlags getActorFlags() const { return m_ActorFlags; }
    // Removes the actor from its scene (reporting its touching pairs as lost)
    // and releases it with its shapes.
    void release();

    void* userData = nullptr;

protected:
    friend class PxScene;
    friend class PxPhysics;
    explicit PxActor(PxActorType::Enum type) : m_Type(type) {}
    virtual ~PxActor();
    PxActorType::Enum m_Type;
    PxScene* m_Scene = nullptr;
    class PxPhysics* m_Physics = nullptr;
    PxU32 m_Serial = 0;
    PxU32 m_SceneIndex = 0;
    PxActorFlags m_ActorFlags;
};

class PxRigidActor : public PxActor
{
public:
    PxTransform getGlobalPose() const;
    // Moves the actor at once (a dynamic actor is woken).
    void setGlobalPose(const PxTransform& pose, bool autowake = true);

    PxShape* createShape(const PxGeometry& geometry, const PxMaterial& material,
                         PxShapeFlags flags = PxShapeFlags(PxShapeFlag::eSIMULATION_SHAPE | PxShapeFlag::eSCENE_QUERY_SHAPE));
    void attachShape(PxShape& shape);
    // A shape detached while it touches others reports the pairs as lost
    // with its removed flag at the next fetchResults.
    void detachShape(PxShape& shape);
    PxU32 getNbShapes() const { return m_ShapeCount; }
    PxU32 getShapes(PxShape** buffer, PxU32 size, PxU32 start = 0) const;

protected:
    friend class PxShape;
    friend class PxScene;
    friend class PxRigidBodyExt;
    friend struct ShapeAccess;
    using PxActor::PxActor;
    ~PxRigidActor() override;
    // Rebuilds the Bullet collision object's shape after a shape change.
    void ShapesChanged();

    btCollisionObject* m_Object = nullptr;
    btCollisionShape* m_BodyShape = nullptr; // compound of simulation shapes, or the one shape
    bool m_OwnsCompound = false;
    PxTransform m_CenterOfMass; // body frame relative to the actor frame (dynamic only)
    PxShape** m_Shapes = nullptr;
    PxU32 m_ShapeCount = 0, m_ShapeCapacity = 0;
    PxShape** m_SimulationShapes = nullptr; // by Bullet child index
    PxU32 m_SimulationShapeCount = 0;
};

class PxRigidStatic : public PxRigidActor
{
private:
    friend class PxPhysics;
    PxRigidStatic() : PxRigidActor(PxActorType::eRIGID_STATIC) {}
};

struct PxRigidBodyFlag
{
    enum Enum { eKINEMATIC = 1 << 0, eUSE_KINEMATIC_TARGET_FOR_SCENE_QUERIES = 1 << 1, eENABLE_CCD = 1 << 2 };
};
typedef PxFlags<PxRigidBodyFlag::Enum, PxU8> PxRigidBodyFlags;

struct PxRigidDynamicFlag
{
    // Motion locks are kept by the engine; the kit has none in this version.
    enum Enum { eKINEMATIC = PxRigidBodyFlag::eKINEMATIC };
};

struct PxForceMode
{
    enum Enum { eFORCE = 0, eIMPULSE = 1, eVELOCITY_CHANGE = 2, eACCELERATION = 3 };
};

class PxRigidBody : public PxRigidActor
{
public:
    void setMass(PxReal mass);
    PxReal getMass() const { return m_Mass; }
    PxReal getInvMass() const { return m_Mass > 0 ? 1 / m_Mass : 0; }
    void setMassSpaceInertiaTensor(const PxVec3& inertia);
    PxVec3 getMassSpaceInertiaTensor() const { return m_Inertia; }
    // The mass frame (centre of mass and principal axes) in the actor's frame.
    void setCMassLocalPose(const PxTransform& pose);
    PxTransform getCMassLocalPose() const { return m_CenterOfMass; }

    PxVec3 getLinearVelocity() const;
    void setLinearVelocity(const PxVec3& v, bool autowake = true);
    PxVec3 getAngularVelocity() const;
    void setAngularVelocity(const PxVec3& w, bool autowake = true);
    void setLinearDamping(PxReal d) { m_LinearDamping = d; }
    PxReal getLinearDamping() const { return m_LinearDamping; }
    void setAngularDamping(PxReal d) { m_AngularDamping = d; }
    PxReal getAngularDamping() const { return m_AngularDamping; }
    void setMaxAngularVelocity(PxReal w) { m_MaxAngularVelocity = w; }
    PxReal getMaxAngularVelocity() const { return m_MaxAngularVelocity; }

    // Forces and accelerations act over the next step; impulses and velocity
    // changes at once. Ignored on kinematic bodies.
    void addForce(const PxVec3& force, PxForceMode::Enum mode = PxForceMode::eFORCE, bool autowake = true);
    void addTorque(const PxVec3& torque, PxForceMode::Enum mode = PxForceMode::eFORCE, bool autowake = true);
    void clearForce();
    void clearTorque();

    void setRigidBodyFlag(PxRigidBodyFlag::Enum flag, bool value);
    void setRigidBodyFlags(PxRigidBodyFlags flags);
    PxRigidBodyFlags getRigidBodyFlags() const { return m_BodyFlags; }

protected:
    friend class PxScene;
    friend class PxRigidBodyExt;
    using PxRigidActor::PxRigidActor;
    btRigidBody* Body() const;
    void ApplyMassProperties();

    PxReal m_Mass = 1;
    PxVec3 m_Inertia{1, 1, 1};
    PxReal m_LinearDamping = 0, m_AngularDamping = 0.05f, m_MaxAngularVelocity = 7;
    PxRigidBodyFlags m_BodyFlags;
};

class PxRigidDynamic : public PxRigidBody
{
public:
    // Moves a kinematic body to the pose over the next step.
    void setKinematicTarget(const PxTransform& target);
    bool getKinematicTarget(PxTransform& target) const;
    bool isSleeping() const;
    void wakeUp();
    void putToSleep();
    // The mass-normalised kinetic energy below which the body may sleep.
    void setSleepThreshold(PxReal threshold);
    PxReal getSleepThreshold() const { return m_SleepThreshold; }
    void setSolverIterationCounts(PxU32 positionIters, PxU32 velocityIters = 1);
    void getSolverIterationCounts(PxU32& positionIters, PxU32& velocityIters) const;

private:
    friend class PxPhysics;
    friend class PxScene;
    friend class PxRigidBody;
    PxRigidDynamic() : PxRigidBody(PxActorType::eRIGID_DYNAMIC) {}
    PxTransform m_KinematicTarget;
    bool m_HasKinematicTarget = false;
    PxReal m_SleepThreshold = 0.005f;
    PxU32 m_PositionIterations = 4, m_VelocityIterations = 1;
};

class PxRigidBodyExt
{
public:
    // Computes the centre of mass and inertia of the simulation shapes at the
    // given total mass (uniform density); without simulation shapes the body
    // gets that mass, inertia (1, 1, 1) and the actor frame as mass frame.
    static bool setMassAndUpdateInertia(PxRigidBody& body, PxReal mass);
    static bool updateMassAndInertia(PxRigidBody& body, PxReal density);
};

// --- Cloth --------------------------------------------------------------------------

// A particle: its position in the cloth's frame and its inverse weight (0: fixed).
struct PxClothParticle
{
    PxVec3 pos;
    PxReal invWeight = 0;
    PxClothParticle() = default;
    PxClothParticle(const PxVec3& p, PxReal w) : pos(p), invWeight(w) {}
};

// A particle stays within radius of pos (motion constraint), or at least
// radius away from it (separation constraint); both in the cloth's frame.
struct PxClothParticleMotionConstraint
{
    PxVec3 pos;
    PxReal radius = 0;
};
struct PxClothParticleSeparationConstraint
{
    PxVec3 pos;
    PxReal radius = 0;
};

// A collision sphere in the cloth's frame; two spheres make a (tapered) capsule.
struct PxClothCollisionSphere
{
    PxVec3 pos;
    PxReal radius = 0;
};

// The kinds of distance constraints a fabric holds.
struct PxClothFabricPhaseType
{
    enum Enum { eINVALID = 0, eVERTICAL = 1, eHORIZONTAL = 2, eBENDING = 3, eSHEARING = 4, eCOUNT = 5 };
};

struct PxClothStretchConfig
{
    PxReal stiffness = 1;
    PxReal stiffnessMultiplier = 1; // kept, not used
    PxReal compressionLimit = 1;    // kept, not used
    PxReal stretchLimit = 1;        // kept, not used
};

// Tethers hold each particle within stretchLimit times its tether length of
// its anchor (a fixed particle), pulled back by stiffness.
struct PxClothTetherConfig
{
    PxReal stiffness = 1;
    PxReal stretchLimit = 1;
};

struct PxClothFlag
{
    enum Enum { eGPU = 1 << 0, eSWEPT_CONTACT = 1 << 1, eSCENE_COLLISION = 1 << 2 };
};
typedef PxFlags<PxClothFlag::Enum, PxU16> PxClothFlags;

struct PxDataAccessFlag
{
    enum Enum { eREADABLE = 1 << 0, eWRITABLE = 1 << 1 };
};
typedef PxFlags<PxDataAccessFlag::Enum, PxU8> PxDataAccessFlags;

// The points (with their inverse weights) and triangles a fabric is cooked
// from. Quads are not read.
struct PxClothMeshDesc
{
    PxBoundedData points;    // PxVec3 each
    PxBoundedData invMasses; // PxReal each; no data: every particle 1
    PxBoundedData triangles; // three indices each, 16-bit with e16_BIT_INDICES, else 32-bit
    PxBoundedData quads;
    PxMeshFlags flags;
    bool isValid() const;
};

// The distance constraints of a cloth mesh: the triangle edges as vertical,
// horizontal or shearing phases (by their angle to gravity), a bending
// constraint across every edge two triangles share, and one tether per
// particle to its nearest fixed particle. Shared by the cloths made of it.
class PxClothFabric : public PxRefCounted
{
public:
    PxU32 getNbParticles() const { return m_ParticleCount; }
    // The constraints of one phase type.
    PxU32 getNbConstraints(PxClothFabricPhaseType::Enum type) const;
    // Particles with an anchor (there are none without fixed particles).
    PxU32 getNbTethers() const;

    struct Constraint
    {
        PxU32 first, second;
        PxReal restLength;
        PxClothFabricPhaseType::Enum type;
    };
    struct Tether
    {
        PxU32 anchor; // 0xFFFFFFFF: none
        PxReal length;
    };

private:
    friend PxClothFabric* PxClothFabricCreate(PxPhysics&, const PxClothMeshDesc&, const PxVec3&, bool);
    friend class PxCloth;
    friend class PxPhysics;
    PxClothFabric() = default;
    ~PxClothFabric() override;
    PxU32 m_ParticleCount = 0;
    Constraint* m_Constraints = nullptr;
    PxU32 m_ConstraintCount = 0;
    Tether* m_Tethers = nullptr; // one per particle
};

// Null (reported) for an invalid description: no points, a stride too
// small, an index past the points. Geodesic tethers measure the way along
// the mesh's edges, the others straight.
PxClothFabric* PxClothFabricCreate(PxPhysics& physics, const PxClothMeshDesc& desc, const PxVec3& gravity,
                                   bool useGeodesicTether = true);

// The particles of a cloth while locked; unlock writes a writable lock back.
class PxClothParticleData
{
public:
    PxClothParticle* particles = nullptr;
    PxClothParticle* previousParticles = nullptr;
    void unlock();

private:
    friend class PxCloth;
    friend class PxPhysics;
    class PxCloth* m_Cloth = nullptr;
    bool m_Writable = false;
};

// A cloth: particles in its own frame (the global pose), stepped by its
// scene as a Bullet soft body one solver iteration at a time (solver
// frequency × dt iterations a step, at least one), each iteration followed
// by the tethers, the motion and separation constraints and the collision
// spheres and capsules. README.md says what it does not do.
class PxCloth : public PxActor
{
public:
    PxClothFabric* getFabric() const { return m_Fabric; }
    PxU32 getNbParticles() const;
    // A writable lock's changes are taken at unlock; one lock at a time.
    PxClothParticleData* lockParticleData(PxDataAccessFlags flags);
    PxClothParticleData* lockParticleData() const;
    // Positions and inverse weights; previous null: the current ones (at rest).
    void setParticles(const PxClothParticle* currentParticles, const PxClothParticle* previousParticles);

    // One per particle; null removes them.
    void setMotionConstraints(const PxClothParticleMotionConstraint* motionConstraints);
    bool getMotionConstraints(PxClothParticleMotionConstraint* motionConstraintsBuffer) const;
    PxU32 getNbMotionConstraints() const;
    void setSeparationConstraints(const PxClothParticleSeparationConstraint* separationConstraints);
    bool getSeparationConstraints(PxClothParticleSeparationConstraint* separationConstraintsBuffer) const;
    PxU32 getNbSeparationConstraints() const;

    // Replaces the spheres (at most 32); capsules naming a sphere past the new count go.
    void setCollisionSpheres(const PxClothCollisionSphere* spheres, PxU32 count);
    PxU32 getNbCollisionSpheres() const;
    void getCollisionSpheres(PxClothCollisionSphere* buffer) const;
    // A capsule between two spheres (refused past the sphere count).
    void addCollisionCapsule(PxU32 first, PxU32 second);
    // Later capsules move down one place.
    void removeCollisionCapsule(PxU32 index);
    PxU32 getNbCollisionCapsules() const;

    // The frame moves from the global pose to the target over the next
    // step; particles keep inertia scale of the frame's motion out.
    void setTargetPose(const PxTransform& pose);
    void setGlobalPose(const PxTransform& pose);
    PxTransform getGlobalPose() const;
    // The next step starts from the target pose: no frame motion.
    void clearInterpolation();

    void setStretchConfig(PxClothFabricPhaseType::Enum type, const PxClothStretchConfig& config);
    PxClothStretchConfig getStretchConfig(PxClothFabricPhaseType::Enum type) const;
    void setTetherConfig(const PxClothTetherConfig& config);
    PxClothTetherConfig getTetherConfig() const;
    // The share of velocity lost per 1/60 s, per axis (the largest of the three is used).
    void setDampingCoefficient(const PxVec3& d);
    PxVec3 getDampingCoefficient() const;
    void setInertiaScale(PxReal scale);
    PxReal getInertiaScale() const;
    void setFrictionCoefficient(PxReal friction);
    PxReal getFrictionCoefficient() const;
    void setCollisionMassScale(PxReal scale);
    PxReal getCollisionMassScale() const;
    void setClothFlag(PxClothFlag::Enum flag, bool value);
    PxClothFlags getClothFlags() const;
    // Each virtual particle: three particle indices and an index into the
    // weight table; its weighted position collides in their stead.
    void setVirtualParticles(PxU32 numParticles, const PxU32* indices, PxU32 numWeights, const PxVec3* weights);
    PxU32 getNbVirtualParticles() const;
    PxU32 getNbVirtualParticleWeights() const;
    void setSolverFrequency(PxReal frequency);
    PxReal getSolverFrequency() const;
    void setSleepLinearVelocity(PxReal threshold);
    PxReal getSleepLinearVelocity() const;

    // The particles' bounds in world space, scaled about their centre by inflation.
    PxBounds3 getWorldBounds(PxReal inflation = 1.01f) const;

    struct Impl;

private:
    friend class PxPhysics;
    friend class PxScene;
    friend class PxClothParticleData;
    friend void StepCloth(PxCloth&, PxReal);
    PxCloth() : PxActor(PxActorType::eCLOTH) {}
    ~PxCloth() override;
    Impl* m_Impl = nullptr;
    PxClothFabric* m_Fabric = nullptr;
};

// --- Joints and constraints ---------------------------------------------------

class PxFixedJoint;
class PxPhysics;
PxFixedJoint* PxFixedJointCreate(PxPhysics& physics, PxRigidActor* actor0, const PxTransform& localFrame0,
                                 PxRigidActor* actor1, const PxTransform& localFrame1);

class PxConstraint
{
public:
    // The constraint's force and torque in the last step, on the first actor.
    void getForce(PxVec3& linear, PxVec3& angular) const;
    // Whether the break force was exceeded.
    bool isBroken() const;

private:
    friend class PxFixedJoint;
    friend class PxScene;
    friend PxFixedJoint* PxFixedJointCreate(PxPhysics&, PxRigidActor*, const PxTransform&, PxRigidActor*, const PxTransform&);
    class PxFixedJoint* m_Joint = nullptr;
};

struct PxConstraintInfo
{
    PxConstraint* constraint = nullptr;
    void* externalReference = nullptr; // the joint
    PxU32 type = 0;
};

// Holds two actors (or one actor and the world, with a null first or
// second) in their relative pose; breaks once the force or the torque it
// needs exceeds its limits.
// Releasing one of its actors leaves it broken (no report), holding nothing.
class PxFixedJoint : public PxUserAllocated
{
public:
    void setBreakForce(PxReal force, PxReal torque);
    void getBreakForce(PxReal& force, PxReal& torque) const;
    PxConstraint* getConstraint() { return &m_Constraint; }
    void release();

    void* userData = nullptr;

private:
    friend class PxScene;
    friend class PxConstraint;
    friend void SceneActorReleased(PxScene&, PxActor&);
    friend void SceneActorMassFrameChanged(PxScene&, PxRigidActor&);
    friend PxFixedJoint* PxFixedJointCreate(PxPhysics&, PxRigidActor*, const PxTransform&, PxRigidActor*, const PxTransform&);
    PxFixedJoint() = default;
    ~PxFixedJoint();
    void AddToScene();
    void RemoveFromScene();

    PxConstraint m_Constraint;
    PxRigidActor* m_Actors[2] = {nullptr, nullptr};
    PxTransform m_LocalFrames[2];
    PxReal m_BreakForce = 3.4e38f, m_BreakTorque = 3.4e38f;
    btTypedConstraint* m_Bullet = nullptr;
    void* m_Feedback = nullptr;
    PxScene* m_Scene = nullptr;
    bool m_Broken = false, m_BreakReported = false;
};

// --- Filtering and reports ----------------------------------------------------

struct PxPairFlag
{
    enum Enum
    {
        eSOLVE_CONTACT = 1 << 0,
        eMODIFY_CONTACTS = 1 << 1,
        eNOTIFY_TOUCH_FOUND = 1 << 2,
        eNOTIFY_TOUCH_PERSISTS = 1 << 3,
        eNOTIFY_TOUCH_LOST = 1 << 4,
        eNOTIFY_THRESHOLD_FORCE_FOUND = 1 << 5,
        eNOTIFY_THRESHOLD_FORCE_PERSISTS = 1 << 6,
        eNOTIFY_THRESHOLD_FORCE_LOST = 1 << 7,
        eNOTIFY_CONTACT_POINTS = 1 << 9,
        eDETECT_DISCRETE_CONTACT = 1 << 10,
        eDETECT_CCD_CONTACT = 1 << 11
    };
};
typedef PxFlags<PxPairFlag::Enum, PxU16> PxPairFlags;

struct PxFilterFlag
{
    enum Enum { eKILL = 1 << 0, eSUPPRESS = 1 << 1, eCALLBACK = 1 << 2, eNOTIFY = eCALLBACK | (1 << 3), eDEFAULT = 0 };
};
typedef PxFlags<PxFilterFlag::Enum, PxU16> PxFilterFlags;

struct PxFilterObjectFlag
{
    enum Enum { eKINEMATIC = 1 << 4, eTRIGGER = 1 << 5 };
};
typedef PxU32 PxFilterObjectAttributes;

// Asked once for every pair of shapes whose bounds begin to overlap (trigger
// and other, or two simulation shapes of different actors). Suppressed or
// killed pairs neither touch nor report.
typedef PxFilterFlags (*PxSimulationFilterShader)(PxFilterObjectAttributes attributes0, PxFilterData filterData0,
                                                   PxFilterObjectAttributes attributes1, PxFilterData filterData1,
                                                   PxPairFlags& pairFlags, const void* constantBlock,
                                                   PxU32 constantBlockSize);
// Keeps every pair with touch found and lost reports; the cloth scene's shader.
PxFilterFlags PxDefaultSimulationFilterShader(PxFilterObjectAttributes attributes0, PxFilterData filterData0,
                                              PxFilterObjectAttributes attributes1, PxFilterData filterData1,
                                              PxPairFlags& pairFlags, const void* constantBlock, PxU32 constantBlockSize);

struct PxContactPairPoint
{
    PxVec3 position;
    PxReal separation = 0;
    PxVec3 normal; // from the second shape towards the first
    PxU32 internalFaceIndex0 = 0;
    PxVec3 impulse;
    PxU32 internalFaceIndex1 = 0;
};

struct PxContactPairFlag
{
    enum Enum { eREMOVED_SHAPE_0 = 1 << 0, eREMOVED_SHAPE_1 = 1 << 1, eINTERNAL_HAS_IMPULSES = 1 << 4 };
};
typedef PxFlags<PxContactPairFlag::Enum, PxU16> PxContactPairFlags;

// One pair of touching (or no longer touching) shapes. shapes[0] was created
// before shapes[1]. A removed shape's pointer is for comparison only.
struct PxContactPair
{
    PxShape* shapes[2] = {nullptr, nullptr};
    const PxContactPairPoint* contactPoints = nullptr; // with contactCount entries (points requested only)
    PxU32 contactCount = 0;
    PxContactPairFlags flags;
    PxPairFlags events;
    // Copies up to bufferSize points, in the pair's order; returns how many.
    PxU32 extractContacts(PxContactPairPoint* buffer, PxU32 bufferSize) const;
};

struct PxContactPairHeaderFlag
{
    enum Enum { eREMOVED_ACTOR_0 = 1 << 0, eREMOVED_ACTOR_1 = 1 << 1 };
};
typedef PxFlags<PxContactPairHeaderFlag::Enum, PxU16> PxContactPairHeaderFlags;

struct PxContactPairHeader
{
    PxRigidActor* actors[2] = {nullptr, nullptr};
    PxContactPairHeaderFlags flags;
};

struct PxTriggerPairFlag
{
    enum Enum { eREMOVED_SHAPE_TRIGGER = 1 << 0, eREMOVED_SHAPE_OTHER = 1 << 1 };
};
typedef PxFlags<PxTriggerPairFlag::Enum, PxU8> PxTriggerPairFlags;

struct PxTriggerPair
{
    PxShape* triggerShape = nullptr;
    PxRigidActor* triggerActor = nullptr;
    PxShape* otherShape = nullptr;
    PxRigidActor* otherActor = nullptr;
    PxPairFlag::Enum status = PxPairFlag::eNOTIFY_TOUCH_FOUND; // found or lost
    PxTriggerPairFlags flags;
};

// Called inside fetchResults: triggers first, then contacts (one call per
// pair, in the shapes' creation order), then broken constraints.
class PxSimulationEventCallback
{
public:
    virtual ~PxSimulationEventCallback() = default;
    virtual void onConstraintBreak(PxConstraintInfo* constraints, PxU32 count) = 0;
    virtual void onWake(PxActor** actors, PxU32 count) = 0;
    virtual void onSleep(PxActor** actors, PxU32 count) = 0;
    virtual void onContact(const PxContactPairHeader& pairHeader, const PxContactPair* pairs, PxU32 nbPairs) = 0;
    virtual void onTrigger(PxTriggerPair* pairs, PxU32 count) = 0;
};

// --- Scene queries --------------------------------------------------------------

struct PxHitFlag
{
    enum Enum
    {
        ePOSITION = 1 << 0,
        eIMPACT = 1 << 0,
        eNORMAL = 1 << 1,
        eDISTANCE = 1 << 2,
        eUV = 1 << 3,
        eMESH_MULTIPLE = 1 << 5,
        eMESH_ANY = 1 << 6,
        eMESH_BOTH_SIDES = 1 << 7,
        eDEFAULT = ePOSITION | eNORMAL | eDISTANCE
    };
};
typedef PxFlags<PxHitFlag::Enum, PxU16> PxHitFlags;

struct PxQueryFlag
{
    // Without eBATCH_QUERY_LEGACY_BEHAVIOUR a query whose filter words are
    // not all zero skips shapes whose query words share no bit with them;
    // with it (batched queries with a pre-filter shader) the pre-filter alone decides.
    enum Enum
    {
        eSTATIC = 1 << 0,
        eDYNAMIC = 1 << 1,
        ePREFILTER = 1 << 2,
        ePOSTFILTER = 1 << 3,
        eANY_HIT = 1 << 4,
        eNO_BLOCK = 1 << 5,
        eBATCH_QUERY_LEGACY_BEHAVIOUR = 1 << 6
    };
};
typedef PxFlags<PxQueryFlag::Enum, PxU16> PxQueryFlags;

struct PxQueryHitType
{
    enum Enum { eNONE = 0, eTOUCH = 1, eBLOCK = 2 };
};

struct PxQueryFilterData
{
    PxFilterData data;
    PxQueryFlags flags = PxQueryFlags(static_cast<PxU16>(PxQueryFlag::eSTATIC | PxQueryFlag::eDYNAMIC));
    PxQueryFilterData() = default;
    PxQueryFilterData(const PxFilterData& fd, PxQueryFlags f) : data(fd), flags(f) {}
    explicit PxQueryFilterData(PxQueryFlags f) : flags(f) {}
};

struct PxQueryHit
{
    PxRigidActor* actor = nullptr;
    PxShape* shape = nullptr;
    PxU32 faceIndex = 0xFFFFFFFFu;
};

struct PxLocationHit : PxQueryHit
{
    PxHitFlags flags;
    PxVec3 position;
    PxVec3 normal;
    PxReal distance = 0;
};

struct PxRaycastHit : PxLocationHit
{
    PxReal u = 0, v = 0;
};
struct PxSweepHit : PxLocationHit
{
};
struct PxOverlapHit : PxQueryHit
{
};

// Without a pre-filter every shape that passes the query flags is a block.
class PxQueryFilterCallback
{
public:
    virtual ~PxQueryFilterCallback() = default;
    virtual PxQueryHitType::Enum preFilter(const PxFilterData& filterData, const PxShape* shape,
                                           const PxRigidActor* actor, PxHitFlags& queryFlags) = 0;
    virtual PxQueryHitType::Enum postFilter(const PxFilterData& filterData, const PxQueryHit& hit) = 0;
};

// The results of one query: the nearest blocking hit, and the touches nearer
// than it in the caller's buffer. When the buffer is full, processTouches
// gets it and the query goes on while it returns true.
template <typename HitType>
struct PxHitCallback
{
    HitType block;
    bool hasBlock = false;
    HitType* touches;
    PxU32 maxNbTouches;
    PxU32 nbTouches = 0;
    PxHitCallback(HitType* buffer, PxU32 size) : touches(buffer), maxNbTouches(size) {}
    virtual ~PxHitCallback() = default;
    virtual bool processTouches(const HitType* buffer, PxU32 nbHits) = 0;
    virtual void finalizeQuery() {}
    bool hasAnyHits() const { return hasBlock || nbTouches > 0; }
};

template <typename HitType>
struct PxHitBuffer : PxHitCallback<HitType>
{
    PxHitBuffer(HitType* buffer = nullptr, PxU32 size = 0) : PxHitCallback<HitType>(buffer, size) {}
    bool processTouches(const HitType*, PxU32) override { return false; }
};

typedef PxHitCallback<PxRaycastHit> PxRaycastCallback;
typedef PxHitCallback<PxSweepHit> PxSweepCallback;
typedef PxHitCallback<PxOverlapHit> PxOverlapCallback;
typedef PxHitBuffer<PxRaycastHit> PxRaycastBuffer;
typedef PxHitBuffer<PxSweepHit> PxSweepBuffer;
typedef PxHitBuffer<PxOverlapHit> PxOverlapBuffer;

class PxGeometryQuery
{
public:
    // Rays against one shape's geometry at a pose; at most one hit.
    static PxU32 raycast(const PxVec3& origin, const PxVec3& unitDir, const PxGeometry& geometry,
                         const PxTransform& pose, PxReal maxDist, PxHitFlags hitFlags, PxU32 maxHits,
                         PxRaycastHit* rayHits);
    static PxBounds3 getWorldBounds(const PxGeometry& geometry, const PxTransform& pose, PxReal inflation = 1.01f);
};


// --- Batched queries ------------------------------------------------------------

// Asked per shape a batched ray meets: the query's filter words and the
// shape's query filter words in.
typedef PxQueryHitType::Enum (*PxBatchQueryPreFilterShader)(PxFilterData queryFilterData, PxFilterData objectFilterData,
                                                            const void* constantBlock, PxU32 constantBlockSize,
                                                            PxHitFlags& hitFlags);
typedef PxQueryHitType::Enum (*PxBatchQueryPostFilterShader)(PxFilterData queryFilterData, PxFilterData objectFilterData,
                                                             const void* constantBlock, PxU32 constantBlockSize,
                                                             const PxQueryHit& hit);

struct PxBatchQueryStatus
{
    enum Enum { ePENDING = 0, eSUCCESS = 1, eOVERFLOW = 2 };
};

// One batched ray's results: its block, and its touches in the batch's touch buffer.
struct PxRaycastQueryResult
{
    PxRaycastHit block;
    const PxRaycastHit* touches = nullptr;
    PxU32 nbTouches = 0;
    void* userData = nullptr;
    PxU8 queryStatus = PxBatchQueryStatus::ePENDING;
    bool hasBlock = false;
};

struct PxBatchQueryMemory
{
    PxRaycastQueryResult* userRaycastResultBuffer = nullptr;
    PxRaycastHit* userRaycastTouchBuffer = nullptr;
    PxU32 raycastTouchBufferSize = 0;
};

struct PxBatchQueryDesc
{
    PxU32 maxRaycastsPerExecute = 0; // the result buffer's size
    PxBatchQueryPreFilterShader preFilterShader = nullptr;
    PxBatchQueryPostFilterShader postFilterShader = nullptr;
    const void* filterShaderData = nullptr;
    PxU32 filterShaderDataSize = 0;
    PxBatchQueryMemory queryMemory;
    bool isValid() const { return maxRaycastsPerExecute > 0 && queryMemory.userRaycastResultBuffer != nullptr; }
};

// Rays gathered by raycast and answered together by execute, in the order
// they were added, into the caller's result and touch buffers.
class PxBatchQuery : public PxUserAllocated
{
public:
    // A ray past the result buffer's size is dropped with an error.
    void raycast(const PxVec3& origin, const PxVec3& unitDir, PxReal distance = 3.4e38f, PxU16 maxTouchHits = 0,
                 PxHitFlags hitFlags = PxHitFlags(PxHitFlag::eDEFAULT), const PxQueryFilterData& filterData = PxQueryFilterData(),
                 void* userData = nullptr);
    void execute();
    const PxBatchQueryPreFilterShader& getPreFilterShader() const { return m_Desc.preFilterShader; }
    void release();

private:
    friend class PxScene;
    struct QueuedRay
    {
        PxVec3 origin, dir;
        PxReal distance;
        PxU16 maxTouchHits;
        PxHitFlags hitFlags;
        PxQueryFilterData filterData;
        void* userData;
    };
    PxBatchQuery(PxScene& scene, const PxBatchQueryDesc& desc);
    ~PxBatchQuery();
    PxScene& m_Scene;
    PxBatchQueryDesc m_Desc;
    QueuedRay* m_Rays = nullptr;
    PxU32 m_RayCount = 0;
};

// --- Scene and physics ------------------------------------------------------------

struct PxSceneFlag
{
    enum Enum { eENABLE_ACTIVETRANSFORMS = 1 << 1, eENABLE_CCD = 1 << 2, eADAPTIVE_FORCE = 1 << 4 };
};
typedef PxFlags<PxSceneFlag::Enum, PxU32> PxSceneFlags;

struct PxSceneDesc
{
    explicit PxSceneDesc(const PxTolerancesScale& scale) : tolerances(scale) {}
    PxVec3 gravity;
    PxSimulationEventCallback* simulationEventCallback = nullptr;
    PxSimulationFilterShader filterShader = nullptr;
    PxCpuDispatcher* cpuDispatcher = nullptr; // none: simulate steps inline
    PxSceneFlags flags;
    PxReal bounceThresholdVelocity = 2;
    PxTolerancesScale tolerances;
    bool isValid() const { return filterShader != nullptr; }
};

class PxPhysics;

class PxScene : public PxUserAllocated
{
public:
    void setGravity(const PxVec3& gravity);
    PxVec3 getGravity() const { return m_Gravity; }
    void setBounceThresholdVelocity(PxReal v) { m_BounceThreshold = v; }
    PxReal getBounceThresholdVelocity() const { return m_BounceThreshold; }
    void setSimulationEventCallback(PxSimulationEventCallback* callback) { m_EventCallback = callback; }
    PxSimulationEventCallback* getSimulationEventCallback() const { return m_EventCallback; }
    PxSceneFlags getFlags() const { return m_Flags; }

    void addActor(PxActor& actor);
    void removeActor(PxActor& actor, bool wakeOnLostTouch = true);
    PxU32 getNbActors(PxActorTypeSelectionFlags types) const;
    PxU32 getActors(PxActorTypeSelectionFlags types, PxActor** buffer, PxU32 size, PxU32 start = 0) const;

    // Steps the scene by dt. The step runs as one task on the scene's CPU
    // dispatcher (inline without one); completionTask loses a reference when
    // the step is done. No scene call but fetchResults until then.
    void simulate(PxReal dt, PxBaseTask* completionTask = nullptr, void* scratch = nullptr, PxU32 scratchSize = 0,
                  bool controlSimulation = true);
    // Waits for the step (block) or answers whether it is done; then delivers
    // its events to the callback on this thread. True when results were
    // fetched (also when no step was in flight).
    bool fetchResults(bool block = false, PxU32* errorState = nullptr);
    PxTaskManager* getTaskManager() { return &m_TaskManager; }

    bool raycast(const PxVec3& origin, const PxVec3& unitDir, PxReal distance, PxRaycastCallback& hitCall,
                 PxHitFlags hitFlags = PxHitFlags(PxHitFlag::eDEFAULT),
                 const PxQueryFilterData& filterData = PxQueryFilterData(), PxQueryFilterCallback* filterCall = nullptr) const;
    // Sphere and box geometries; every overlapping shape is a touch.
    bool overlap(const PxGeometry& geometry, const PxTransform& pose, PxOverlapCallback& hitCall,
                 const PxQueryFilterData& filterData = PxQueryFilterData(), PxQueryFilterCallback* filterCall = nullptr) const;
    // Sphere, box and capsule geometries.
    bool sweep(const PxGeometry& geometry, const PxTransform& pose, const PxVec3& unitDir, PxReal distance,
               PxSweepCallback& hitCall, PxHitFlags hitFlags = PxHitFlags(PxHitFlag::eDEFAULT),
               const PxQueryFilterData& filterData = PxQueryFilterData(), PxQueryFilterCallback* filterCall = nullptr) const;

    // Null for a description without a result buffer.
    PxBatchQuery* createBatchQuery(const PxBatchQueryDesc& desc);

    PxPhysics& getPhysics() { return *m_Physics; }
    // Releases the actors and joints still in the scene.
    void release();

    struct Impl;

private:
    friend class PxPhysics;
    friend class PxActor;
    friend class PxRigidActor;
    friend class PxRigidBody;
    friend class PxRigidDynamic;
    friend class PxShape;
    friend class PxFixedJoint;
    friend void SceneAddActorObjects(PxScene&, PxRigidActor&);
    friend void SceneRemoveActorObjects(PxScene&, PxRigidActor&);
    friend void SceneShapeRemoved(PxScene&, PxShape&, bool);
    friend void SceneStaticMoved(PxScene&, PxRigidActor&);
    friend btCollisionWorld& SceneWorld(PxScene&);
    friend void SceneActorReleased(PxScene&, PxActor&);
    friend void SceneActorMassFrameChanged(PxScene&, PxRigidActor&);
    friend PxSimulationFilterShader SceneFilterShader(const PxScene&);
    friend PxFixedJoint* PxFixedJointCreate(PxPhysics&, PxRigidActor*, const PxTransform&, PxRigidActor*, const PxTransform&);
    PxScene() = default;
    ~PxScene();

    Impl* m_Impl = nullptr;
    PxPhysics* m_Physics = nullptr;
    PxVec3 m_Gravity;
    PxReal m_BounceThreshold = 2;
    PxSimulationEventCallback* m_EventCallback = nullptr;
    PxSceneFlags m_Flags;
    PxTaskManager m_TaskManager;
};

class PxPhysics : public PxUserAllocated
{
public:
    PxScene* createScene(const PxSceneDesc& desc);
    PxRigidStatic* createRigidStatic(const PxTransform& pose);
    PxRigidDynamic* createRigidDynamic(const PxTransform& pose);
    // An exclusive shape, not yet attached; attach it with attachShape.
    PxShape* createShape(const PxGeometry& geometry, const PxMaterial& material, bool isExclusive = true,
                         PxShapeFlags flags = PxShapeFlags(PxShapeFlag::eSIMULATION_SHAPE | PxShapeFlag::eSCENE_QUERY_SHAPE));
    PxMaterial* createMaterial(PxReal staticFriction, PxReal dynamicFriction, PxReal restitution);
    // Null (reported) for a stream that is truncated, corrupt, of another
    // kind or cooked for a big-endian platform.
    PxConvexMesh* createConvexMesh(PxInputStream& stream);
    PxTriangleMesh* createTriangleMesh(PxInputStream& stream);
    // Null (reported) for an invalid description.
    PxHeightField* createHeightField(const PxHeightFieldDesc& desc);
    // A cloth of the fabric's particles (positions and inverse weights) at
    // the pose, outside any scene; null (reported) without particles.
    PxCloth* createCloth(const PxTransform& globalPose, PxClothFabric& fabric, const PxClothParticle* particles, PxClothFlags flags);
    PxU32 getNbMaterials() const;
    // In creation order: the first is the default material.
    PxU32 getMaterials(PxMaterial** buffer, PxU32 size, PxU32 start = 0) const;
    const PxTolerancesScale& getTolerancesScale() const { return m_Scale; }
    PxFoundation& getFoundation() { return *m_Foundation; }
    void release();

    struct Impl;

private:
    friend PxPhysics* PxCreateBasePhysics(PxU32, PxFoundation&, const PxTolerancesScale&, bool, void*);
    friend class PxMaterial;
    friend class PxRefCounted;
    friend class PxShape;
    friend class PxActor;
    friend class PxRigidActor;
    friend class PxScene;
    friend class PxCloth;
    friend PxClothFabric* PxClothFabricCreate(PxPhysics&, const PxClothMeshDesc&, const PxVec3&, bool);
    PxPhysics() = default;
    ~PxPhysics();
    PxU32 NextSerial() { return ++m_LastSerial; }

    Impl* m_Impl = nullptr;
    PxFoundation* m_Foundation = nullptr;
    PxTolerancesScale m_Scale;
    PxU32 m_LastSerial = 0;
};

// --- Character controllers ------------------------------------------------------

// Controller positions are kept in double precision, as the kit's are.
struct PxExtendedVec3
{
    double x = 0, y = 0, z = 0;
    PxExtendedVec3() = default;
    PxExtendedVec3(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
};

struct PxControllerShapeType
{
    enum Enum { eBOX, eCAPSULE };
};

struct PxControllerCollisionFlag
{
    enum Enum { eCOLLISION_SIDES = 1 << 0, eCOLLISION_UP = 1 << 1, eCOLLISION_DOWN = 1 << 2 };
};
typedef PxFlags<PxControllerCollisionFlag::Enum, PxU8> PxControllerCollisionFlags;

class PxController;

// One contact of a move: where (world), the surface normal there, and the
// direction and length of the sweep that met it.
struct PxControllerHit
{
    PxController* controller = nullptr;
    PxExtendedVec3 worldPos;
    PxVec3 worldNormal;
    PxVec3 dir;
    PxReal length = 0;
};

struct PxControllerShapeHit : PxControllerHit
{
    PxShape* shape = nullptr;
    PxRigidActor* actor = nullptr;
    PxU32 triangleIndex = 0xFFFFFFFFu;
};

struct PxControllersHit : PxControllerHit
{
    PxController* other = nullptr;
};

struct PxControllerObstacleHit : PxControllerHit
{
    const void* userData = nullptr;
};

// Told of every contact of a move, synchronously, from inside move().
class PxUserControllerHitReport
{
public:
    virtual void onShapeHit(const PxControllerShapeHit& hit) = 0;
    virtual void onControllerHit(const PxControllersHit& hit) = 0;
    // Obstacle contexts are not supported: never called by this layer.
    virtual void onObstacleHit(const PxControllerObstacleHit& hit) = 0;

protected:
    virtual ~PxUserControllerHitReport() = default;
};

// Whether two controllers collide (asked of the moving one's filters).
class PxControllerFilterCallback
{
public:
    virtual ~PxControllerFilterCallback() = default;
    virtual bool filter(const PxController& a, const PxController& b) = 0;
};

// What a move collides with: the query flags pick static and dynamic
// actors, the filter data and callback the shapes (as a scene query's
// pre-filter: eNONE passes through, anything else blocks), the controller
// filter other controllers (none: every controller blocks). Trigger shapes
// never block a controller.
struct PxControllerFilters
{
    explicit PxControllerFilters(const PxFilterData* filterData = nullptr, PxQueryFilterCallback* callback = nullptr,
                                 PxControllerFilterCallback* cctFilterCallback = nullptr)
        : mFilterData(filterData), mFilterCallback(callback), mCCTFilterCallback(cctFilterCallback)
    {
    }
    const PxFilterData* mFilterData;
    PxQueryFilterCallback* mFilterCallback;
    PxQueryFlags mFilterFlags = PxQueryFlags(static_cast<PxU16>(PxQueryFlag::eSTATIC | PxQueryFlag::eDYNAMIC | PxQueryFlag::ePREFILTER));
    PxControllerFilterCallback* mCCTFilterCallback;
};

// Settings of a new controller. The up direction is +Y. The slope limit is
// the cosine of the steepest walkable slope (0: every slope is walkable).
class PxControllerDesc
{
public:
    PxControllerShapeType::Enum getType() const { return m_Type; }
    virtual bool isValid() const;

    PxExtendedVec3 position; // the shape's centre
    PxVec3 upDirection{0, 1, 0};
    PxReal slopeLimit = 0.707f;
    PxReal contactOffset = 0.1f; // the skin kept between the shape and what it meets
    PxReal stepOffset = 0.5f;
    PxReal density = 10;
    PxUserControllerHitReport* reportCallback = nullptr;
    PxMaterial* material = nullptr; // the physics object's default when null
    void* userData = nullptr;

protected:
    explicit PxControllerDesc(PxControllerShapeType::Enum type) : m_Type(type) {}
    virtual ~PxControllerDesc() = default;
    PxControllerShapeType::Enum m_Type;
};

// An upright capsule: height is its cylinder's, between the caps' centres.
class PxCapsuleControllerDesc : public PxControllerDesc
{
public:
    PxCapsuleControllerDesc() : PxControllerDesc(PxControllerShapeType::eCAPSULE) {}
    bool isValid() const override;
    PxReal radius = 0, height = 0;
};

class PxBoxControllerDesc : public PxControllerDesc
{
public:
    PxBoxControllerDesc() : PxControllerDesc(PxControllerShapeType::eBOX) {}
    bool isValid() const override;
    PxReal halfHeight = 1, halfSideExtent = 0.5f, halfForwardExtent = 0.5f;
};

class PxControllerManager;
class PxObstacleContext;

// A shape moved by collide-and-slide: each move sweeps it up (by the step
// offset when it moves sideways, and by the motion's upward part), sideways
// and down (the motion's downward part and the step taken back), each pass
// sliding along what it meets at most four times. The shape keeps its
// contact offset from what it meets; sideways, a slope steeper than the
// limit is a wall. The controller's kinematic actor is in the scene at its
// position, so that queries and other controllers meet it.
class PxController : public PxUserAllocated
{
public:
    // Moves by disp; a sweep shorter than minDist ends its pass. Obstacle
    // contexts are not supported (obstacles must be null).
    PxControllerCollisionFlags move(const PxVec3& disp, PxReal minDist, PxReal elapsedTime, const PxControllerFilters& filters,
                                    const PxObstacleContext* obstacles = nullptr);
    PxControllerShapeType::Enum getType() const { return m_Type; }
    // Teleports the shape's centre (no sweep); false for a position that is not finite.
    bool setPosition(const PxExtendedVec3& position);
    const PxExtendedVec3& getPosition() const { return m_Position; }
    // The bottom of the shape, less the contact offset.
    PxExtendedVec3 getFootPosition() const;
    bool setFootPosition(const PxExtendedVec3& position);
    PxRigidDynamic* getActor() const { return m_Actor; }
    PxScene* getScene();
    void setStepOffset(PxReal offset) { m_StepOffset = offset; }
    PxReal getStepOffset() const { return m_StepOffset; }
    void setSlopeLimit(PxReal slopeLimit) { m_SlopeLimit = slopeLimit; }
    PxReal getSlopeLimit() const { return m_SlopeLimit; }
    void setContactOffset(PxReal offset) { m_ContactOffset = offset; }
    PxReal getContactOffset() const { return m_ContactOffset; }
    PxVec3 getUpDirection() const { return PxVec3(0, 1, 0); }
    void* getUserData() const { return m_UserData; }
    void setUserData(void* userData) { m_UserData = userData; }
    // Removes the actor from its scene and frees it with the controller.
    void release();

protected:
    friend class PxControllerManager;
    PxController(PxControllerManager& manager, const PxControllerDesc& desc);
    virtual ~PxController();
    // Half the shape's extent along the up direction.
    virtual PxReal HalfHeight() const = 0;
    // Makes the sweep shape and the actor's shape (anew) for the geometry.
    virtual void BuildShapes() = 0;
    void SetShapes(btCollisionShape* sweepShape, const PxGeometry& geometry, const PxQuat& localRotation);
    // Creates the actor in the scene: false when it cannot be made.
    bool CreateActor(PxMaterial& material);

    PxControllerManager& m_Manager;
    PxControllerShapeType::Enum m_Type;
    PxExtendedVec3 m_Position;
    PxReal m_SlopeLimit, m_ContactOffset, m_StepOffset;
    PxUserControllerHitReport* m_Report;
    void* m_UserData;
    PxRigidDynamic* m_Actor = nullptr;
    btCollisionShape* m_SweepShape = nullptr;
    PxMaterial* m_Material = nullptr;

    // The actor at the controller's position, its bounds in the broad phase following.
    void PoseActor();

private:
    // One pass of collide-and-slide; true when it met something.
    bool SlidePass(PxVec3 motion, int pass, PxReal minDist, const PxControllerFilters& filters);
};

class PxCapsuleController : public PxController
{
public:
    PxReal getRadius() const { return m_Radius; }
    bool setRadius(PxReal radius);
    PxReal getHeight() const { return m_Height; }
    bool setHeight(PxReal height);

private:
    friend class PxControllerManager;
    PxCapsuleController(PxControllerManager& manager, const PxCapsuleControllerDesc& desc);
    PxReal HalfHeight() const override { return m_Height * 0.5f + m_Radius; }
    void BuildShapes() override;
    PxReal m_Radius, m_Height;
};

class PxBoxController : public PxController
{
public:
    PxReal getHalfHeight() const { return m_HalfExtents.y; }
    PxReal getHalfSideExtent() const { return m_HalfExtents.z; }
    PxReal getHalfForwardExtent() const { return m_HalfExtents.x; }

private:
    friend class PxControllerManager;
    PxBoxController(PxControllerManager& manager, const PxBoxControllerDesc& desc);
    PxReal HalfHeight() const override { return m_HalfExtents.y; }
    void BuildShapes() override;
    PxVec3 m_HalfExtents;
};

// The controllers of one scene. Release it before its scene.
class PxControllerManager : public PxUserAllocated
{
public:
    // Null (reported) for an invalid description.
    PxController* createController(const PxControllerDesc& desc);
    PxU32 getNbControllers() const;
    PxController* getController(PxU32 index);
    // Releases every controller.
    void purgeControllers();
    // Releases the controllers and the manager.
    void release();
    PxScene& getScene() const { return m_Scene; }

    struct Impl;

private:
    friend PxControllerManager* PxCreateControllerManager(PxScene& scene);
    friend class PxController;
    explicit PxControllerManager(PxScene& scene);
    ~PxControllerManager();
    PxScene& m_Scene;
    Impl* m_Impl = nullptr;
};

PxControllerManager* PxCreateControllerManager(PxScene& scene);

// --- Vehicles ------------------------------------------------------------------------

class PxVehicleWheels;
class PxVehicleDrivableSurfaceToTireFrictionPairs;
struct PxVehicleWheelQueryResult;

// The kit's vehicle support: nothing to set up here, kept for the callers' order.
bool PxInitVehicleSDK(PxPhysics& physics);
void PxCloseVehicleSDK();

struct PxVehicleWheelData
{
    PxReal mRadius = 0, mWidth = 0, mMass = 20, mMOI = 0, mDampingRate = 0.25f;
};

// A spring from the rest pose: compressed by the jounce (up to
// mMaxCompression, down to -mMaxDroop), it pushes with
// mSprungMass × gravity + mSpringStrength × jounce + mSpringDamperRate × the
// jounce's speed, never pulling.
struct PxVehicleSuspensionData
{
    PxReal mSpringStrength = 0, mSpringDamperRate = 0, mMaxCompression = 0.3f, mMaxDroop = 0.1f, mSprungMass = 0;
};

// The wheels of one vehicle: geometry in the actor's frame, suspensions
// and the filter data of their rays. Wheels start enabled.
class PxVehicleWheelsSimData : public PxUserAllocated
{
public:
    // No wheels; allocate gives a vehicle's worth.
    PxVehicleWheelsSimData() = default;
    PxU32 getNbWheels() const { return m_Count; }
    void setWheelData(PxU32 wheel, const PxVehicleWheelData& data);
    const PxVehicleWheelData& getWheelData(PxU32 wheel) const { return m_Wheels[wheel].wheel; }
    void setSuspensionData(PxU32 wheel, const PxVehicleSuspensionData& data);
    const PxVehicleSuspensionData& getSuspensionData(PxU32 wheel) const { return m_Wheels[wheel].suspension; }
    // The unit direction the wheel travels as its spring extends (down).
    void setSuspTravelDirection(PxU32 wheel, const PxVec3& dir);
    const PxVec3& getSuspTravelDirection(PxU32 wheel) const { return m_Wheels[wheel].travel; }
    // The wheel's centre at rest, from the centre of mass.
    void setWheelCentreOffset(PxU32 wheel, const PxVec3& offset);
    const PxVec3& getWheelCentreOffset(PxU32 wheel) const { return m_Wheels[wheel].centre; }
    void setSuspForceAppPointOffset(PxU32 wheel, const PxVec3& offset);
    const PxVec3& getSuspForceAppPointOffset(PxU32 wheel) const { return m_Wheels[wheel].suspensionPoint; }
    void setTireForceAppPointOffset(PxU32 wheel, const PxVec3& offset);
    const PxVec3& getTireForceAppPointOffset(PxU32 wheel) const { return m_Wheels[wheel].tirePoint; }
    void setSceneQueryFilterData(PxU32 wheel, const PxFilterData& data);
    const PxFilterData& getSceneQueryFilterData(PxU32 wheel) const { return m_Wheels[wheel].filter; }
    void disableWheel(PxU32 wheel);
    void enableWheel(PxU32 wheel);
    bool getIsWheelDisabled(PxU32 wheel) const { return m_Wheels[wheel].disabled; }

    // At most 20 wheels; null (reported) for more.
    static PxVehicleWheelsSimData* allocate(PxU32 nbWheels);
    void free();

private:
    friend class PxVehicleWheels;
    friend class PxVehicleNoDrive;
    friend void PxVehicleSuspensionRaycasts(PxBatchQuery*, PxU32, PxVehicleWheels**, PxU32, PxRaycastQueryResult*, const bool*);
    friend void PxVehicleUpdates(PxReal, const PxVec3&, const PxVehicleDrivableSurfaceToTireFrictionPairs&, PxU32, PxVehicleWheels**,
                                 PxVehicleWheelQueryResult*);
    struct Wheel
    {
        PxVehicleWheelData wheel;
        PxVehicleSuspensionData suspension;
        PxVec3 travel{0, -1, 0}, centre, suspensionPoint, tirePoint;
        PxFilterData filter;
        bool disabled = false;
    };
    bool Valid(PxU32 wheel, const char* call) const;
    // One field of one wheel, when the wheel is in range (else reported).
    template <typename T>
    void Set(PxU32 wheel, const char* call, T Wheel::*field, const T& value)
    {
        if (Valid(wheel, call))
            m_Wheels[wheel].*field = value;
    }
    Wheel m_Wheels[20];
    PxU32 m_Count = 0;
};

// What each wheel's last ray found.
struct PxWheelQueryResult
{
    PxVec3 suspLineStart, suspLineDir;
    PxReal suspLineLength = 0;
    bool isInAir = true;
    PxActor* tireContactActor = nullptr;
    PxShape* tireContactShape = nullptr;
    PxVec3 tireContactPoint, tireContactNormal;
    PxReal suspJounce = 0;
    PxReal suspSpringForce = 0;
};

struct PxVehicleWheelQueryResult
{
    PxWheelQueryResult* wheelQueryResults = nullptr;
    PxU32 nbWheelQueryResults = 0;
};

// A vehicle's wheels on one rigid dynamic actor.
class PxVehicleWheels : public PxUserAllocated
{
public:
    PxRigidDynamic* getRigidDynamicActor() const { return m_Actor; }
    PxU32 getNbWheels() const { return mWheelsSimData.getNbWheels(); }
    // The user data of each wheel slot.
    void setWheelUserData(PxU32 wheel, void* userData);
    void* getWheelUserData(PxU32 wheel) const { return wheel < 20 ? m_UserData[wheel] : nullptr; }
    // The jounce the last update found (negative: drooping).
    PxReal getSuspJounce(PxU32 wheel) const { return wheel < 20 ? m_Jounce[wheel] : 0; }

    PxVehicleWheelsSimData mWheelsSimData;

protected:
    friend void PxVehicleSuspensionRaycasts(PxBatchQuery*, PxU32, PxVehicleWheels**, PxU32, PxRaycastQueryResult*, const bool*);
    friend void PxVehicleUpdates(PxReal, const PxVec3&, const PxVehicleDrivableSurfaceToTireFrictionPairs&, PxU32, PxVehicleWheels**,
                                 PxVehicleWheelQueryResult*);
    PxVehicleWheels() = default;
    PxRigidDynamic* m_Actor = nullptr;
    void* m_UserData[20] = {};
    PxReal m_Jounce[20] = {};
    // The last raycasts' results, and each wheel's ray among them (-1: none).
    const PxRaycastQueryResult* m_Rays = nullptr;
    PxI32 m_RayIndex[20] = {};
};

// A vehicle without drive: its wheels hold the actor on their springs.
class PxVehicleNoDrive : public PxVehicleWheels
{
public:
    // Null (reported) for more than 20 wheels.
    static PxVehicleNoDrive* allocate(PxU32 nbWheels);
    void setup(PxPhysics* physics, PxRigidDynamic* actor, const PxVehicleWheelsSimData& wheelsData);
    void free();

private:
    PxVehicleNoDrive() = default;
};

// The tyres' friction per surface (kept; the layer applies no tyre forces).
class PxVehicleDrivableSurfaceToTireFrictionPairs : public PxUserAllocated
{
public:
    static PxVehicleDrivableSurfaceToTireFrictionPairs* allocate(PxU32 maxNbTireTypes, PxU32 maxNbSurfaceTypes);
    void setup(PxU32 nbTireTypes, PxU32 nbSurfaceTypes, const PxMaterial** drivableSurfaceMaterials, const PxU32* drivableSurfaceTypes);
    void release();

private:
    PxVehicleDrivableSurfaceToTireFrictionPairs() = default;
    PxU32 m_TireTypes = 0, m_SurfaceTypes = 0;
};

// One ray per enabled wheel of each vehicle, in order, through the batch
// (its pre-filter shader gets the wheel's filter data), executed at once:
// from the wheel's centre at full compression down along its travel, as far
// as full droop and its radius. The results array is the batch's result
// buffer, with room for every wheel slot of every vehicle.
void PxVehicleSuspensionRaycasts(PxBatchQuery* batchQuery, PxU32 nbVehicles, PxVehicleWheels** vehicles, PxU32 nbSceneQueryResults,
                                 PxRaycastQueryResult* sceneQueryResults, const bool* vehiclesToRaycast = nullptr);
// The springs' forces from the last raycasts onto each vehicle's actor, at
// the wheels' suspension force points (acting over the next step); the
// per-wheel results when asked for.
void PxVehicleUpdates(PxReal timestep, const PxVec3& gravity, const PxVehicleDrivableSurfaceToTireFrictionPairs& pairs, PxU32 nbVehicles,
                      PxVehicleWheels** vehicles, PxVehicleWheelQueryResult* vehicleWheelQueryResults);
// The masses the springs at the coordinates must carry for the total mass
// to rest about the centre of mass (gravity along axis 0, 1 or 2): exact for
// one to three springs (three on a line: the least-norm answer), the
// least-norm one of the balance equations beyond. A mass may come out
// negative when the centre lies outside the springs' support.
void PxVehicleComputeSprungMasses(PxU32 nbSprungMasses, const PxVec3* sprungMassCoordinates, const PxVec3& centreOfMass, PxReal totalMass,
                                  PxU32 gravityDirection, PxReal* sprungMasses);

// Null (reported through the foundation's error callback) on a version
// mismatch or an invalid scale. Creates the default material (0.5, 0.5, 0).
PxPhysics* PxCreateBasePhysics(PxU32 version, PxFoundation& foundation, const PxTolerancesScale& scale,
                               bool trackOutstandingAllocations = false, void* profileZoneManager = nullptr);
inline PxPhysics* PxCreatePhysics(PxU32 version, PxFoundation& foundation, const PxTolerancesScale& scale,
                                  bool trackOutstandingAllocations = false, void* profileZoneManager = nullptr)
{
    return PxCreateBasePhysics(version, foundation, scale, trackOutstandingAllocations, profileZoneManager);
}
} // namespace physx
