#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Interfaces/NativePlugins.h"

namespace
{
std::vector<std::string> gCalls;

class RecordingDevice : public GfxDeviceNull
{
public:
    void BeforePluginRender() override { gCalls.push_back("before"); }
    void AfterPluginRender() override { gCalls.push_back("after"); }
};

void RecordRenderEvent(int eventID)
{
    gCalls.push_back("event " + std::to_string(eventID));
}
}

TEST(ModuleInterfaces, WithNoModuleRegistered_EveryGetterAnswersNull)
{
    const void* answers[] = {
        GetIPhysics(), GetRaycastInterface(), GetIPhysics2D(), GetIAudio(), GetIAnimation(),
        GetIAnimationStateNetworkProvider(), TextRendering::GetITextRendering(), GetIIMGUI(), GetIParticleSystem(),
        GetIRazeradov(), GetIApplication(), GetITerrainManager(), GetIUmbra(), GetIClusterRenderer(), GetIVRDevice(),
    };
    for (size_t i = 0; i < sizeof(answers) / sizeof(answers[0]); ++i)
        EXPECT_EQ(nullptr, answers[i]) << "getter " << i;
}

TEST(IRaycast, IntersectAny_TestsTheSegmentsBoxWithFacesIncluded)
{
    const Vector3f point(1.0F, 1.0F, 1.0F);
    const AABB touching(Vector3f(0.5F, 0.5F, 0.5F), Vector3f(0.5F, 0.5F, 0.5F));  // its corner is the point
    const AABB apart(Vector3f(3.0F, 0.0F, 0.0F), Vector3f(0.5F, 0.5F, 0.5F));
    const AABB boxes[] = {apart, touching};
    EXPECT_TRUE(IRaycast::IntersectAny(BatchedRaycast(0, point, point), boxes, 2)) << "a segment of length 0";
    EXPECT_FALSE(IRaycast::IntersectAny(BatchedRaycast(0, point, point), boxes, 1));
    EXPECT_FALSE(IRaycast::IntersectAny(BatchedRaycast(0, point, point), boxes, 0));
    // A slanted segment whose box only touches the face of the far box.
    EXPECT_TRUE(IRaycast::IntersectAny(BatchedRaycast(0, Vector3f(2.5F, -2.0F, 0.0F), Vector3f(2.0F, 2.0F, 0.0F)), boxes, 1));
}

TEST(IRaycast, ComputeBatchAABB_EnclosesEveryEndAndIsInvertedWhenEmpty)
{
    dynamic_array<BatchedRaycast> batch(kMemTempAlloc);
    const MinMaxAABB empty = IRaycast::ComputeBatchAABB(batch);
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_TRUE(std::isinf(empty.GetMin()[axis]) && empty.GetMin()[axis] > 0);
        EXPECT_TRUE(std::isinf(empty.GetMax()[axis]) && empty.GetMax()[axis] < 0);
    }
    batch.push_back(BatchedRaycast(0, Vector3f(1, 2, 3), Vector3f(-1, 5, 0)));
    batch.push_back(BatchedRaycast(1, Vector3f(4, -2, 1), Vector3f(0, 0, 7)));
    const MinMaxAABB box = IRaycast::ComputeBatchAABB(batch);
    EXPECT_EQ(Vector3f(-1, -2, 0), box.GetMin());
    EXPECT_EQ(Vector3f(4, 5, 7), box.GetMax());
}

TEST(NativePlugins, RenderMarker_CallsEachPluginBetweenTheDeviceHooksAndNothingWithoutDevice)
{
    gCalls.clear();
    ASSERT_EQ(0, PluginsGetCount());
    PluginsRenderMarker(1);
    RecordingDevice device;
    SetGfxDevice(&device);
    PluginsRenderMarker(2);
    EXPECT_TRUE(gCalls.empty()) << "an empty registry calls neither hook";

    ZuvevPluginRecord silent;
    ZuvevPluginRecord rendering;
    rendering.renderEvent = &RecordRenderEvent;
    GetPluginRegistry()->push_back(silent);
    GetPluginRegistry()->push_back(rendering);
    PluginsRenderMarker(3);
    device.InsertCustomMarker(5);
    SetGfxDevice(nullptr);
    PluginsRenderMarker(4);
    GetPluginRegistry()->clear();
    EXPECT_EQ((std::vector<std::string>{"before", "event 3", "after", "before", "event 5", "after"}), gCalls)
        << "the device's custom marker reaches the plug-ins";
}

TEST(NativePlugins, AudioEffectDefinitions_OutsideTheRegistryAnswerZero)
{
    ZuvevAudioEffectDefinition** definitions = nullptr;
    EXPECT_EQ(0, GetAudioEffectDefinitions(PluginsGetCount(), &definitions));
    EXPECT_EQ(0, GetAudioEffectDefinitions(-1, &definitions));
    EXPECT_EQ("", GetPluginPathNameContainer()->Get("anything"));
}
