#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"

#include <gtest/gtest.h>

#include <map>
#include <new>

#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"
#include "Runtime/GfxDevice/VertexFormatService.h"
#include "Runtime/Utilities/LogRepeatingMessages.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    const unsigned kMeshVertexFormatPos = 1u << kShaderChannelVertex, kMeshVertexFormatNormal = 1u << kShaderChannelNormal, kMeshVertexFormatColor = 1u << kShaderChannelColor,
                   kMeshVertexFormatUV0 = 1u << kShaderChannelTexCoord0, kUV1 = 1u << kShaderChannelTexCoord1, kTangent = 1u << kShaderChannelTangent;

    // Keeps the layout of every declaration asked for and answers one pointer per layout.
    class DeclaringDevice : public RecordingGfxDevice
    {
    public:
        VertexDeclaration* GetVertexDeclaration(const VertexChannelsInfo& channels) override
        {
            last = channels;
            ++requests;
            auto it = declarations.emplace(channels, (VertexDeclaration*)(uintptr_t)(16 * (declarations.size() + 1))).first;
            return it->second;
        }
        VertexChannelsInfo last;
        int requests = 0;
        std::map<VertexChannelsInfo, VertexDeclaration*> declarations;
    };

    VertexChannelsInfo Layout(std::initializer_list<std::pair<int, ChannelInfo>> channels)
    {
        VertexChannelsInfo info;
        for (const auto& c : channels)
            info.channels[c.first] = c.second;
        return info;
    }
    ChannelInfo Float(uint8_t offset, uint8_t dimension, uint8_t stream = 0) { return ChannelInfo{ stream, offset, kChannelFormatFloat, dimension }; }

    class MeshVertexFormatTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            previous = GetUncheckedGfxDevice();
            SetGfxDevice(&device);
            savedDefaults = GetGraphicsCaps().defaultStreamChannelMask;
        }
        void TearDown() override
        {
            GetGraphicsCaps().defaultStreamChannelMask = savedDefaults;
            SetGfxDevice(previous);
        }
        DeclaringDevice device;
        GfxDevice* previous = nullptr;
        uint32_t savedDefaults = 0;
    };
}

TEST_F(MeshVertexFormatTest, IdenticalLayoutsShareOneFormat_AnyDifferentByteGivesAnother)
{
    MeshVertexFormatManager manager;
    const VertexChannelsInfo a = Layout({ { kShaderChannelVertex, Float(0, 3) }, { kShaderChannelTexCoord0, Float(12, 2) } });
    VertexChannelsInfo moved = a;
    moved.channels[kShaderChannelTexCoord0].offset = 16;
    MeshVertexFormat* first = manager.GetMeshVertexFormat(a);
    EXPECT_EQ(1u, first->GetID());
    EXPECT_EQ(kMeshVertexFormatPos | kMeshVertexFormatUV0, first->GetAvailableChannels());
    EXPECT_EQ(first, manager.GetMeshVertexFormat(Layout({ { kShaderChannelVertex, Float(0, 3) }, { kShaderChannelTexCoord0, Float(12, 2) } })));
    MeshVertexFormat* second = manager.GetMeshVertexFormat(moved);
    EXPECT_NE(first, second);
    EXPECT_EQ(2u, second->GetID());
    EXPECT_EQ(2u, manager.GetFormatCount());
    EXPECT_EQ(1, first->GetUsedStreamCount());
    EXPECT_EQ(1, manager.GetMeshVertexFormat(VertexChannelsInfo())->GetUsedStreamCount());
    EXPECT_EQ(3, manager.GetMeshVertexFormat(Layout({ { kShaderChannelVertex, Float(0, 3, 2) } }))->GetUsedStreamCount());

    // The default layout interleaves the mask's channels in one stream.
    const VertexChannelsInfo& defaults = manager.GetDefault(kMeshVertexFormatPos | kMeshVertexFormatColor)->GetChannels();
    EXPECT_EQ(kMeshVertexFormatPos | kMeshVertexFormatColor, defaults.GetChannelMask());
    EXPECT_EQ(0, defaults.channels[kShaderChannelColor].stream);
    EXPECT_EQ(manager.GetDefault(kMeshVertexFormatPos | kMeshVertexFormatColor), manager.GetDefault(kMeshVertexFormatPos | kMeshVertexFormatColor));
}

