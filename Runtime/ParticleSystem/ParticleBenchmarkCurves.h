#pragma once
// The benchmarks' shared fixtures: a physics interface with the earth's
// gravity and the "random between two optimized curves" the modules are
// measured with.

#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Interfaces/PhysicsModuleTestSupport.h"
#include "Runtime/ParticleSystem/ParticleSystemCurves.h"

namespace ParticleBenchmarkCurves
{
    class EarthGravity : public InertPhysics
    {
    public:
        Vector3f GetGravity() override { return Vector3f(0.0F, -9.81F, 0.0F); }
    };

    inline AnimationCurve Keys(float a, float b, float c)
    {
        AnimationCurve curve;
        AnimationCurve::Keyframe k0(0.0F, a), k1(0.5F, b), k2(1.0F, c);
        k0.outSlope = 1.0F;
        k2.inSlope = -1.0F;
        curve.AddKey(k0);
        curve.AddKey(k1);
        curve.AddKey(k2);
        return curve;
    }

    // Random between two optimized curves.
    inline MinMaxCurve TwoCurves(float lo, float hi)
    {
        MinMaxCurve curve;
        curve.minMaxState = kMMCTwoCurves;
        curve.maxCurve = Keys(hi, lo, hi);
        curve.minCurve = Keys(lo, hi * 0.5F, lo);
        curve.BuildCurves();
        return curve;
    }

    // The plain loops' two-segment cubics of such a value, random between two.
    struct Cubics
    {
        float seg[2][2][4];   // [max, min][segment][a, b, c, d]
        float split[2];
        explicit Cubics(const MinMaxCurve& c)
        {
            for (int k = 0; k < 4; ++k)
                for (int s = 0; s < 2; ++s)
                {
                    seg[0][s][k] = c.polyCurves.max.segments[s][k];
                    seg[1][s][k] = c.polyCurves.min.segments[s][k];
                }
            split[0] = c.polyCurves.max.timeValue;
            split[1] = c.polyCurves.min.timeValue;
        }
        float One(int which, float t) const
        {
            const bool first = t <= split[which];
            const float* s = seg[which][first ? 0 : 1];
            const float u = first ? t : t - split[which];
            return ((s[0] * u + s[1]) * u + s[2]) * u + s[3];
        }
        float operator()(float t, float r) const { return (1.0F - r) * One(1, t) + r * One(0, t); }
    };
}
