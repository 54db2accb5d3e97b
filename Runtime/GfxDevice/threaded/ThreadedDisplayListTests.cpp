#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/threaded/ThreadedDisplayList.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GpuPrograms/SubProgram.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    using DadedoRoz::FastPropertyName;

    // A recording device that also keeps the prepared values of stage 0 of
    // every SetShadersThreadable, `valueSize` bytes of them.
    class ValueRecordingDevice : public RecordingGfxDevice
    {
    public:
        void SetShadersThreadable(GpuProgram** programs, const GpuProgramParameters** params, const unsigned char* const* values) override
        {
            RecordingGfxDevice::SetShadersThreadable(programs, params, values);
            if (values[0] != nullptr)
                shaderValues.emplace_back(values[0], values[0] + valueSize.load());
        }
        std::atomic<size_t> valueSize{ 0 };
        std::vector<std::vector<unsigned char>> shaderValues;
    };

    ValueRecordingDevice* s_ThreadedDisplayListReal = nullptr;
    GfxThreadableDevice* MakeValueRecordingDevice(GfxDeviceRenderer, bool)
    {
        s_ThreadedDisplayListReal = ZUVEV_NEW(ValueRecordingDevice, kMemGfxDevice)();
        return s_ThreadedDisplayListReal;
    }

    class ThreadedDisplayListTest : public ::testing::TestWithParam<unsigned>
    {
    protected:
        void SetUp() override { GfxDeviceWorker::SetRealDeviceMakerForTests(&MakeValueRecordingDevice); }
        void TearDown() override
        {
            for (GfxDisplayList* list : m_Lists)
                list->Release(kMemGfxDevice);
            SetGfxDevice(nullptr);
            if (m_Client != nullptr)
                ZUVEV_DELETE(m_Client, kMemGfxDevice);
            GfxDeviceWorker::SetRealDeviceMakerForTests(nullptr);
            SetRealGfxDevice(nullptr);
            SetGfxThreadingMode(kGfxThreadingModeDirect);
            s_ThreadedDisplayListReal = nullptr;
        }
        // The client, as the current device (display lists play on it).
        GfxDeviceClient& Make(unsigned flags)
        {
            m_Client = static_cast<GfxDeviceClient*>(CreateClientGfxDevice(kGfxRendererNone, flags));
            SetGfxDevice(m_Client);
            s_ThreadedDisplayListReal->ClearRecord();  // the fast states the client made at creation
            return *m_Client;
        }
        // Records `calls` into a list kept until the end of the test.
        template<typename Calls>
        GfxDisplayList* Record(const ShaderPropertySheet& properties, Calls calls)
        {
            EXPECT_TRUE(m_Client->BeginRecording());
            calls();
            GfxDisplayList* list = nullptr;
            EXPECT_TRUE(m_Client->EndRecording(&list, properties));
            if (list != nullptr)
                m_Lists.push_back(list);
            return list;
        }

        GfxDeviceClient* m_Client = nullptr;
        std::vector<GfxDisplayList*> m_Lists;
    };

    INSTANTIATE_TEST_SUITE_P(ThreadedAndNot, ThreadedDisplayListTest, ::testing::Values(GfxDeviceClient::kFlagThreaded, 0u),
                             [](const ::testing::TestParamInfo<unsigned>& info) { return info.param != 0 ? "Threaded" : "WithoutThread"; });

    // The operations the real device saw with their plain values.
    std::vector<std::string> ThreadedDisplayListJournal(const RecordingGfxDevice& device)
    {
        std::vector<std::string> journal;
        for (const RecordingGfxDevice::Call& call : device.GetCalls())
        {
            if (call.op == RecordingGfxDevice::kFinishRendering)
                continue;  // the tests' waits
            std::string line = RecordingGfxDevice::GetOpName(call.op);
            if (call.op == RecordingGfxDevice::kClear || call.op == RecordingGfxDevice::kSetViewMatrix || call.op == RecordingGfxDevice::kSetViewport)
                for (double value : call.args)
                    line += " " + std::to_string(value);
            journal.push_back(line);
        }
        return journal;
    }

    // A piece of a frame over objects made beforehand.
    struct Scene
    {
        explicit Scene(GfxDevice& device) : device(device)
        {
            GfxBlendState desc = ClientDeviceRenderStates::MakeFastBlendDesc(15);
            desc.srcBlend = 5;
            desc.dstBlend = 10;
            blend = device.CreateBlendState(desc);
            buffer = device.CreateVertexBuffer();
            const float vertices[9] = { 0, 0, 0, 1, 0, 0, 0, 1, 0 };
            device.UpdateBuffer(buffer, kGfxBufferModeDynamic, kGfxBufferLabelDefault, sizeof(vertices), vertices, 0);
            VertexChannelsInfo channels;
            channels.channels[kShaderChannelVertex].dimension = 3;
            declaration = device.GetVertexDeclaration(channels);
        }
        ~Scene() { device.DeleteBuffer(buffer); }
        void Draw()
        {
            device.Clear(7, ColorRGBAf(0.25F, 0.5F, 0.75F, 1.0F), 1.0F, 3);
            device.SetBlendState(blend);
            Matrix4x4f view;
            view[12] = 4.0F;
            device.SetViewMatrix(view);
            device.SetViewport(RectT<int>(1, 2, 30, 40));
            VertexStreamSource stream;
            stream.buffer = buffer;
            stream.stride = 12;
            DrawBuffersRange range;
            range.vertexCount = 3;
            device.DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, ChannelAssigns());
        }
        GfxDevice& device;
        DeviceBlendState* blend;
        GfxBuffer* buffer;
        VertexDeclaration* declaration;
    };

    // The journal from the first draw on: what a scene's set-up made is left out.
    std::vector<std::string> DrawnJournal(const RecordingGfxDevice& device)
    {
        std::vector<std::string> journal = ThreadedDisplayListJournal(device);
        const std::vector<std::string>::iterator first =
            std::find_if(journal.begin(), journal.end(), [](const std::string& line) { return line.rfind("Clear", 0) == 0; });
        return std::vector<std::string>(first, journal.end());
    }
}

