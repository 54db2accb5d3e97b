#include "Runtime/ParticleSystem/ParticleSystemGeometryJob.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <type_traits>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/GfxDevice/DefaultMeshVertexFormat.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/ParticleSystem/Modules/ColorBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/ColorModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/RotationBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"
#include "Runtime/ParticleSystem/Modules/SizeBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/SizeModule.h"
#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
    const uint32_t kQuadVertexBytes = 4 * sizeof(ParticleSystemVertex);   // 208
    const uint32_t kMaxQuadIndices = 6 * kParticleSystemMaxQuadsPerDraw;   // 98,304

    bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b) { return std::memcmp(&a, &b, sizeof(Matrix4x4f)) == 0; }

    Vector3f Mul3(const Matrix4x4f& m, const Vector3f& v) { return m.MultiplyVector3(v); }

    // A render mode the quad generator writes.
    bool IsQuadMode(int mode) { return mode >= kParticleSystemRenderModeBillboard && mode <= kParticleSystemRenderModeVerticalBillboard; }

    ParticleSystem* SystemOf(ParticleSystemRenderer& renderer)
    {
        Zuvev::GameObject* go = renderer.GetGameObjectPtr();
        return go != nullptr ? static_cast<ParticleSystem*>(go->QueryComponentExactTypeImplementation(ParticleSystem::GetClassIDStatic())) : nullptr;
    }
}

DefaultMeshVertexFormat& GetParticleVertexFormat()
{
    return DefaultMeshVertexFormat::GetVertexFormat(kParticleSystemVertexChannels);
}

// ------------------------------------------------------------------ module output

void ParticleSystemParticlesTempData::Allocate(size_t count, bool withSheet)
{
    particleCount = count;
    if (count == 0)
        return;
    const size_t floats = count * (withSheet ? 3 : 2);
    float* block = static_cast<float*>(ZUVEV_MALLOC(kMemTempJobAlloc, floats * sizeof(float)));
    color = reinterpret_cast<ColorRGBA32*>(block);
    size = block + count;
    sheetIndex = withSheet ? block + 2 * count : nullptr;
}

void ParticleSystemParticlesTempData::Free()
{
    if (color != nullptr)
        ZUVEV_FREE(kMemTempJobAlloc, color);
    color = nullptr;
    size = nullptr;
    sheetIndex = nullptr;
    particleCount = 0;
}

void ParticleSystem::UpdateModulesNonIncremental(const ParticleSystemSharedData& modules, const ParticleSystemParticles& ps,
                                                 ParticleSystemParticlesTempData& out, size_t first, size_t end)
{
    if (first >= end)
        return;
    std::copy(ps.color.begin() + first, ps.color.begin() + end, out.color + first);
    std::copy(ps.size.begin() + first, ps.size.begin() + end, out.size + first);
    if (modules.colorModule->GetEnabled())
        modules.colorModule->Update(ps, out.color, first, end);
    if (modules.colorBySpeedModule->GetEnabled())
        modules.colorBySpeedModule->Update(ps, out.color, first, end);
    if (modules.sizeModule->GetEnabled())
        modules.sizeModule->Update(ps, out.size, first, end);
    if (modules.sizeBySpeedModule->GetEnabled())
        modules.sizeBySpeedModule->Update(ps, out.size, first, end);
    if (out.sheetIndex == nullptr)
        return;
    if (modules.uvModule->GetEnabled())
        modules.uvModule->Update(ps, out.sheetIndex, first, end);
    else
        std::fill(out.sheetIndex + first, out.sheetIndex + end, 0.0F);
}

// ------------------------------------------------------------------ render data

