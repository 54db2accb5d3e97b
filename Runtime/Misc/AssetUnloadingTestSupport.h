#pragma once
// Shared by the unused-asset and scene-unload tests: stand-ins for the asset
// and component classes the collection treats specially (materials, renderers,
// asset bundles; textures are real 3D textures), each with one reference field, and a fixture that builds objects and destroys what survives.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/TestComponentSupport.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/SceneManager/SceneManager.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

namespace AssetUnloadingTest
{
    enum
    {
        // A material-like asset the tests stand in for (the material's row is
        // the real class now): the procedural-texture package's row, whose
        // library no program of these tests links.
        kMaterial = 184,
        // Components: rows that neither have an implementation nor get a
        // stand-in in any program these tests are linked into: the legacy
        // particle renderer's, whose module library only the player links.
        kRendererComponent = 26,
        // The texture the tests use: a real 3D texture, which the collection
        // marks without following its references.
        kTextureAsset = 117,
        kMonoBehaviour = 114,
        kAssetBundle = 142,
    };

    // Run whenever a reference walk visits a test asset (a class's transfer
    // that loads something).
    inline std::function<void()>& OnReferenceWalk()
    {
        static std::function<void()> action;
        return action;
    }

    // An asset of any class ID with one reference field.
    template<int ClassID>
    class TestAsset : public NamedObject
    {
    public:
        TestAsset(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}
        int GetClassIDVirtualInternal() const override { return ClassID; }

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            NamedObject::Transfer(transfer);
            transfer.Transfer(m_Reference, "m_Reference");
        }
        void VirtualRedirectTransfer(StreamedBinaryWrite<false>& transfer) override { Root(transfer); }
        void VirtualRedirectTransfer(StreamedBinaryRead<false>& transfer) override { Root(transfer); }
        void VirtualRedirectTransfer(RemapPPtrTransfer& transfer) override
        {
            if (OnReferenceWalk())
                OnReferenceWalk()();
            Root(transfer);
        }
        void VirtualRedirectTransfer(ProxyTransfer& transfer) override { Root(transfer); }
        void VirtualRedirectTransfer(StreamedBinaryRead<true>& transfer) override { Root(transfer); }
        void VirtualRedirectTransfer(SafeBinaryRead& transfer) override { Root(transfer); }
        void VirtualRedirectTransfer(StreamedBinaryWrite<true>&) override {}

        PPtr<Object> m_Reference;

    private:
        template<class TransferFunction>
        void Root(TransferFunction& transfer) { TransferObjectRoot(*this, transfer, Object::ClassIDToString(ClassID)); }
    };

    using ::TestComponent;

    typedef TestAsset<kMaterial> Material;
    typedef TestAsset<kAssetBundle> AssetBundle;
    typedef TestComponent<kRendererComponent> Renderer;
    // A component that only holds a reference. The collection treats neither
    // it nor the renderer specially, so it shares the renderer's row: every
    // other component row has an implementation or a stand-in of its own in
    // some program these tests are linked into (148 is the network view's).
    typedef Renderer ReferenceHolder;
    enum { kReferenceHolder = kRendererComponent };

    inline void EnsureClassesRegistered()
    {
        static bool registered = false;
        if (registered)
            return;
        registered = true;
        SetClassTableStandIn(kMaterial, &ProduceObject<Material>, (int)sizeof(Material));
        SetClassTableStandIn(kAssetBundle, &ProduceObject<AssetBundle>, (int)sizeof(AssetBundle));
        SetClassTableStandIn(kRendererComponent, &ProduceObject<Renderer>, (int)sizeof(Renderer));
        EnsureAllClassesRegistered();
        Zuvev::GameObject::InitializeMessageIdentifiers();
        Object::CallInitializeClass();
        Zuvev::GameObject::InitializeMessageHandlers();
    }

    class Fixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            EnsureClassesRegistered();
            OnReferenceWalk() = nullptr;
            m_Scene.SetLoadingState(ZuvevScene::kLoaded);
            GetSceneManager().SetActiveScene(m_Scene);
        }

        void TearDown() override
        {
            OnReferenceWalk() = nullptr;
            for (size_t i = m_Objects.size(); i-- > 0;)
                DestroyNow(m_Objects[i]);
            m_Objects.clear();
            // The fixture's scene is not listed: this only forgets it as the active one.
            GetSceneManager().UnloadAllScenesWithoutDestroyingGameObjects();
            m_Scene.ClearRoots();
        }

        // A registered object of a class with a stand-in, tracked for clean-up.
        template<class T>
        T& Make(int classID, bool persistent = false)
        {
            T* object = static_cast<T*>(Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault));
            object->Reset();
            object->SetIsPersistent(persistent);
            m_Objects.push_back(object->GetInstanceID());
            return *object;
        }

        // An active game object with a transform, under parent when given.
        Zuvev::GameObject& MakeGameObject(const char* name, Transform* parent = nullptr, bool persistent = false)
        {
            Zuvev::GameObject& gameObject = Make<Zuvev::GameObject>(Zuvev::GameObject::GetClassIDStatic(), persistent);
            gameObject.SetName(name);
            gameObject.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
            gameObject.Activate();
            Zuvev::Component* transform = AddComponentUnchecked(gameObject, 4, nullptr, nullptr, nullptr);
            transform->SetIsPersistent(persistent);
            if (parent != nullptr)
                gameObject.GetComponentTransform().SetParent(parent, Transform::kKeepLocalValues);
            return gameObject;
        }

        template<class T>
        T& AddComponent(Zuvev::GameObject& gameObject, int classID)
        {
            return *static_cast<T*>(AddComponentUnchecked(gameObject, classID, nullptr, nullptr, nullptr));
        }

        static bool IsAlive(int instanceID) { return Object::IDToPointer(instanceID) != nullptr; }

        // Destroys an object at once; a game object goes with its components,
        // detached from its hierarchy first.
        static void DestroyNow(int instanceID)
        {
            Object* object = Object::IDToPointer(instanceID);
            if (object == nullptr)
                return;
            if (Zuvev::GameObject* gameObject = dynamic_instanceID_cast_object<Zuvev::GameObject>(object))
            {
                while (gameObject->GetComponentCount() > 0)
                {
                    Zuvev::Component* component = gameObject->GetComponentPtrAtIndex(0);
                    gameObject->GetComponentContainerInternal().erase(gameObject->GetComponentContainerInternal().begin());
                    if (component == nullptr || component->GetGameObjectPtr() != gameObject)
                        continue;
                    if (Transform* transform = dynamic_instanceID_cast_object<Transform>(component))
                    {
                        for (int i = 0; i < transform->GetChildrenCount(); ++i)
                            transform->GetChild(i).GetParentPtrInternal() = nullptr;
                        transform->GetChildrenInternal().clear();
                        if (Transform* parent = transform->GetParent())
                        {
                            Transform::TransformComList& siblings = parent->GetChildrenInternal();
                            for (size_t i = 0; i < siblings.size(); ++i)
                            {
                                if (siblings[i] == transform)
                                {
                                    siblings.erase(siblings.begin() + i);
                                    break;
                                }
                            }
                        }
                        transform->GetParentPtrInternal() = nullptr;
                        ZuvevScene::RemoveRootFromScene(*transform);
                    }
                    DestroySingleObject(component);
                }
            }
            DestroySingleObject(object);
        }

        ZuvevScene m_Scene;
        std::vector<int> m_Objects;
    };
} // namespace AssetUnloadingTest
