#pragma once
// What the device draws of a mesh's sub-meshes: the triangle-list copies of
// strips and quads that follow the indices in the uploaded index buffer, and
// the draw range of a sub-mesh. The upload itself is part of Mesh
// (MeshUpload.cpp).

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"

// Appends to indices a triangle-list copy of every strip of more than two
// indices (degenerate triangles skipped, odd ones with their first two
// indices swapped) and of the whole quads of every quad sub-mesh of more than
// three, and records each copy's place in its sub-mesh. A sub-mesh whose
// range lies outside indices gets an empty copy.
void ConvertSubMeshesToTriangles(dynamic_array<SubMesh>& subMeshes, dynamic_array<uint16_t>& indices);

// True when some sub-mesh is a strip or quads (and so has a copy to draw).
bool HasSubMeshesToTriangulate(const dynamic_array<SubMesh>& subMeshes);

// The sub-mesh's own range, except that a strip when stripsAsLists, or quads
// when not, is drawn as a triangle list from its triangulated copy. Draw code
// passes true while tessellating (quads stay quads) and false otherwise
// (strips stay strips).
DrawBuffersRange GetSubMeshDrawBuffersRange(const SubMesh& subMesh, bool stripsAsLists);
