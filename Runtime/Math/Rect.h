#pragma once
// An axis-aligned rectangle given by its lower corner (x, y), width and height.
// A negative width or height is kept as given; Contains treats it as empty.

#include "Runtime/Math/Vector2.h"

template<typename T>
class RectT
{
public:
    typedef T BaseType;

    T x, y, width, height;

    RectT() : x(0), y(0), width(1), height(1) {}
    RectT(T inX, T inY, T inWidth, T inHeight) : x(inX), y(inY), width(inWidth), height(inHeight) {}

    T GetXMin() const { return x; }
    T GetXMax() const { return x + width; }
    T GetYMin() const { return y; }
    T GetYMax() const { return y + height; }
    T GetWidth() const { return width; }
    T GetHeight() const { return height; }
    Vector2f GetPosition() const { return Vector2f((float)x, (float)y); }
    Vector2f GetSize() const { return Vector2f((float)width, (float)height); }
    Vector2f GetCenter() const { return Vector2f((float)(x + width / 2), (float)(y + height / 2)); }

    void Set(T inX, T inY, T inWidth, T inHeight) { x = inX; y = inY; width = inWidth; height = inHeight; }
    void Reset() { x = y = width = height = 0; }
    // Keeps the far edges where they are.
    void SetXMin(T v) { width += x - v; x = v; }
    void SetYMin(T v) { height += y - v; y = v; }
    void SetXMax(T v) { width = v - x; }
    void SetYMax(T v) { height = v - y; }
    void SetCenterPos(T cx, T cy) { x = cx - width / 2; y = cy - height / 2; }

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    // Lower edges included, upper edges excluded.
    bool Contains(T px, T py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    bool Contains(const Vector2f& p) const { return Contains((T)p.x, (T)p.y); }
    bool Overlaps(const RectT& r) const
    {
        return r.x < x + width && r.x + r.width > x && r.y < y + height && r.y + r.height > y;
    }

    // Intersects with the other rectangle; width and height never go below 0.
    void Clamp(const RectT& r)
    {
        const T right = x + width < r.x + r.width ? x + width : r.x + r.width;
        const T top = y + height < r.y + r.height ? y + height : r.y + r.height;
        x = x > r.x ? x : r.x;
        y = y > r.y ? y : r.y;
        width = right - x > T(0) ? right - x : T(0);
        height = top - y > T(0) ? top - y : T(0);
    }

    bool operator==(const RectT& r) const { return x == r.x && y == r.y && width == r.width && height == r.height; }
    bool operator!=(const RectT& r) const { return !(*this == r); }
};

typedef RectT<float> Rectf;
typedef RectT<int> RectInt;
