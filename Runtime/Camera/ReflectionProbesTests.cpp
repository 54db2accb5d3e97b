#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/ProbeRenderer.h"
#include "Runtime/Camera/ReflectionProbes.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Image/ImagePixels.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2DTestFixture.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    // What the probe renderer steps were asked to do, in order.
    std::vector<std::string> s_StepLog;

    void RecordRender(ProbeRenderer&, ReflectionProbe*, int faceMask, bool) { s_StepLog.push_back("render " + std::to_string(faceMask)); }
    void RecordConvolve(ProbeRenderer&, bool, int, unsigned startMip, unsigned, bool finalPass)
    {
        s_StepLog.push_back(finalPass ? "blur mips from " + std::to_string(startMip) : "blur faces");
    }
    void RecordCopy(RenderTexture&, RenderTexture&) { s_StepLog.push_back("copy"); }

    AABB Box(const Vector3f& center, const Vector3f& extents) { return AABB(center, extents); }

    class ReflectionProbesTest : public Texture2DOnRecordingDeviceTest
    {
    protected:
        void SetUp() override
        {
            Texture2DOnRecordingDeviceTest::SetUp();
            ReflectionProbes::CleanupClass();
            ReflectionProbes::InitializeClass();
            m_SavedSteps = GetProbeRendererSteps();
            ProbeRendererSteps steps;
            steps.render = &RecordRender;
            steps.convolve = &RecordConvolve;
            steps.copy = &RecordCopy;
            SetProbeRendererSteps(steps);
            s_StepLog.clear();

            m_Quality = CreateObjectFromCode<QualitySettings>();
            SetManagerPtrInContext(ManagerContext::kQualitySettings, m_Quality);
            SetRealtimeProbes(true);
            m_Time = CreateObjectFromCode<TimeManager>();
            SetManagerPtrInContext(ManagerContext::kTimeManager, m_Time);
        }
        void TearDown() override
        {
            m_Probes.clear();
            ReflectionProbes::CleanupClass();
            for (int id : m_Objects)
                if (Object* object = Object::IDToPointer(id))
                    DestroyObjectHighLevel(object);
            SetProbeRendererSteps(m_SavedSteps);
            SetManagerPtrInContext(ManagerContext::kTimeManager, nullptr);
            SetManagerPtrInContext(ManagerContext::kQualitySettings, nullptr);
            DestroySingleObject(m_Time);
            DestroySingleObject(m_Quality);
            Texture2DOnRecordingDeviceTest::TearDown();
        }

        void SetRealtimeProbes(bool on)
        {
            std::vector<QualitySettings::QualitySetting> levels = m_Quality->GetQualitySettings();
            for (QualitySettings::QualitySetting& level : levels)
                level.realtimeReflectionProbes = on;
            m_Quality->SetQualitySettings(levels, m_Quality->GetCurrentIndex());
        }

        Transform& MakeTransform(const Vector3f& position)
        {
            Zuvev::GameObject& gameObject = CreateGameObjectWithHideFlags("Probe", true, 0, "Transform", nullptr);
            m_Objects.push_back(gameObject.GetInstanceID());
            Transform& transform = *gameObject.QueryComponent<Transform>();
            transform.SetPosition(position);
            return transform;
        }

        // A registered cube probe whose box has the given centre and size.
        ReflectionProbe& AddProbe(const Vector3f& center, const Vector3f& size, int importance = 1, bool boxProjection = false)
        {
            m_Probes.push_back(std::make_unique<ReflectionProbe>());
            ReflectionProbe& probe = *m_Probes.back();
            probe.m_Transform = &MakeTransform(center);
            probe.m_BoxSize = size;
            probe.m_Importance = importance;
            probe.m_BoxProjection = boxProjection;
            GetReflectionProbes().AddProbe(probe);
            return probe;
        }

        // Updates frames until the probe shows a realtime result; the count.
        int FramesUntilPresented(ReflectionProbe& probe, int limit = 20)
        {
            for (int frame = 1; frame <= limit; ++frame)
            {
                m_Time->Update();
                GetReflectionProbes().Update();
                if (probe.m_RealtimeResultValid)
                    return frame;
            }
            return -1;
        }

        ReflectionSample Lookup(const AABB& bounds, int usage)
        {
            ReflectionSample sample;
            GetReflectionProbes().UpdateSampleData();
            GetReflectionProbes().GetSample(bounds, nullptr, usage, sample);
            return sample;
        }

        QualitySettings* m_Quality = nullptr;
        TimeManager* m_Time = nullptr;
        std::vector<std::unique_ptr<ReflectionProbe>> m_Probes;
        std::vector<int> m_Objects;
        ProbeRendererSteps m_SavedSteps;
    };
}

