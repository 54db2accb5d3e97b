#include "Runtime/Dynamics/PhysicsVehicles.h"

#include <algorithm>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Dynamics/PhysicsContacts.h"
#include "Runtime/Dynamics/Rigidbody.h"

using namespace physx;

std::vector<PxVehicleWheels*> gVehicles;
std::vector<PxVehicleWheelQueryResult> gVehicleWheelQueryResults;
std::vector<int> gDirtyVehicles;
std::vector<PxU32> gDirtyVehiclesBitset;
PxU32 gNumVehicleWheels = 0;
VehicleSceneQueryData* gVehicleSceneQueryData = nullptr;
PxBatchQuery* gVehicleBatchedSceneQuery = nullptr;
PxVehicleDrivableSurfaceToTireFrictionPairs* gVehicleFrictionPairs = nullptr;

namespace
{
const size_t kReservedVehicles = 256;
const PxU32 kFirstWheelCapacity = 128;
const PxU32 kSpareWheels = 32;
const PxU32 kVehicleWordShift = 16;

PxScene* s_VehicleScene = nullptr;

size_t AlignedHeader() { return (sizeof(VehicleSceneQueryData) + 15) & ~size_t(15); }

VehicleSceneQueryData* AllocateQueryData(PxU32 capacity)
{
    const size_t results = ((sizeof(PxRaycastQueryResult) * capacity) + 15) & ~size_t(15);
    char* block = static_cast<char*>(ZUVEV_MALLOC_ALIGNED(kMemPhysics, AlignedHeader() + results + sizeof(PxRaycastHit) * capacity, 16));
    VehicleSceneQueryData* data = reinterpret_cast<VehicleSceneQueryData*>(block);
    data->results = reinterpret_cast<PxRaycastQueryResult*>(block + AlignedHeader());
    data->hits = reinterpret_cast<PxRaycastHit*>(block + AlignedHeader() + results);
    for (PxU32 i = 0; i < capacity; ++i)
    {
        new (&data->results[i]) PxRaycastQueryResult();
        new (&data->hits[i]) PxRaycastHit();
    }
    data->preFilter = &VehicleWheelRaycastPreFilter;
    data->postFilter = nullptr;
    data->capacity = capacity;
    return data;
}

PxBatchQuery* CreateBatchQuery(PxScene& scene, VehicleSceneQueryData& data)
{
    PxBatchQueryDesc desc;
    desc.maxRaycastsPerExecute = data.capacity;
    desc.preFilterShader = data.preFilter;
    desc.postFilterShader = data.postFilter;
    desc.queryMemory.userRaycastResultBuffer = data.results;
    desc.queryMemory.userRaycastTouchBuffer = data.hits;
    desc.queryMemory.raycastTouchBufferSize = data.capacity;
    return scene.createBatchQuery(desc);
}

void FreeQuery()
{
    if (gVehicleBatchedSceneQuery != nullptr)
        gVehicleBatchedSceneQuery->release();
    gVehicleBatchedSceneQuery = nullptr;
    if (gVehicleSceneQueryData != nullptr)
        ZUVEV_FREE(kMemPhysics, gVehicleSceneQueryData);
    gVehicleSceneQueryData = nullptr;
}

Rigidbody* BodyOf(const PxVehicleWheels& vehicle)
{
    const PxRigidDynamic* actor = vehicle.getRigidDynamicActor();
    return actor != nullptr ? static_cast<Rigidbody*>(actor->userData) : nullptr;
}

PxU32 WithVehicleWord(PxU32 word2, int index) { return (PxU32(index + 1) << kVehicleWordShift) | (word2 & 0xFFFFu); }
} // namespace

void CreateVehicleRegistry(PxScene& scene)
{
    s_VehicleScene = &scene;
    gVehicles.reserve(kReservedVehicles);
    gVehicleWheelQueryResults.reserve(kReservedVehicles);
    gDirtyVehicles.reserve(kReservedVehicles);
    gDirtyVehiclesBitset.resize(kReservedVehicles / 32, 0u);
    gNumVehicleWheels = 0;
    gVehicleSceneQueryData = AllocateQueryData(kFirstWheelCapacity);
    gVehicleBatchedSceneQuery = CreateBatchQuery(scene, *gVehicleSceneQueryData);
    gVehicleFrictionPairs = PxVehicleDrivableSurfaceToTireFrictionPairs::allocate(1, 1);
    const PxMaterial* surfaces[1] = {nullptr};
    const PxU32 surfaceTypes[1] = {0};
    gVehicleFrictionPairs->setup(1, 1, surfaces, surfaceTypes);
}

void CleanupVehicleRegistry()
{
    FreeQuery();
    if (gVehicleFrictionPairs != nullptr)
        gVehicleFrictionPairs->release();
    gVehicleFrictionPairs = nullptr;
    while (!gVehicles.empty())
        RemoveVehicle(int(gVehicles.size()) - 1);
    gDirtyVehicles.clear();
    gDirtyVehiclesBitset.clear();
    gDirtyVehiclesBitset.shrink_to_fit();
    gNumVehicleWheels = 0;
    s_VehicleScene = nullptr;
}