void ParticleSystemRenderer::PrepareForRender(ParticleSystem& system, const Camera& camera, float farPlaneWidth, ParticleSystemTempData& out)
{
    if (m_Data.renderMode == kParticleSystemRenderModeMesh && !system.GetParticles().usesAxisOfRotation)
        system.GetParticles().SetUsesAxisOfRotation();
    system.UpdateLocalToWorldMatrixAndScales();
    const ParticleSystemState& state = system.GetState();
    out.viewMatrix = camera.GetWorldToCameraMatrix();
    out.particleToWorld = system.GetReadOnlyState().moveWithTransform ? state.localToWorld : Matrix4x4f::identity;
    Matrix4x4f rotation = Matrix4x4f::identity;
    if (Transform* transform = system.QueryComponentTransform())
        QuaternionToMatrix(transform->GetRotation(), rotation);
    out.emitterRotation = rotation;
    out.minSizeDepthFactor = out.maxSizeDepthFactor = out.minSizeConstant = out.maxSizeConstant = 0.0F;
    if (camera.GetOrthographic())
    {
        out.minSizeConstant = m_Data.minParticleSize * farPlaneWidth;
        out.maxSizeConstant = m_Data.maxParticleSize * farPlaneWidth;
    }
    else
    {
        out.minSizeDepthFactor = m_Data.minParticleSize * -farPlaneWidth / camera.GetFar();
        out.maxSizeDepthFactor = m_Data.maxParticleSize * -farPlaneWidth / camera.GetFar();
    }
    out.cameraVelocity = camera.GetVelocity();
    out.emitterRenderScale = state.emitterScale;
    int tilesX = 1, tilesY = 1;
    system.GetNumTiles(tilesX, tilesY);
    out.tilesX = (uint16_t)std::min(tilesX, 0xFFFF);
    out.tilesYAndSheetFlag = (uint16_t)((out.tilesYAndSheetFlag & ParticleSystemTempData::kSheetFlag) | (std::min(tilesY, 0x7FFF) & 0x7FFF));
}

namespace
{
    bool SameValues(const dynamic_array<float>& values, size_t n)
    {
        for (size_t i = 1; i < n; ++i)
            if (values[i] != values[0])
                return false;
        return true;
    }

    bool AllSameRotation(const ParticleSystemSharedData& modules, const ParticleSystemParticles& ps)
    {
        const InitialModule& initial = *modules.initialModule;
        if (initial.GetEnabled())
        {
            if (initial.startRotation.minMaxState != kMMCScalar)
                return false;
            if (initial.rotation3D && (initial.startRotationX.minMaxState != kMMCScalar || initial.startRotationY.minMaxState != kMMCScalar))
                return false;
        }
        if (modules.rotationModule->GetEnabled() || modules.rotationBySpeedModule->GetEnabled())
            return false;
        const size_t n = ps.array_size();
        if (!SameValues(ps.rotation, n))
            return false;
        return !ps.uses3DRotation || (SameValues(ps.rotationX, n) && SameValues(ps.rotationY, n));
    }
}

void ParticleSystemRenderer::PrepareForRenderThreaded(const ParticleSystemSharedData& modules, ParticleSystemParticlesTempData& moduleOutput,
                                                      ParticleSystemParticles& ps, ParticleSystemTempData& data, const ParticleSystemRendererData& settings)
{
    data.particleToView = data.viewMatrix * data.particleToWorld;
    data.cameraToWorld = data.viewMatrix;
    data.cameraToWorld.Invert_Full();
    data.cameraVelocity = Mul3(data.viewMatrix, data.cameraVelocity);
    Sort(data.particleToView, data.cameraToWorld, ps, settings.sortMode);
    ParticleSystem::UpdateModulesNonIncremental(modules, ps, moduleOutput, 0, std::min(moduleOutput.particleCount, ps.array_size()));

    const int tilesY = data.GetTilesY();
    data.tileCount = (float)((int)data.tilesX * tilesY);
    data.tileWidth = 1.0F / (float)data.tilesX;
    data.tileHeight = 1.0F / (float)tilesY;

    const Vector3f up(0.0F, 1.0F, 0.0F);
    Vector3f xSpan(-1.0F, 0.0F, 0.0F), ySpan(0.0F, 0.0F, 1.0F);
    if (settings.renderMode == kParticleSystemRenderModeVerticalBillboard)
    {
        ySpan = up;
        const Vector3f side = Cross(up, data.cameraToWorld.GetAxisZ());
        const float length = Magnitude(side);
        xSpan = length > 1e-5F ? side / length : Vector3f(0.0F, 0.0F, 0.0F);
    }
    data.xSpan = Mul3(data.viewMatrix, xSpan);
    data.ySpan = Mul3(data.viewMatrix, ySpan);

    data.tilesYAndSheetFlag = (uint16_t)(tilesY | (moduleOutput.sheetIndex != nullptr ? ParticleSystemTempData::kSheetFlag : 0));

    const float angle = settings.normalDirection * 90.0F * 0.017453292F;
    data.cornerNormalWeight = std::cos(angle) * (settings.renderMode == kParticleSystemRenderModeBillboard ? 0.70710677F : 1.0F);
    Vector3f facing(0.0F, 0.0F, 1.0F);
    if (settings.renderMode == kParticleSystemRenderModeHorizontalBillboard || settings.renderMode == kParticleSystemRenderModeVerticalBillboard)
    {
        // The spans are in camera space already: so is their normal.
        const Vector3f n = Cross(data.xSpan, data.ySpan);
        const float length = Magnitude(n);
        facing = length > 1e-5F ? n / length : Vector3f(0.0F, 0.0F, 0.0F);
    }
    data.facingNormal = Mul3(data.cameraToWorld, facing * std::sin(angle));
    data.allSameRotation = AllSameRotation(modules, ps);
}

