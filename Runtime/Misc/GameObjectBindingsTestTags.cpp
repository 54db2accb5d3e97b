#include "Runtime/Misc/GameObjectBindingsTestTags.h"

#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/TagManager.h"

void MakeTagManagerForTests(const char* userTag)
{
    EnsureManagerClassesRegistered();
    DestroyManagersInContext();
    Object* object = Object::Produce(TagManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault);
    TagManager* tags = dynamic_instanceID_cast_object<TagManager>(object);
    ASSERT_NE(nullptr, tags);
    SetManagerPtrInContext(ManagerContext::kTagManager, tags);
    tags->RegisterDefaultTagsAndLayerMasks();
    tags->RegisterTag(TagManager::kFirstUserTag, userTag);
}

void ResetTagManagerForTests() { GetTagManager().Reset(); }

void DestroyTagManagerForTests() { DestroyManagersInContext(); }
