#pragma once
// Triangle strips as triangle lists, for readers of strip sub-meshes
// (particle emission from meshes, collision cooking). Strip position l names
// the triangle (s[l], s[l+1], s[l+2]); positions whose three indices are not
// pairwise different join strips and are dropped, and odd positions swap
// their first two indices so that every triangle keeps the first one's
// winding. Threads: any.

#include <cstdint>

// The non-degenerate triangles of a strip of count indices (0 below 3).
template<class T>
int CountTrianglesInStrip(const T* strip, int count);

// Writes the strip's non-degenerate triangles as a list into out, which the
// caller sizes for 3 × CountTrianglesInStrip indices (outCapacity is not
// consulted); returns the number of indices written.
template<class TIn, class TOut>
int Destripify(const TIn* strip, int count, TOut* out, int outCapacity);