// ------------------------------------------------------------------ the quad generator

namespace
{
    struct SheetFrame
    {
        float uLeft, uRight, vBottom, vTop;
    };

    SheetFrame FrameAt(const ParticleSystemTempData& data, uint32_t frame)
    {
        const uint32_t column = frame % data.tilesX;
        const uint32_t row = frame / data.tilesX;
        SheetFrame f;
        f.uLeft = (float)column * data.tileWidth;
        f.uRight = f.uLeft + data.tileWidth;
        f.vBottom = 1.0F - data.tileHeight - (float)row * data.tileHeight;
        f.vTop = f.vBottom + data.tileHeight;
        return f;
    }


    // D: x by the render scale x, y by its z, z by its y.
    Vector3f RenderScaled(const Vector3f& d, const Vector3f& v) { return Vector3f(v.x * d.x, v.y * d.z, v.z * d.y); }

    // The columns of R, the rotation about Z by −θ or the three angles'
    // matrix, each through D · B (given as DB's columns): the quad's right,
    // up and forward axes in world space.
    struct QuadAxes
    {
        Vector3f right, up, forward;
    };

    QuadAxes AxesOf3D(const ParticleSystemParticles& ps, size_t k, const Vector3f db[3])
    {
        QuadAxes axes;
        {
            Matrix3x3f r;
            EulerToMatrix(Vector3f(-ps.rotationX[k], -ps.rotationY[k], -ps.rotation[k]), r);
            const Vector3f c0(r.Get(0, 0), r.Get(1, 0), r.Get(2, 0)), c1(r.Get(0, 1), r.Get(1, 1), r.Get(2, 1)), c2(r.Get(0, 2), r.Get(1, 2), r.Get(2, 2));
            axes.right = db[0] * c0.x + db[1] * c0.y + db[2] * c0.z;
            axes.up = db[0] * c1.x + db[1] * c1.y + db[2] * c1.z;
            axes.forward = db[0] * c2.x + db[1] * c2.y + db[2] * c2.z;
        }
        return axes;
    }

    __attribute__((always_inline)) inline QuadAxes AxesOf(const ParticleSystemParticles& ps, size_t k, const Vector3f db[3])
    {
        if (ps.uses3DRotation)
            return AxesOf3D(ps, k, db);
        QuadAxes axes;
        const float c = std::cos(ps.rotation[k]), s = std::sin(ps.rotation[k]);
        axes.right = db[0] * c - db[1] * s;
        axes.up = db[0] * s + db[1] * c;
        axes.forward = db[2];
        return axes;
    }
}

namespace
{
    // What every particle of one call shares.
    struct QuadContext
    {
        const ParticleSystemTempData* data;
        const ParticleSystemRendererData* settings;
        const ParticleSystemParticles* ps;
        const ParticleSystemParticlesTempData* output;
        Vector3f dbAxes[3];   // D · B's columns (billboards)
        QuadAxes shared;      // the one rotation of all particles, when they share it
        bool usePivot;
        bool sheet;
        uint32_t tiles;
    };

    inline Vector3f NormalizedOrZero(const Vector3f& v)
    {
        const float sq = SqrMagnitude(v);
        return sq > 0.0F ? v * (1.0F / std::sqrt(sq)) : Vector3f(0.0F, 0.0F, 0.0F);
    }

