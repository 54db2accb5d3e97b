#pragma once
// Transforms interleaved vertex streams by a matrix into tightly packed output
// (dynamic batching, mesh vertex transformation), and sprite vertices. Leaf
// routines with C linkage; any thread, disjoint outputs.
//
// Output record, in this order: position (12 bytes), normal (12, XYZN and
// XYZNT), k copied 32-bit words (4k), tangent (16, XYZNT). Positions get the
// translation, normals and tangents do not; nothing is normalised and the
// tangent's w is copied. Exactly count × record size bytes are written.
//
// Streams are (begin, end, stride) with end = begin + count · stride; the
// normal immediately follows the position in the source vertex, the copied
// words and the tangent come from their own pointers advancing by the same
// stride. An empty range or a stride that is not positive writes nothing; a
// trailing partial vertex is ignored.

#include "Runtime/Math/Matrix4x4.h"

#include <cstdint>

#define DECLARE_TRANSFORM_VERTICES(KIND, K) \
    void s_TransformVertices_Strided_##KIND##_##K##_NEON(const void* positionBegin, const void* positionEnd, \
        const void* copySource, const Matrix4x4f* matrix, void* destination, int stride)
#define DECLARE_TRANSFORM_VERTICES_T(K) \
    void s_TransformVertices_Strided_XYZNT_##K##_NEON(const void* positionBegin, const void* positionEnd, \
        const void* copySource, const Matrix4x4f* matrix, void* destination, int stride, const void* tangentSource)

extern "C"
{
DECLARE_TRANSFORM_VERTICES(XYZ, 0); DECLARE_TRANSFORM_VERTICES(XYZ, 1); DECLARE_TRANSFORM_VERTICES(XYZ, 2);
DECLARE_TRANSFORM_VERTICES(XYZ, 3); DECLARE_TRANSFORM_VERTICES(XYZ, 4); DECLARE_TRANSFORM_VERTICES(XYZ, 5);
DECLARE_TRANSFORM_VERTICES(XYZN, 0); DECLARE_TRANSFORM_VERTICES(XYZN, 1); DECLARE_TRANSFORM_VERTICES(XYZN, 2);
DECLARE_TRANSFORM_VERTICES(XYZN, 3); DECLARE_TRANSFORM_VERTICES(XYZN, 4); DECLARE_TRANSFORM_VERTICES(XYZN, 5);
DECLARE_TRANSFORM_VERTICES_T(0); DECLARE_TRANSFORM_VERTICES_T(1); DECLARE_TRANSFORM_VERTICES_T(2);
DECLARE_TRANSFORM_VERTICES_T(3); DECLARE_TRANSFORM_VERTICES_T(4); DECLARE_TRANSFORM_VERTICES_T(5);

// Sprite source vertices are 20 bytes: position then texture coordinate.
// Output: position, [normal], colour (the argument as stored), texture
// coordinate, [tangent]: 24, 36 or 52 bytes. The normal is the negated third
// matrix column, the tangent the first column with w = -1, for every vertex.
void s_TransformSpriteVertices_XYZ_NEON(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f* matrix,
                                        void* destination, uint32_t color);
void s_TransformSpriteVertices_XYZN_NEON(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f* matrix,
                                         void* destination, uint32_t color);
void s_TransformSpriteVertices_XYZNT_NEON(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f* matrix,
                                          void* destination, uint32_t color);
}

#undef DECLARE_TRANSFORM_VERTICES
#undef DECLARE_TRANSFORM_VERTICES_T

enum TransformVerticesKind
{
    kTransformVerticesXYZ = 0,
    kTransformVerticesXYZN = 1,
    kTransformVerticesXYZNT = 2,
};

// All 18 routines behind one signature (tangentSource is read by XYZNT only),
// indexed by k + 6 · kind, k being the byte size of the copied block / 4.
typedef void (*TransformVerticesStridedFunc)(const void* positionBegin, const void* positionEnd, const void* copySource,
                                             const Matrix4x4f* matrix, void* destination, int stride,
                                             const void* tangentSource);
extern const TransformVerticesStridedFunc s_TransformVerticesStridedTable[18];
