#include "Runtime/ParticleSystem/Modules/ShapeModule.h"

#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"
#include "Runtime/ParticleSystem/ParticleSystemTransferInstances.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"

#include <algorithm>
#include <cmath>

namespace
{
const float kTwoPi = 6.2831855F;
const float kEpsilon = 0.00001F;

inline float Phi(float u) { return (1.0F - u) * kTwoPi; }
// The unit vector of height z and azimuth phi.
inline Vector3f OnSphere(float z, float phi)
{
    const float ring = std::sqrt(std::max(0.0F, 1.0F - z * z));
    return Vector3f(ring * std::cos(phi), ring * std::sin(phi), z);
}
inline Vector3f NormalizedOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > kEpsilon ? v / length : Vector3f(0.0F, 0.0F, 0.0F);
}
inline float Clamp(float v, float lo, float hi) { return !(v >= lo) ? lo : (v > hi ? hi : v); }

// The store step, inlined into the shape loops.
__attribute__((always_inline)) inline void StoreParticle(const Matrix4x4f& matrix, const Vector3f& shapeScale, ParticleSystemParticles& ps,
                                                         size_t i, const Vector3f& point, Vector3f direction, Rand& random,
                                                         bool randomDirection, bool writeAxisOfRotation)
{
    if (randomDirection)
    {
        const float ua = random.NextFloat();
        const float ub = random.NextFloat();
        direction = OnSphere(1.0F - 2.0F * ua, Phi(ub));
    }
    direction = NormalizedOrZero(direction);
    const Vector3f offset = matrix.MultiplyVector3(Scale(point, shapeScale));
    ps.position[i] += offset;
    ps.velocity[i] = matrix.MultiplyVector3(direction * Magnitude(ps.velocity[i]));
    if (ps.usesAxisOfRotation && writeAxisOfRotation)
    {
        Vector3f axis(-direction.y, direction.x, 0.0F);
        if (SqrMagnitude(axis) <= 0.01F)
            axis = Cross(Vector3f(0.0F, 0.0F, 1.0F), offset);
        if (SqrMagnitude(axis) <= 0.01F)
            axis = Vector3f(0.0F, 1.0F, 0.0F);
        ps.axisOfRotation[i] = Normalize(axis);
    }
}
}

void EmitterStoreData(const Matrix4x4f& matrix, const Vector3f& shapeScale, ParticleSystemParticles& ps, size_t i, const Vector3f& point,
                      Vector3f direction, Rand& random, bool randomDirection, bool writeAxisOfRotation)
{
    StoreParticle(matrix, shapeScale, ps, i, point, direction, random, randomDirection, writeAxisOfRotation);
}

ShapeModule::ShapeModule(Object* owner)
    : ParticleSystemModule(true), type(kShapeCone), radius(1.0F), angle(25.0F), length(5.0F), boxX(1.0F), boxY(1.0F), boxZ(1.0F), arc(360.0F),
      placementMode(0), m_MeshMaterialIndex(0), m_MeshNormalOffset(0.0F), m_UseMeshMaterialIndex(false), m_UseMeshColors(true),
      randomDirection(false), m_CachedMesh(nullptr), m_CachedLocalBounds(Vector3f::zero, Vector3f::zero), m_TotalArea(0.0F),
      m_VertexData(nullptr), m_SkinInfo(nullptr), m_Triangles(kMemParticles), m_MeshUser(owner)
{
}

ShapeModule::ShapeModule(const ShapeModule& other) : ShapeModule(static_cast<Object*>(nullptr))
{
    *this = other;
}

ShapeModule& ShapeModule::operator=(const ShapeModule& other)
{
    if (this == &other)
        return *this;
    ReleaseMeshData();
    ParticleSystemModule::operator=(other);
    type = other.type;
    radius = other.radius;
    angle = other.angle;
    length = other.length;
    boxX = other.boxX;
    boxY = other.boxY;
    boxZ = other.boxZ;
    arc = other.arc;
    placementMode = other.placementMode;
    m_Mesh = other.m_Mesh;
    m_MeshRenderer = other.m_MeshRenderer;
    m_SkinnedMeshRenderer = other.m_SkinnedMeshRenderer;
    m_MeshMaterialIndex = other.m_MeshMaterialIndex;
    m_MeshNormalOffset = other.m_MeshNormalOffset;
    m_UseMeshMaterialIndex = other.m_UseMeshMaterialIndex;
    m_UseMeshColors = other.m_UseMeshColors;
    randomDirection = other.randomDirection;
    m_Random = other.m_Random;
    m_CachedMesh = other.m_CachedMesh;
    m_CachedLocalBounds = other.m_CachedLocalBounds;
    m_TotalArea = other.m_TotalArea;
    m_Triangles = other.m_Triangles;
    // This module's own link follows the mesh it now caches.
    m_MeshUser.Clear();
    if (m_CachedMesh != nullptr && m_MeshUser.GetOwner() != nullptr)
        m_CachedMesh->GetObjectUsers().AddUser(m_MeshUser);
    return *this;
}