    // The corner offsets o_0..o_3 (positions are P + o_k) and the two normal directions m_0, m_1 of one particle.
    template<int kMode>
    __attribute__((always_inline)) inline void CornerOffsets(const QuadContext& q, size_t i, const Vector3f& P, float s, float h, Vector3f o[4], Vector3f& m0, Vector3f& m1)
    {
        const ParticleSystemTempData& data = *q.data;
        const ParticleSystemRendererData& settings = *q.settings;
        const ParticleSystemParticles& ps = *q.ps;
        const Vector3f& renderScale = data.emitterRenderScale;
        const Vector3f& pivot = settings.pivot;
        const Matrix4x4f& c2w = data.cameraToWorld;
        if constexpr (kMode == kParticleSystemRenderModeBillboard)
        {
            // o_k = D · B · R · (corner_k + q), corners (∓h, ±h, 0).
            const QuadAxes axes = data.allSameRotation ? q.shared : AxesOf(ps, i, q.dbAxes);
            const Vector3f x = axes.right * h, y = axes.up * h;
            Vector3f offset(0.0F, 0.0F, 0.0F);
            if (q.usePivot)
                offset = axes.right * (pivot.x * s) - axes.up * (pivot.y * s) + axes.forward * (pivot.z * s);
            o[0] = offset - x + y;
            o[1] = offset + x + y;
            o[2] = offset + x - y;
            o[3] = offset - x - y;
            m0 = o[0];
            m1 = o[1];
        }
        else if constexpr (kMode == kParticleSystemRenderModeStretch)
        {
            const Vector3f v = Mul3(data.particleToView, ps.velocity[i] + ps.animatedVelocity[i]) - data.cameraVelocity * settings.cameraVelocityScale;
            const float sq = SqrMagnitude(v);
            const float inverse = sq > 1e-5F ? 1.0F / std::sqrt(sq) : 0.0F;
            const float k = settings.velocityScale + settings.lengthScale * s * inverse;
            const Vector3f head = data.viewMatrix.MultiplyPoint3(P);
            const Vector3f tail = head - v * k;
            const Vector3f T = c2w.MultiplyPoint3(tail);
            Vector2f d(head.z * tail.y - head.y * tail.z, head.x * tail.z - head.z * tail.x);
            const float dl = Magnitude(d);
            d = dl > 0.0F ? d / dl : Vector2f(0.0F, 0.0F);
            Vector2f e(v.x, v.y);
            const float el = Magnitude(e);
            e = el > 0.0F ? e / el : Vector2f(0.0F, 0.0F);
            const Vector3f S = RenderScaled(renderScale, Mul3(c2w, Vector3f(h * d.x, h * d.y, 0.0F)));
            Vector3f Q(0.0F, 0.0F, 0.0F);
            if (q.usePivot)
                Q = RenderScaled(renderScale,
                                 Mul3(c2w, Vector3f(pivot.x * s * d.x + pivot.y * s * e.x, pivot.x * s * d.y + pivot.y * s * e.y, pivot.z * s)));
            o[0] = S + Q;
            o[1] = T - P + S + Q;
            o[2] = T - P - S + Q;
            o[3] = Q - S;
            m0 = m1 = S;
        }
        else
        {
            // Horizontal and vertical: the spans turned by θ + π/4, corners at distance h.
            const float theta = (data.allSameRotation ? ps.rotation[0] : ps.rotation[i]) + 0.7853981F;
            const float c = std::cos(theta), sn = std::sin(theta);
            const Vector3f X = data.xSpan, Y = data.ySpan;
            const Vector3f A = (X * c + Y * sn) * h;
            const Vector3f E = (Y * c - X * sn) * h;
            Vector3f offset(0.0F, 0.0F, 0.0F);
            if (q.usePivot)
            {
                // The pivot in the rotated quad frame, as the billboard applies it:
                // (p.x × s, −p.y × s) along the spans, p.z × s along the camera's Z.
                const Vector3f along = (X * c + Y * sn) * (pivot.x * s) + (Y * c - X * sn) * (-pivot.y * s);
                offset = RenderScaled(renderScale, Mul3(c2w, along + Vector3f(0.0F, 0.0F, pivot.z * s)));
            }
            const Vector3f oA = RenderScaled(renderScale, Mul3(c2w, A));
            const Vector3f oE = RenderScaled(renderScale, Mul3(c2w, E));
            m0 = oA;
            m1 = oE;
            o[0] = oA + offset;
            o[1] = oE + offset;
            o[2] = offset - oA;
            o[3] = offset - oE;
        }
    }