TEST_P(ThreadedDisplayListTest, ListPlayedNTimes_GivesTheJournalOfTheCallsMadeNTimes)
{
    RecordingGfxDevice direct;
    {
        Scene scene(direct);
        for (int i = 0; i < 4; ++i)
            scene.Draw();
    }

    GfxDeviceClient& client = Make(GetParam());
    ShaderPropertySheet properties(kMemShader);
    {
        Scene scene(client);
        GfxDisplayList* list = Record(properties, [&] { scene.Draw(); });  // plays once
        ASSERT_NE(nullptr, list);
        for (int i = 0; i < 3; ++i)
            list->Call(properties);
        client.FinishRendering();
        ASSERT_EQ(4u, s_ThreadedDisplayListReal->GetDraws().size());
        EXPECT_EQ(1.0F, reinterpret_cast<const float*>(s_ThreadedDisplayListReal->GetDraws()[3].vertexBytes.data())[7]) << "the buffer made outside reached the draw";
    }
    client.FinishRendering();
    EXPECT_EQ(DrawnJournal(direct), DrawnJournal(*s_ThreadedDisplayListReal));
    EXPECT_EQ(0, client.GetWorker()->GetCallDepth());
}

namespace
{
    // A stage-0 program whose values come from the global sheet, the
    // built-in values and nowhere (at recording).
    struct PatchedProgram
    {
        PatchedProgram()
        {
            RecordingGfxDevice maker;
            maker.SetTestPrograms(true);
            GfxDevice* current = GetUncheckedGfxDevice();
            SetGfxDevice(&maker);
            subProgram.reset(new DadedoRoz::SubProgram(kShaderGpuProgramGLES, dynamic_array<unsigned char>(kMemShader), nullptr));
            subProgram->EnsureCompiled();
            SetGfxDevice(current);
            GpuProgramParameters& params = subProgram->GetParams();
            params.AddVectorParam(16, kShaderParamFloat, 4, "_Tint", -1, nullptr);
            params.AddVectorParam(32, kShaderParamFloat, 1, "_AddedLater", -1, nullptr);
            params.AddMatrixParam(48, kShaderParamFloat, "zuvev_MatrixV", 4, 4, -1, nullptr);
            params.MakeReady();
            programs[0] = subProgram.get();
        }
        ~PatchedProgram() { subProgram->DestroyGpuProgram(); }
        // What the stage's values are with these properties now.
        std::vector<unsigned char> Expected(const ShaderPropertySheet& properties) const
        {
            dynamic_array<unsigned char> values(kMemTempAlloc);
            subProgram->GetParams().PrepareValues(nullptr, &properties, values);
            return std::vector<unsigned char>(values.begin(), values.end());
        }
        std::unique_ptr<DadedoRoz::SubProgram> subProgram;
        DadedoRoz::SubProgram* programs[kShaderTypeCount] = {};
    };