TEST_F(MeshVertexFormatTest, MissingTexCoordSetsReadTheHighestLowerSet_NeverAHigherOne)
{
    GetGraphicsCaps().defaultStreamChannelMask = kMeshVertexFormatColor;
    MeshVertexFormat onlySet0(1, Layout({ { kShaderChannelVertex, Float(0, 3) }, { kShaderChannelTexCoord0, Float(12, 2) } }));
    onlySet0.GetVertexDeclaration(kMeshVertexFormatPos | kMeshVertexFormatUV0 | kUV1);
    EXPECT_EQ(device.last.channels[kShaderChannelTexCoord0], device.last.channels[kShaderChannelTexCoord1]);
    EXPECT_EQ(12, device.last.channels[kShaderChannelTexCoord1].offset);

    // Set 0 remembered even when not wanted.
    onlySet0.GetVertexDeclaration(kMeshVertexFormatPos | kUV1);
    EXPECT_FALSE(device.last.channels[kShaderChannelTexCoord0].IsValid());
    EXPECT_EQ(12, device.last.channels[kShaderChannelTexCoord1].offset);

    MeshVertexFormat onlySet1(2, Layout({ { kShaderChannelVertex, Float(0, 3) }, { kShaderChannelTexCoord1, Float(12, 2) } }));
    onlySet1.GetVertexDeclaration(kMeshVertexFormatPos | kMeshVertexFormatUV0);
    EXPECT_FALSE(device.last.channels[kShaderChannelTexCoord0].IsValid());
}

TEST_F(MeshVertexFormatTest, MissingChannelsReadDefaultStreamsOnlyWhereTheDeviceSuppliesThem)
{
    const VertexChannelsInfo positions = Layout({ { kShaderChannelVertex, Float(0, 3) } });
    struct Case
    {
        unsigned defaults, wanted;
        int streams;  // after the mesh's one stream
        int normalStream, colorStream, tangentStream;  // -1: reads nothing
    } cases[] = {
        { kMeshVertexFormatColor, kMeshVertexFormatPos | kMeshVertexFormatColor, 2, -1, 1, -1 },
        { kMeshVertexFormatColor, kMeshVertexFormatPos | kMeshVertexFormatNormal, 1, -1, -1, -1 },
        { kMeshVertexFormatNormal | kMeshVertexFormatColor | kTangent, kMeshVertexFormatPos | kMeshVertexFormatNormal | kTangent, 2, 1, -1, 1 },
        { kMeshVertexFormatNormal | kMeshVertexFormatColor | kTangent, kMeshVertexFormatPos | kMeshVertexFormatColor | kMeshVertexFormatNormal, 3, 1, 2, -1 },  // numbered in channel order
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "defaults " << c.defaults << " wanted " << c.wanted);
        GetGraphicsCaps().defaultStreamChannelMask = c.defaults;
        MeshVertexFormat format(1, positions);
        format.GetVertexDeclaration(c.wanted);
        const VertexChannelsInfo declared = device.last;
        const int expected[3][2] = { { kShaderChannelNormal, c.normalStream }, { kShaderChannelColor, c.colorStream },
                                     { kShaderChannelTangent, c.tangentStream } };
        for (const auto& e : expected)
        {
            const ChannelInfo& r = declared.channels[e[0]];
            EXPECT_EQ(e[1] >= 0, r.IsValid()) << "channel " << e[0];
            if (e[1] < 0)
                continue;
            EXPECT_EQ(e[1], r.stream);
            EXPECT_EQ(kChannelFormatColor, r.format);
            EXPECT_EQ(4, r.dimension);
            EXPECT_EQ(e[0] == kShaderChannelTangent ? 4 : 0, r.offset);
        }

        MeshBuffers buffers;
        buffers.vertexStreamCount = 1;
        AddDefaultStreamsToMeshBuffers(device, buffers, 6, c.wanted, kMeshVertexFormatPos);
        EXPECT_EQ(c.streams, buffers.vertexStreamCount);
        for (int s = 1; s < buffers.vertexStreamCount; ++s)
            EXPECT_EQ(8u, buffers.vertexStreams[s].stride);
        // The stream the declaration numbers for a kind holds that kind's buffer.
        if (c.colorStream > 0)
            EXPECT_EQ(device.GetDefaultVertexBuffer(kDefaultVertexBufferColorPositionTexCoord, 6).buffer, buffers.vertexStreams[c.colorStream].buffer);
        if (c.normalStream > 0)
            EXPECT_EQ(device.GetDefaultVertexBuffer(kDefaultVertexBufferNormalTangent, 6).buffer, buffers.vertexStreams[c.normalStream].buffer);
    }
}