    template<int kMode, bool kSheet>
    void DrawQuadsOfMode(const QuadContext& q, size_t n, ParticleSystemVertex* out)
    {
        const ParticleSystemTempData& data = *q.data;
        const ParticleSystemParticles& ps = *q.ps;
        const ParticleSystemParticlesTempData& output = *q.output;
        const Matrix4x4f& toView = data.particleToView;
        const Vector3f& N = data.facingNormal;
        const float w = data.cornerNormalWeight;
        for (size_t i = 0; i < n; ++i)
        {
            const Vector3f& local = ps.position[i];
            const Vector3f P = data.particleToWorld.MultiplyPoint3(local);
            const float z = toView.Get(2, 0) * local.x + toView.Get(2, 1) * local.y + toView.Get(2, 2) * local.z + toView.Get(2, 3);
            const float s = output.size[i];
            const float lo = data.minSizeDepthFactor * z + data.minSizeConstant;
            const float hi = data.maxSizeDepthFactor * z + data.maxSizeConstant;
            float h = lo < 0.0F ? 0.0F : 0.5F * std::max(s, lo);
            if (hi >= 0.0F && 0.5F * hi < h)
                h = 0.5F * hi;

            SheetFrame current = {0.0F, 1.0F, 0.0F, 1.0F}, next = current;
            float fraction = 0.0F;
            if constexpr (kSheet)
            {
                const float f = output.sheetIndex[i] * data.tileCount;
                uint32_t k = f > 0.0F ? (uint32_t)f : 0u;
                k = std::min(k, q.tiles - 1);
                fraction = f - (float)k;
                current = FrameAt(data, k);
                // The last frame blends towards the first.
                next = FrameAt(data, k + 1 < q.tiles ? k + 1 : 0);
            }

            Vector3f o[4], m0, m1;
            CornerOffsets<kMode>(q, i, P, s, h, o, m0, m1);
            const Vector3f n0 = NormalizedOrZero(m0) * w, n1 = NormalizedOrZero(m1) * w;
            const Vector3f normals[4] = {N + n0, N + n1, N - n0, N - n1};
            const float us[4] = {current.uLeft, current.uRight, current.uRight, current.uLeft};
            const float vs[4] = {current.vTop, current.vTop, current.vBottom, current.vBottom};
            const float nextUs[4] = {next.uLeft, next.uRight, next.uRight, next.uLeft};
            const float nextVs[4] = {next.vTop, next.vTop, next.vBottom, next.vBottom};
            const ColorRGBA32 color = output.color[i];
            ParticleSystemVertex* quad = out + 4 * i;
            for (int k = 0; k < 4; ++k)
            {
                quad[k].position = P + o[k];
                quad[k].normal = normals[k];
                quad[k].color = color;
                quad[k].uv = Vector2f(us[k], vs[k]);
                quad[k].tangent[0] = nextUs[k];
                quad[k].tangent[1] = nextVs[k];
                quad[k].tangent[2] = fraction;
                quad[k].tangent[3] = 0.0F;
            }
        }
    }
}

void DrawParticles(const ParticleSystemTempData& data, const ParticleSystemRendererData& settings, const ParticleSystemParticles& ps,
                   const ParticleSystemParticlesTempData& moduleOutput, ParticleSystemVertex* out)
{
    const int mode = settings.renderMode;
    if (!IsQuadMode(mode))
        return;
    const size_t n = std::min(ps.array_size(), moduleOutput.particleCount);
    QuadContext q;
    q.data = &data;
    q.settings = &settings;
    q.ps = &ps;
    q.output = &moduleOutput;
    q.usePivot = SqrMagnitude(settings.pivot) > 1e-5F;
    q.sheet = data.HasSheet() && moduleOutput.sheetIndex != nullptr;
    q.tiles = (uint32_t)std::max(data.tileCount, 1.0F);
    Matrix4x4f basis = data.cameraToWorld;
    if (settings.renderAlignment == kParticleSystemRenderSpaceWorld)
        basis = Matrix4x4f::identity;
    else if (settings.renderAlignment == kParticleSystemRenderSpaceLocal)
        basis = data.emitterRotation;
    for (int axis = 0; axis < 3; ++axis)
    {
        Vector3f unit(0.0F, 0.0F, 0.0F);
        unit[axis] = 1.0F;
        q.dbAxes[axis] = RenderScaled(data.emitterRenderScale, Mul3(basis, unit));
    }
    if (data.allSameRotation && n > 0)
        q.shared = AxesOf(ps, 0, q.dbAxes);
    auto draw = [&](auto sheet) {
        constexpr bool kSheet = decltype(sheet)::value;
        switch (mode)
        {
            case kParticleSystemRenderModeBillboard: DrawQuadsOfMode<kParticleSystemRenderModeBillboard, kSheet>(q, n, out); break;
            case kParticleSystemRenderModeStretch: DrawQuadsOfMode<kParticleSystemRenderModeStretch, kSheet>(q, n, out); break;
            default: DrawQuadsOfMode<kParticleSystemRenderModeHorizontalBillboard, kSheet>(q, n, out); break;
        }
    };
    if (q.sheet)
        draw(std::true_type());
    else
        draw(std::false_type());
}

// ------------------------------------------------------------------ jobs

