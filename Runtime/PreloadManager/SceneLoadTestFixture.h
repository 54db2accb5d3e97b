#pragma once
// Test code only: scenes written by the data writer into the fixture's
// folder and loaded through the scene manager and the loading thread. Each
// test starts with no scene and empty level-manager slots; objects made for
// writing are destroyed once written, and everything loaded goes at the end.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/PreloadManager/LoadSceneOperation.h"
#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/SceneManager/SceneManager.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

class SceneLoadTestFixture : public FileSystemTestFixture
{
protected:
    void SetUp() override
    {
        FileSystemTestFixture::SetUp();
        InitializeAsyncReadManager();
        m_Persistent.reset(new PathNamePersistentManager(0, 2));
        GetSceneManager().UnloadAllScenesWithoutDestroyingGameObjects();
        for (int slot = 23; slot < 27; ++slot)
            SetManagerPtrInContext(slot, nullptr);
    }

    void TearDown() override
    {
        ReleasePreloadManager();
        GetSceneManager().UnloadAllScenes();
        for (int id : m_Kept)
            if (Object* object = Object::IDToPointer(id))
                DestroyObjectHighLevel(object);
        UnloadObjectsLoadedBy(*m_Persistent);  // the shared assets, which no scene owns
        m_Persistent.reset();
        CleanupAsyncReadManager();
        FileSystemTestFixture::TearDown();
    }

    // An object to be written, reset.
    template<class T>
    T* Make(int classID)
    {
        T* object = static_cast<T*>(Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault));
        object->Reset();
        m_Written.push_back(object);
        return object;
    }

    void Attach(Zuvev::GameObject& go, Zuvev::Component& component)
    {
        go.GetComponentContainerInternal().push_back(Zuvev::GameObject::ComponentPair(component.GetClassID(), ImmediatePtr<Zuvev::Component>(&component)));
        component.SetGameObjectInternal(&go);
    }

    // A game object with a transform, under parent when given.
    Zuvev::GameObject* MakeGameObject(const char* name, Transform* parent = nullptr)
    {
        Zuvev::GameObject* go = Make<Zuvev::GameObject>(Zuvev::GameObject::GetClassIDStatic());
        go->SetName(name);
        go->SetSelfActive(true);
        Transform* transform = Make<Transform>(Transform::GetClassIDStatic());
        Attach(*go, *transform);
        if (parent != nullptr)
        {
            transform->GetParentPtrInternal() = parent;
            parent->GetChildrenInternal().push_back(ImmediatePtr<Transform>(transform));
        }
        return go;
    }

    // Writes the objects made so far and destroys them; the path is remapped from name.
    void Write(SerializedFileWriter& writer, const std::string& name)
    {
        const std::string path = PathIn(name);
        EXPECT_TRUE(writer.WriteToFile(path)) << writer.GetError();
        for (Object* object : m_Written)
        {
            if (Transform* transform = dynamic_instanceID_cast_object<Transform>(object))
            {
                transform->GetChildrenInternal().clear();
                transform->GetParentPtrInternal() = nullptr;
            }
            DestroySingleObject(object);
        }
        m_Written.clear();
        m_Persistent->SetPathRemap(name, path);
    }

    // Starts the load of "level<index>" with "sharedassets<index>.assets".
    LoadSceneOperation* Load(int index, RuntimeSceneManager::LoadingMode mode, ZuvevScene*& scene)
    {
        return GetSceneManager().LoadSceneAsync(ZuvevStr(Format("Assets/Level%d.scene", index).c_str()), ZuvevStr(Format("level%d", index).c_str()),
                                                ZuvevStr(Format("sharedassets%d.assets", index).c_str()), ZuvevGUID(), index, mode, false, scene);
    }

    // Runs frames until the operation is done or the frame limit is reached.
    static int RunFrames(AsyncOperation& operation, int limit)
    {
        int frames = 0;
        while (!operation.IsDone() && frames < limit)
        {
            GetPreloadManager().UpdatePreloading();
            Thread::Sleep(0.001);
            ++frames;
        }
        return frames;
    }

    std::vector<Object*> m_Written;
    std::vector<int> m_Kept;  // objects kept across loads, destroyed at the end
    std::unique_ptr<PathNamePersistentManager> m_Persistent;
};
