#include "Runtime/Geometry/Polygon2D.h"

#include "Runtime/Logging/LogAssert.h"

Polygon2D::Polygon2D()
{
    Reset();
}

void Polygon2D::Reset()
{
    m_Paths.resize(1);
    Polygon2DPath& path = m_Paths[0];
    path.clear();
    path.shrink_to_fit();
    path.reserve(4);
    path.push_back(Vector2f(-1.0F, -1.0F));
    path.push_back(Vector2f(-1.0F, 1.0F));
    path.push_back(Vector2f(1.0F, 1.0F));
    path.push_back(Vector2f(1.0F, -1.0F));
}

void Polygon2D::SetPath(int index, const Polygon2DPath& points)
{
    if (m_Paths.empty() && index == 0)
        m_Paths.resize(1);
    if (index < 0 || index >= (int)m_Paths.size())
    {
        ErrorString("Failed setting path. Index is out of bounds.");
        return;
    }
    Polygon2DPath& path = m_Paths[index];
    if (&path == &points)
        return;
    path.assign(points.begin(), points.end());
}

int Polygon2D::GetTotalPointCount() const
{
    int total = 0;
    for (const Polygon2DPath& path : m_Paths)
        total += (int)path.size();
    return total;
}

void Polygon2D::MovePaths(const Vector2f& offset)
{
    if (offset != Vector2f::zero)
        for (Polygon2DPath& path : m_Paths)
            for (Vector2f& p : path)
                p += offset;
}

void Polygon2D::GenerateNSidedPolygon(int n, const Vector2f& scale, const Vector2f& offset)
{
    m_Paths.clear();
    m_Paths.resize(1);
    if (n <= 0)
        return;
    Polygon2DPath& path = m_Paths[0];
    path.reserve((size_t)n);
    const float step = 6.2831855F / (float)n;
    float angle = 0.0F;
    for (int k = 0; k < n; ++k)
    {
        path.push_back(Vector2f(offset.x + scale.x * std::sin(angle), offset.y + scale.y * std::cos(angle)));
        angle += step;
    }
}