ShapeModule::~ShapeModule()
{
    ReleaseMeshData();
}

void ShapeModule::AwakeFromLoad(const ParticleSystemReadOnlyState& readOnly)
{
    ResetSeed(readOnly);
    m_MeshUser.Clear();
    UpdateCachedMesh();
}

void ShapeModule::MainThreadCleanup()
{
    ReleaseMeshData();
    m_MeshUser.Clear();
}

void ShapeModule::Start(const ParticleSystemReadOnlyState&, const ParticleSystemState& state, ParticleSystemParticles& ps,
                        const Matrix4x4f& matrix, size_t first, float, bool writeAxisOfRotation)
{
    const float alpha = angle / 360.0F * kTwoPi;
    const float sinAlpha = std::sin(alpha), cosAlpha = std::cos(alpha);
    const float arcRadians = arc / 360.0F * kTwoPi;
    const Vector3f& scale = state.shapeScale;
    const size_t count = ps.array_size();
    Rand& r = m_Random;
    if (IsMeshShape())
    {
        StartMesh(state, ps, matrix, first, writeAxisOfRotation);
        return;
    }

    // The cone direction with a random ring and radius: inside the cone.
    auto randomConeDirection = [&](float u1, float u2) {
        const float phi = Phi(u1), ring = std::sqrt(1.0F - u2);
        return Vector3f(sinAlpha * ring * std::cos(phi), sinAlpha * ring * std::sin(phi), cosAlpha);
    };

    for (size_t i = first; i < count; ++i)
    {
        Vector3f p, d;
        bool rd = randomDirection;
        switch (type)
        {
            case kShapeSphere:
            case kShapeHemiSphere:
            {
                const float u1 = r.NextFloat(), u2 = r.NextFloat(), u3 = r.NextFloat();
                p = OnSphere(1.0F - 2.0F * u1, Phi(u2)) * (radius * std::pow(u3, 0.33333334F));
                if (type == kShapeHemiSphere)
                    p.z = std::fabs(p.z);
                d = p;
                break;
            }
            case kShapeSphereShell:
            case kShapeHemiSphereShell:
            {
                const float u1 = r.NextFloat(), u2 = r.NextFloat();
                p = OnSphere(1.0F - 2.0F * u1, Phi(u2)) * radius;
                if (type == kShapeHemiSphereShell)
                    p.z = std::fabs(p.z);
                d = p;
                break;
            }
            case kShapeCone:
            case kShapeConeVolume:
            {
                const float phi = Phi(r.NextFloat()), ring = std::sqrt(1.0F - r.NextFloat());
                const float c = std::cos(phi), s = std::sin(phi);
                p = Vector3f(radius * ring * c, radius * ring * s, 0.0F);
                d = Vector3f(sinAlpha * ring * c, sinAlpha * ring * s, cosAlpha);
                if (type == kShapeCone)
                {
                    if (randomDirection)
                    {
                        const float u3 = r.NextFloat(), u4 = r.NextFloat();
                        d = randomConeDirection(u3, u4);
                    }
                    rd = false;
                }
                else
                {
                    const float u3 = r.NextFloat();
                    const float dLength = Magnitude(d);
                    if (dLength > kEpsilon)
                        p += d * (length * u3 / dLength);
                }
                break;
            }
            case kShapeConeShell:
            case kShapeConeVolumeShell:
            {
                const float phi = Phi(r.NextFloat());
                const Vector3f rim = NormalizedOrZero(Vector3f(std::cos(phi), std::sin(phi), 0.0F));
                p = Vector3f(radius * rim.x, radius * rim.y, 0.0F);
                d = Vector3f(sinAlpha * rim.x, sinAlpha * rim.y, cosAlpha);
                if (type == kShapeConeShell)
                {
                    if (randomDirection)
                    {
                        const float u2 = r.NextFloat(), u3 = r.NextFloat();
                        d = randomConeDirection(u2, u3);
                    }
                    rd = false;
                }
                else
                {
                    const float u2 = r.NextFloat();
                    const float dLength = Magnitude(d);
                    if (dLength > kEpsilon)
                        p += d * (length * u2 / dLength);
                }
                break;
            }
            case kShapeBox:
            {
                const float u1 = r.NextFloat(), u2 = r.NextFloat(), u3 = r.NextFloat();
                p = Vector3f(boxX * 0.5F * (1.0F - 2.0F * u1), boxY * 0.5F * (1.0F - 2.0F * u2), boxZ * 0.5F * (1.0F - 2.0F * u3));
                d = Vector3f(0.0F, 0.0F, 1.0F);
                break;
            }
            case kShapeCircle:
            {
                const float u1 = r.NextFloat(), u2 = r.NextFloat();
                const float theta = arcRadians * (1.0F - u1);
                const float rho = radius * (1.0F - u2) + 0.00001F * u2;
                p = Vector3f(rho * std::cos(theta), rho * std::sin(theta), 0.0F);
                d = p;
                break;
            }
            case kShapeCircleEdge:
            {
                const float theta = arcRadians * (1.0F - r.NextFloat());
                p = Vector3f(radius * std::cos(theta), radius * std::sin(theta), 0.0F);
                d = p;
                break;
            }
            case kShapeSingleSidedEdge:
                p = Vector3f(radius * (1.0F - 2.0F * r.NextFloat()), 0.0F, 0.0F);
                d = Vector3f(0.0F, 1.0F, 0.0F);
                break;
            default:
                // The mesh shapes, and any type a file brought past the last.
                continue;
        }
        StoreParticle(matrix, scale, ps, i, p, d, r, rd, writeAxisOfRotation);
    }
}

