#pragma once
// Shared by the scene-object tests: the start-up the engine performs for game
// objects (classes, message IDs, class handlers, the final message tables),
// recording test components on class IDs that have no implementation yet, and
// a fixture that builds game objects and destroys them afterwards.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Graphics/Mesh/SpriteRenderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/SceneManager/SceneManager.h"
#include "Runtime/Testing/LogCapture.h"

namespace SceneTest
{
    // What the recording components saw, in order: "<component name>:<event>".
    inline std::vector<std::string>& Events()
    {
        static std::vector<std::string> events;
        return events;
    }

    // The recorded events that contain the fragment, in order.
    inline std::vector<std::string> EventsWith(const std::string& fragment)
    {
        std::vector<std::string> result;
        for (const std::string& event : Events())
            if (event.find(fragment) != std::string::npos)
                result.push_back(event);
        return result;
    }

    // Class IDs given recording components (rows without an implementation yet).
    enum
    {
        kAudioListener = 81,            // handles "OnLayersChanged"
        kParticleRenderer = 26,         // Renderer's child with its own "OnTransformChanged"
        kTextMesh = 102,                // registers "OnTransformChanged" with the wrong kind (bool)
        kMonoBehaviour = 114,           // general handler for script-visible messages
        kParticleSystem = 198,          // handles "OnLayersChanged" and "OnDidAddComponent"
        kParticleSystemRenderer = 199,  // records "OnTransformChanged" and "OnLayersChanged" (in place of Renderer's)
    };

    // Set by a test: the next "OnLayersChanged" a ParticleSystem receives adds an AudioListener.
    inline bool& AddListenerOnLayerChange()
    {
        static bool add = false;
        return add;
    }

    // Set by a test: what a recording component does from inside Deactivate.
    inline std::function<void(Zuvev::Component&)>& OnDeactivate()
    {
        static std::function<void(Zuvev::Component&)> action;
        return action;
    }

    // Set by a test: what runs after a recording component recorded a message.
    inline std::function<void(Zuvev::Component&, int messageID)>& OnMessage()
    {
        static std::function<void(Zuvev::Component&, int)> action;
        return action;
    }

    template<int ClassID>
    class RecordingComponent : public Zuvev::Component
    {
    public:
        RecordingComponent(MemLabelIdentifier label, ObjectCreationMode mode) : Zuvev::Component(label, mode) {}
        int GetClassIDVirtualInternal() const override { return ClassID; }

        void AwakeFromLoad(AwakeFromLoadMode mode) override { Record("Awake" + std::to_string((int)mode)); }
        void Deactivate(Zuvev::DeactivateOperation operation) override
        {
            Record("Deactivate" + std::to_string((int)operation));
            if (OnDeactivate())
                OnDeactivate()(*this);
        }
        void SupportedMessagesDidChange(int mask) override { Record("Mask" + std::to_string(mask)); }

        void Record(const std::string& what) const
        {
            Events().push_back(std::string(GetName()) + "." + Object::ClassIDToString(ClassID) + ":" + what);
        }
    };

    inline void RecordMessage(void* receiver, int messageID, MessageData& data)
    {
        Zuvev::Component* component = static_cast<Zuvev::Component*>(receiver);
        std::string what = Zuvev::GameObject::GetMessageHandler().MessageIDToName(messageID);
        if (data.type == MessageIdentifier::kIntParameter)
            what += "(" + std::to_string(data.GetInt()) + ")";
        Events().push_back(std::string(component->GetName()) + "." + component->GetClassName() + ":" + what);
        if (OnMessage())
            OnMessage()(*component, messageID);
    }

    inline void ParticleSystemOnLayerChanged(void* receiver, int messageID, MessageData& data)
    {
        RecordMessage(receiver, messageID, data);
        if (AddListenerOnLayerChange())
        {
            AddListenerOnLayerChange() = false;
            AddComponentUnchecked(static_cast<Zuvev::Component*>(receiver)->GetGameObject(), kAudioListener, nullptr, nullptr, nullptr);
        }
    }

    inline bool ScriptWouldHandle(void*, int, MessageData&)
    {
        return true;
    }

    // The start-up errors (the wrong-kind report) captured while the tables were built.
    inline std::vector<std::string>& StartupErrors()
    {
        static std::vector<std::string> errors;
        return errors;
    }

    // A recording component takes its row unless a stand-in of the program
    // took it first (the test programs that register the real stand-ins).
    inline void ClaimRow(int classID, Object::FactoryFunction* factory, int size)
    {
        if (!HasClassTableStandIn(classID))
            SetClassTableStandIn(classID, factory, size);
    }

