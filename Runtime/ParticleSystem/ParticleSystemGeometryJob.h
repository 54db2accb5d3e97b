#pragma once
// The particle geometry jobs: after each camera's culling the visible
// particle-system renderers get one job each, writing their quads (four
// 52-byte vertices a particle, in world space) straight into one
// dynamic-VBO chunk per camera, plus one job writing the shared quad index
// list on devices without native quads. Mesh-mode renderers get one job each
// in a second chunk, writing a copy of one of up to four meshes a particle
// in the meshes' layout, in at most eight draws of 16-bit indices. A
// renderer built this frame for the same view is drawn again without a new
// job.
//
// The job first completes the render data on its worker (the camera-space
// terms, the sort, the colour, size and sheet position of each particle),
// then writes the quads; it holds a reference on the system's particle
// storage and modules, so that a system destroyed meanwhile frees them only
// after its last job.
//
// Threads: ScheduleJobs and PrepareForRender on the main thread; RenderJob,
// PrepareForRenderThreaded and DrawParticles on a job worker.

#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"

class BaseRenderer;
class Camera;
class ParticleSystem;
class DefaultMeshVertexFormat;
struct ParticleSystemSharedData;

// The vertex of every quad mode: channel mask 0x8F.
struct ParticleSystemVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    Vector2f uv;
    float tangent[4];   // u, v of the corner in the next sheet frame, the blend fraction, 0
};
static_assert(sizeof(ParticleSystemVertex) == 52, "the particle vertex is 52 bytes");

enum
{
    kParticleSystemVertexChannels = 0x8F,
    kParticleSystemMaxQuadsPerDraw = 16384,
};

// The render data of one job: set on the main thread, completed in the job.
struct ParticleSystemTempData
{
    Matrix4x4f viewMatrix;
    Matrix4x4f cameraToWorld;
    Matrix4x4f particleToWorld;
    Matrix4x4f particleToView;
    Matrix4x4f emitterRotation;
    Vector3f cameraVelocity;
    uint16_t tilesX = 1;
    uint16_t tilesYAndSheetFlag = 1;   // low 15 bits: rows; top bit: the particles carry a sheet position
    float minSizeDepthFactor = 0.0F;
    float maxSizeDepthFactor = 0.0F;
    float minSizeConstant = 0.0F;
    float maxSizeConstant = 0.0F;
    float tileCount = 1.0F;
    float tileWidth = 1.0F;
    float tileHeight = 1.0F;
    Vector3f xSpan;
    Vector3f ySpan;
    float cornerNormalWeight = 0.0F;
    Vector3f facingNormal;
    Vector3f emitterRenderScale = Vector3f(1.0F, 1.0F, 1.0F);
    bool allSameRotation = false;

    enum { kSheetFlag = 0x8000 };
    int GetTilesY() const { return tilesYAndSheetFlag & 0x7FFF; }
    bool HasSheet() const { return (tilesYAndSheetFlag & kSheetFlag) != 0; }
};

// The render-time modules' output for one job, one block from the job allocator.
struct ParticleSystemParticlesTempData
{
    ColorRGBA32* color = nullptr;
    float* size = nullptr;
    float* sheetIndex = nullptr;   // only with the texture sheet module
    size_t particleCount = 0;

    void Allocate(size_t count, bool withSheet);
    void Free();
};

struct ParticleSystemGeometryJob
{
    GeometryJobData head;
    ParticleSystemTempData renderData;
    ParticleSystemParticlesTempData moduleOutput;
    ParticleSystemRendererData rendererData;
    ParticleSystemSharedData* shared;   // null for the quad index job
    int meshCount;                      // 0 for the quad modes
    ParticleSystemTempMeshData meshData;
    ParticleSystemTempMeshData* drawMeshData;   // the renderer's copy, which gets the chunks the job wrote

    // Builds the quads of the visible renderers for this camera.
    static void ScheduleJobs(BaseRenderer** renderers, int count, Camera& camera);
    // A record for count particles of the system (null: the quad index job),
    // holding a reference on its storage; RenderJob frees it.
    static ParticleSystemGeometryJob* Allocate(ParticleSystem* system, size_t count);
    static void RenderJob(ParticleSystemGeometryJob* job);
};

// Writes four vertices a particle for the quad render modes; nothing for another mode.
void DrawParticles(const ParticleSystemTempData& renderData, const ParticleSystemRendererData& settings, const ParticleSystemParticles& ps,
                   const ParticleSystemParticlesTempData& moduleOutput, ParticleSystemVertex* out);

// The mesh path: a copy of its mesh per particle (in storage order, after the
// sort) into the job's vertex and index ranges, never past their counts; the
// chunks it wrote go to meshData.
void WriteMeshParticles(const ParticleSystemTempData& renderData, const ParticleSystemRendererData& settings, const ParticleSystemParticles& ps,
                        const ParticleSystemParticlesTempData& moduleOutput, GeometryJobData& output, ParticleSystemTempMeshData& meshData);

// The quad vertex layout (mask 0x8F, 52 bytes).
DefaultMeshVertexFormat& GetParticleVertexFormat();
