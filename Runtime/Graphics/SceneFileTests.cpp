// Game objects and transforms written by the data writer and read back by the
// persistent manager: the serialized forms, and the load repair on what was read.
#include <gtest/gtest.h>

#include <memory>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

using namespace SceneTest;
using Zuvev::Component;
using Zuvev::GameObject;

namespace
{
class SceneFileTest : public FileSystemTestFixture
{
protected:
    void SetUp() override
    {
        FileSystemTestFixture::SetUp();
        EnsureSceneInitialized();
        InitializeAsyncReadManager();
        m_Manager.reset(new PathNamePersistentManager(0, 2));
    }

    void TearDown() override
    {
        for (size_t i = m_Loaded.size(); i-- > 0;)
        {
            if (Object* object = Object::IDToPointer(m_Loaded[i]))
            {
                if (Transform* transform = dynamic_instanceID_cast_object<Transform>(object))
                {
                    transform->GetChildrenInternal().clear();
                    transform->GetParentPtrInternal() = nullptr;
                }
                DestroySingleObject(object);
            }
        }
        m_Manager.reset();
        CleanupAsyncReadManager();
        FileSystemTestFixture::TearDown();
    }

    template<class T>
    T* Make(int classID)
    {
        T* object = static_cast<T*>(Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault));
        object->Reset();
        m_Written.push_back(object);
        return object;
    }

    static void Attach(GameObject& go, Component& component)
    {
        go.GetComponentContainerInternal().push_back(GameObject::ComponentPair(component.GetClassID(), ImmediatePtr<Component>(&component)));
        component.SetGameObjectInternal(&go);
    }

    std::string Write(SerializedFileWriter& writer)
    {
        const std::string path = PathIn("level");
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
        return path;
    }

    template<class T>
    T* Loaded(const std::string& path, int64_t localID)
    {
        const int instanceID = m_Manager->GetInstanceIDFromPathAndFileID(path, localID);
        m_Loaded.push_back(instanceID);
        return dynamic_instanceID_cast_object<T>(Object::IDToPointer(instanceID));
    }

    std::vector<Object*> m_Written;
    std::vector<int> m_Loaded;
    std::unique_ptr<PathNamePersistentManager> m_Manager;
};

TEST_F(SceneFileTest, GameObjectsAndTransformsRoundTrip_AndTheLoadedListIsRepaired)
{
    GameObject* parent = Make<GameObject>(GameObject::GetClassIDStatic());
    parent->SetName("Parent");
    parent->SetLayer(5);
    parent->SetTag(3);
    parent->SetSelfActive(true);
    Component* filter = Make<Component>(kParticleSystem);
    Transform* parentTransform = Make<Transform>(Transform::GetClassIDStatic());
    Attach(*parent, *filter);              // the transform second: repaired on load
    Attach(*parent, *parentTransform);
    parentTransform->SetLocalPosition(Vector3f(1.0F, 2.0F, 3.0F));
    parentTransform->SetLocalScale(Vector3f(2.0F, 2.0F, 2.0F));

    GameObject* child = Make<GameObject>(GameObject::GetClassIDStatic());
    child->SetName("Child");
    UI::RectTransform* childTransform = Make<UI::RectTransform>(UI::RectTransform::GetClassIDStatic());
    Attach(*child, *childTransform);
    childTransform->GetParentPtrInternal() = parentTransform;
    parentTransform->GetChildrenInternal().push_back(ImmediatePtr<Transform>(childTransform));
    childTransform->SetSizeDelta(Vector2f(30.0F, 40.0F));

    SerializedFileWriter writer;
    writer.AddObject(*parent, 1);
    writer.AddObject(*filter, 2);
    writer.AddObject(*parentTransform, 3);
    writer.AddObject(*child, 4);
    writer.AddObject(*childTransform, 5);
    const std::string path = Write(writer);

    ASSERT_EQ(0, m_Manager->LoadFileCompletely(path));
    GameObject* loadedParent = Loaded<GameObject>(path, 1);
    Component* loadedFilter = Loaded<Component>(path, 2);
    Transform* loadedTransform = Loaded<Transform>(path, 3);
    GameObject* loadedChild = Loaded<GameObject>(path, 4);
    UI::RectTransform* loadedRect = Loaded<UI::RectTransform>(path, 5);
    ASSERT_TRUE(loadedParent && loadedFilter && loadedTransform && loadedChild && loadedRect);

    EXPECT_STREQ("Parent", loadedParent->GetName());
    EXPECT_EQ(5u, loadedParent->GetLayer());
    EXPECT_EQ(3u, loadedParent->GetTag());
    EXPECT_TRUE(loadedParent->IsSelfActive());
    EXPECT_FALSE(loadedParent->IsActive());    // it lives in a file
    ASSERT_EQ(2, loadedParent->GetComponentCount());
    EXPECT_EQ(loadedFilter, loadedParent->GetComponentPtrAtIndex(0));
    EXPECT_EQ(loadedParent, loadedFilter->GetGameObjectPtr());
    EXPECT_EQ(Vector3f(1.0F, 2.0F, 3.0F), loadedTransform->GetLocalPosition());
    EXPECT_EQ(kUniformScaleTransform, loadedTransform->GetLocalTransformType());
    EXPECT_EQ(loadedTransform, loadedRect->GetParent());
    ASSERT_EQ(1, loadedTransform->GetChildrenCount());
    EXPECT_EQ(loadedRect, &loadedTransform->GetChild(0));
    EXPECT_EQ(Vector2f(30.0F, 40.0F), loadedRect->GetSizeDelta());

    LogCapture log;
    loadedParent->CheckConsistency();
    EXPECT_EQ(loadedTransform, loadedParent->GetComponentPtrAtIndex(0));
    EXPECT_EQ(loadedFilter, loadedParent->GetComponentPtrAtIndex(1));
    EXPECT_TRUE(log.Entries().empty()) << log.Text();
}
} // namespace
