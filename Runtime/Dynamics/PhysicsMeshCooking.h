#pragma once
// A mesh's geometry for the physics kit: welded positions and 16-bit
// triangles extracted from the mesh, cooked into a stream, made into the
// kit's triangle or convex mesh, or baked into bytes for storage. The kit's
// cooker is the one the kit set-up made (GetDynamicsCooking).
//
// Threads: any. Cooks, mesh creation and the bake's change of the cooker's
// target platform share one lock, so a mesh cooked on the loading thread
// never sees the parameters of a bake on the main thread.

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/Word.h"

#include <cstdint>

class Mesh;
class MemoryStream;
namespace physx
{
class PxRefCounted;
}

// The welded positions, their triangles (triangle lists and destripified
// strips of every sub-mesh in order) and each source vertex's welded slot.
// False for a mesh without vertices (silently), a non-readable mesh, a
// sub-mesh without indices or of another topology (logged as errors about
// the mesh, with its location detail).
bool ExtractDataFromMesh(const Mesh& mesh, dynamic_array<Vector3f>& vertices, dynamic_array<uint16_t>& indices,
                         dynamic_array<uint16_t>& remap);
// The mesh named for messages: its asset path and name.
TempString GetMeshLocationDetail(const Mesh& mesh);
// Extracts, transforms by the matrix's 3 × 3 part unless transformType is 0,
// cooks into the stream (a convex hull of at most 256 vertices, or triangles
// flipped under odd negative scale). False when any step fails.
bool CreatePxStreamFromZuvevMesh(const Mesh& mesh, bool convex, const Matrix4x4f& matrix, TransformType transformType,
                                 MemoryStream& stream);
// A PxConvexMesh or PxTriangleMesh for the mesh, or null.
physx::PxRefCounted* CreatePxMeshFromZuvevMesh(const Mesh& mesh, bool convex, const Matrix4x4f& matrix, TransformType transformType);
// The cooked bytes for a little- or big-endian target (identity, no
// transform); empty on failure. The cooker's parameters are restored.
void BakePxMeshStreamFromZuvevMesh(const Mesh& mesh, bool convex, bool bigEndian, dynamic_array<uint8_t>& bytes);