void ParticleSystemGeometryJob::RenderJob(ParticleSystemGeometryJob* job)
{
    if (job->head.vertexData == nullptr)
    {
        if (uint16_t* indices = job->head.indexData)
        {
            const uint32_t quads = job->head.indexAmount / 6;
            for (uint32_t q = 0; q < quads; ++q)
            {
                const uint16_t b = (uint16_t)(4 * q);
                uint16_t* i = indices + 6 * q;
                i[0] = b;
                i[1] = (uint16_t)(b + 1);
                i[2] = (uint16_t)(b + 2);
                i[3] = b;
                i[4] = (uint16_t)(b + 2);
                i[5] = (uint16_t)(b + 3);
            }
        }
    }
    else if (job->shared != nullptr)
    {
        ParticleSystemParticles& ps = job->shared->particles;
        ParticleSystemRenderer::PrepareForRenderThreaded(*job->shared, job->moduleOutput, ps, job->renderData, job->rendererData);
        if (job->meshCount == 0)
            DrawParticles(job->renderData, job->rendererData, ps, job->moduleOutput, static_cast<ParticleSystemVertex*>(job->head.vertexData));
        else
        {
            WriteMeshParticles(job->renderData, job->rendererData, ps, job->moduleOutput, job->head, job->meshData);
            // The draw reads the chunks behind this job's fence.
            ParticleSystemTempMeshData& draw = *job->drawMeshData;
            draw.chunkCount = job->meshData.chunkCount;
            std::memcpy(draw.chunkEnds, job->meshData.chunkEnds, sizeof(draw.chunkEnds));
        }
    }
    for (int k = 0; k < job->meshData.meshCount; ++k)
        job->meshData.meshes[k].sharedData->Release(kMemVertexData);
    if (job->shared != nullptr)
        ParticleSystemSharedData::Release(job->shared);
    job->moduleOutput.Free();
    job->~ParticleSystemGeometryJob();
    ZUVEV_FREE(kMemTempJobAlloc, job);
}

ParticleSystemGeometryJob* ParticleSystemGeometryJob::Allocate(ParticleSystem* system, size_t count)
{
    void* memory = ZUVEV_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(ParticleSystemGeometryJob), 16);
    ParticleSystemGeometryJob* job = new (memory) ParticleSystemGeometryJob();
    job->shared = nullptr;
    job->meshCount = 0;
    job->drawMeshData = nullptr;
    if (system != nullptr)
    {
        job->shared = system->GetSharedData();
        job->shared->AddReference();
        job->moduleOutput.Allocate(count, system->GetUVModule().GetEnabled());
    }
    return job;
}