void ShapeModule::CalculateProceduralBounds(MinMaxAABB& bounds, const Vector3f& scale, const Vector2f& travel) const
{
    const float infinity = std::numeric_limits<float>::infinity();
    const float alpha = angle / 360.0F * kTwoPi;
    const float sa = std::sin(alpha), ca = std::cos(alpha);
    const float R = radius;
    Vector3f lo = bounds.m_Min, hi = bounds.m_Max;
    switch (type)
    {
        case kShapeSphere:
        case kShapeSphereShell: lo = Vector3f(-R, -R, -R); hi = Vector3f(R, R, R); break;
        case kShapeHemiSphere:
        case kShapeHemiSphereShell: lo = Vector3f(-R, -R, 0.0F); hi = Vector3f(R, R, R); break;
        case kShapeCone:
        case kShapeConeShell: lo = Vector3f(-R, -R, 0.0F); hi = Vector3f(R, R, 0.0F); break;
        case kShapeBox: hi = Vector3f(boxX * 0.5F, boxY * 0.5F, boxZ * 0.5F); lo = -hi; break;
        case kShapeConeVolume:
        case kShapeConeVolumeShell:
        {
            const float w = R + length * sa;
            lo = Vector3f(-w, -w, 0.0F);
            hi = Vector3f(w, w, length * ca);
            break;
        }
        case kShapeCircle:
        case kShapeCircleEdge: lo = Vector3f(-R, -R, -0.1F); hi = Vector3f(R, R, 0.1F); break;
        case kShapeSingleSidedEdge: lo = Vector3f(-R, -0.1F, -0.1F); hi = Vector3f(R, 0.1F, 0.1F); break;
        case kShapeMesh:
        case kShapeMeshRenderer:
        case kShapeSkinnedMeshRenderer: lo = m_CachedLocalBounds.GetMin(); hi = m_CachedLocalBounds.GetMax(); break;
        default: break;
    }
    lo = Scale(lo, scale);
    hi = Scale(hi, scale);

    float m0 = travel.x, m1 = travel.y;
    Vector3f dlo(-1.0F, -1.0F, -1.0F), dhi(1.0F, 1.0F, 1.0F);
    const bool cone = type == kShapeCone || type == kShapeConeShell;
    if (randomDirection)
    {
        if (cone)
        {
            dlo = Vector3f(-sa, -sa, 0.0F);
            dhi = Vector3f(sa, sa, 1.0F);
        }
        else
        {
            m0 = std::fabs(m0);
            m1 = std::fabs(m1);
        }
    }
    else
    {
        switch (type)
        {
            case kShapeHemiSphere:
            case kShapeHemiSphereShell: dlo = Vector3f(-1.0F, -1.0F, 0.0F); break;
            case kShapeCone:
            case kShapeConeShell:
            case kShapeConeVolume:
            case kShapeConeVolumeShell: dlo = Vector3f(-sa, -sa, 0.0F); dhi = Vector3f(sa, sa, 1.0F); break;
            case kShapeBox: dlo = Vector3f(0.0F, 0.0F, 0.0F); dhi = Vector3f(0.0F, 0.0F, 1.0F); break;
            case kShapeSingleSidedEdge: dlo = Vector3f(0.0F, 0.0F, 0.0F); dhi = Vector3f(0.0F, 1.0F, 0.0F); break;
            default:
                if (type > kShapeMax)
                {
                    dlo = Vector3f(infinity, infinity, infinity);
                    dhi = Vector3f(-infinity, -infinity, -infinity);
                }
                break;
        }
    }
    for (int k = 0; k < 3; ++k)
    {
        lo[k] = std::min(lo[k], lo[k] + dlo[k] * m1);
        hi[k] = std::max(hi[k], hi[k] + dhi[k] * m1);
        lo[k] = std::min(lo[k], std::min(dhi[k] * m0, dlo[k] * m0));
        hi[k] = std::max(hi[k], std::max(dhi[k] * m0, dlo[k] * m0));
    }
    bounds.m_Min = lo;
    bounds.m_Max = hi;
}

