#pragma once
// A sphere by centre and radius.

#include "Runtime/Math/Vector3.h"

class Sphere
{
public:
    Vector3f m_Center;
    float m_Radius;

    Sphere() : m_Radius(0.0F) {}
    Sphere(const Vector3f& center, float radius) : m_Center(center), m_Radius(radius) {}

    const Vector3f& GetCenter() const { return m_Center; }
    float GetRadius() const { return m_Radius; }
    bool IsInside(const Vector3f& p) const { return SqrMagnitude(p - m_Center) <= m_Radius * m_Radius; }
};