void ParticleSystemGeometryJob::ScheduleJobs(BaseRenderer** renderers, int count, Camera& camera)
{
    if (count <= 0)
        return;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    const bool nativeQuads = GetGraphicsCaps().hasNativeQuads;
    dynamic_array<GeometryJobInstruction> instructions(kMemTempAlloc), meshInstructions(kMemTempAlloc);
    dynamic_array<DynamicVBOChunkHandle*> handles(kMemTempAlloc), meshHandles(kMemTempAlloc);
    instructions.reserve((size_t)count + 1);
    handles.reserve((size_t)count + 1);
    meshInstructions.reserve((size_t)count);
    meshHandles.reserve((size_t)count);
    const UniqueSmallID fence = device.GetGeometryJobIDs().CreateID();
    const UniqueSmallID meshFence = device.GetGeometryJobIDs().CreateID();
    const Matrix4x4f view = camera.GetWorldToCameraMatrix();
    const float farPlaneWidth = camera.CalculateFarPlaneWorldSpaceLength();

    // A renderer built this frame for another view: its storage may still be
    // sorted by that job on a device whose fences defer, so that job finishes first.
    for (int r = 0; r < count; ++r)
    {
        const ParticleSystemRenderer::GeometryRecord& record =
            static_cast<ParticleSystemRenderer&>(*Renderer::FromBaseRenderer(renderers[r])).GetGeometryRecord();
        if (vbo.IsHandleValid(record.chunk) && record.hasView && !SameMatrix(record.viewMatrix, view))
        {
            ParticleSystem::SyncRenderJobs();
            break;
        }
    }

    uint32_t quadBytes = 0, meshVertexBytes = 0, meshIndexBytes = 0;
    uint32_t largest = 0;
    for (int r = 0; r < count; ++r)
    {
        ParticleSystemRenderer& renderer = static_cast<ParticleSystemRenderer&>(*Renderer::FromBaseRenderer(renderers[r]));
        ParticleSystemRenderer::GeometryRecord& record = renderer.GetGeometryRecord();
        ParticleSystem* system = SystemOf(renderer);
        if (vbo.IsHandleValid(record.chunk) && record.hasView && SameMatrix(record.viewMatrix, view))
            continue;
        const size_t particles = system != nullptr ? system->GetParticleCount() : 0;
        record.particleCount = (uint32_t)std::min<size_t>(particles, 0xFFFFFFFFu / kQuadVertexBytes);
        record.viewMatrix = view;
        record.hasView = true;
        record.chunk.Reset();
        const bool meshMode = renderer.GetRenderMode() == kParticleSystemRenderModeMesh;
        // Without a first mesh with vertices a mesh-mode renderer draws nothing.
        const Mesh* first = renderer.GetData().cachedMesh[0];
        const bool withoutMesh = meshMode && (first == nullptr || first->GetVertexCount() == 0);
        if (withoutMesh)
            record.meshData.meshCount = 0;
        // Unknown modes draw nothing either.
        if (withoutMesh || (!meshMode && !IsQuadMode(renderer.GetRenderMode())) || record.particleCount == 0)
        {
            record.particleCount = 0;
            continue;
        }

        if (meshMode)
        {
            ParticleSystemTempMeshData meshData;
            renderer.PrepareForMeshRender(meshData, *system);
            record.meshData.meshCount = meshData.meshCount;
            if (meshData.meshCount == 0 || meshData.GetVertexCount() == 0)
            {
                for (int k = 0; k < meshData.meshCount; ++k)
                    meshData.meshes[k].sharedData->Release(kMemVertexData);
                record.particleCount = 0;
                continue;
            }
            ParticleSystemGeometryJob* job = Allocate(system, record.particleCount);
            renderer.PrepareForRender(*system, camera, farPlaneWidth, job->renderData);
            job->rendererData = renderer.GetData();
            job->meshData = meshData;
            job->meshCount = meshData.meshCount;
            job->drawMeshData = &record.meshData;

            GeometryJobInstruction instruction;
            instruction.fence = meshFence;
            instruction.data = &job->head;
            instruction.stride = meshData.vertexStride;
            instruction.vertexCount = meshData.GetVertexCount();
            instruction.indexCount = meshData.GetIndexCount();
            meshInstructions.push_back(instruction);
            meshHandles.push_back(&record.chunk);
            const uint32_t stride = meshData.vertexStride;
            record.vertexOffset = (meshVertexBytes + stride - 1) / stride * stride;
            record.indexOffset = meshIndexBytes;
            record.particleToWorld = job->renderData.particleToWorld;
            // The job writes the chunks it drew; until then the draw has none.
            record.meshData = meshData;
            record.meshData.chunkCount = 0;
            for (ParticleMeshData& mesh : record.meshData.meshes)
                mesh.sharedData = nullptr;   // the job's references, released by the job
            meshVertexBytes = record.vertexOffset + stride * instruction.vertexCount;
            meshIndexBytes += 2 * instruction.indexCount;
            continue;
        }

        ParticleSystemGeometryJob* job = Allocate(system, record.particleCount);
        renderer.PrepareForRender(*system, camera, farPlaneWidth, job->renderData);
        job->rendererData = renderer.GetData();

        GeometryJobInstruction instruction;
        instruction.fence = fence;
        instruction.data = &job->head;
        instruction.stride = sizeof(ParticleSystemVertex);
        instruction.vertexCount = 4 * record.particleCount;
        instruction.indexCount = 0;
        instructions.push_back(instruction);
        handles.push_back(&record.chunk);
        record.vertexOffset = quadBytes;
        record.indexOffset = 0;
        record.particleToWorld = job->renderData.particleToWorld;
        quadBytes += kQuadVertexBytes * record.particleCount;
        largest = std::max(largest, record.particleCount);
    }
    GeometryJobFunc* const function = reinterpret_cast<GeometryJobFunc*>(&ParticleSystemGeometryJob::RenderJob);
    if (!meshInstructions.empty())
    {
        DynamicVBOChunkHandle chunk;
        device.ScheduleDynamicVBOGeometryJobsInternal(function, meshInstructions.data(), (unsigned)meshInstructions.size(),
                                                      kPrimitiveTriangles, &chunk);
        for (DynamicVBOChunkHandle* handle : meshHandles)
            *handle = chunk;
        device.PutGeometryJobFence(meshFence);
    }
    else
        device.GetGeometryJobIDs().DestroyID(meshFence);
    if (!instructions.empty())
    {
        if (!nativeQuads)
        {
            ParticleSystemGeometryJob* job = Allocate(nullptr, 0);
            GeometryJobInstruction instruction;
            instruction.fence = fence;
            instruction.data = &job->head;
            instruction.stride = 1;
            instruction.vertexCount = 0;
            instruction.indexCount = largest <= kParticleSystemMaxQuadsPerDraw ? 6 * largest : kMaxQuadIndices;
            instructions.push_back(instruction);
        }
        DynamicVBOChunkHandle chunk;
        device.ScheduleDynamicVBOGeometryJobsInternal(function, instructions.data(), (unsigned)instructions.size(),
                                                      nativeQuads ? kPrimitiveQuads : kPrimitiveTriangles, &chunk);
        for (DynamicVBOChunkHandle* handle : handles)
            *handle = chunk;
        device.PutGeometryJobFence(fence);
    }
    else
        device.GetGeometryJobIDs().DestroyID(fence);
    if (!instructions.empty() || !meshInstructions.empty())
        ParticleSystem::OnGeometryJobsScheduled(device.InsertCPUFence());
}