void ShapeModule::CheckConsistency()
{
    type = type < 0 ? 0 : (type > kShapeMax ? kShapeMax : type);
    placementMode = placementMode < 0 ? 0 : (placementMode > 2 ? 2 : placementMode);
    angle = Clamp(angle, 0.0F, 90.0F);
    if (!(radius > 0.01F))
        radius = 0.01F;
    for (float* v : {&length, &boxX, &boxY, &boxZ})
        if (!(*v > 0.0F))
            *v = 0.0F;
    arc = Clamp(arc, 0.0F, 360.0F);
    if (m_CachedMesh != nullptr)
        m_MeshMaterialIndex = std::max(0, std::min(m_MeshMaterialIndex, m_CachedMesh->GetSubMeshCount() - 1));
}

template<class TransferFunction>
void ShapeModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    transfer.SetVersion(2);
    if (transfer.IsRemapPPtrTransfer())
    {
        transfer.Transfer(m_Mesh, "m_Mesh");
        transfer.Transfer(m_MeshRenderer, "m_MeshRenderer");
        transfer.Transfer(m_SkinnedMeshRenderer, "m_SkinnedMeshRenderer");
        return;
    }
    transfer.Transfer(type, "type");
    transfer.Transfer(radius, "radius");
    transfer.Transfer(angle, "angle");
    transfer.Transfer(length, "length");
    transfer.Transfer(boxX, "boxX");
    transfer.Transfer(boxY, "boxY");
    transfer.Transfer(boxZ, "boxZ");
    transfer.Transfer(arc, "arc");
    transfer.Transfer(placementMode, "placementMode");
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_MeshRenderer, "m_MeshRenderer");
    transfer.Transfer(m_SkinnedMeshRenderer, "m_SkinnedMeshRenderer");
    transfer.Transfer(m_MeshMaterialIndex, "m_MeshMaterialIndex");
    transfer.Transfer(m_MeshNormalOffset, "m_MeshNormalOffset");
    transfer.Transfer(m_UseMeshMaterialIndex, "m_UseMeshMaterialIndex");
    transfer.Transfer(m_UseMeshColors, "m_UseMeshColors");
    transfer.Transfer(randomDirection, "randomDirection");
    transfer.Align();
    // Old cones emitted in random directions.
    if (transfer.IsVersionSmallerOrEqual(1) && type == kShapeCone)
        randomDirection = true;
}

INSTANTIATE_PARTICLE_TRANSFER(ShapeModule)
