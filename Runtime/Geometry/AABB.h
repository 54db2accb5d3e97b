#pragma once
// Axis-aligned bounding boxes in two forms: AABB (centre and half extent, the
// serialized form) and MinMaxAABB (corners, used for accumulation). Pure values.

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

class MinMaxAABB;

class AABB
{
public:
    Vector3f m_Center;
    Vector3f m_Extent;

    AABB() {}
    AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}
    explicit AABB(const MinMaxAABB& box);

    Vector3f& GetCenter() { return m_Center; }
    const Vector3f& GetCenter() const { return m_Center; }
    Vector3f& GetExtent() { return m_Extent; }
    const Vector3f& GetExtent() const { return m_Extent; }
    Vector3f GetMin() const { return m_Center - m_Extent; }
    Vector3f GetMax() const { return m_Center + m_Extent; }
    void SetCenterAndExtent(const Vector3f& center, const Vector3f& extent) { m_Center = center; m_Extent = extent; }

    // Grows the box to include p.
    void Encapsulate(const Vector3f& p);
    // Inclusive on the faces.
    bool IsInside(const Vector3f& p) const;
    // Corners with x varying fastest, then y, then z.
    void CalculateVertices(Vector3f outVertices[8]) const;

    bool operator==(const AABB& b) const { return m_Center == b.m_Center && m_Extent == b.m_Extent; }

    static const AABB zero;
};

class MinMaxAABB
{
public:
    Vector3f m_Min;
    Vector3f m_Max;

    // Empty: +inf min, -inf max, so that encapsulating any point makes it valid.
    MinMaxAABB() { Init(); }
    MinMaxAABB(const Vector3f& min, const Vector3f& max) : m_Min(min), m_Max(max) {}
    explicit MinMaxAABB(const AABB& box) : m_Min(box.GetMin()), m_Max(box.GetMax()) {}

    void Init()
    {
        m_Min = Vector3f::infinityVec;
        m_Max = -Vector3f::infinityVec;
    }
    bool IsValid() const { return !(m_Min.x > m_Max.x || m_Min.y > m_Max.y || m_Min.z > m_Max.z); }

    const Vector3f& GetMin() const { return m_Min; }
    const Vector3f& GetMax() const { return m_Max; }
    Vector3f GetCenter() const { return (m_Min + m_Max) * 0.5F; }
    Vector3f GetExtent() const { return (m_Max - m_Min) * 0.5F; }

    void Encapsulate(const Vector3f& p)
    {
        m_Min = Min(m_Min, p);
        m_Max = Max(m_Max, p);
    }
    void Encapsulate(const MinMaxAABB& b)
    {
        m_Min = Min(m_Min, b.m_Min);
        m_Max = Max(m_Max, b.m_Max);
    }
    bool IsInside(const Vector3f& p) const
    {
        return p.x >= m_Min.x && p.x <= m_Max.x && p.y >= m_Min.y && p.y <= m_Max.y && p.z >= m_Min.z && p.z <= m_Max.z;
    }
    // Corners of the bottom face (z = min) counter-clockwise from min, then the top face.
    void CalculateVertices(Vector3f outVertices[8]) const;
};

inline AABB::AABB(const MinMaxAABB& box) : m_Center(box.GetCenter()), m_Extent(box.GetExtent()) {}

// Squared distance from p to the box (0 inside).
float CalculateSqrDistance(const Vector3f& p, const AABB& box);

// Exact for rotations; for matrices exact when affine (the projective row is ignored).
void TransformAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& result);
void TransformAABB(const AABB& box, const Matrix4x4f& mat, AABB& result);
// By the eight corners; no divide by w.
void TransformAABBSlow(const AABB& box, const Matrix4x4f& mat, AABB& result);
void TransformAABBSlow(const MinMaxAABB& box, const Matrix4x4f& mat, MinMaxAABB& result);
// The box in the local space of a (position, rotation) frame.
void InverseTransformAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& result);

// Inner lies within outer on every axis (touching faces allowed).
bool IsContainedInAABB(const AABB& inner, const AABB& outer);
