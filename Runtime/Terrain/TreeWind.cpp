#include "Runtime/Terrain/TreeWind.h"

#include <cmath>

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Random/Rand.h"

// Parameter indices the code reads. The oscillators' frequency curves start
// at 4 + 10m; the others name the first sample of a 10-sample curve or a scalar
// copied into the outputs.
namespace
{
    enum
    {
        kStrengthResponse = 0,
        kDirectionResponse = 1,
        kAnchorOffset = 2,
        kAnchorDistanceScale = 3,
        kOscillatorCurves = 4,
        kPeriod = 104,
        kDriftSpeed = 320,
        kGustFrequency = 326,
        kGustStrengthMin = 327,
        kGustStrengthMax = 328,
        kGustDurationMin = 329,
        kGustDurationMax = 330,
        kGustRiseScale = 331,
        kGustFallScale = 332,
        kAnchorBase = 333,
        kAnchorScale = 336,
    };

    const float kCurveEpsilon = 1.1920929e-7F;

    double ClampFraction(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

    Vector3f NormalizeOrZero(const Vector3f& v)
    {
        const float length = Magnitude(v);
        return length > 0.0F ? v / length : Vector3f(0.0F, 0.0F, 0.0F);
    }

    float Sigmoid(double h) { return (float)(1.0 / (1.0 + std::exp(-(12.0 * h - 6.0)))); }

    // Time over a change that starts and ends at the given times: in [0, 1],
    // `same` when the change has no length.
    double ChangeFraction(double t, double start, double end, double same)
    {
        return start == end ? same : ClampFraction((t - start) / (end - start));
    }

    // The time a change of relative size delta takes for a response time.
    double ResponseTime(float response, float delta) { return response * delta + 0.5F * response * (1.0F - delta); }
}

float TreeWind::Curve(int first, float s) const
{
    const float scaled = 9.0F * s;
    int d, e;
    float c;
    if (scaled >= 9.0F)
    {
        d = e = 9;
        c = 0.0F;
    }
    else if (!(scaled >= 0.0F))
    {
        d = e = 0;
        c = 0.0F;
    }
    else
    {
        d = (int)scaled;
        e = d + 1;
        c = scaled - (float)d;
    }
    return (1.0F - c) * params[first + d] + c * params[first + e];
}

float TreeWind::RandomFloat(float a, float b)
{
    static Rand s_Rand(0);
    const float r = s_Rand.NextFloat();
    return a * r + b * (1.0F - r);
}

void TreeWind::SetDirectionAndStrength(const Vector4f& directionAndStrength)
{
    const Vector3f n(directionAndStrength.x, directionAndStrength.y, directionAndStrength.z);
    const float w = directionAndStrength.w;
    const double now = m_LastTime;
    if (n.x != m_TargetDirection.x || n.y != m_TargetDirection.y || n.z != m_TargetDirection.z)
    {
        const Vector3f& a = m_Direction;
        m_DirectionChangeStart = now;
        m_DirectionAtStart = a;
        m_TargetDirection = n;
        m_MidDirection = NormalizeOrZero((a + n) * 0.5F);
        const float k = 1.0F - (Dot(a, n) + 1.0F) * 0.5F;
        m_DirectionChangeEnd = now + ResponseTime(params[kDirectionResponse], k);
    }
    if (w != m_TargetStrength)
    {
        const float delta = std::fabs(w - m_Strength);
        m_StrengthChangeStart = now;
        m_StrengthAtStart = m_Strength;
        m_StrengthChangeEnd = now + ResponseTime(params[kStrengthResponse], delta);
        m_TargetStrength = w;
    }
}

void TreeWind::Gust(double time, float dt)
{
    const bool mayStart = time > m_GustFallEnd || (time > m_GustRiseEnd && time < m_GustFallStart);
    if (mayStart && RandomFloat(0.0F, dt) < params[kGustFrequency] * dt * 0.01F)
    {
        m_GustStart = time;
        m_GustStartValue = m_Gust;
        float target = RandomFloat(params[kGustStrengthMin], params[kGustStrengthMax]);
        if (target > 1.0F - m_Strength)
            target = 1.0F - m_Strength;
        m_GustTarget = target;
        const float tau = (float)ResponseTime(params[kStrengthResponse], std::fabs(target - m_Strength));
        const float rise = target > m_Gust ? params[kGustRiseScale] : params[kGustFallScale];
        m_GustRiseEnd = time + rise * RandomFloat(tau, 2.0F * tau);
        m_GustFallStart = m_GustRiseEnd + RandomFloat(params[kGustDurationMin], params[kGustDurationMax]);
        m_GustFallEnd = m_GustFallStart + params[kGustFallScale] * RandomFloat(2.0F * tau, 3.0F * tau);
    }

    if (time < m_GustRiseEnd)
    {
        // time lies at or past the start, so the rise has a length here.
        const double h = (time - m_GustStart) / (m_GustRiseEnd - m_GustStart);
        const double l = Sigmoid(h);
        m_Gust = (float)(m_GustTarget * l + m_GustStartValue * (1.0 - l));
    }
    else if (time > m_GustFallStart && m_GustFallEnd > 0.0 && m_GustFallStart < m_GustFallEnd)
    {
        const double h = (time - m_GustFallStart) / (m_GustFallEnd - m_GustFallStart);
        const double l = 0.5 * h + 0.5 * Sigmoid(h);
        m_Gust = (float)(m_GustTarget * (1.0 - l));
    }
    m_Gust = Clamp01(m_Gust);
}

void TreeWind::ComputeWindAnchor(float anchor[3]) const
{
    const Vector3f v(m_Direction.x, m_Direction.y + params[kAnchorOffset], m_Direction.z);
    const Vector3f offset = NormalizeOrZero(v) * (params[kAnchorScale] * params[kAnchorDistanceScale]);
    anchor[0] = params[kAnchorBase + 0] + offset.x;
    anchor[1] = params[kAnchorBase + 1] + offset.y;
    anchor[2] = params[kAnchorBase + 2] + offset.z;
}

void TreeWind::Advance(bool enabled, double time)
{
    const float dt = m_LastTime == -1.0 ? 0.0F : (float)(time - m_LastTime);
    m_LastTime = time;

    if (!enabled)
    {
        const float anchorLength = m_Outputs[5].w;
        for (Vector4f& v : m_Outputs)
            v = Vector4f(0.0F, 0.0F, 0.0F, 0.0F);
        m_Outputs[0].x = 1.0F;
        m_Outputs[1].z = 1.0F;
        m_Outputs[1].w = 1.0F;
        m_Outputs[8].z = 1.0F;
        m_Outputs[11].z = 1.0F;
        m_Outputs[14].w = 1.0F;
        m_Outputs[5].w = anchorLength;
        return;
    }

    if (m_GustEnabled)
        Gust(time, dt);

    double h = ChangeFraction(time, m_DirectionChangeStart, m_DirectionChangeEnd, 1.0);
    h = 0.5 * h + 0.5 * h * h * (3.0 - 2.0 * h);
    const Vector3f blended = h < 0.5 ? Lerp(m_DirectionAtStart, m_MidDirection, (float)(2.0 * h))
                                     : Lerp(m_MidDirection, m_TargetDirection, (float)(2.0 * (h - 0.5)));
    m_Direction = NormalizeOrZero(blended);

    const double u = ChangeFraction(time, m_StrengthChangeStart, m_StrengthChangeEnd, 0.0);
    const float smooth = (float)(u * u * (3.0 - 2.0 * u));
    m_Strength = m_TargetStrength * smooth + m_StrengthAtStart * (1.0F - smooth);

    const float s = Clamp01(m_Strength + m_Gust);

    m_Drift[0] += dt * params[kDriftSpeed] * m_Direction.x * s;
    m_Drift[1] += dt * params[kDriftSpeed] * m_Direction.y * s;

    for (int m = 0; m < kOscillatorCount; ++m)
    {
        m_OscillatorIncrement[m] = dt * Curve(kOscillatorCurves + 10 * m, s);
        m_OscillatorTime[m] += m_OscillatorIncrement[m];
    }

    float anchor[3];
    ComputeWindAnchor(anchor);
    const Vector3f a(anchor[0], anchor[1], anchor[2]);
    const float anchorLength = Magnitude(a);

    const float* F = params;
    const float* acc = m_OscillatorTime;
    Vector4f* V = m_Outputs;
    V[0] = Vector4f(m_Direction, s);
    V[1] = Vector4f(acc[0], Curve(106, s), F[kPeriod] == 0.0F ? 1.0F : 1.0F / F[kPeriod], F[105]);
    V[2] = Vector4f(acc[1], Curve(126, s), acc[2], Curve(159, s));
    V[3] = Vector4f(F[157], F[158], F[190], F[191]);
    V[4].x = Curve(146, s);
    V[4].y = Curve(179, s);
    V[5] = anchorLength > 0.0F ? Vector4f(a / anchorLength, anchorLength) : Vector4f(0.0F, 0.0F, 0.0F, 0.0F);
    V[6].x = Curve(116, s);
    V[6].y = Curve(136, s) * (options[3] ? F[kAnchorScale] : 1.0F);
    V[6].z = Curve(169, s) * (options[9] ? F[kAnchorScale] : 1.0F);
    V[7].x = F[156];
    V[7].y = F[189];
    V[8].x = acc[3];
    V[8].y = Curve(192, s);
    V[8].z = F[247];
    V[9] = Vector4f(acc[4], Curve(202, s), Curve(212, s), Curve(222, s));
    const float curve5 = Curve(kOscillatorCurves + 50, s);
    V[10].x = Curve(232, s);
    V[10].y = curve5 < kCurveEpsilon ? 0.0F : 10.0F * F[242] / curve5;
    V[10].z = acc[5];
    V[11].x = acc[6];
    V[11].y = Curve(248, s);
    V[11].z = F[303];
    V[12] = Vector4f(acc[7], Curve(258, s), Curve(268, s), Curve(278, s));
    const float curve8 = Curve(kOscillatorCurves + 80, s);
    V[13].x = Curve(288, s);
    V[13].y = curve8 < kCurveEpsilon ? 0.0F : 10.0F * F[298] / curve8;
    V[13].z = acc[8];
    V[14] = Vector4f(acc[9], Curve(304, s), F[314], F[315]);
}
