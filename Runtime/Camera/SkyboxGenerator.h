#pragma once
// The two meshes skyboxes are drawn with: a cube of six two-triangle faces,
// one face per pass of a six-sided skybox shader, and a refined sphere whose
// third texture coordinate is the view direction, for cubemap and procedural
// skyboxes. Both vertex buffers are made on first use on the current device
// and live until ReleaseSkyboxVertexBuffers at engine cleanup.
//
// Threads: main thread (the lazy creation takes no lock).

#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"

class DefaultMeshVertexFormat;
class GfxBuffer;
class LayoutVertexFormat;

namespace SkyboxGenerator
{
    // One vertex of the six-face cube (24 bytes).
    struct SixFaceSkyboxVertex
    {
        Vector3f position;
        ColorRGBA32 color;  // always opaque white
        float u, v;
    };
    // One vertex of the sphere (28 bytes): a unit vector, white, uvw = position.
    struct CubemapSkyboxVertex
    {
        Vector3f position;
        ColorRGBA32 color;
        Vector3f uvw;
    };

    enum
    {
        kSixFaceVertexCount = 36,  // faces in pass order: +z, -z, +x, -x, +y, -y
        kSkyboxChannelMask = 13,   // position, colour, first texture coordinate
    };

    GfxBuffer* GetSixFaceSkyboxVB();
    DefaultMeshVertexFormat& GetSixFaceSkyboxVertexFormat();
    GfxBuffer* GetCubemapSkyboxVB();
    // Mask 13 with the first texture coordinate given three components.
    LayoutVertexFormat& GetCubemapSkyboxVertexFormat();
    // The sphere's vertex count once it is built (5040), else 0.
    int GetCubemapSkyboxVertexCount();

    // The cube's 36 vertices, in buffer order.
    const SixFaceSkyboxVertex* GetSixFaceSkyboxVertices();
    // Builds the sphere's vertices into out (room for at least 5040); answers the count.
    int BuildCubemapSkyboxVertices(CubemapSkyboxVertex* out, int capacity);

    // Deletes both buffers when a device exists and forgets them either way;
    // the next draw builds them again. Harmless when called twice.
    void ReleaseSkyboxVertexBuffers();
}
