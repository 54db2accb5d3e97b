#pragma once
// Draws a skybox material around a camera. A material whose shader has
// exactly six passes and no lit pass is drawn as six textured quads, one pass
// per face (+z, -z, +x, -x, +y, -y); any other (cubemap, procedural) is drawn
// once per always, vertex or forward-base pass over a sphere whose third
// texture coordinate is the view direction. The meshes are SkyboxGenerator's.
//
// The skybox component (45) is not a registered class: no camera can carry
// one, so cameras draw the render settings' skybox material.
//
// Threads: main thread.

class Camera;
class GfxDevice;
namespace Zuvev { class Material; }

class Skybox
{
public:
    // Draws the material (nothing for null) far behind everything the camera
    // sees; the device's world, view and projection matrices are restored.
    static void RenderSkybox(Zuvev::Material* material, const Camera& camera);
    // One face: the material's pass of that index over the cube's face,
    // skipped when the pass is not a normal pass or fails to set up.
    static void RenderSingleFace(Zuvev::Material* material, int face);
    // Every eligible pass of the material over the sphere.
    static void RenderAllFaces(Zuvev::Material* material);
    // "_WorldSpaceLightPos0" from the sun's direction ((0, 0, -1, 0) with no
    // sun), "_LightColor0" from its colour (zero with no sun or when
    // m_DisableSun), no vertex lights and zero ambient spherical harmonics.
    static void SetupSun(const Camera& camera, GfxDevice& device);

    // The component's material: none, as no component exists.
    Zuvev::Material* GetMaterial() const { return nullptr; }

    // When true the sun's colour is withheld from skybox shaders (its
    // direction is still given): the probe renderer sets it while it renders
    // a cube, so reflections carry no sun.
    static bool m_DisableSun;
};