TEST_F(ReflectionProbesTest, NoProbe_EveryRendererGetsTheDefaultSample_BlendZero)
{
    ReflectionProbes& manager = GetReflectionProbes();
    manager.Update();
    const ReflectionSample& defaults = manager.GetDefaultSample();
    for (const ReflectionSample::Probe& entry : defaults.probes)
    {
        EXPECT_EQ(builtintex::GetBlackCubeTextureID(), entry.textureID);
        EXPECT_TRUE(std::isinf(entry.box.GetExtent().x) && std::isinf(entry.box.GetExtent().z));
        EXPECT_EQ(0.0F, entry.boxProjection);
    }
    EXPECT_EQ(0.0F, defaults.blend);

    CountingRenderer renderer;
    for (int usage : { 0, 1, 2, 3 })
    {
        renderer.m_ReflectionProbeUsage = usage;
        ReflectionSample sample;
        sample.blend = 7.0F;
        GetReflectionSample(renderer, Box(Vector3f(3, 0, 0), Vector3f(1, 1, 1)), defaults, sample);
        EXPECT_EQ(0.0F, sample.blend) << "usage " << usage;
        EXPECT_EQ(defaults.probes[1].textureID, sample.probes[1].textureID);
    }
}

TEST_F(ReflectionProbesTest, CustomDefaultReflection_GivesItsTextureAndDecodeValues)
{
    Texture2D& custom = MakeTexture(4, 4);
    custom.SetUsageMode(2);
    GetReflectionProbes().SetDefaultTexture(&custom, 0.5F);
    const Vector4f expected = GetTextureDecodeValuesWithIntensity(2, 0, 0.5F);
    EXPECT_EQ(&custom, GetReflectionProbes().GetDefaultTexture());
    EXPECT_EQ(expected, GetReflectionProbes().CalculateHDRDecodeValuesForDefaultTexture());
    for (const ReflectionSample::Probe& entry : GetReflectionProbes().GetDefaultSample().probes)
    {
        EXPECT_EQ(custom.GetTextureID(), entry.textureID);
        EXPECT_EQ(expected, entry.hdrDecode);
    }
}

TEST_F(ReflectionProbesTest, OneProbeOverHalfTheBox_BlendsByUsage)
{
    // The renderer's 2 x 2 x 2 box from x = -1 to 1; the probe covers x >= 0.
    AddProbe(Vector3f(5, 0, 0), Vector3f(10, 10, 10));
    const AABB bounds = Box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    const struct Case
    {
        int usage;
        float blend;
    } kCases[] = { { 2, 0.5F }, { 1, 1.0F }, { 3, 1.0F } };
    for (const Case& c : kCases)
    {
        const ReflectionSample sample = Lookup(bounds, c.usage);
        EXPECT_FLOAT_EQ(c.blend, sample.blend) << "usage " << c.usage;
        EXPECT_EQ(Vector3f(5, 0, 0), sample.probes[0].position);
        // No second probe: entry 1 is the default reflection.
        EXPECT_TRUE(std::isinf(sample.probes[1].box.GetExtent().y));
    }
    // Bounds that touch no probe get the default sample.
    const ReflectionSample away = Lookup(Box(Vector3f(-50, 0, 0), Vector3f(1, 1, 1)), 2);
    EXPECT_TRUE(std::isinf(away.probes[0].box.GetExtent().x));
    EXPECT_EQ(0.0F, away.blend);
}

