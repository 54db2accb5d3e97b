#pragma once
// The polygon tessellator as Debian's libtess2-tulip-5.4 ships it: a shared
// library without a header, so the few entry points the engine calls are
// declared here (the library's C interface, unchanged).
//
// A tessellator belongs to one caller at a time.

extern "C" {

typedef float TESSreal;
typedef int TESSindex;
typedef struct TESStesselator TESStesselator;
typedef struct TESSalloc TESSalloc;

enum TessWindingRule
{
    TESS_WINDING_ODD = 0,
    TESS_WINDING_NONZERO = 1,
    TESS_WINDING_POSITIVE = 2,
    TESS_WINDING_NEGATIVE = 3,
    TESS_WINDING_ABS_GEQ_TWO = 4,
};

enum TessElementType
{
    TESS_POLYGONS = 0,
    TESS_CONNECTED_POLYGONS = 1,
    TESS_BOUNDARY_CONTOURS = 2,
};

// An element's unused vertex slots hold this index.
#define TESS_UNDEF (~(TESSindex)0)

// Null alloc: the default allocator. Null when out of memory.
TESStesselator* tessNewTess(TESSalloc* alloc);
void tessDeleteTess(TESStesselator* tess);
// size: coordinates a vertex (2 or 3); stride: bytes between vertices.
void tessAddContour(TESStesselator* tess, int size, const void* pointer, int stride, int count);
// normal null: computed. Returns 1 on success, 0 on failure (out of memory, bad input).
int tessTesselate(TESStesselator* tess, int windingRule, int elementType, int polySize, int vertexSize, const TESSreal* normal);
int tessGetElementCount(TESStesselator* tess);
// polySize indices an element, padded with TESS_UNDEF.
const TESSindex* tessGetElements(TESStesselator* tess);
// vertexSize coordinates a vertex.
const TESSreal* tessGetVertices(TESStesselator* tess);
}