int AddVehicle(PxVehicleWheels& vehicle)
{
    const int index = int(gVehicles.size());
    gVehicles.push_back(&vehicle);
    PxVehicleWheelQueryResult results;
    results.nbWheelQueryResults = vehicle.getNbWheels();
    results.wheelQueryResults = static_cast<PxWheelQueryResult*>(ZUVEV_MALLOC_ALIGNED(kMemPhysics, sizeof(PxWheelQueryResult) * results.nbWheelQueryResults, 16));
    for (PxU32 i = 0; i < results.nbWheelQueryResults; ++i)
        new (&results.wheelQueryResults[i]) PxWheelQueryResult();
    gVehicleWheelQueryResults.push_back(results);
    gNumVehicleWheels += vehicle.getNbWheels();
    MarkVehicleDirty(index);
    return index;
}

void RemoveVehicle(int index)
{
    if (index < 0 || size_t(index) >= gVehicles.size())
        return;
    PxVehicleWheels* vehicle = gVehicles[size_t(index)];
    if (Rigidbody* body = BodyOf(*vehicle))
        body->ForgetVehicle();
    gNumVehicleWheels -= vehicle->getNbWheels();
    static_cast<PxVehicleNoDrive*>(vehicle)->free();
    ZUVEV_FREE(kMemPhysics, gVehicleWheelQueryResults[size_t(index)].wheelQueryResults);
    const size_t last = gVehicles.size() - 1;
    if (size_t(index) != last)
    {
        gVehicles[size_t(index)] = gVehicles[last];
        gVehicleWheelQueryResults[size_t(index)] = gVehicleWheelQueryResults[last];
        if (Rigidbody* moved = BodyOf(*gVehicles[size_t(index)]))
            moved->SetVehicleIndex(index);
        MarkVehicleDirty(index);
    }
    gVehicles.pop_back();
    gVehicleWheelQueryResults.pop_back();
}

void MarkVehicleDirty(int index)
{
    if (index < 0)
        return;
    const size_t word = size_t(index) / 32;
    if (word >= gDirtyVehiclesBitset.size())
        gDirtyVehiclesBitset.resize(word + 1, 0u);
    const PxU32 bit = 1u << (PxU32(index) % 32);
    if ((gDirtyVehiclesBitset[word] & bit) != 0)
        return;
    gDirtyVehiclesBitset[word] |= bit;
    gDirtyVehicles.push_back(index);
}

void UpdateVehicles(float dt)
{
    for (int index : gDirtyVehicles)
    {
        const size_t word = size_t(index) / 32;
        const PxU32 bit = 1u << (PxU32(index) % 32);
        if (size_t(index) >= gVehicles.size() || word >= gDirtyVehiclesBitset.size() || (gDirtyVehiclesBitset[word] & bit) == 0)
            continue;
        gDirtyVehiclesBitset[word] &= ~bit;
        PxVehicleWheels& vehicle = *gVehicles[size_t(index)];
        if (PxRigidDynamic* actor = vehicle.getRigidDynamicActor())
        {
            PxShape* shapes[8];
            for (PxU32 start = 0; start < actor->getNbShapes();)
            {
                const PxU32 got = actor->getShapes(shapes, 8, start);
                if (got == 0)
                    break;
                start += got;
                for (PxU32 i = 0; i < got; ++i)
                {
                    PxFilterData data = shapes[i]->getQueryFilterData();
                    data.word2 = WithVehicleWord(data.word2, index);
                    shapes[i]->setQueryFilterData(data);
                }
            }
        }
        for (PxU32 w = 0; w < vehicle.mWheelsSimData.getNbWheels(); ++w)
        {
            PxFilterData data = vehicle.mWheelsSimData.getSceneQueryFilterData(w);
            data.word2 = WithVehicleWord(data.word2, index);
            vehicle.mWheelsSimData.setSceneQueryFilterData(w, data);
        }
    }
    gDirtyVehicles.clear();
    std::fill(gDirtyVehiclesBitset.begin(), gDirtyVehiclesBitset.end(), 0u);

    if (s_VehicleScene == nullptr || gVehicleSceneQueryData == nullptr)
        return;
    if (gVehicleSceneQueryData->capacity < gNumVehicleWheels)
    {
        FreeQuery();
        gVehicleSceneQueryData = AllocateQueryData(gNumVehicleWheels + kSpareWheels);
        gVehicleBatchedSceneQuery = CreateBatchQuery(*s_VehicleScene, *gVehicleSceneQueryData);
    }
    if (gVehicles.empty() || gVehicleBatchedSceneQuery == nullptr)
        return;
    PxVehicleSuspensionRaycasts(gVehicleBatchedSceneQuery, PxU32(gVehicles.size()), gVehicles.data(), gVehicleSceneQueryData->capacity,
                                gVehicleSceneQueryData->results);
    PxVehicleUpdates(dt, s_VehicleScene->getGravity(), *gVehicleFrictionPairs, PxU32(gVehicles.size()), gVehicles.data(),
                     gVehicleWheelQueryResults.data());
}
