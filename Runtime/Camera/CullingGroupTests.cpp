#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/Camera/Culling/CullingParameters.h"
#include "Runtime/Camera/Culling/CullingTestSupport.h"
#include "Runtime/Camera/CullingGroup.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Camera/Camera.h"

namespace
{
    // Keeps every batch it is handed, as "index:previous>current" strings.
    class RecordingGroup : public CullingGroup
    {
    public:
        void SendEvents(const CullingGroupEvent* events, int count) override
        {
            std::vector<std::string> batch;
            for (int i = 0; i < count; ++i)
                batch.push_back(std::to_string(events[i].index) + ":" + std::to_string(events[i].prevState) + ">" + std::to_string(events[i].thisState));
            batches.push_back(batch);
            // The hook may destroy this group (and with it onSend): run a copy,
            // and touch nothing after it.
            if (std::function<void()> hook = onSend)
                hook();
        }
        std::vector<std::vector<std::string>> batches;
        std::function<void()> onSend;
    };

    // The job system with the given number of workers.
    class CullingGroupTest : public ::testing::TestWithParam<int>
    {
    protected:
        void SetUp() override
        {
            EnsureAllClassesRegistered();
            systeminfo::SetProcessorCountOverride(GetParam() + 1);
            CreateJobSystem();
            eye = CreateObjectFromCode<Camera>();
            other = CreateObjectFromCode<Camera>();
            SetPerspectiveCullingPlanes(view, 60.0F, 1.0F, 0.3F, 100.0F);
        }
        void TearDown() override
        {
            DestroySingleObject(eye);
            DestroySingleObject(other);
            DestroyJobSystem();
            systeminfo::SetProcessorCountOverride(0);
        }
        void Cull(const Camera& camera) { GetCullingGroupManagerPtr()->CullAndSendEvents(view, camera, nullptr, JobFence()); }

        Camera* eye = nullptr;
        Camera* other = nullptr;
        SceneCullingParameters view;  // from the origin down -z, far 100
    };

    typedef std::vector<std::string> Batch;
    const Batch kNone;
}

TEST_P(CullingGroupTest, Events_FollowVisibilityBandsTargetCameraAndClamp)
{
    // Visibility only.
    RecordingGroup plain;
    plain.SetTargetCamera(eye);
    Vector4f plainSpheres[2] = { Vector4f(0, 0, -50, 1), Vector4f(0, 0, 50, 1) };
    plain.SetBoundingSpheres(plainSpheres, 2);

    // Three bands (5, 10, 20), clamped beyond the last.
    RecordingGroup banded;
    banded.SetTargetCamera(eye);
    const float bands[3] = { 5, 10, 20 };
    banded.SetDistanceBands(bands, 3);
    banded.SetReferencePoint(Vector3f(0, 0, 0));
    Vector4f spheres[3] = { Vector4f(0, 0, -7, 0), Vector4f(0, 0, -3, 0), Vector4f(0, 0, -60, 0) };
    banded.SetBoundingSpheres(spheres, 3);

    Cull(*eye);
    EXPECT_EQ((std::vector<Batch>{ { "0:0>128" }, kNone }), plain.batches);
    // Sphere 2 is beyond the third band: never visible, so only its band changed.
    EXPECT_EQ((std::vector<Batch>{ { "0:0>129", "1:0>128" }, { "2:0>3" } }), banded.batches);

    // Visible, entering band 2; becoming invisible; unchanged: empty batches still sent.
    plain.batches.clear();
    banded.batches.clear();
    spheres[0] = Vector4f(0, 0, -15, 0);
    spheres[1] = Vector4f(0, 0, 3, 0);
    Cull(*eye);
    EXPECT_EQ((std::vector<Batch>{ kNone, kNone }), plain.batches);
    EXPECT_EQ((std::vector<Batch>{ { "0:129>130" }, { "1:128>0" } }), banded.batches);
    EXPECT_EQ(0x82, banded.GetState(0));

    // Another camera's cull clears the visible bits and sends nothing.
    plain.batches.clear();
    banded.batches.clear();
    Cull(*other);
    EXPECT_TRUE(plain.batches.empty());
    EXPECT_TRUE(banded.batches.empty());
    EXPECT_EQ(0x00, plain.GetState(0));
    EXPECT_EQ(0x02, banded.GetState(0));
    EXPECT_EQ(0x80, plain.GetPreviousState(0));

    // Keeping spheres beyond the last band lets sphere 2 be seen.
    banded.SetKeepBeyondLastBand(true);
    Cull(*eye);
    EXPECT_EQ((std::vector<Batch>{ { "2:3>131" }, kNone }), banded.batches);
}

TEST_P(CullingGroupTest, Bands_AreMeasuredFromTheReferenceTransformWhileItExists)
{
    RecordingGroup group;
    group.SetTargetCamera(eye);
    const float bands[2] = { 5, 30 };
    group.SetDistanceBands(bands, 2);
    group.SetReferencePoint(Vector3f(0, 0, 0));
    Vector4f sphere(0, 0, -20, 0);
    group.SetBoundingSpheres(&sphere, 1);
    Transform* anchor = CreateObjectFromCode<Transform>();
    anchor->SetPosition(Vector3f(0, 0, -18));
    group.SetReferenceTransform(anchor);
    Cull(*eye);
    EXPECT_EQ(0x80, group.GetState(0));
    DestroySingleObject(anchor);
    Cull(*eye);
    EXPECT_EQ(0x81, group.GetState(0));
}