    // Once per process, in the engine's start-up order.
    inline void EnsureSceneInitialized()
    {
        static bool initialized = false;
        if (initialized)
            return;
        initialized = true;
        ClaimRow(kParticleSystem, &ProduceObject<RecordingComponent<kParticleSystem> >, (int)sizeof(RecordingComponent<kParticleSystem>));
        ClaimRow(kAudioListener, &ProduceObject<RecordingComponent<kAudioListener> >, (int)sizeof(RecordingComponent<kAudioListener>));
        ClaimRow(kParticleSystemRenderer, &ProduceObject<RecordingComponent<kParticleSystemRenderer> >, (int)sizeof(RecordingComponent<kParticleSystemRenderer>));
        ClaimRow(kParticleRenderer, &ProduceObject<RecordingComponent<kParticleRenderer> >, (int)sizeof(RecordingComponent<kParticleRenderer>));
        ClaimRow(kTextMesh, &ProduceObject<RecordingComponent<kTextMesh> >, (int)sizeof(RecordingComponent<kTextMesh>));
        ClaimRow(kMonoBehaviour, &ProduceObject<RecordingComponent<kMonoBehaviour> >, (int)sizeof(RecordingComponent<kMonoBehaviour>));
        EnsureAllClassesRegistered();
        Zuvev::GameObject::InitializeMessageIdentifiers();

        using Zuvev::GameObject;
        GameObject::RegisterMessageHandler(kParticleSystem, kLayerChanged, &ParticleSystemOnLayerChanged, 0);
        GameObject::RegisterMessageHandler(kParticleSystem, kDidAddComponent, &RecordMessage, 0);
        GameObject::RegisterMessageHandler(kAudioListener, kLayerChanged, &RecordMessage, 0);
        GameObject::RegisterMessageHandler(kParticleRenderer, kTransformChanged, &RecordMessage, MessageIdentifier::kIntParameter);
        GameObject::RegisterMessageHandler(kTextMesh, kTransformChanged, &RecordMessage, MessageIdentifier::kBoolParameter);
        GameObject::RegisterAllMessagesHandler(kMonoBehaviour, &RecordMessage, &ScriptWouldHandle);
        // The recording row under Renderer (25) is no renderer: it gets the
        // recording handlers in place of those it would inherit.
        GameObject::RegisterMessageHandler(kParticleSystemRenderer, kTransformChanged, &RecordMessage, MessageIdentifier::kIntParameter);
        GameObject::RegisterMessageHandler(kParticleSystemRenderer, kLayerChanged, &RecordMessage, 0);
        Object::CallInitializeClass();

        LogCapture log;
        GameObject::InitializeMessageHandlers();
        for (const LogCapture::Entry& entry : log.Entries())
            StartupErrors().push_back(entry.text);
    }

    // Builds game objects with a transform, destroys them (components first) at the end.
    class SceneFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            EnsureSceneInitialized();
            Events().clear();
            AddListenerOnLayerChange() = false;
            OnDeactivate() = nullptr;
            OnMessage() = nullptr;
            m_Scene.SetLoadingState(ZuvevScene::kLoaded);
            GetSceneManager().SetActiveScene(m_Scene);
        }

        void TearDown() override
        {
            // The fixture's scene is not listed: this only forgets it as the active one.
            GetSceneManager().UnloadAllScenesWithoutDestroyingGameObjects();
            OnDeactivate() = nullptr;
            OnMessage() = nullptr;
            for (size_t i = m_Objects.size(); i-- > 0;)
            {
                Zuvev::GameObject* gameObject = static_cast<Zuvev::GameObject*>(Object::IDToPointer(m_Objects[i]));
                if (gameObject == nullptr)
                    continue;
                while (gameObject->GetComponentCount() > 0)
                {
                    Zuvev::Component* component = gameObject->GetComponentPtrAtIndex(0);
                    gameObject->GetComponentContainerInternal().erase(gameObject->GetComponentContainerInternal().begin());
                    if (component != nullptr && component->GetGameObjectPtr() == gameObject)
                    {
                        if (Transform* transform = dynamic_instanceID_cast_object<Transform>(component))
                        {
                            transform->GetChildrenInternal().clear();
                            transform->GetParentPtrInternal() = nullptr;
                        }
                        DestroySingleObject(component);
                    }
                }
                DestroySingleObject(gameObject);
            }
            m_Objects.clear();
            m_Scene.ClearRoots();
            Events().clear();
        }

        // A bare game object (no components), tracked for destruction.
        Zuvev::GameObject& NewEmptyGameObject(const char* name)
        {
            Zuvev::GameObject* gameObject = static_cast<Zuvev::GameObject*>(
                Object::Produce(Zuvev::GameObject::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
            gameObject->Reset();
            gameObject->SetName(name);
            m_Objects.push_back(gameObject->GetInstanceID());
            return *gameObject;
        }

        // An active game object with a transform (or a rect transform), under parent when given.
        Zuvev::GameObject& NewGameObject(const char* name, Transform* parent = nullptr, int transformClass = 4)
        {
            Zuvev::GameObject& gameObject = NewEmptyGameObject(name);
            gameObject.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
            gameObject.Activate();
            AddComponentUnchecked(gameObject, transformClass, nullptr, nullptr, nullptr);
            if (parent != nullptr)
                gameObject.GetComponentTransform().SetParent(parent, Transform::kKeepLocalValues);
            return gameObject;
        }

        Transform& NewTransform(const char* name, Transform* parent = nullptr)
        {
            return NewGameObject(name, parent).GetComponentTransform();
        }

        template<class T = Zuvev::Component>
        T& Add(Zuvev::GameObject& gameObject, int classID)
        {
            Zuvev::Component* component = AddComponentUnchecked(gameObject, classID, nullptr, nullptr, nullptr);
            EXPECT_NE(nullptr, component);
            return *static_cast<T*>(component);
        }

        ZuvevScene m_Scene;
        std::vector<int> m_Objects;
    };
} // namespace SceneTest
