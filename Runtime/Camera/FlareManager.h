#pragma once
// Lens flares: a light that has a flare shows textured quads on the line from
// its position on screen through the screen centre, faded in while it is in
// view and unoccluded, faded out (at half the speed) otherwise. Lights
// register and update their flares here; cameras take part while they carry
// an enabled flare layer (FlareLayer, class 124), which keeps one fade value
// per flare for its camera. Visibility and fading run in jobs of ten flares;
// the quads are written by geometry jobs of up to 64 elements into the
// dynamic vertex buffer and drawn in runs sharing a texture, with the hidden
// material of "Hidden/Internal-Flare".
//
// Threads: main thread; the visibility jobs call the raycast interface from
// the job workers and are complete before Update returns.

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/Misc/Behaviour.h"

class Camera;
class Texture;
namespace Zuvev { class Material; }

// One image of a flare (32 bytes).
struct FlareElement
{
    int32_t imageIndex = 0;
    float position = 0.0F;  // on the flare line: 0 at the light, 1 at the screen centre
    float size = 10.0F;
    ColorRGBAf color = ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F);
    bool useLightColor = true;
    bool rotate = false;
    bool zoom = false;
    bool fade = true;
};

// What the flare manager reads of a flare. No persistent class carries it, so
// a light's stored flare reference never resolves; code builds flares.
class Flare
{
public:
    enum { kMaxElements = 64 };
    PPtr<Texture> m_FlareTexture;
    std::vector<FlareElement> m_Elements;  // at most kMaxElements are drawn
    int m_TextureLayout = 0;               // 0 and 1: the two fixed atlases; L >= 2: a grid of L - 1 cells a side
    bool m_UseFog = true;
};


struct FlareManagerUpdateData;
struct FlareManagerGeometryJob;

class FlareManager
{
public:
    struct FlareEntry
    {
        ColorRGBAf color = ColorRGBAf(0.0F, 0.0F, 0.0F, 0.0F);
        Vector3f position = Vector3f(0.0F, 0.0F, 0.0F);  // a direction for an infinitely far flare
        const Flare* flare = nullptr;
        uint32_t layers = 0xFFFFFFFFu;
        uint32_t ignoredLayers = 0xFFFFFFFFu;  // layers whose colliders never hide the flare
        float brightness = 0.0F;
        float fadeSpeed = 3.0F;
        bool infinite = false;
        bool used = true;
    };

    FlareManager();
    ~FlareManager();
    FlareManager(const FlareManager&) = delete;
    FlareManager& operator=(const FlareManager&) = delete;

    // A new handle, or the first deleted one again, its fade 0 for every camera.
    int AddFlare();
    // The caller keeps flare alive while the entry refers to it. An unknown handle does nothing.
    void UpdateFlare(int handle, const Flare* flare, const Vector3f& position, bool infinite, float brightness, const ColorRGBAf& color,
                     float fadeSpeed, uint32_t layers, uint32_t ignoredLayers);
    void DeleteFlare(int handle);

    // The camera's fades become one 0 per entry (replacing any earlier ones).
    void AddCamera(const Camera& camera);
    // Drops the camera's fades: its flare layer was disabled or destroyed.
    void RemoveCamera(int cameraInstanceID);

    // Visibility and fading for the render manager's current camera, when it has fades.
    void Update();
    // Update, then the flares of the current camera, after its layers.
    void RenderFlares();

    const std::vector<FlareEntry>& GetFlares() const { return m_Flares; }
    // The camera's fade values, one per entry; null without them.
    const std::vector<float>* GetFades(int cameraInstanceID) const;

    static void UpdateFunction(FlareManagerUpdateData* data);
    static void RenderGeometryJob(FlareManagerGeometryJob* job);

private:
    std::vector<FlareEntry> m_Flares;
    std::map<int, std::vector<float> > m_Fades;  // by camera instance ID, which is never reused
    PPtr<Zuvev::Material> m_Material;
};

// One visibility job: up to ten flares of one camera.
struct FlareManagerUpdateData
{
    enum { kMaxFlares = 10 };
    struct Item
    {
        const FlareManager::FlareEntry* entry;
        float* fade;        // this camera's fade of the entry, written by the job
        Vector3f viewport;  // the flare's viewport point (z: distance along the view)
    };
    Item items[kMaxFlares];
    int count;
    float farClip;
    float deltaTime;
    Vector3f cameraPosition;
};

// One geometry job: up to 64 flare elements, four vertices each; the job frees itself.
struct FlareManagerGeometryJob
{
    enum { kMaxElements = Flare::kMaxElements };
    struct Element
    {
        FlareElement element;
        float brightness;
        ColorRGBAf color;  // the entry's
        int layout;
        Vector3f position;  // camera space
        float halfTexelU, halfTexelV;
    };
    GeometryJobData head;
    Element elements[kMaxElements];
    int elementCount;
    int quadCount;
    bool linear;  // the active colour space, read on the main thread
};

// Made on first use, destroyed at the runtime's cleanup (or by DestroyFlareManager).
FlareManager& GetFlareManager();
void DestroyFlareManager();

// A camera's flare layer (class 124): while enabled, its camera draws flares.
class FlareLayer : public Behaviour
{
public:
    FlareLayer(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 124; }
    static void RegisterClass();
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    int m_CameraID = 0;  // the camera registered by AddToManager
};

void RegisterClass_FlareLayer();