namespace
{
    // The expected state of one sphere, from the planes and bands directly.
    uint8_t ExpectedState(const CullingParameters& view, const Vector4f& s, const std::vector<float>& bands, const Vector3f& reference, bool clamp)
    {
        bool visible = true;
        for (int p = 0; p < view.cullingPlaneCount; ++p)
            visible = visible && view.cullingPlanes[p].GetDistanceToPoint(Vector3f(s.x, s.y, s.z)) >= -s.w;
        int band = 0;
        const Vector3f d = Vector3f(s.x, s.y, s.z) - reference;
        for (float b : bands)
            band += b * b < Dot(d, d) - s.w * s.w ? 1 : 0;
        if (clamp && band >= (int)bands.size() && !bands.empty())
            visible = false;
        return (uint8_t)(band | (visible ? 0x80 : 0));
    }
}

TEST_P(CullingGroupTest, StatesOfGroupsSplitOverJobsWithRemainders_MatchAPlainComputation)
{
    // Sizes that cut groups across jobs and leave remainders of 1 to 3.
    const int sizes[] = { 1, 2, 3, 5, 257, 0, 1030, 6, 511, 7 };
    const std::vector<float> bands = { 4, 9, 30 };
    std::vector<std::vector<Vector4f>> spheres;
    std::vector<RecordingGroup*> groups;
    uint32_t seed = 12345;
    auto next = [&seed] { seed = seed * 1664525u + 1013904223u; return (float)(seed >> 8) / (float)(1u << 24); };
    for (int g = 0; g < (int)(sizeof(sizes) / sizeof(sizes[0])); ++g)
    {
        std::vector<Vector4f> s;
        for (int i = 0; i < sizes[g]; ++i)
            s.push_back(Vector4f(next() * 80 - 40, next() * 80 - 40, next() * 160 - 110, next() * 3));
        spheres.push_back(s);
    }
    for (int g = 0; g < (int)spheres.size(); ++g)
    {
        RecordingGroup* group = new RecordingGroup;
        group->SetTargetCamera(eye);
        group->SetBoundingSpheres(spheres[g].data(), (int)spheres[g].size());
        if (g % 3 != 0)
            group->SetDistanceBands(bands.data(), (int)bands.size());
        group->SetKeepBeyondLastBand(g % 2 == 0);
        group->SetReferencePoint(Vector3f(1, 2, -3));
        groups.push_back(group);
    }
    Cull(*eye);
    int checked = 0;
    for (int g = 0; g < (int)groups.size(); ++g)
    {
        const std::vector<float> used = g % 3 != 0 ? bands : std::vector<float>();
        for (int i = 0; i < (int)spheres[g].size(); ++i, ++checked)
            ASSERT_EQ(ExpectedState(view, spheres[g][i], used, Vector3f(1, 2, -3), g % 2 != 0), groups[g]->GetState(i)) << "group " << g << " sphere " << i;
    }
    EXPECT_EQ(1822, checked);
    for (RecordingGroup* group : groups)
        delete group;
}

TEST_P(CullingGroupTest, RemovingAGroupMovesTheLastIntoItsSlot)
{
    CullingGroupManager& manager = *GetCullingGroupManagerPtr();
    const int before = manager.GetCullingGroupCount();
    RecordingGroup* a = new RecordingGroup;
    RecordingGroup* b = new RecordingGroup;
    RecordingGroup* c = new RecordingGroup;
    EXPECT_EQ(before + 3, manager.GetCullingGroupCount());
    delete a;
    EXPECT_EQ(before + 2, manager.GetCullingGroupCount());
    EXPECT_EQ(before, c->GetManagerIndex());
    EXPECT_EQ(c, manager.GetCullingGroup(before));
    EXPECT_EQ(before + 1, b->GetManagerIndex());
    delete b;
    delete c;
    EXPECT_EQ(before, manager.GetCullingGroupCount());
}

TEST_P(CullingGroupTest, AListenerThatDestroysOrMakesGroups_LeavesEveryOtherGroupNotifiedOnce)
{
    // Each group has one sphere coming into view.
    Vector4f sphere(0, 0, -10, 1);
    auto make = [&] {
        RecordingGroup* group = new RecordingGroup;
        group->SetTargetCamera(eye);
        group->SetBoundingSpheres(&sphere, 1);
        return group;
    };
    RecordingGroup* first = make();
    RecordingGroup* second = make();
    RecordingGroup* third = make();
    RecordingGroup* last = make();
    RecordingGroup* made = nullptr;
    // In its visible step the first group destroys itself and the third
    // (the last moves into the first's slot, then into the third's) and makes one.
    first->onSend = [&] {
        delete third;
        third = nullptr;
        made = make();
        delete first;
        first = nullptr;
    };
    Cull(*eye);
    EXPECT_EQ(nullptr, first);
    EXPECT_EQ((std::vector<Batch>{ { "0:0>128" }, kNone }), second->batches);
    EXPECT_EQ((std::vector<Batch>{ { "0:0>128" }, kNone }), last->batches);
    ASSERT_NE(nullptr, made);
    EXPECT_TRUE(made->batches.empty());

    // The new group reports from the next cull.
    Cull(*eye);
    EXPECT_EQ((std::vector<Batch>{ { "0:0>128" }, kNone }), made->batches);
    EXPECT_EQ(4u, second->batches.size());
    delete second;
    delete last;
    delete made;
}

INSTANTIATE_TEST_SUITE_P(Workers, CullingGroupTest, ::testing::Values(0, 1, 7));
