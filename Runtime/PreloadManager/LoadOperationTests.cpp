#include "Runtime/PreloadManager/LoadOperation.h"

#include <gtest/gtest.h>

#include <memory>

#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/GfxDevice/AsyncUploadManager.h"
#include "Runtime/Interfaces/CountingSubstanceSystem.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/PreloadManager/PreloadManagerTestSupport.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

IMPLEMENT_OBJECT_SERIALIZE(PersistentTestObject)
IMPLEMENT_OBJECT_SERIALIZE(DereferencingTestObject)
IMPLEMENT_OBJECT_SERIALIZE(UnproducibleTestObject)
IMPLEMENT_OBJECT_SERIALIZE(BehaviourTestObject)

// A streamed 2D texture: while it reads its data it takes the pending upload
// that its first value names, as a texture queues its own.
class StreamedTextureTestObject : public Texture2D
{
public:
    StreamedTextureTestObject(MemLabelIdentifier label, ObjectCreationMode mode) : Texture2D(label, mode) {}
    static int GetClassIDStatic() { return 294; }
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    void AwakeFromLoad(AwakeFromLoadMode mode) override { RecordWake(WakeEvent::kAwake, GetClassIDStatic(), GetInstanceID(), mode); }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<StreamedTextureTestObject>(label, mode); }
    DECLARE_OBJECT_SERIALIZE()

    static inline std::vector<AsyncFence> s_Fences;
    dynamic_array<int32_t> m_Values{ kMemBaseObject };
};

template<class TransferFunction>
void StreamedTextureTestObject::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Values, "m_Values");
    if (transfer.IsReading() && !m_Values.empty() && m_Values[0] >= 0 && m_Values[0] < (int)s_Fences.size())
        SetAsyncFence(s_Fences[m_Values[0]]);
}
IMPLEMENT_OBJECT_SERIALIZE(StreamedTextureTestObject)

namespace
{
class LoadOperationTest : public FileSystemTestFixture
{
protected:
    void SetUp() override
    {
        FileSystemTestFixture::SetUp();
        InitializeAsyncReadManager();
        EnsurePersistentTestClassesRegistered();
        WakeLog().clear();
        m_Persistent.reset(new PathNamePersistentManager(0, 2));
    }

    void TearDown() override
    {
        ReleasePreloadManager();
        AsyncUploadManager::StaticDestroy();
        StreamedTextureTestObject::s_Fences.clear();
        UnloadObjectsLoadedBy(*m_Persistent);
        m_Persistent.reset();
        CleanupAsyncReadManager();
        FileSystemTestFixture::TearDown();
    }

    // A file of count records with local IDs 1..count; their instance IDs.
    std::vector<int> WriteRecords(const std::string& name, int count)
    {
        SerializedFileWriter writer;
        std::vector<Object*> written;
        for (int local = 1; local <= count; ++local)
        {
            PersistentTestObject* object = MakeRegistered<PersistentTestObject>();
            object->m_Values.push_back(local);
            writer.AddObject(*object, local);
            written.push_back(object);
        }
        const std::string path = PathIn(name);
        EXPECT_TRUE(writer.WriteToFile(path)) << writer.GetError();
        for (Object* object : written)
            DestroySingleObject(object);
        std::vector<int> ids;
        for (int local = 1; local <= count; ++local)
            ids.push_back(m_Persistent->GetInstanceIDFromPathAndFileID(path, local));
        return ids;
    }

    int AwakeCount()
    {
        int count = 0;
        for (const WakeEvent& event : WakeLog())
            count += event.kind == WakeEvent::kAwake ? 1 : 0;
        return count;
    }

