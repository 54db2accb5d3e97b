#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Graphics/Transform.h"

namespace
{
using Zuvev::Component;
using Zuvev::GameObject;

const int kMeshFilterClassID = 33;

// A component whose handler and whose virtual method do the same work.
class CountingComponent : public Component
{
public:
    CountingComponent(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassIDVirtualInternal() const override { return kMeshFilterClassID; }
    virtual void OnLayersChanged(int value) { m_Count += value; }
    int m_Count = 0;
};

void CountLayerChange(void* receiver, int, MessageData& data)
{
    static_cast<CountingComponent*>(receiver)->m_Count += data.GetInt();
}

void InitializeSceneClasses()
{
    static bool initialized = false;
    if (initialized)
        return;
    initialized = true;
    SetClassTableStandIn(kMeshFilterClassID, &ProduceObject<CountingComponent>, (int)sizeof(CountingComponent));
    RegisterAllClasses();
    Object::InitializeAllClasses();
    GameObject::InitializeMessageIdentifiers();
    GameObject::RegisterMessageHandler(kMeshFilterClassID, kLayerChanged, &CountLayerChange, 0);
    Object::CallInitializeClass();
    GameObject::InitializeMessageHandlers();
}

GameObject* NewGameObject()
{
    GameObject* go = static_cast<GameObject*>(Object::Produce(GameObject::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    go->Reset();
    go->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    go->Activate();
    AddComponentUnchecked(*go, Transform::GetClassIDStatic(), nullptr, nullptr, nullptr);
    return go;
}

void DestroyGameObject(GameObject* go)
{
    while (go->GetComponentCount() > 0)
    {
        Component* component = go->GetComponentPtrAtIndex(go->GetComponentCount() - 1);
        go->GetComponentContainerInternal().pop_back();
        if (Transform* transform = dynamic_instanceID_cast_object<Transform>(component))
        {
            transform->GetChildrenInternal().clear();
            transform->GetParentPtrInternal() = nullptr;
        }
        DestroySingleObject(component);
    }
    DestroySingleObject(go);
}

int64_t LiveAllocations()
{
    MemoryManager& manager = GetMemoryManager();
    int64_t count = 0;
    for (uint32_t i = 0; i < manager.GetNumberOfAllocators(); ++i)
        if (BaseAllocator* allocator = manager.GetRegisteredAllocator(i))
            count += allocator->GetNumberOfAllocations();
    return count;
}

const int kComponentCount = 10000;

// One game object with a transform and 10,000 components that handle the message.
struct MessageFixture
{
    MessageFixture()
    {
        InitializeSceneClasses();
        go = NewGameObject();
        for (int i = 0; i < kComponentCount; ++i)
        {
            CountingComponent* component = static_cast<CountingComponent*>(
                Object::Produce(kMeshFilterClassID, 0, kMemBaseObject, kCreateObjectDefault));
            GameObject::AddComponentInternal(*go, *component);
            components.push_back(component);
        }
    }
    ~MessageFixture() { DestroyGameObject(go); }

    GameObject* go;
    std::vector<CountingComponent*> components;
};

void BM_SendMessage(benchmark::State& state)
{
    MessageFixture fixture;
    const int64_t before = LiveAllocations();
    for (auto _ : state)
    {
        MessageData data = MessageData::Int(1);
        fixture.go->SendMessageAny(kLayerChanged, data);
    }
    state.counters["allocations_kept"] = (double)(LiveAllocations() - before);
    benchmark::DoNotOptimize(fixture.components[0]->m_Count);
    state.SetItemsProcessed(state.iterations() * kComponentCount);
}
BENCHMARK(BM_SendMessage);

// The reference: a direct virtual call on each component. Devirtualization is
// off here, so the compiler cannot turn the call into the inlined body.
__attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively")))
void BM_SendMessage_Baseline(benchmark::State& state)
{
    MessageFixture fixture;
    std::vector<Component*> components(fixture.components.begin(), fixture.components.end());
    for (auto _ : state)
    {
        for (Component* component : components)
        {
            benchmark::DoNotOptimize(component);
            static_cast<CountingComponent*>(component)->OnLayersChanged(1);
        }
    }
    benchmark::DoNotOptimize(fixture.components[0]->m_Count);
    state.SetItemsProcessed(state.iterations() * kComponentCount);
}
BENCHMARK(BM_SendMessage_Baseline);

const int kDepth = 32;

struct ChainFixture
{
    ChainFixture()
    {
        InitializeSceneClasses();
        for (int i = 0; i <= kDepth; ++i)
        {
            GameObject* go = NewGameObject();
            Transform& t = go->GetComponentTransform();
            if (!objects.empty())
                t.SetParent(&objects.back()->GetComponentTransform(), Transform::kKeepLocalValues);
            t.SetLocalPosition(Vector3f(0.1F * i, 1.0F, 0.0F));
            t.SetLocalRotation(AxisAngleToQuaternion(Vector3f(0.0F, 0.0F, 1.0F), 0.01F * i));
            t.SetLocalScale(i % 4 == 0 ? Vector3f(1.1F, 1.0F, 1.0F) : Vector3f::one);
            objects.push_back(go);
        }
        leaf = &objects.back()->GetComponentTransform();
    }
    ~ChainFixture()
    {
        for (size_t i = objects.size(); i-- > 0;)
            DestroyGameObject(objects[i]);
    }

    std::vector<GameObject*> objects;
    Transform* leaf;
};

void BM_WorldMatrixCached(benchmark::State& state)
{
    ChainFixture fixture;
    for (auto _ : state)
    {
        Matrix4x4f matrix = fixture.leaf->GetLocalToWorldMatrix();
        benchmark::DoNotOptimize(matrix);
    }
}
BENCHMARK(BM_WorldMatrixCached);

// The reference: the product of the local matrices up the chain, every time.
void BM_WorldMatrixCached_Baseline(benchmark::State& state)
{
    ChainFixture fixture;
    for (auto _ : state)
    {
        Matrix4x4f matrix;
        fixture.leaf->CalculateLocalTransformMatrix(matrix);
        for (const Transform* parent = fixture.leaf->GetParent(); parent != nullptr; parent = parent->GetParent())
        {
            Matrix4x4f local, product;
            parent->CalculateLocalTransformMatrix(local);
            MultiplyMatrices3x4(local, matrix, product);
            matrix = product;
        }
        benchmark::DoNotOptimize(matrix);
    }
}
BENCHMARK(BM_WorldMatrixCached_Baseline);
} // namespace