TEST_F(ReflectionProbesTest, TwoProbes_OrderAndBlendFollowImportanceContainmentAndDistance)
{
    const AABB bounds = Box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));  // V = 8
    {
        // Equal importance, a 1 x 1 x 1 box in a corner (influence 1) inside a
        // box over everything (influence 8): the larger influence sorts first,
        // so the inner probe is entry 1 and the blend is 1 - 1 / V.
        ReflectionProbe& inner = AddProbe(Vector3f(0.5F, 0.5F, 0.5F), Vector3f(1, 1, 1));
        ReflectionProbe& outer = AddProbe(Vector3f(0, 0, 0), Vector3f(20, 20, 20));
        ReflectionSample sample = Lookup(bounds, 1);
        EXPECT_EQ(Vector3f(0, 0, 0), sample.probes[0].position);
        EXPECT_FLOAT_EQ(1.0F - 0.125F, sample.blend);
        EXPECT_FLOAT_EQ(0.125F, CalculateReflectionProbeLerpValue(1.0F, 1, inner.GetGlobalAABB(), 8.0F, 1, outer.GetGlobalAABB(), bounds, 1))
            << "box 0 inside box 1: influence 0 / V";
        // Higher importance wins whatever the influence.
        inner.m_Importance = 5;
        sample = Lookup(bounds, 1);
        EXPECT_EQ(Vector3f(0.5F, 0.5F, 0.5F), sample.probes[0].position);
        EXPECT_FLOAT_EQ(0.125F, sample.blend);
        GetReflectionProbes().RemoveProbe(inner);
        GetReflectionProbes().RemoveProbe(outer);
    }
    {
        // Influences 4.002 and 4 (difference squared below 1e-5): the box
        // centre nearer to the bounds centre wins, not the larger influence.
        AddProbe(Vector3f(-3.5F, 0, 0), Vector3f(7.001F, 2, 2));  // x in [-7.0005, 0.0005]: 4.002, centre 3.5 away
        AddProbe(Vector3f(1.5F, 0, 0), Vector3f(3, 2, 2));        // x in [0, 3]: 4, centre 1.5 away
        const ReflectionSample sample = Lookup(bounds, 1);
        EXPECT_EQ(Vector3f(1.5F, 0, 0), sample.probes[0].position) << "the nearer centre among near-equal influences";
        EXPECT_EQ(Vector3f(-3.5F, 0, 0), sample.probes[1].position);
    }
}

TEST_F(ReflectionProbesTest, BoxProjectedEntry_ContainsTheRenderersBounds)
{
    AddProbe(Vector3f(0, 0, 0), Vector3f(2, 2, 2), 1, true);
    const AABB bounds = Box(Vector3f(1.5F, 0, 0), Vector3f(1, 3, 1));
    const ReflectionSample sample = Lookup(bounds, 1);
    ASSERT_EQ(1.0F, sample.probes[0].boxProjection);
    EXPECT_TRUE(IsContainedInAABB(bounds, sample.probes[0].box));
    EXPECT_FALSE(std::isinf(sample.probes[0].box.GetExtent().x));
}

TEST_F(ReflectionProbesTest, AnchorOnAProbe_UsesThatProbeAlone_OtherAnchorsMoveTheBounds)
{
    ReflectionProbe& far = AddProbe(Vector3f(100, 0, 0), Vector3f(2, 2, 2));
    AddProbe(Vector3f(0, 0, 0), Vector3f(4, 4, 4));
    GetReflectionProbes().UpdateSampleData();
    ReflectionSample sample;
    GetReflectionProbes().GetSample(Box(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), far.m_Transform, 2, sample);
    EXPECT_EQ(Vector3f(100, 0, 0), sample.probes[0].position);
    EXPECT_EQ(1.0F, sample.blend);

    Transform& elsewhere = MakeTransform(Vector3f(100.5F, 0, 0));
    GetReflectionProbes().GetSample(Box(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), &elsewhere, 2, sample);
    EXPECT_EQ(Vector3f(100, 0, 0), sample.probes[0].position) << "bounds moved to the anchor";
    EXPECT_FLOAT_EQ(1.5F * 2 * 2 / 8.0F, sample.blend) << "the moved bounds overlap x in [99.5, 101]";
}

