#pragma once
// The built-in meshes the deferred loops draw light volumes and reflection
// probes with, as the built-in resources store them: "icosahedron.fbx" and
// "icosphere.fbx" (spheres that contain the sphere of radius 1: every face
// lies at distance 1 or more from the centre), "pyramid.fbx" (apex at the
// origin, its base the square of half-size 1 at z = 1: it contains the cone
// of radius 1 at z = 1) and "Cube.fbx" (the cube of half-size 0.5). Positions
// and normals, one sub-mesh of triangles each.
//
// Threads: main thread.

#include <cstdint>
#include <vector>

class Mesh;
class Object;
class SerializedFileWriter;

namespace BuiltinMeshes
{
    struct Entry
    {
        const char* name;
        int64_t localID;  // in the built-in resource table
    };
    extern const Entry kMeshes[4];

    // The named mesh's geometry into mesh; false for a name it does not make.
    bool Build(const char* name, Mesh& mesh);
    // Makes every mesh under its name and adds it to the writer under its
    // local ID; the meshes go into made (the caller destroys them). False
    // when the mesh class is not linked.
    bool AddTo(SerializedFileWriter& writer, std::vector<Object*>& made);
}