    Matrix4x4f ThreadedDisplayListTranslation(float x)
    {
        Matrix4x4f m;
        m.SetIdentity();
        m[12] = x;
        return m;
    }
}

TEST_P(ThreadedDisplayListTest, PatchedValues_TakeTheSheetAndBuiltInValuesOfEachCall)
{
    GfxDeviceClient& client = Make(GetParam());
    PatchedProgram program;
    ShaderPropertySheet recorded(kMemShader);
    recorded.SetVector(FastPropertyName("_Tint"), Vector4f(1, 0, 0, 1));
    s_ThreadedDisplayListReal->valueSize = program.Expected(recorded).size();

    std::vector<std::vector<unsigned char>> expected;
    client.SetViewMatrix(ThreadedDisplayListTranslation(1.0F));
    expected.push_back(program.Expected(recorded));
    GfxDisplayList* list = Record(recorded, [&] { client.SetShadersMainThread(program.programs, nullptr, &recorded); });
    ASSERT_NE(nullptr, list);

    // Two calls queued in one frame with two sheets of the recorded layout,
    // the second with a value that was missing when recording.
    ShaderPropertySheet green(kMemShader), blue(kMemShader);
    green.CopyFrom(recorded);
    green.SetVector(FastPropertyName("_Tint"), Vector4f(0, 1, 0, 1));
    blue.CopyFrom(recorded);
    blue.SetVector(FastPropertyName("_Tint"), Vector4f(0, 0, 1, 1));
    blue.SetFloat(FastPropertyName("_AddedLater"), 7.0F);
    client.SetViewMatrix(ThreadedDisplayListTranslation(2.0F));
    expected.push_back(program.Expected(green));
    list->Call(green);
    client.SetViewMatrix(ThreadedDisplayListTranslation(3.0F));
    expected.push_back(program.Expected(blue));
    list->Call(blue);
    client.FinishRendering();

    ASSERT_EQ(3u, s_ThreadedDisplayListReal->shaderValues.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(expected[i], s_ThreadedDisplayListReal->shaderValues[i]) << "call " << i;
    EXPECT_NE(expected[1], expected[2]) << "the fixture must change the values";
    const GfxPatchInfo& patches = static_cast<ThreadedDisplayList*>(list)->GetPatchInfo();
    EXPECT_EQ(2u, patches.patches[GfxPatchInfo::kVector].size()) << "the tint and the test program's own vector, found nowhere";
    EXPECT_EQ(1u, patches.patches[GfxPatchInfo::kFloat].size());
    EXPECT_EQ(1u, patches.patches[GfxPatchInfo::kMatrix].size());
}

TEST_P(ThreadedDisplayListTest, OneShotRecording_PlaysOnceAndGivesNoList)
{
    GfxDeviceClient& client = Make(GetParam());
    ShaderPropertySheet properties(kMemShader);
    PatchedProgram textured;
    textured.subProgram->GetParams().AddTextureParam(0, 0, "_NowhereTex", kTexDim2D, nullptr);
    const unsigned char texels[16] = {};
    struct Case
    {
        const char* what;
        std::function<void()> call;
    };
    const Case cases[] = {
        { "an upload",
          [&] { client.UploadTexture2D(77, kTexDim2D, texels, sizeof(texels), 2, 2, (TextureFormat)4, 1, 0, (TextureUsageMode)0, (TextureColorSpace)0); } },
        { "a name", [&] { client.SetTextureName(77, "ramp"); } },
        { "a texture found nowhere", [&] { client.SetShadersMainThread(textured.programs, nullptr, &properties); } },
    };
    int clears = 0;
    for (const Case& c : cases)
    {
        ASSERT_TRUE(client.BeginRecording());
        client.Clear(1, ColorRGBAf(0, 0, 0, 1), 1.0F, 0);
        c.call();
        GfxDisplayList* list = reinterpret_cast<GfxDisplayList*>(1);
        EXPECT_FALSE(client.EndRecording(&list, properties)) << c.what;
        EXPECT_EQ(nullptr, list) << c.what;
        client.FinishRendering();
        EXPECT_EQ(++clears, s_ThreadedDisplayListReal->GetCallCount(RecordingGfxDevice::kClear)) << c.what << " played once";
    }
    EXPECT_EQ(1, s_ThreadedDisplayListReal->GetCallCount(RecordingGfxDevice::kUploadTexture2D));
    // The next recording starts clean.
    EXPECT_NE(nullptr, Record(properties, [&] { client.Clear(1, ColorRGBAf(0, 0, 0, 1), 1.0F, 0); }));
}

TEST_P(ThreadedDisplayListTest, ListCalledInsideAnother_PlaysInOrderAndEveryReferenceIsDropped)
{
    GfxDeviceClient& client = Make(GetParam());
    ShaderPropertySheet properties(kMemShader);
    auto clear = [&](float red) { client.Clear(1, ColorRGBAf(red, 0, 0, 1), 1.0F, 0); };
    GfxDisplayList* inner = Record(properties, [&] { clear(0.5F); });
    GfxDisplayList* outer = Record(properties, [&] {
        clear(0.25F);
        inner->Call(properties);
        clear(0.75F);
    });
    ASSERT_NE(nullptr, outer);
    outer->Call(properties);
    client.Clear(1, ColorRGBAf(1, 0, 0, 1), 1.0F, 0);
    client.FinishRendering();

    std::vector<double> reds;
    for (const RecordingGfxDevice::Call& call : s_ThreadedDisplayListReal->GetCalls(RecordingGfxDevice::kClear))
        reds.push_back(call.args[1]);
    // The inner list's recording, the outer one's recording (which played
    // the inner list inside it), the outer list called, then the main stream.
    const std::vector<double> expected = { 0.5, 0.25, 0.5, 0.75, 0.25, 0.5, 0.75, 1.0 };
    EXPECT_EQ(expected, reds);
    EXPECT_EQ(0, client.GetWorker()->GetCallDepth());
    EXPECT_EQ(2, inner->GetRefCount()) << "its owner's and the outer list's";
    EXPECT_EQ(1, outer->GetRefCount());

    // Released by its owner while a call is still queued: played, then freed.
    GfxDisplayList* queued = outer;
    m_Lists.erase(std::find(m_Lists.begin(), m_Lists.end(), outer));
    queued->Call(properties);
    queued->Release(kMemGfxDevice);
    client.FinishRendering();
    EXPECT_EQ(expected.size() + 3, s_ThreadedDisplayListReal->GetCalls(RecordingGfxDevice::kClear).size());
    EXPECT_EQ(1, inner->GetRefCount()) << "the outer list gave its reference back when it went";
}

TEST_P(ThreadedDisplayListTest, ListsNestedDeeperThanTheWorkerPlays_AreRefusedWithAnError)
{
    GfxDeviceClient& client = Make(GetParam());
    ShaderPropertySheet properties(kMemShader);
    GfxDisplayList* list = Record(properties, [&] { client.Clear(1, ColorRGBAf(0, 0, 0, 1), 1.0F, 0); });
    for (int depth = 2; depth <= 4; ++depth)
        list = Record(properties, [&] { list->Call(properties); });
    client.FinishRendering();
    const int clears = s_ThreadedDisplayListReal->GetCallCount(RecordingGfxDevice::kClear);
    EXPECT_EQ(4, clears) << "each recording played once, four deep at most";

    LogCapture log;
    GfxDisplayList* tooDeep = Record(properties, [&] { list->Call(properties); });
    client.FinishRendering();
    EXPECT_EQ(1u, log.Count("Display lists nest deeper than the render thread plays; the list is skipped"));
    EXPECT_EQ(clears, s_ThreadedDisplayListReal->GetCallCount(RecordingGfxDevice::kClear));
    ASSERT_NE(nullptr, tooDeep);
    client.Clear(1, ColorRGBAf(0, 0, 0, 1), 1.0F, 0);
    client.FinishRendering();
    EXPECT_EQ(clears + 1, s_ThreadedDisplayListReal->GetCallCount(RecordingGfxDevice::kClear)) << "the stream stayed in step";
}

TEST(ThreadedDisplayList, SerializedCallWithoutPatches_WritesTheIdAndTheAlignedPointerOnly)
{
    // Threaded, without worker: what the client writes stays in its ring.
    GfxDeviceClient client(true, GfxDeviceClient::kFlagThreaded | GfxDeviceClient::kFlagNoRealDevice | GfxDeviceClient::kFlagNeverWait);
    SetGfxDevice(&client);
    ShaderPropertySheet properties(kMemShader);
    ASSERT_TRUE(client.BeginRecording());
    client.DisableScissor();
    GfxDisplayList* list = nullptr;
    ASSERT_TRUE(client.EndRecording(&list, properties));
    client.DisableScissor();  // 4 bytes: the next call's pointer needs padding
    list->Call(properties);
    client.InvalidateState();
    SetGfxDevice(nullptr);

    ThreadedStreamBuffer& stream = *client.GetCommandQueue();
    stream.WriteSubmitData();
    const char* start = static_cast<const char*>(stream.GetReadDataPointer(0, 1));
    struct Expected { size_t offset; uint64_t value; size_t size; };
    // At 0 the call from EndRecording, at 16 DisableScissor, at 20 the call
    // (its pointer at 24), at 32 the next command.
    const uint64_t pointer = (uint64_t)(uintptr_t)list;
    const Expected expected[] = { { 0, kGfxCmd_CallDisplayList, 4 }, { 8, pointer, 8 }, { 16, kGfxCmd_DisableScissor, 4 },
                                  { 20, kGfxCmd_CallDisplayList, 4 }, { 24, pointer, 8 }, { 32, kGfxCmd_InvalidateState, 4 } };
    for (const Expected& e : expected)
    {
        uint64_t value = 0;
        std::memcpy(&value, start + e.offset, e.size);
        EXPECT_EQ(e.value, value) << "at " << e.offset;
    }
    EXPECT_EQ(3, list->GetRefCount()) << "the owner's and one per queued call";
    list->Release(kMemGfxDevice);
    list->Release(kMemGfxDevice);
    list->Release(kMemGfxDevice);
}

namespace
{
    // A list over `size` zero bytes with the given patches.
    ThreadedDisplayList* MakeList(size_t size, const GfxPatchInfo& patches)
    {
        DisplayListContext context;
        context.patchInfo = patches;
        const std::vector<unsigned char> zeros(size, 0);
        return ZUVEV_NEW_ALIGNED(ThreadedDisplayList, kMemGfxDevice, 16)(zeros.data(), zeros.size(), context);
    }
    template<typename T> T At(const ThreadedDisplayList& list, size_t offset)
    {
        T value;
        std::memcpy(static_cast<void*>(&value), list.GetData() + offset, sizeof(T));
        return value;
    }
}

TEST(ThreadedDisplayList, Patches_ResolveBuiltInsOffsetsNamesAndDefaults)
{
    ShaderPropertySheet sheet(kMemShader);
    sheet.SetFloat(FastPropertyName("_Glow"), 2.5F);
    sheet.SetVector(FastPropertyName("_Tint"), Vector4f(1, 2, 3, 4));
    sheet.SetMatrix(FastPropertyName("_Bend"), ThreadedDisplayListTranslation(9.0F));
    sheet.SetTextureWithNoAuxiliaryProperties(FastPropertyName("_Ramp"), 42, kTexDim2D);
    sheet.SetComputeBuffer(FastPropertyName("_Counts"), 13);
    const int glow = sheet.FindFloatOffset(FastPropertyName("_Glow"));
    const int ramp = sheet.FindTextureOffset(FastPropertyName("_Ramp"));

    RecordingGfxDevice device;
    SetGfxDevice(&device);
    device.GetBuiltinParamValues().vectors[5] = Vector4f(6, 7, 8, 9);
    device.GetBuiltinParamValues().matrices[kShaderMatView] = ThreadedDisplayListTranslation(5.0F);
    const int builtinVector = (int)(0x40000000u | 5u);
    const int builtinMatrix = (int)(0x80000000u | (unsigned)kShaderMatView);

    GfxPatchInfo info;
    info.patches[GfxPatchInfo::kFloat] = {
        { glow, FastPropertyName("_Other").index, 0, 0, 0 },           // by offset, whatever the name
        { -1, FastPropertyName("_Glow").index, 4, 0, 0 },              // by name
        { -1, FastPropertyName("_NotThere").index, 8, 0, 0 },          // missing: 0
        { glow, builtinVector, 12, 0, 0 },                            // built-in: the sheet is not read
        { 1 << 20, FastPropertyName("_Glow").index, 16, 0, 0 },        // an offset the sheet does not hold
    };
    info.patches[GfxPatchInfo::kVector] = { { -1, FastPropertyName("_Tint").index, 20, 0, 0 }, { -1, builtinVector, 36, 0, 0 } };
    info.patches[GfxPatchInfo::kMatrix] = { { -1, FastPropertyName("_NotThere").index, 52, 0, 0 }, { -1, builtinMatrix, 116, 0, 0 },
                                            { -1, FastPropertyName("_Bend").index, 180, 0, 0 } };
    info.patches[GfxPatchInfo::kTexture] = { { ramp, FastPropertyName("_Ramp").index, 244, 3, 2 }, { -1, FastPropertyName("_Ramp").index, 256, 3, 2 } };
    info.patches[GfxPatchInfo::kBuffer] = { { -1, FastPropertyName("_Counts").index, 268, 0, 0 } };
    const size_t size = 272;

    ThreadedDisplayList* immediate = MakeList(size, info);
    ThreadedDisplayList::PatchableData patchable;
    patchable.m_Data.resize_initialized(size, 0);
    patchable.m_PatchInfo = info;
    patchable.PatchImmediate(sheet);

    // The same values through a stream, as the worker gets them.
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeGrowable, 0);
    patchable.WriteParameters(stream, sheet);
    EXPECT_EQ(patchable.GetParametersSize(), stream.GetCurrentSize());
    ThreadedStreamBuffer read;
    read.CreateReadOnly(stream.GetBuffer(), stream.GetCurrentSize());
    immediate->Patch(read);
    SetGfxDevice(nullptr);
    EXPECT_EQ(0, std::memcmp(patchable.m_Data.data(), immediate->GetData(), size)) << "streamed and immediate patching agree";

    const float floats[] = { 2.5F, 2.5F, 0.0F, 6.0F, 0.0F };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(floats[i], At<float>(*immediate, 4 * i)) << "float " << i;
    EXPECT_EQ(Vector4f(1, 2, 3, 4), At<Vector4f>(*immediate, 20));
    EXPECT_EQ(Vector4f(6, 7, 8, 9), At<Vector4f>(*immediate, 36));
    Matrix4x4f identity;
    identity.SetIdentity();
    EXPECT_EQ(0, std::memcmp(identity.GetPtr(), immediate->GetData() + 52, 64)) << "a missing matrix is the identity";
    EXPECT_EQ(5.0F, At<Matrix4x4f>(*immediate, 116)[12]);
    EXPECT_EQ(9.0F, At<Matrix4x4f>(*immediate, 180)[12]);
    const GfxTextureParam texture = At<GfxTextureParam>(*immediate, 244);
    EXPECT_EQ(42, (int)texture.textureID);
    EXPECT_EQ(3, texture.unit);
    EXPECT_EQ(2, texture.sampler);
    const GfxTextureParam none = At<GfxTextureParam>(*immediate, 256);
    EXPECT_EQ(0, (int)none.textureID) << "a texture without offset is not looked up";
    EXPECT_EQ(0, none.unit);
    EXPECT_EQ(0, none.sampler);
    EXPECT_EQ(13, At<ComputeBufferID>(*immediate, 268));
    immediate->Release(kMemGfxDevice);
}