TEST_F(MeshVertexFormatTest, DeclarationsAreCachedPerMaskAndSecondFormat_SecondStreamsFollowTheFirst)
{
    GetGraphicsCaps().defaultStreamChannelMask = kMeshVertexFormatColor;
    MeshVertexFormat mesh(1, Layout({ { kShaderChannelVertex, Float(0, 3) }, { kShaderChannelNormal, Float(0, 3, 1) } }));
    MeshVertexFormat extra(7, Layout({ { kShaderChannelColor, ChannelInfo{ 0, 0, kChannelFormatColor, 4 } } }));
    VertexDeclaration* plain = mesh.GetVertexDeclaration(kMeshVertexFormatPos | kMeshVertexFormatColor);
    EXPECT_EQ(2, device.last.channels[kShaderChannelColor].stream);  // a default stream after the mesh's two
    VertexDeclaration* withExtra = mesh.GetVertexDeclaration(kMeshVertexFormatPos | kMeshVertexFormatColor, &extra);
    EXPECT_EQ(2, device.last.channels[kShaderChannelColor].stream);  // the extra mesh's own stream
    EXPECT_EQ(kChannelFormatColor, device.last.channels[kShaderChannelColor].format);
    EXPECT_EQ(2u, mesh.GetCachedDeclarationCount());
    EXPECT_EQ(2, device.requests);

    EXPECT_EQ(plain, mesh.GetVertexDeclaration(kMeshVertexFormatPos | kMeshVertexFormatColor));
    EXPECT_EQ(withExtra, mesh.GetVertexDeclaration(kMeshVertexFormatPos | kMeshVertexFormatColor, &extra));
    // Channels neither present nor supplied fall out of the key.
    EXPECT_EQ(plain, mesh.GetVertexDeclaration(kMeshVertexFormatPos | kMeshVertexFormatColor | kTangent));
    EXPECT_EQ(2, device.requests);
}

// A declaration belongs to the device that made it: after that device is
// gone, a new one (even at the same address) is asked again, never handed the
// old pointer.
TEST_F(MeshVertexFormatTest, DeclarationsOfADestroyedDeviceAreNeverReused)
{
    MeshVertexFormat mesh(1, Layout({ { kShaderChannelVertex, Float(0, 3) } }));
    mesh.GetVertexDeclaration(kMeshVertexFormatPos);
    for (int round = 0; round < 2; ++round)
    {
        alignas(DeclaringDevice) unsigned char storage[sizeof(DeclaringDevice)];
        DeclaringDevice* later = new (storage) DeclaringDevice;  // same address both rounds
        later->declarations.emplace(mesh.GetChannels(), (VertexDeclaration*)(uintptr_t)(0x1000 + round));
        SetGfxDevice(later);
        EXPECT_EQ((VertexDeclaration*)(uintptr_t)(0x1000 + round), mesh.GetVertexDeclaration(kMeshVertexFormatPos));
        EXPECT_EQ(1, later->requests);
        EXPECT_EQ(1u, mesh.GetCachedDeclarationCount());
        SetGfxDevice(&device);
        later->~DeclaringDevice();
    }
}

