#pragma once
// Shared by the particle tests: curves from (time, value) lists, round trips
// of a stored record through every reader, particle storage set up for a
// module call, and the time manager of the frame tests.

#include <gtest/gtest.h>

#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace ParticleTest
{
    // Keys with flat tangents, in the order given.
    inline AnimationCurve CurveWithKeys(std::initializer_list<std::pair<float, float> > keys)
    {
        AnimationCurve curve;
        for (const std::pair<float, float>& key : keys)
        {
            AnimationCurve::Keyframe frame(key.first, key.second);
            curve.m_Curve.push_back(frame);
        }
        curve.InvalidateCache();
        return curve;
    }
    inline AnimationCurve CurveWithKeys(const std::vector<std::pair<float, float> >& keys)
    {
        AnimationCurve curve;
        for (const std::pair<float, float>& key : keys)
            curve.m_Curve.push_back(AnimationCurve::Keyframe(key.first, key.second));
        curve.InvalidateCache();
        return curve;
    }

    // Written and read back with the streamed reader.
    template<class T>
    void StreamedRoundTrip(T& source, T& read)
    {
        const std::vector<uint8_t> bytes = WriteToBytes(source);
        EXPECT_EQ(bytes.size(), ReadFromBytes<false>(bytes, read));
    }

    // Written, then read into a fresh value by the streamed reader, the
    // byte-swapping reader (over a big-endian stream) and the tolerant reader
    // (over the value's own type tree); check runs on each result.
    template<class T, class Check>
    void RoundTripEveryKind(T& source, Check check)
    {
        const std::vector<uint8_t> bytes = WriteToBytes(source);
        {
            T read;
            EXPECT_EQ(bytes.size(), ReadFromBytes<false>(bytes, read));
            check(read, "streamed");
        }
        {
            const std::vector<uint8_t> swapped = WriteInByteOrder<true>(source);
            T read;
            EXPECT_EQ(bytes.size(), ReadFromBytes<true>(swapped, read));
            check(read, "swapped");
        }
        {
            TypeTree tree;
            GenerateTypeTreeOf(source, tree);
            T read;
            // The tolerant reader leaves the record's final padding to the field after it.
            EXPECT_EQ(bytes.size(), (SafeReadFromBytes(bytes, tree, read) + 3) & ~size_t(3));
            check(read, "tolerant");
        }
    }

    // Reads bytes written from an older layout (old, with the same type name
    // and its own version) into value through the tolerant reader.
    template<class Old, class T>
    void ReadOldLayout(Old& old, T& value)
    {
        const std::vector<uint8_t> bytes = WriteToBytes(old);
        TypeTree tree;
        GenerateTypeTreeOf(old, tree);
        EXPECT_EQ(bytes.size(), (SafeReadFromBytes(bytes, tree, value) + 3) & ~size_t(3));
    }

    // count particles with every always-present channel sized, seeds 1..count.
    inline void ResizeParticles(ParticleSystemParticles& particles, size_t count)
    {
        particles.array_resize(count);
        for (size_t i = 0; i < count; ++i)
        {
            particles.position[i] = Vector3f(0.0F, 0.0F, 0.0F);
            particles.velocity[i] = Vector3f(0.0F, 0.0F, 0.0F);
            particles.animatedVelocity[i] = Vector3f(0.0F, 0.0F, 0.0F);
            particles.rotation[i] = 0.0F;
            particles.size[i] = 1.0F;
            particles.color[i] = ColorRGBA32(255, 255, 255, 255);
            particles.randomSeed[i] = (uint32_t)(i + 1);
            particles.lifetime[i] = 0.0F;
            particles.invStartLifetime[i] = 1.0F;
        }
    }

    // The context's time manager (made when there is none) started at time 0.
    inline void StartTimeAtZero()
    {
        EnsureManagerClassesRegistered();
        if (GetTimeManagerPtr() == nullptr)
        {
            Object* object = Object::Produce(TimeManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault);
            SetManagerPtrInContext(ManagerContext::kTimeManager, object);
        }
        StartTimeManagerAtZero(GetTimeManager());
    }
}
