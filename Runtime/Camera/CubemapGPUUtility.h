#pragma once
// Two GPU operations on cube render textures, for the reflection probes:
// blending two cubemaps into a third, and building the blurred mip chain of a
// probe's cubemap, optionally spread over several calls by face and by mip.
// Each face of each mip is one full-screen quad whose corners carry, in every
// texture coordinate, the cube direction of that corner; the hidden built-in
// shaders "Hidden/CubeBlend", "Hidden/CubeCopy" and "Hidden/CubeBlur" sample.
//
// Threads: main thread.

class RenderTexture;
class Texture;

// Blends a into the destination's every mip and face by value (clamped to
// [0, 1] as "_value"). False when "Hidden/CubeBlend" cannot be found.
bool CubemapGPUBlend(Texture* a, Texture* b, float value, RenderTexture* destination);

// Blurs the source's mips from startMip to endMip for the faces of faceMask
// (bit n = face n), alternating with the temporary texture, and with
// finalPass, once the chain reaches its 1x1 mip, spreads the blurred chain
// over the source's mips. -1 when a texture is null or "Hidden/CubeCopy" or
// "Hidden/CubeBlur" cannot be found; 1 when the convolution is complete
// (face 5 done and the 1x1 mip reached), else 0.
int CubemapGPUConvolution(RenderTexture* source, RenderTexture* temporary, bool skipPrimeCopy, int faceMask, unsigned startMip, unsigned endMip,
                          bool finalPass);

// Destroys the three materials; the next operation makes them again.
void ReleaseCubemapGPUMaterials();