TEST_F(MeshVertexFormatTest, DefaultStreamsNeverGoPastTheFourthRecord)
{
    GetGraphicsCaps().defaultStreamChannelMask = kMeshVertexFormatNormal | kMeshVertexFormatColor;
    MeshVertexFormat fourStreams(1, Layout({ { kShaderChannelVertex, Float(0, 3) }, { kShaderChannelTexCoord0, Float(0, 2, 3) } }));
    fourStreams.GetVertexDeclaration(kMeshVertexFormatPos | kMeshVertexFormatNormal | kMeshVertexFormatColor | kMeshVertexFormatUV0);
    EXPECT_FALSE(device.last.channels[kShaderChannelNormal].IsValid());
    EXPECT_FALSE(device.last.channels[kShaderChannelColor].IsValid());

    MeshBuffers buffers;
    buffers.vertexStreamCount = 3;
    AddDefaultStreamsToMeshBuffers(device, buffers, 4, kMeshVertexFormatPos | kMeshVertexFormatNormal | kMeshVertexFormatColor, kMeshVertexFormatPos);
    EXPECT_EQ(4, buffers.vertexStreamCount);
    AddDefaultStreamsToMeshBuffers(device, buffers, 4, kMeshVertexFormatPos | kMeshVertexFormatNormal | kMeshVertexFormatColor, kMeshVertexFormatPos);
    EXPECT_EQ(4, buffers.vertexStreamCount);
}

TEST_F(MeshVertexFormatTest, AdditionalStreamsThatDoNotFitAreLeftOut_LoggedOnce)
{
    GetGraphicsCaps().defaultStreamChannelMask = 0;
    ClearRepeatingLogMessageState();
    MeshVertexFormat threeStreams(1, Layout({ { kShaderChannelVertex, Float(0, 3) }, { kShaderChannelNormal, Float(0, 3, 2) } }));
    MeshVertexFormat oneStream(2, Layout({ { kShaderChannelColor, ChannelInfo{ 0, 0, kChannelFormatColor, 4 } } }));
    MeshVertexFormat twoStreams(3, Layout({ { kShaderChannelColor, ChannelInfo{ 1, 0, kChannelFormatColor, 4 } } }));
    LogCapture log;
    EXPECT_EQ(&oneStream, FitAdditionalVertexFormat(threeStreams, &oneStream));
    threeStreams.GetVertexDeclaration(kMeshVertexFormatPos | kMeshVertexFormatColor, &oneStream);
    EXPECT_EQ(3, device.last.channels[kShaderChannelColor].stream);
    EXPECT_EQ("", log.Text());

    EXPECT_EQ(nullptr, FitAdditionalVertexFormat(threeStreams, &twoStreams));
    threeStreams.GetVertexDeclaration(kMeshVertexFormatPos | kMeshVertexFormatColor, &twoStreams);
    EXPECT_FALSE(device.last.channels[kShaderChannelColor].IsValid());
    EXPECT_EQ(1u, log.Count("drawing without them"));
    ClearRepeatingLogMessageState();
}

TEST_F(MeshVertexFormatTest, DeviceLayoutsGoThroughTheInstalledService)
{
    ASSERT_NE(nullptr, GetGfxVertexFormatService());
    GetGraphicsCaps().defaultStreamChannelMask = kMeshVertexFormatColor;
    LayoutVertexFormat layout(Layout({ { kShaderChannelVertex, Float(0, 3) }, { kShaderChannelTexCoord0, Float(12, 2) } }), true);
    layout.GetVertexDeclaration(device, kMeshVertexFormatPos | kMeshVertexFormatColor | kUV1);
    EXPECT_EQ(1, device.last.channels[kShaderChannelColor].stream);
    EXPECT_EQ(12, device.last.channels[kShaderChannelTexCoord1].offset);

    MeshBuffers buffers;
    buffers.vertexStreamCount = 1;
    DrawBuffersRange range;
    range.baseVertex = 2;
    range.vertexCount = 3;
    AddDefaultVertexStreams(device, buffers, range, kMeshVertexFormatPos | kMeshVertexFormatColor, kMeshVertexFormatPos);
    EXPECT_EQ(2, buffers.vertexStreamCount);
}
