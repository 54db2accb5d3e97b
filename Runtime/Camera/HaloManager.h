#pragma once
// Light halos: a glowing disc around each light whose draw-halo setting is
// on. The manager is a camera renderable at the transparent queue (3000): for
// each camera, the halos in front of its plane and on its layers become small
// camera-facing pyramids of eight triangles, written by geometry jobs of 64
// halos into the dynamic vertex buffer and drawn as one triangle strip with
// one pass of the hidden material of "Hidden/Internal-Halo" (its falloff
// texture is the render settings' halo texture).
//
// Threads: main thread; geometry jobs write only their own vertex ranges.

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"

class Object;
namespace Zuvev { class Material; }

struct HaloManagerGeometryJob;

class HaloManager : public Renderable
{
public:
    struct Halo
    {
        Vector3f position = Vector3f(0.0F, 0.0F, 0.0F);
        Vector3f cameraSpacePosition = Vector3f(0.0F, 0.0F, 0.0F);  // written by each render
        ColorRGBA32 color = ColorRGBA32(0, 0, 0, 255);
        float size = 1.0F;  // radius in world units
        int32_t handle = 0;
        uint32_t layers = 1;
    };

    HaloManager();
    ~HaloManager() override;
    HaloManager(const HaloManager&) = delete;
    HaloManager& operator=(const HaloManager&) = delete;

    // The last halo's handle + 1 (1 for the first): never 0, never a live one's.
    int AddHalo();
    // Unknown handles do nothing; the owner is not used.
    void UpdateHalo(int handle, const Vector3f& position, const ColorRGBA32& color, float size, uint32_t layers, const Object* owner);
    void DeleteHalo(int handle, const Object* owner = nullptr);

    // Appends one zeroed node carrying the queue index.
    void AddAsRenderNode(RenderNodeQueue& queue, int nodeIndex) override;
    // The halos for the current camera; none with a replacement shader or
    // while the halo shader is missing (looked for again at each render).
    void RenderRenderable(const CullResults& results, ShaderPassContext& passContext) override;

    const std::vector<Halo>& GetHalos() const { return m_Halos; }

    static void RenderGeometryJob(HaloManagerGeometryJob* job);

private:
    Zuvev::Material* LoadHaloMaterial();

    std::vector<Halo> m_Halos;
    PPtr<Zuvev::Material> m_Material;
};

// One geometry job: up to 64 halos in camera space, 21 vertices each; the job frees itself.
struct HaloManagerGeometryJob
{
    enum { kMaxHalos = 64, kVerticesPerHalo = 21 };
    GeometryJobData head;
    HaloManager::Halo halos[kMaxHalos];
    int count;
    bool linear;  // the active colour space, read on the main thread
};

// Made by the render manager's class initialisation, registered with it as a
// camera renderable at 3000; null outside InitializeHaloManager and CleanupHaloManager.
void InitializeHaloManager();
void CleanupHaloManager();
HaloManager* GetHaloManagerPtr();