    std::unique_ptr<PathNamePersistentManager> m_Persistent;
};

TEST_F(LoadOperationTest, ALoadThroughTheLoadingThread_ReadsWakesAndCompletesTheList)
{
    const std::vector<int> ids = WriteRecords("list", 10);
    LoadOperation* operation = new LoadOperation();
    operation->m_InstanceIDs.assign(ids.data(), ids.data() + ids.size());
    int completions = 0;
    Object* owner = MakeRegistered<PersistentTestObject>();
    operation->SetCoroutineCallback([](Object*, void* user) { ++*static_cast<int*>(user); }, owner, &completions, nullptr);

    GetPreloadManager().AddToQueue(operation);
    EXPECT_EQ(0.0F, operation->GetProgress());
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();

    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(1.0F, operation->GetProgress());
    EXPECT_EQ(1, completions);
    EXPECT_EQ(10, AwakeCount());
    for (int i = 0; i < 10; ++i)
    {
        PersistentTestObject* object = dynamic_cast<PersistentTestObject*>(Object::IDToPointer(ids[i]));
        ASSERT_NE(nullptr, object) << i;
        EXPECT_EQ(std::vector<int32_t>{ i + 1 }, object->Values());
    }
    EXPECT_EQ(0u, m_Persistent->GetActivationQueueSize());
    EXPECT_EQ(1, operation->GetRefCount());
    operation->Release();
    DestroySingleObject(owner);
}

TEST_F(LoadOperationTest, AProcessingProceduralSystem_IsUpdatedByThePreloading_AndHoldsTheIntegration)
{
    CountingSubstanceSystem substances;
    substances.m_Processing = true;
    ISubstanceSystem* installed = GetSubstanceSystemPtr();
    SetSubstanceSystemPtr(&substances);
    const std::vector<int> ids = WriteRecords("list", 2);
    LoadOperation* operation = new LoadOperation();
    operation->m_InstanceIDs.assign(ids.data(), ids.data() + ids.size());
    // Made before the loading thread reads it (its creation is not guarded).
    GetAsyncUploadManager();
    GetPreloadManager().AddToQueue(operation);
    for (int i = 0; i < 5000 && operation->GetStatus() != AsyncOperation::kPerformed; ++i)
    {
        GetPreloadManager().UpdatePreloadingSingleStep(PreloadManager::kWaitingForAll, 10);
        Thread::Sleep(0.001);
    }
    ASSERT_EQ(AsyncOperation::kPerformed, operation->GetStatus()) << "held while the system processes";
    EXPECT_EQ(1, substances.m_LoadCounter.load()) << "counted at the load's start";
    EXPECT_GT(substances.m_UpdateCount, 0);
    EXPECT_FALSE(substances.m_LastUpdateSkippedAnimation);
    GetPreloadManager().UpdatePreloadingSingleStep(PreloadManager::kStopping, 10);
    EXPECT_TRUE(substances.m_LastUpdateSkippedAnimation) << "a stopping step skips animation";

    substances.m_Processing = false;
    const int updates = substances.m_UpdateCount;
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(updates, substances.m_UpdateCount) << "an idle system is not updated";
    operation->Release();
    SetSubstanceSystemPtr(installed);
}

TEST_F(LoadOperationTest, TimeSlicedWaking_WakesNothingWithoutBudget_AndStopsAtAnUnfinishedUpload)
{
    static bool registered = false;
    if (!registered)
    {
        registered = true;
        Object::RegisterClass(StreamedTextureTestObject::GetClassIDStatic(), Texture2D::GetClassIDStatic(), "StreamedTextureTestObject",
                              (int)sizeof(StreamedTextureTestObject), &StreamedTextureTestObject::PRODUCE, false, false);
    }
    // Two real uploads whose reads fail (no such file): the second completes
    // now, the first stays pending until slices run.
    AsyncUploadManager& uploads = GetAsyncUploadManager();
    auto queueUpload = [&](const char* name) {
        FileTextureUploadInstruction* instruction = uploads.CreateInstruction();
        instruction->path = PathIn("missing");
        instruction->name = name;
        instruction->width = instruction->height = 4;
        instruction->imageSize = 64;
        return uploads.UploadStreamingTexture(instruction);
    };
    GfxDeviceNull device;
    const AsyncFence finished = queueUpload("finished");
    device.SyncAsyncResourceUpload(0, finished, 4);
    const AsyncFence pending = queueUpload("pending");
    StreamedTextureTestObject::s_Fences = { pending, finished };

    SerializedFileWriter writer;
    PersistentTestObject* plain = MakeRegistered<PersistentTestObject>();
    writer.AddObject(*plain, 1);
    std::vector<Object*> written{ plain };
    for (int local = 2; local <= 3; ++local)
    {
        StreamedTextureTestObject* texture = MakeRegistered<StreamedTextureTestObject>();
        texture->m_Values.push_back(local - 2);
        writer.AddObject(*texture, local);
        written.push_back(texture);
    }
    const std::string path = PathIn("uploads");
    ASSERT_TRUE(writer.WriteToFile(path)) << writer.GetError();
    for (Object* object : written)
        DestroySingleObject(object);
    std::vector<int> ids;
    for (int local = 1; local <= 3; ++local)
        ids.push_back(m_Persistent->GetInstanceIDFromPathAndFileID(path, local));

    TimeSliceAwakeFromLoadQueue queue;
    LoadProgress progress;
    progress.callbacks.push_back(LoadProgress::CallbackData{ &AddToTimeSliceAwakeFromLoadQueueProgressCallback, &queue });
    m_Persistent->LoadObjectsThreaded(ids.data(), 3, progress);
    EXPECT_TRUE(queue.GetObjectQueue().IsEmpty()) << "records are no asset without dependencies: they wait for the load's end";
    EXPECT_EQ(2 * sizeof(TimeSliceAwakeFromLoadQueue::AsyncUploadRecord), queue.GetAsyncUploadQueue().GetSize());

    EXPECT_FALSE(queue.IntegrateTimeSliced(0));
    EXPECT_EQ(0, AwakeCount()) << "budget 0 wakes nothing";

    EXPECT_FALSE(queue.IntegrateTimeSliced(1000));
    EXPECT_EQ(0, AwakeCount()) << "the unfinished upload in front holds the finished one behind it";

    device.SyncAsyncResourceUpload(0, pending, 4);
    EXPECT_TRUE(queue.IntegrateTimeSliced(1000));
    EXPECT_EQ(2, AwakeCount());
    EXPECT_NE(nullptr, Object::IDToPointer(ids[1]));
    EXPECT_NE(nullptr, Object::IDToPointer(ids[2]));
    EXPECT_EQ(nullptr, Object::IDToPointer(ids[0])) << "still in the activation queue";

    ExtractTimeSliceAwakeFromLoadQueue(queue);
    EXPECT_TRUE(queue.IntegrateTimeSliced(1000));
    EXPECT_NE(nullptr, Object::IDToPointer(ids[0]));
    EXPECT_EQ(3, AwakeCount());
}

TEST_F(LoadOperationTest, UnloadUnusedAssets_HoldsTheLoadingThreadUntilTheMainThreadCollected)
{
    LogCapture log;
    OperationLog operations;
    // A run-time asset nothing refers to: the collection destroys it.
    const int unusedID = Object::Produce(kPersistentTestObjectClassID, 0, kMemBaseObject, kCreateObjectDefault)->GetInstanceID();
    UnloadUnusedAssetsOperation* unload = CreateUnloadUnusedAssetsOperation(true);
    RecordingOperation* next = new RecordingOperation(operations, "next");
    GetPreloadManager().AddToQueue(next);

    GetPreloadManager().LaunchLoadingThreadIfNeeded(false);
    while (unload->GetStatus() != AsyncOperation::kPerformed)
        Thread::Sleep(0.0005);
    Thread::Sleep(0.05);
    EXPECT_EQ(AsyncOperation::kNotPerformed, next->GetStatus());
    EXPECT_NE(nullptr, Object::IDToPointer(unusedID)) << "the collection runs on the main thread";
    EXPECT_FALSE(log.Contains("unused Assets to reduce memory usage"));

    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    EXPECT_TRUE(unload->IsDone());
    EXPECT_EQ(1.0F, unload->GetProgress());
    EXPECT_EQ(nullptr, Object::IDToPointer(unusedID));
    EXPECT_EQ(1u, log.Count("unused Assets to reduce memory usage. Loaded Objects now:")) << log.Text();
    EXPECT_TRUE(next->IsDone());
    unload->Release();
    next->Release();
}
}