TEST_F(ReflectionProbesTest, ProbeTexture_ByMode_AndUnknownModeIsAnError)
{
    ReflectionProbe& probe = AddProbe(Vector3f(0, 0, 0), Vector3f(2, 2, 2));
    Texture2D& baked = MakeTexture(4, 4);
    Texture2D& custom = MakeTexture(4, 4);
    probe.m_BakedTexture = &baked;
    probe.m_CustomBakedTexture = &custom;
    probe.m_Mode = ReflectionProbe::kModeBaked;
    EXPECT_EQ(&baked, probe.GetTexture());
    probe.m_Mode = ReflectionProbe::kModeCustom;
    EXPECT_EQ(&custom, probe.GetTexture());
    probe.m_Mode = ReflectionProbe::kModeRealtime;
    EXPECT_EQ(static_cast<Texture*>(builtintex::GetBlackCube()), probe.GetTexture()) << "no valid result yet";

    probe.m_Mode = 7;
    LogCapture log;
    EXPECT_EQ(nullptr, probe.GetTexture());
    EXPECT_TRUE(log.Contains("Unknown probe mode: 7"));
    GetReflectionProbes().UpdateSampleData();
    EXPECT_EQ(builtintex::GetBlackCubeTextureID(), GetReflectionProbes().GetCubeInfos()[0].textureID);
}

TEST_F(ReflectionProbesTest, ScheduleRender_TwiceUnforced_AnswersTheFirstFrame)
{
    ReflectionProbe& probe = AddProbe(Vector3f(0, 0, 0), Vector3f(2, 2, 2));
    probe.m_Mode = ReflectionProbe::kModeRealtime;
    m_Time->Update();
    const int first = probe.ScheduleRender(ReflectionProbe::kAllFacesAtOnce, nullptr, false);
    m_Time->Update();
    EXPECT_EQ(first, probe.ScheduleRender(ReflectionProbe::kAllFacesAtOnce, nullptr, false));
    EXPECT_EQ(3u, GetReflectionProbes().GetQueuedJobCount()) << "queued once";
    EXPECT_EQ(first + 1, probe.ScheduleRender(ReflectionProbe::kAllFacesAtOnce, nullptr, true));
}

TEST_F(ReflectionProbesTest, TimeSlicing_FramesPerModeAndTheStepsTaken)
{
    const struct Case
    {
        int mode;
        int frames;
        std::vector<std::string> steps;
    } kCases[] = {
        { ReflectionProbe::kAllFacesAtOnce, 3, { "render 63", "blur faces", "blur mips from 2", "copy" } },
        { ReflectionProbe::kIndividualFaces, 8,
          { "render 1", "render 2", "render 4", "render 8", "render 16", "render 32", "blur faces", "blur mips from 2", "copy" } },
        { ReflectionProbe::kNoTimeSlicing, 1, { "render 63", "blur faces", "blur mips from 2", "copy" } },
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.mode);
        m_Probes.clear();
        s_StepLog.clear();
        ReflectionProbe& probe = AddProbe(Vector3f(0, 0, 0), Vector3f(2, 2, 2));
        probe.m_Mode = ReflectionProbe::kModeRealtime;
        probe.ScheduleRender(c.mode, nullptr, false);
        EXPECT_EQ(c.frames, FramesUntilPresented(probe));
        EXPECT_EQ(c.steps, s_StepLog);
        EXPECT_FALSE(probe.m_RenderScheduled);
        EXPECT_EQ(probe.m_RealtimeTexture, probe.GetTexture());
        EXPECT_EQ(probe.m_RealtimeTexture->GetTextureID(), GetReflectionProbes().GetCubeInfos()[0].textureID) << "presented into the lookup";
        ASSERT_EQ(1u, GetReflectionProbes().GetRenderers().size()) << "one renderer serves every update";
        EXPECT_TRUE(GetReflectionProbes().GetRenderers()[0]->m_Free);
    }
}

