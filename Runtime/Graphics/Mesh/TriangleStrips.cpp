#include "Runtime/Graphics/Mesh/TriangleStrips.h"

namespace
{
    template<class T>
    inline bool IsTriangle(T a, T b, T c) { return a != b && a != c && b != c; }
}

template<class T>
int CountTrianglesInStrip(const T* strip, int count)
{
    int triangles = 0;
    for (int l = 0; l + 2 < count; ++l)
        if (IsTriangle(strip[l], strip[l + 1], strip[l + 2]))
            ++triangles;
    return triangles;
}

template<class TIn, class TOut>
int Destripify(const TIn* strip, int count, TOut* out, int /*outCapacity*/)
{
    int written = 0;
    for (int l = 0; l + 2 < count; ++l)
    {
        const TIn a = strip[l], b = strip[l + 1], c = strip[l + 2];
        if (!IsTriangle(a, b, c))
            continue;
        // The parity is the strip position's, not the count of triangles written.
        const bool odd = (l & 1) != 0;
        out[written++] = (TOut)(odd ? b : a);
        out[written++] = (TOut)(odd ? a : b);
        out[written++] = (TOut)c;
    }
    return written;
}

template int CountTrianglesInStrip<uint16_t>(const uint16_t*, int);
template int Destripify<uint16_t, uint16_t>(const uint16_t*, int, uint16_t*, int);
