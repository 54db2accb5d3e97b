// libFuzzer target: arbitrary bytes opened as a serialized file, and each
// object's stored data read into a particle system on an active game object
// by the checked reader (through the object's type tree) and by the streamed
// reader. The particle cap is then lowered to 10,000 (the target tests the
// reading and the arithmetic, not how many particles a file may ask for),
// and the system is simulated for 2 s with a restart and advanced by 30
// frames of the job path; then its renderer (with fuzzed render settings
// from the same bytes) runs one geometry job for a camera into memory. A
// mesh shape (type 6) and the mesh render mode use one small mesh made at
// start-up, so that mesh emission and the mesh path of the job run on the
// fuzzed settings. Any crash, hang, huge allocation or sanitizer report is a
// fault.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/Clock/PlatformClock.h"
#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Serialize/FuzzedFileObjects.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"

static bool SwallowLogEntry(LogType, const char*, va_list)
{
    return false;
}

namespace
{
    ManualTimeSource s_Clock;
    TimeManager* s_Time = nullptr;
    Zuvev::GameObject* s_GameObject = nullptr;
    Camera* s_Camera = nullptr;
    Mesh* s_Mesh = nullptr;

    // A quad of two triangles with normals and colours.
    Mesh* MakeMesh()
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        const Vector3f positions[] = {{-0.5F, -0.5F, 0.0F}, {0.5F, -0.5F, 0.0F}, {0.5F, 0.5F, 0.0F}, {-0.5F, 0.5F, 0.0F}};
        const Vector3f normals[] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
        const ColorRGBA32 colors[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128}};
        const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
        mesh->SetVertices(positions, 4);
        mesh->SetNormals(normals, 4);
        mesh->SetColors(colors, 4);
        mesh->SetIndices(indices, 6, 0, kPrimitiveTriangles);
        return mesh;
    }

    ParticleSystem* NewSystem()
    {
        return static_cast<ParticleSystem*>(AddComponentUnchecked(*s_GameObject, ParticleSystem::GetClassIDStatic(), nullptr, nullptr, nullptr));
    }

    // Render settings from the input's first bytes: every mode and sort mode, in range or not.
    void SetRenderSettings(ParticleSystem& system, const uint8_t* data, size_t size)
    {
        ParticleSystemRenderer* renderer = system.GetRenderer();
        if (renderer == nullptr)
            return;
        auto byte = [&](size_t i) { return i < size ? data[i] : (uint8_t)0; };
        ParticleSystemRendererData& settings = renderer->GetDataForWriting();
        settings.renderMode = (uint16_t)(byte(0) % 6);
        settings.sortMode = (uint16_t)(byte(1) % 5);
        settings.renderAlignment = byte(2) % 4;
        settings.maxParticleSize = (float)byte(3) / 64.0F;
        settings.velocityScale = (float)(int8_t)byte(4) / 16.0F;
        settings.lengthScale = (float)(int8_t)byte(5) / 16.0F;
        settings.pivot = Vector3f((float)(int8_t)byte(6) / 32.0F, (float)(int8_t)byte(7) / 32.0F, 0.0F);
        renderer->CheckConsistency();
        renderer->SetMesh(0, settings.renderMode == kParticleSystemRenderModeMesh ? PPtr<Mesh>(s_Mesh) : PPtr<Mesh>());
        renderer->UpdateCachedMesh();
        ShapeModule& shape = system.GetShapeModule();
        if (shape.type == kShapeMesh)
        {
            shape.m_Mesh = s_Mesh;
            shape.UpdateCachedMesh();
        }
    }

    void Run(ParticleSystem& system)
    {
        InitialModule& initial = system.GetInitialModule();
        initial.maxNumParticles = std::min(initial.maxNumParticles, 10000);
        system.Simulate(2.0F, true);
        system.Play(false);
        for (int frame = 0; frame < 30; ++frame)
        {
            s_Clock.AdvanceSeconds(1.0 / 30.0);
            s_Time->Update();
            ParticleSystem::BeginUpdateAll();
            ParticleSystem::EndUpdateAll();
        }
        // One geometry job of the renderer's mode into memory, as a worker runs it.
        ParticleSystemRenderer* renderer = system.GetRenderer();
        const size_t count = system.GetParticleCount();
        if (renderer != nullptr && count > 0)
        {
            ParticleSystemTempMeshData meshData, drawn;
            if (renderer->GetRenderMode() == kParticleSystemRenderModeMesh)
                renderer->PrepareForMeshRender(meshData, system);
            const bool meshes = meshData.meshCount > 0;
            std::vector<uint8_t> vertices(meshes ? (size_t)meshData.GetVertexCount() * meshData.vertexStride : count * sizeof(ParticleSystemVertex) * 4);
            std::vector<uint16_t> indices(meshData.GetIndexCount());
            ParticleSystemGeometryJob* job = ParticleSystemGeometryJob::Allocate(&system, count);
            renderer->PrepareForRender(system, *s_Camera, s_Camera->CalculateFarPlaneWorldSpaceLength(), job->renderData);
            job->rendererData = renderer->GetData();
            job->head.vertexData = vertices.data();
            job->head.vertexAmount = meshes ? meshData.GetVertexCount() : (uint32_t)(4 * count);
            if (meshes)
            {
                job->meshData = meshData;
                job->meshCount = meshData.meshCount;
                job->drawMeshData = &drawn;
                job->head.indexData = indices.empty() ? nullptr : indices.data();
                job->head.indexAmount = meshData.GetIndexCount();
            }
            ParticleSystemGeometryJob::RenderJob(job);
        }
        DestroyObjectHighLevel(&system, true);
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    SetLogEntryHandler(SwallowLogEntry);
    SetTimeSource(&s_Clock);
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Zuvev::GameObject::InitializeMessageIdentifiers();
    Object::CallInitializeClass();
    Zuvev::GameObject::InitializeMessageHandlers();
    ManagerContextInitializeClasses();
    s_Time = static_cast<TimeManager*>(Object::Produce(TimeManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
    SetManagerPtrInContext(ManagerContext::kTimeManager, s_Time);
    s_Time->ResetTime(true);
    s_Time->Update();
    s_GameObject = static_cast<Zuvev::GameObject*>(Object::Produce(Zuvev::GameObject::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    s_GameObject->Reset();
    s_GameObject->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    s_GameObject->Activate();
    AddComponentUnchecked(*s_GameObject, Transform::GetClassIDStatic(), nullptr, nullptr, nullptr);
    Zuvev::GameObject* eye = static_cast<Zuvev::GameObject*>(Object::Produce(Zuvev::GameObject::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    eye->Reset();
    eye->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    eye->Activate();
    Transform* eyeTransform =
        static_cast<Transform*>(AddComponentUnchecked(*eye, Transform::GetClassIDStatic(), nullptr, nullptr, nullptr));
    eyeTransform->SetPosition(Vector3f(0.0F, 0.0F, -10.0F));
    s_Camera = static_cast<Camera*>(AddComponentUnchecked(*eye, Camera::GetClassIDStatic(), nullptr, nullptr, nullptr));
    s_Mesh = MakeMesh();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ForEachFuzzedObject(data, size, 4, [&](CacheReaderBase& back, size_t start, size_t byteSize, const TypeTree* stored) {
        {
            ParticleSystem* system = NewSystem();
            StreamedBinaryRead<false> reader;
            reader.Init(0).InitRead(back, start, byteSize);
            system->VirtualRedirectTransfer(reader);
            reader.GetCachedReader().End();
            system->SetGameObjectInternal(s_GameObject);
            SetRenderSettings(*system, data, size);
            Run(*system);
        }
        if (stored != nullptr)
        {
            ParticleSystem* system = NewSystem();
            SafeBinaryRead reader;
            reader.Init(stored->Root(), (int64_t)start, (int64_t)byteSize, 0, kMemDefault).InitRead(back, start, byteSize);
            if (reader.BeginTransfer("Base", "ParticleSystem", nullptr, true) != SafeBinaryRead::kNotFound)
            {
                system->VirtualRedirectTransfer(reader);
                reader.EndTransfer();
            }
            reader.GetCachedReader().End();
            system->SetGameObjectInternal(s_GameObject);
            SetRenderSettings(*system, data, size);
            Run(*system);
        }
    });
    return 0;
}
