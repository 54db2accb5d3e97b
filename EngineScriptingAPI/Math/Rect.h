#pragma once
// ZuvevEngine.Rect: x and y (the minimum corner), width and height, the
// layout of the engine's Rectf. Sizes may be negative; such a rect contains
// nothing. == compares the four fields exactly (NaN never equal); Equals
// is exact with NaN equal to NaN.

#include <cstdint>

#include "EngineScriptingAPI/Math/Vector3.h"

namespace ZuvevEngine
{
    struct Rect
    {
        VU2RID_STRUCT(Rect);
        float x;
        float y;
        float width;
        float height;

        Rect() = default;
        constexpr Rect(float inX, float inY, float inWidth, float inHeight) : x(inX), y(inY), width(inWidth), height(inHeight) {}
        static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) { return Rect(xmin, ymin, xmax - xmin, ymax - ymin); }

        float get_x() const { return x; }
        void set_x(float v) { x = v; }
        float get_y() const { return y; }
        void set_y(float v) { y = v; }
        float get_width() const { return width; }
        void set_width(float v) { width = v; }
        float get_height() const { return height; }
        void set_height(float v) { height = v; }
        // Setting a minimum edge keeps the maximum edge; setting a maximum edge keeps x and y.
        float get_xMin() const { return x; }
        void set_xMin(float v)
        {
            width = (width + x) - v;
            x = v;
        }
        float get_yMin() const { return y; }
        void set_yMin(float v)
        {
            height = (height + y) - v;
            y = v;
        }
        float get_xMax() const { return x + width; }
        void set_xMax(float v) { width = v - x; }
        float get_yMax() const { return y + height; }
        void set_yMax(float v) { height = v - y; }
        Vector2 get_position() const { return Vector2(x, y); }
        Vector2 get_min() const { return Vector2(x, y); }
        Vector2 get_max() const { return Vector2(x + width, y + height); }
        Vector2 get_size() const { return Vector2(width, height); }
        Vector2 get_center() const { return Vector2(x + width * 0.5F, y + height * 0.5F); }

        // Minimum edges included, maximum edges excluded; z is ignored.
        bool Contains(const Vector2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
        bool Contains(const Vector3& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
        // Rects that only share an edge do not overlap.
        bool Overlaps(const Rect& other) const
        {
            return other.x + other.width > x && other.x < x + width && other.y + other.height > y && other.y < y + height;
        }
        // allowInverse: both rects get non-negative sizes first.
        bool Overlaps(const Rect& other, bool allowInverse) const
        {
            if (!allowInverse)
                return Overlaps(other);
            return Reordered().Overlaps(other.Reordered());
        }

        friend bool operator==(const Rect& a, const Rect& b)
        {
            return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
        }
        friend bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

        int32_t GetHashCode() const;
        bool Equals(System::Object* other) const;
        System::String* ToString() const;

    private:
        Rect Reordered() const
        {
            Rect r = *this;
            if (r.x + r.width < r.x)
            {
                float far = r.x + r.width;
                r.width = r.x - far;
                r.x = far;
            }
            if (r.y + r.height < r.y)
            {
                float far = r.y + r.height;
                r.height = r.y - far;
                r.y = far;
            }
            return r;
        }
    };
}