// ------------------------------------------------------------------ drawing

void ParticleSystemRenderer::DrawQuads(const ChannelAssigns& channels)
{
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    if (m_Geometry.particleCount == 0 || !vbo.IsHandleValid(m_Geometry.chunk))
        return;
    if (m_CustomProperties != nullptr)
        device.SetShaderPropertiesShared(*m_CustomProperties);
    DefaultMeshVertexFormat& format = GetParticleVertexFormat();
    VertexDeclaration* declaration = format.GetVertexDeclaration(device, channels.sourceMask);
    for (uint32_t drawn = 0; drawn < m_Geometry.particleCount;)
    {
        const uint32_t batch = std::min<uint32_t>(m_Geometry.particleCount - drawn, kParticleSystemMaxQuadsPerDraw);
        DynamicVBO::DrawParams params;
        params.stride = sizeof(ParticleSystemVertex);
        params.vertexOffset = m_Geometry.vertexOffset + kQuadVertexBytes * drawn;
        params.vertexCount = 4 * batch;
        params.indexOffset = 0;
        params.indexCount = 6 * batch;
        vbo.DrawChunk(m_Geometry.chunk, channels, format.GetAvailableChannels(), declaration, &params);
        drawn += batch;
    }
}

void ParticleSystemRenderer::DrawMeshes(const ChannelAssigns& channels)
{
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    if (m_Geometry.particleCount == 0 || m_Geometry.meshData.meshCount == 0 || !vbo.IsHandleValid(m_Geometry.chunk))
        return;
    // The chunk ends come from the job.
    ParticleSystem::SyncRenderJobs();
    const ParticleSystemTempMeshData& mesh = m_Geometry.meshData;
    if (mesh.chunkCount == 0 || mesh.vertexFormat == nullptr)
        return;
    device.SetWorldMatrixAndType(m_Geometry.particleToWorld, (TransformType)0);
    if (m_CustomProperties != nullptr)
        device.SetShaderPropertiesShared(*m_CustomProperties);
    VertexDeclaration* declaration = mesh.vertexFormat->GetVertexDeclaration(channels.sourceMask);
    uint32_t vertices = 0, indices = 0;
    for (int chunk = 0; chunk < mesh.chunkCount; ++chunk)
    {
        DynamicVBO::DrawParams params;
        params.stride = mesh.vertexStride;
        params.vertexOffset = m_Geometry.vertexOffset + mesh.vertexStride * vertices;
        params.vertexCount = mesh.chunkEnds[1][chunk] - vertices;
        params.indexOffset = m_Geometry.indexOffset + 2 * indices;
        params.indexCount = mesh.chunkEnds[2][chunk] - indices;
        if (params.vertexCount != 0 && params.indexCount != 0)
            vbo.DrawChunk(m_Geometry.chunk, channels, mesh.channelMask, declaration, &params);
        vertices = mesh.chunkEnds[1][chunk];
        indices = mesh.chunkEnds[2][chunk];
    }
}

void ParticleSystemRenderer::RenderMultiple(const RenderMultipleMeshData& data, const ChannelAssigns& channels)
{
    GfxDevice& device = GetGfxDevice();
    auto rendererAt = [&](uint32_t i) -> ParticleSystemRenderer& {
        return static_cast<ParticleSystemRenderer&>(*Renderer::FromBaseRenderer(data.instances[i].renderer));
    };
    for (uint32_t i = 0; i < data.count; ++i)
        if (rendererAt(i).GetRenderMode() == kParticleSystemRenderModeMesh)
            rendererAt(i).DrawMeshes(channels);
    device.SetWorldMatrixAndType(Matrix4x4f::identity, (TransformType)0);
    for (uint32_t i = 0; i < data.count; ++i)
        if (rendererAt(i).GetRenderMode() != kParticleSystemRenderModeMesh)
            rendererAt(i).DrawQuads(channels);
}

void ParticleSystemRenderer::Render(int, const ChannelAssigns& channels)
{
    CullingOutputReadyForCurrentCamera();
    BatchInstanceData instance;
    instance.renderer = this;
    RenderMultipleMeshData data = {&instance, 1, true};
    RenderMultiple(data, channels);
}