TEST_F(ReflectionProbesTest, JobsWaitWhileTheQualityLevelHasRealtimeProbesOff)
{
    SetRealtimeProbes(false);
    ReflectionProbe& probe = AddProbe(Vector3f(0, 0, 0), Vector3f(2, 2, 2));
    probe.m_Mode = ReflectionProbe::kModeRealtime;
    probe.ScheduleRender(ReflectionProbe::kAllFacesAtOnce, nullptr, false);
    probe.SetProbeDirty();
    EXPECT_EQ(-1, FramesUntilPresented(probe, 5));
    EXPECT_TRUE(s_StepLog.empty());
    EXPECT_EQ(3u, GetReflectionProbes().GetQueuedJobCount());
    EXPECT_EQ(1u, GetReflectionProbes().GetImmediateJobCount());
    SetRealtimeProbes(true);
    EXPECT_EQ(1, FramesUntilPresented(probe)) << "the full update first";
}

TEST_F(ReflectionProbesTest, Schedule_IgnoresUnregisteredProbes_AndQueuesOneFullUpdatePerProbe)
{
    ReflectionProbe loose;
    loose.m_Mode = ReflectionProbe::kModeRealtime;
    GetReflectionProbes().Schedule(ReflectionProbeJob::kRenderFaces, loose, 63);
    loose.SetProbeDirty();
    EXPECT_EQ(0u, GetReflectionProbes().GetQueuedJobCount());
    EXPECT_EQ(0u, GetReflectionProbes().GetImmediateJobCount());

    ReflectionProbe& probe = AddProbe(Vector3f(0, 0, 0), Vector3f(2, 2, 2));
    GetReflectionProbes().Schedule(ReflectionProbeJob::kFullUpdate, probe, 63);
    GetReflectionProbes().Schedule(ReflectionProbeJob::kFullUpdate, probe, 63);
    EXPECT_EQ(1u, GetReflectionProbes().GetImmediateJobCount());
    EXPECT_TRUE(probe.m_RenderScheduled);
    // A probe that goes takes its jobs with it.
    GetReflectionProbes().RemoveProbe(probe);
    EXPECT_EQ(0u, GetReflectionProbes().GetImmediateJobCount());
}

TEST_F(ReflectionProbesTest, AcquireRenderer_ReusesAFreeRendererOfTheSameKind)
{
    ReflectionProbe& a = AddProbe(Vector3f(0, 0, 0), Vector3f(2, 2, 2));
    ReflectionProbe& b = AddProbe(Vector3f(5, 0, 0), Vector3f(2, 2, 2));
    ReflectionProbes& manager = GetReflectionProbes();
    ProbeRenderer& first = manager.AcquireRenderer(a);
    EXPECT_FALSE(first.m_Free);
    ProbeRenderer& busy = manager.AcquireRenderer(b);
    EXPECT_NE(&first, &busy) << "the first is taken";
    first.m_Free = true;
    EXPECT_EQ(&first, &manager.AcquireRenderer(b));
    busy.m_Free = true;
    b.m_Resolution = 64;
    ProbeRenderer& smaller = manager.AcquireRenderer(b);
    EXPECT_NE(&busy, &smaller);
    EXPECT_NE(first.m_Key, smaller.m_Key);
    ASSERT_NE(nullptr, smaller.m_RenderTexture);
    EXPECT_EQ(64, smaller.m_RenderTexture->GetWidth());
    EXPECT_EQ(4, smaller.m_RenderTexture->GetDimension());
    EXPECT_EQ(3u, manager.GetRenderers().size());
}

TEST(ReflectionProbeInfluence, SharedVolume_OrMinusOneApart)
{
    const AABB unit(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    EXPECT_FLOAT_EQ(8.0F, CalculateProbeInfluence(unit, AABB(Vector3f(0, 0, 0), Vector3f(5, 5, 5))));
    EXPECT_FLOAT_EQ(4.0F, CalculateProbeInfluence(unit, AABB(Vector3f(1, 0, 0), Vector3f(1, 1, 1))));
    EXPECT_FLOAT_EQ(1e-5F, CalculateProbeInfluence(unit, AABB(Vector3f(2, 0, 0), Vector3f(1, 1, 1)))) << "touching faces";
    EXPECT_EQ(-1.0F, CalculateProbeInfluence(unit, AABB(Vector3f(3, 0, 0), Vector3f(0.5F, 1, 1))));
}