namespace
{
    GfxThreadableDevice* MakePlainRecordingDevice(GfxDeviceRenderer, bool)
    {
        return ZUVEV_NEW(RecordingGfxDevice, kMemGfxDevice)();
    }
}

// The render thread reads another client's queue after kGfxCmd_SwitchCommandQueue
// and comes back to its own at kGfxCmd_ReleaseClientDevice, which releases
// that client's device.
TEST(ClientDeviceRelease, SwitchedQueue_IsReadUntilItsDeviceIsReleased_ThenTheMainQueueAgain)
{
    GfxDeviceWorker::ClearClientDeviceListsForTests();
    RecordingGfxDevice other, unknown;
    GfxDeviceWorker::ReserveClientDeviceForTests(&unknown);
    GfxDeviceWorker::ReserveClientDeviceForTests(&other);
    ReleaseClientDevice(&other);
    EXPECT_TRUE(GfxDeviceWorker::GetReleasedClientDevicesForTests().empty()) << "the main thread releases nothing";

    ThreadedStreamBuffer side(ThreadedStreamBuffer::kModeGrowable, 0);
    ThreadedCommandStream::WriteCommand(side, kGfxCmd_DisableScissor);
    ThreadedCommandStream::WriteCommand(side, kGfxCmd_ReleaseClientDevice);
    side.WriteValueType<GfxDevice*>(&other, 8);
    ThreadedStreamBuffer sideQueue;
    sideQueue.CreateReadOnly(side.GetBuffer(), side.GetCurrentSize());

    GfxDeviceWorker::SetRealDeviceMakerForTests(&MakePlainRecordingDevice);
    ThreadedStreamBuffer ring(ThreadedStreamBuffer::kModeThreaded, 1 << 16);
    GfxDeviceWorker* worker = CreateGfxDeviceWorker(4, &ring);
    RecordingGfxDevice* real = static_cast<RecordingGfxDevice*>(worker->Startup(kGfxRendererNone, true, false));
    ASSERT_NE(nullptr, real);
    ThreadedCommandStream::WriteCommand(ring, kGfxCmd_SwitchCommandQueue);
    ring.WriteValueType<ThreadedStreamBuffer*>(nullptr, 8);  // null: stays
    ThreadedCommandStream::WriteCommand(ring, kGfxCmd_SwitchCommandQueue);
    ring.WriteValueType<ThreadedStreamBuffer*>(&sideQueue, 8);
    ThreadedCommandStream::WriteCommand(ring, kGfxCmd_SetWireframe);
    ring.WriteValueType<uint32_t>(1);
    ThreadedCommandStream::WriteCommand(ring, kGfxCmd_FinishRendering);
    ring.WriteSubmitData();
    worker->WaitForSignal();
    EXPECT_EQ(std::vector<GfxDevice*>{ &other }, GfxDeviceWorker::GetReleasedClientDevicesForTests());
    EXPECT_EQ(std::vector<GfxDevice*>{ &unknown }, GfxDeviceWorker::GetReservedClientDevicesForTests());

    // Released again, or never reserved: nothing changes.
    ThreadedCommandStream::WriteCommand(ring, kGfxCmd_ReleaseClientDevice);
    ring.WriteValueType<GfxDevice*>(&other, 8);
    ThreadedCommandStream::WriteCommand(ring, kGfxCmd_Quit);
    ring.WriteSubmitData();
    worker->WaitForSignal();
    EXPECT_EQ(std::vector<GfxDevice*>{ &other }, GfxDeviceWorker::GetReleasedClientDevicesForTests());
    EXPECT_EQ(std::vector<GfxDevice*>{ &unknown }, GfxDeviceWorker::GetReservedClientDevicesForTests());
    std::vector<std::string> journal;
    for (const RecordingGfxDevice::Call& call : real->GetCalls())
        journal.push_back(RecordingGfxDevice::GetOpName(call.op));
    const std::vector<std::string> expected = { "DisableScissor", "SetWireframe", "FinishRendering" };
    EXPECT_EQ(expected, journal) << "the side queue, then the main queue again";

    ZUVEV_DELETE(worker, kMemGfxThread);
    GfxDeviceWorker::SetRealDeviceMakerForTests(nullptr);
    SetRealGfxDevice(nullptr);
    GfxDeviceWorker::ClearClientDeviceListsForTests();
}

