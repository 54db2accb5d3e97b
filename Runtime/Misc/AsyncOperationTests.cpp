#include "Runtime/Misc/AsyncOperation.h"

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Serialize/PersistentManagerTestSupport.h"

namespace
{
class TestOperation : public AsyncOperation
{
public:
    explicit TestOperation(bool* deleted) : m_Deleted(deleted) {}
    ~TestOperation() override { *m_Deleted = true; }
    bool IsDone() override { return false; }
    float GetProgress() override { return 0; }

private:
    bool* m_Deleted;
};

struct Calls
{
    std::vector<Object*> callbacks;
    int cleanups = 0;
};

void RecordCallback(Object* object, void* user) { static_cast<Calls*>(user)->callbacks.push_back(object); }
void RecordCleanup(void* user) { ++static_cast<Calls*>(user)->cleanups; }

TEST(AsyncOperation, TheReleaseThatReachesZero_DeletesTheOperation)
{
    bool deleted = false;
    TestOperation* operation = new TestOperation(&deleted);
    operation->Retain();
    operation->Release();
    EXPECT_FALSE(deleted) << "2 to 1";
    operation->Release();
    EXPECT_TRUE(deleted) << "1 to 0";
}

TEST(AsyncOperation, InvokeCoroutine_CallsTheCallbackWithItsObjectOnce_AndSkipsItWhenTheObjectIsGone)
{
    EnsureAllClassesRegistered();
    bool deleted = false;
    TestOperation operation(&deleted);
    Object* object = WakeRecorder<18>::Make();

    Calls calls;
    operation.SetCoroutineCallback(&RecordCallback, object, &calls, &RecordCleanup);
    operation.InvokeCoroutine();
    EXPECT_EQ(std::vector<Object*>{ object }, calls.callbacks);
    EXPECT_EQ(1, calls.cleanups);
    operation.InvokeCoroutine();
    EXPECT_EQ(1u, calls.callbacks.size()) << "a second invocation does nothing";
    EXPECT_EQ(1, calls.cleanups);

    Calls gone;
    operation.SetCoroutineCallback(&RecordCallback, object, &gone, &RecordCleanup);
    DestroySingleObject(object);
    operation.InvokeCoroutine();
    EXPECT_TRUE(gone.callbacks.empty()) << "the callback's object was destroyed";
    EXPECT_EQ(1, gone.cleanups) << "the clean-up still runs";

    Calls dropped;
    operation.SetCoroutineCallback(&RecordCallback, nullptr, &dropped, nullptr);
    operation.CleanupCoroutine();
    EXPECT_FALSE(operation.HasCoroutineCallback());
    operation.InvokeCoroutine();
    EXPECT_TRUE(dropped.callbacks.empty());
}
}
