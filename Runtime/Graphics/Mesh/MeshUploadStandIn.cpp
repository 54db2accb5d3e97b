// Stand-in for the mesh's upload until the device-buffer code exists: there
// are no device buffers to fill, so an upload leaves the CPU data as it is
// (also for a mesh that is not readable).
#include "Runtime/Graphics/Mesh/Mesh.h"

void Mesh::UploadMeshData(bool markNoLongerReadable)
{
}