TEST_P(ThreadedDisplayListTest, SynchronousCallsWhileRecording_AreAnsweredAtOnceAndNotRecorded)
{
    GfxDeviceClient& client = Make(GetParam());
    ShaderPropertySheet properties(kMemShader);
    unsigned char pixel[4] = {};
    GfxDisplayList* list = Record(properties, [&] {
        client.Clear(1, ColorRGBAf(0, 0, 0, 1), 1.0F, 0);
        client.FinishRendering();  // waits for the worker: must not wait for the recording
        EXPECT_EQ(1, s_ThreadedDisplayListReal->GetCallCount(RecordingGfxDevice::kFinishRendering));
        EXPECT_EQ(0, s_ThreadedDisplayListReal->GetCallCount(RecordingGfxDevice::kClear)) << "the recorded clear waits for the list";
        client.CaptureScreenshot(0, 0, 1, 1, pixel);
        EXPECT_EQ(1, s_ThreadedDisplayListReal->GetCallCount(RecordingGfxDevice::kCaptureScreenshot));
        client.WaitOnCPUFence(client.InsertCPUFence());
    });
    ASSERT_NE(nullptr, list);
    list->Call(properties);
    client.FinishRendering();
    EXPECT_EQ(2, s_ThreadedDisplayListReal->GetCallCount(RecordingGfxDevice::kClear));
    EXPECT_EQ(2, s_ThreadedDisplayListReal->GetCallCount(RecordingGfxDevice::kFinishRendering));
    EXPECT_EQ(1, s_ThreadedDisplayListReal->GetCallCount(RecordingGfxDevice::kCaptureScreenshot));
}
