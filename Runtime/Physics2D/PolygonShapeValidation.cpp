#include "Runtime/Physics2D/PolygonShapeValidation.h"

#include <cmath>

namespace
{
    const float kWeldDistanceSquared = 6.25e-6F;
    const float kMinEdgeLengthSquared = 1.4210855e-14F;
    const float kMinArea = 1.1920929e-7F;
    const int kMaxPoints = 8;
}

bool ValidatePolygonShape(const b2Vec2* points, int count)
{
    if (count < 3 || count > kMaxPoints)
        return false;
    b2Vec2 welded[kMaxPoints];
    int n = 0;
    for (int i = 0; i < count; ++i)
    {
        bool unique = true;
        for (int j = 0; j < n && unique; ++j)
            unique = b2DistanceSquared(points[i], welded[j]) >= kWeldDistanceSquared;
        if (unique)
            welded[n++] = points[i];
    }
    if (n < 3)
        return false;

    // Gift wrapping from the point of largest x (the smaller y on equal x).
    int start = 0;
    for (int i = 1; i < n; ++i)
    {
        if (welded[i].x > welded[start].x || (welded[i].x == welded[start].x && welded[i].y < welded[start].y))
            start = i;
    }
    int hull[kMaxPoints + 1];
    int hullCount = 0;
    int current = start;
    for (;;)
    {
        if (hullCount == kMaxPoints + 1)
            return false;
        hull[hullCount++] = current;
        int next = 0;
        for (int j = 1; j < n; ++j)
        {
            if (next == current)
            {
                next = j;
                continue;
            }
            const b2Vec2 toNext = welded[next] - welded[current];
            const b2Vec2 toJ = welded[j] - welded[current];
            const float cross = b2Cross(toNext, toJ);
            if (cross < 0.0F || (cross == 0.0F && toJ.LengthSquared() > toNext.LengthSquared()))
                next = j;
        }
        current = next;
        if (next == start)
            break;
    }
    if (hullCount < 3 || hullCount > kMaxPoints)
        return false;

    float area = 0.0F;
    for (int i = 0; i < hullCount; ++i)
    {
        const b2Vec2& a = welded[hull[i]];
        const b2Vec2& b = welded[hull[(i + 1) % hullCount]];
        if ((b - a).LengthSquared() <= kMinEdgeLengthSquared)
            return false;
        area += 0.5F * b2Cross(a, b);
    }
    return std::isfinite(area) && area > kMinArea;
}
