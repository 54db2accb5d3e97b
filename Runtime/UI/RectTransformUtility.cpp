#include "Runtime/UI/RectTransformUtility.h"

#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/UI/Canvas.h"

namespace UI
{
    namespace
    {
        void WorldCorners(RectTransform& rect, Vector3f corners[4])
        {
            const Rectf local = rect.GetRect();
            corners[0] = rect.TransformPoint(Vector3f(local.x, local.y, 0.0F));
            corners[1] = rect.TransformPoint(Vector3f(local.x, local.y + local.height, 0.0F));
            corners[2] = rect.TransformPoint(Vector3f(local.x + local.width, local.y + local.height, 0.0F));
            corners[3] = rect.TransformPoint(Vector3f(local.x + local.width, local.y, 0.0F));
        }

        // Homogeneous projection; a w of nearly 0 gives the origin.
        Vector3f Project(const Matrix4x4f& m, const Vector3f& p)
        {
            const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
            if (std::fabs(w) <= 0.0000001F)
                return Vector3f::zero;
            const Vector3f r = m.MultiplyPoint3(p);
            return Vector3f(r.x / w, r.y / w, r.z / w);
        }

        struct Snapper
        {
            Matrix4x4f toCanvas;
            Matrix4x4f fromCanvas;
            float scale;
            float cx;
            float cy;

            Vector3f Snap(const Vector3f& point) const
            {
                const Vector3f c = Project(toCanvas, point);
                const float x = (std::floor(scale * c.x - cx + 0.5F) + cx) / scale;
                const float y = (std::floor(scale * c.y - cy + 0.5F) + cy) / scale;
                return Project(fromCanvas, Vector3f(x, y, c.z));
            }
        };

        // False when snapping does not apply.
        bool MakeSnapper(const Transform& element, Canvas* canvas, Snapper& out, RectTransform*& canvasRect)
        {
            if (canvas == nullptr || canvas->GetRenderMode() == kWorldSpace)
                return false;
            out.scale = canvas->GetScaleFactor();
            canvasRect = canvas->GetRectTransform();
            if (out.scale == 0.0F || canvasRect == nullptr)
                return false;
            out.toCanvas = canvasRect->GetWorldToLocalMatrix() * element.GetLocalToWorldMatrix();
            if (!InvertMatrix4x4_Full(out.toCanvas.m_Data, out.fromCanvas.m_Data))
                out.fromCanvas.SetIdentity();
            const Rectf rect = canvasRect->GetRect();
            out.cx = rect.x;
            out.cy = rect.y;
            return true;
        }
    }

    float DistancePointToLineSegment(const Vector2f& p, const Vector2f& a, const Vector2f& b)
    {
        const Vector2f ab(b.x - a.x, b.y - a.y);
        const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
        auto distance = [](const Vector2f& u, const Vector2f& v) { return std::sqrt((u.x - v.x) * (u.x - v.x) + (u.y - v.y) * (u.y - v.y)); };
        if (lengthSquared == 0.0F)
            return distance(p, a);
        const float t = (ab.x * (p.x - a.x) + ab.y * (p.y - a.y)) / lengthSquared;
        if (t < 0.0F)
            return distance(p, a);
        if (t > 1.0F)
            return distance(p, b);
        return distance(p, Vector2f(a.x + t * ab.x, a.y + t * ab.y));
    }

    float DistanceToRectangle(const Vector2f corners[4], const Vector2f& point)
    {
        bool inside = false;
        const int edges[4][2] = {{1, 0}, {2, 1}, {3, 2}, {0, 3}};
        for (const auto& edge : edges)
        {
            const Vector2f& a = corners[edge[0]];
            const Vector2f& b = corners[edge[1]];
            if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        if (inside)
            return 0.0F;
        float best = DistancePointToLineSegment(point, corners[0], corners[1]);
        for (int i = 1; i < 4; ++i)
            best = std::min(best, DistancePointToLineSegment(point, corners[i], corners[(i + 1) % 4]));
        return best;
    }

    bool PointInRectangle(RectTransform* rect, const Vector2f& screenPoint, Camera* camera)
    {
        if (rect == nullptr)
            return false;
        Vector3f corners[4];
        WorldCorners(*rect, corners);
        if (camera != nullptr)
        {
            const Ray ray = camera->ScreenPointToRay(screenPoint);
            return IntersectRayTriangle(ray, corners[0], corners[1], corners[2]) || IntersectRayTriangle(ray, corners[0], corners[2], corners[3]);
        }
        Vector2f flat[4];
        for (int i = 0; i < 4; ++i)
            flat[i] = Vector2f(corners[i].x, corners[i].y);
        return DistanceToRectangle(flat, screenPoint) == 0.0F;
    }

    Vector3f GetInheritedPixelAdjustment(const Transform& transform, const Transform* stop, float scale)
    {
        Vector3f sum(0.0F, 0.0F, 0.0F);
        for (const Transform* t = transform.GetParent(); t != nullptr && t != stop; t = t->GetParent())
        {
            const Vector3f& local = t->GetLocalPosition();
            sum.x += std::floor(scale * local.x + 0.4999F) - scale * local.x;
            sum.y += std::floor(scale * local.y + 0.4999F) - scale * local.y;
        }
        return Vector3f(sum.x / scale, sum.y / scale, 0.0F);
    }

    Vector2f PixelAdjustPoint(const Vector2f& point, Transform* element, Canvas* canvas)
    {
        Snapper snapper;
        RectTransform* canvasRect = nullptr;
        if (element == nullptr || !MakeSnapper(*element, canvas, snapper, canvasRect))
            return point;
        const Vector3f adjustment = GetInheritedPixelAdjustment(*element, canvasRect, snapper.scale);
        const Vector3f snapped = snapper.Snap(Vector3f(point.x + adjustment.x, point.y + adjustment.y, 0.0F));
        return Vector2f(snapped.x, snapped.y);
    }

    Rectf PixelAdjustRect(RectTransform* rect, Canvas* canvas)
    {
        if (rect == nullptr)
            return Rectf(0.0F, 0.0F, 0.0F, 0.0F);
        const Rectf r = rect->GetRect();
        Snapper snapper;
        RectTransform* canvasRect = nullptr;
        if (!MakeSnapper(*rect, canvas, snapper, canvasRect))
            return r;
        const Vector3f a = GetInheritedPixelAdjustment(*rect, canvasRect, snapper.scale);
        const Vector3f left = snapper.Snap(Vector3f(r.x + a.x, r.y + r.height / 2.0F + a.y, a.z));
        const Vector3f bottom = snapper.Snap(Vector3f(r.x + r.width / 2.0F + a.x, r.y + a.y, a.z));
        const Vector3f right = snapper.Snap(Vector3f(r.x + r.width + a.x, r.y + r.height / 2.0F + a.y, a.z));
        const Vector3f top = snapper.Snap(Vector3f(r.x + r.width / 2.0F + a.x, r.y + r.height + a.y, a.z));
        return Rectf(left.x, bottom.y, right.x - left.x, top.y - bottom.y);
    }
}
