#include "Runtime/ParticleSystem/PolynomialCurve.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
const float kTimeTolerance = 0.0001F;
const float kLastSegmentEnd = 1.01F;

inline float Cubic(const float* s, float u) { return ((s[0] * u + s[1]) * u + s[2]) * u + s[3]; }
// u·(a·u³ + b·u² + c·u + d) on integrated coefficients.
inline float IntegratedAt(const float* s, float u) { return u * Cubic(s, u); }
// u²·(a·u³ + b·u² + c·u + d) on double-integrated coefficients.
inline float DoubleIntegratedAt(const float* s, float u) { return u * u * Cubic(s, u); }

// The integral of a plain segment over [0, u].
inline float SegmentIntegral(const float* s, float u) { return u * (((s[0] * 0.25F * u + s[1] / 3.0F) * u + s[2] * 0.5F) * u + s[3]); }

void SegmentOf(const AnimationCurve& curve, int left, float scale, float* out)
{
    AnimationCurve::Cache cache;
    curve.CalculateCacheData(cache, left, left + 1, 0.0F);
    for (int k = 0; k < 4; ++k)
        out[k] = cache.coeff[k] * scale;
}

inline void IntegrateCoefficients(float* s)
{
    s[0] *= 0.25F;
    s[1] /= 3.0F;
    s[2] *= 0.5F;
}

inline void DoubleIntegrateCoefficients(float* s)
{
    s[0] /= 20.0F;
    s[1] /= 12.0F;
    s[2] /= 6.0F;
    s[3] *= 0.5F;
}

// The range of an integrated segment over [start, end): its stationary
// points (the roots of the original cubic, 4a'u³ + 3b'u² + 2c'u + d') and its
// end value, through the curve's own integrated evaluation.
template<class Curve>
void AddIntegratedSegmentRange(Vector2f& range, const Curve& curve, const float* s, float start, float end)
{
    float roots[3];
    const int count = CubicPolynomialRootsGeneric(roots, 4.0 * s[0], 3.0 * s[1], 2.0 * s[2], s[3]);
    for (int i = 0; i < count; ++i)
    {
        const float t = start + roots[i];
        if (t >= start && t < end)
            CalculateMinMax(range, curve.EvaluateIntegrated(t));
    }
    CalculateMinMax(range, curve.EvaluateIntegrated(end));
}

template<class Curve>
Vector2f SampleDoubleIntegrated(const Curve& curve)
{
    Vector2f range(0.0F, 0.0F);
    float t = 0.0F;
    for (int i = 0; i < 20; ++i)
    {
        t += 0.05F;
        CalculateMinMax(range, curve.EvaluateDoubleIntegrated(t));
    }
    return range;
}

}

bool IsValidPolynomialCurve(const AnimationCurve& curve)
{
    const int count = curve.GetKeyCount();
    if (count > 3)
        return false;
    if (count <= 1)
        return true;
    return std::fabs(curve.GetKey(0).time) < kTimeTolerance && std::fabs(curve.GetKey(count - 1).time - 1.0F) < kTimeTolerance;
}

OptimizedPolynomialCurve::OptimizedPolynomialCurve() : timeValue(1.0F), velocityValue(0.0F)
{
    std::memset(segments, 0, sizeof(segments));
}

bool OptimizedPolynomialCurve::BuildOptimizedCurve(const AnimationCurve& curve, float scale)
{
    if (!IsValidPolynomialCurve(curve))
        return false;
    timeValue = 1.0F;
    std::memset(segments, 0, sizeof(segments));
    const int count = curve.GetKeyCount();
    if (count == 0)
        return true;
    if (count == 1)
    {
        segments[0][3] = segments[1][3] = curve.GetKey(0).value * scale;
        return true;
    }
    for (int i = 0; i < kSegmentCount; ++i)
    {
        if (i + 1 < count)
            SegmentOf(curve, i, scale, segments[i]);
        else
            std::memcpy(segments[i], segments[i - 1], sizeof(segments[i]));
    }
    if (count == 3)
        timeValue = curve.GetKey(1).time;
    return true;
}

void OptimizedPolynomialCurve::Integrate()
{
    for (int i = 0; i < kSegmentCount; ++i)
        IntegrateCoefficients(segments[i]);
}

void OptimizedPolynomialCurve::DoubleIntegrate()
{
    velocityValue = SegmentIntegral(segments[0], timeValue);
    for (int i = 0; i < kSegmentCount; ++i)
        DoubleIntegrateCoefficients(segments[i]);
}

float OptimizedPolynomialCurve::EvaluateIntegrated(float t) const
{
    const float u0 = t < timeValue ? t : timeValue;
    const float u1 = t - timeValue > 0.0F ? t - timeValue : 0.0F;
    return IntegratedAt(segments[0], u0) + IntegratedAt(segments[1], u1);
}

float OptimizedPolynomialCurve::EvaluateDoubleIntegrated(float t) const
{
    const float u0 = t < timeValue ? t : timeValue;
    const float u1 = t - timeValue > 0.0F ? t - timeValue : 0.0F;
    return DoubleIntegratedAt(segments[0], u0) + DoubleIntegratedAt(segments[1], u1) + u1 * velocityValue;
}

Vector2f OptimizedPolynomialCurve::FindMinMaxIntegrated() const
{
    Vector2f range(0.0F, 0.0F);
    AddIntegratedSegmentRange(range, *this, segments[0], 0.0F, timeValue);
    AddIntegratedSegmentRange(range, *this, segments[1], timeValue, 1.0F);
    return range;
}

Vector2f OptimizedPolynomialCurve::FindMinMaxDoubleIntegrated() const { return SampleDoubleIntegrated(*this); }

PolynomialCurve::PolynomialCurve() : segmentCount(1)
{
    std::memset(segments, 0, sizeof(segments));
    std::memset(integrationCache, 0, sizeof(integrationCache));
    std::memset(doubleIntegrationCache, 0, sizeof(doubleIntegrationCache));
    std::memset(times, 0, sizeof(times));
    times[0] = kLastSegmentEnd;
}

bool PolynomialCurve::IsValidCurve(const AnimationCurve& curve)
{
    const int count = curve.GetKeyCount();
    if (count == 0)
        return true;
    int segmentCount = count - 1;
    if (curve.GetKey(0).time != 0.0F)
        ++segmentCount;
    if (curve.GetKey(count - 1).time != 1.0F)
        ++segmentCount;
    return segmentCount <= kMaxSegmentCount;
}

void PolynomialCurve::BuildCurve(const AnimationCurve& curve, float scale)
{
    *this = PolynomialCurve();
    const int count = curve.GetKeyCount();
    if (count == 0)
        return;
    if (count == 1)
    {
        segments[0][3] = curve.GetKey(0).value * scale;
        return;
    }

    // A curve that needs more segments than there are keeps the first ones;
    // callers test IsValidCurve before they rely on the result.
    int next = 0;
    if (curve.GetKey(0).time != 0.0F)
    {
        segments[next][3] = curve.GetKey(0).value;
        times[next] = curve.GetKey(0).time;
        ++next;
    }
    for (int i = 0; i + 1 < count && next < kMaxSegmentCount; ++i, ++next)
    {
        SegmentOf(curve, i, 1.0F, segments[next]);
        times[next] = curve.GetKey(i + 1).time;
    }
    if (curve.GetKey(count - 1).time != 1.0F && next < kMaxSegmentCount)
    {
        segments[next][3] = curve.GetKey(count - 1).value;
        ++next;
    }
    segmentCount = next;
    times[segmentCount - 1] = kLastSegmentEnd;
    for (int i = 0; i < segmentCount; ++i)
        for (int k = 0; k < 4; ++k)
            segments[i][k] *= scale;
}

void PolynomialCurve::FillIntegrationCache()
{
    float sum = 0.0F;
    float start = 0.0F;
    for (int i = 0; i < segmentCount; ++i)
    {
        integrationCache[i] = sum;
        sum += SegmentIntegral(segments[i], times[i] - start);
        start = times[i];
    }
}

void PolynomialCurve::Integrate()
{
    FillIntegrationCache();
    for (int i = 0; i < segmentCount; ++i)
        IntegrateCoefficients(segments[i]);
}

void PolynomialCurve::DoubleIntegrate()
{
    FillIntegrationCache();
    for (int i = 0; i < segmentCount; ++i)
        DoubleIntegrateCoefficients(segments[i]);
    float doubleSum = 0.0F;
    float start = 0.0F;
    for (int i = 0; i < segmentCount; ++i)
    {
        doubleIntegrationCache[i] = doubleSum;
        float length = times[i] - start;
        length = length > 0.0F ? length : 0.0F;
        doubleSum += integrationCache[i] * length + DoubleIntegratedAt(segments[i], length);
        start = times[i];
    }
}

float PolynomialCurve::EvaluateIntegrated(float t) const
{
    float start = 0.0F;
    for (int i = 0; i < segmentCount; ++i)
    {
        if (t <= times[i])
            return integrationCache[i] + IntegratedAt(segments[i], t - start);
        start = times[i];
    }
    return 1.0F;
}

float PolynomialCurve::EvaluateDoubleIntegrated(float t) const
{
    float start = 0.0F;
    for (int i = 0; i < segmentCount; ++i)
    {
        if (t <= times[i])
        {
            const float u = t - start;
            return doubleIntegrationCache[i] + u * integrationCache[i] + DoubleIntegratedAt(segments[i], u);
        }
        start = times[i];
    }
    return 1.0F;
}

Vector2f PolynomialCurve::FindMinMaxIntegrated() const
{
    Vector2f range(0.0F, 0.0F);
    float start = 0.0F;
    // The last segment runs on to 1.01; the range is that of normalized time [0, 1].
    for (int i = 0; i < segmentCount && start < 1.0F; ++i)
    {
        const float end = times[i] < 1.0F ? times[i] : 1.0F;
        AddIntegratedSegmentRange(range, *this, segments[i], start, end);
        start = times[i];
    }
    return range;
}

Vector2f PolynomialCurve::FindMinMaxDoubleIntegrated() const { return SampleDoubleIntegrated(*this); }

void SetPolynomialCurveToValue(AnimationCurve& curve, OptimizedPolynomialCurve& optimized, float value)
{
    curve.RemoveKeys(0, curve.GetKeyCount());
    curve.AddKey(AnimationCurve::Keyframe(0.0F, value));
    curve.AddKey(AnimationCurve::Keyframe(1.0F, value));
    curve.StripInvalidKeys();
    curve.InvalidateCache();
    optimized.BuildOptimizedCurve(curve, 1.0F);
}

bool BuildCurves(MinMaxOptimizedPolyCurves& curves, const AnimationCurve& maxCurve, const AnimationCurve& minCurve, float scalar,
                 short minMaxState)
{
    if (!curves.max.BuildOptimizedCurve(maxCurve, scalar))
        return false;
    const AnimationCurve& second = (minMaxState == 2 || minMaxState == 3) ? minCurve : maxCurve;
    return curves.min.BuildOptimizedCurve(second, scalar);
}

void BuildCurves(MinMaxPolyCurves& curves, const AnimationCurve& maxCurve, const AnimationCurve& minCurve, float scalar, short minMaxState)
{
    curves.max.BuildCurve(maxCurve, scalar);
    curves.min.BuildCurve((minMaxState == 2 || minMaxState == 3) ? minCurve : maxCurve, scalar);
}

bool CurvesSupportProcedural(const AnimationCurve& maxCurve, const AnimationCurve& minCurve, short minMaxState)
{
    bool valid = PolynomialCurve::IsValidCurve(maxCurve);
    if (minMaxState == 2 || minMaxState == 3)
        valid = valid && PolynomialCurve::IsValidCurve(minCurve);
    return valid;
}

int CubicPolynomialRootsGeneric(float* roots, double a, double b, double c, double d)
{
    if (std::fabs(a) < 0.0001)
    {
        if (std::fabs(b) < 0.00001)
        {
            if (std::fabs(c) > 0.00001)
            {
                roots[0] = (float)(-d / c);
                return 1;
            }
            return 0;
        }
        const double discriminant = c * c - 4.0 * b * d;
        if (discriminant < 0.0)
            return 0;
        const double root = std::sqrt(discriminant);
        roots[0] = (float)((-c + root) / (2.0 * b));
        roots[1] = (float)((-c - root) / (2.0 * b));
        return 2;
    }

    // Cardano on the depressed cubic y³ + p·y + q with x = y − B/3.
    const double B = b / a, C = c / a, D = d / a;
    const double p = C - B * B / 3.0;
    const double q = 2.0 * B * B * B / 27.0 - B * C / 3.0 + D;
    const double discriminant = q * q / 4.0 + p * p * p / 27.0;
    double y;
    if (discriminant >= 0.0)
    {
        const double root = std::sqrt(discriminant);
        y = std::cbrt(-q / 2.0 + root) + std::cbrt(-q / 2.0 - root);
    }
    else
    {
        // Three real roots (p < 0 here): the trigonometric form.
        const double m = 2.0 * std::sqrt(-p / 3.0);
        double argument = 3.0 * q / (p * m);
        argument = argument < -1.0 ? -1.0 : (argument > 1.0 ? 1.0 : argument);
        y = m * std::cos(std::acos(argument) / 3.0);
    }
    const double r = y - B / 3.0;
    roots[0] = (float)r;

    // The quadratic left after dividing out (x − r).
    const double qa = a, qb = r * a + b, qc = r * b + c + r * r * a;
    const double quadratic = qb * qb - 4.0 * qa * qc;
    if (quadratic < 0.0)
        return 1;
    const double root = std::sqrt(quadratic);
    roots[1] = (float)((-qb + root) / (2.0 * qa));
    roots[2] = (float)((-qb - root) / (2.0 * qa));
    return 3;
}

void CalculateCurveRangesValue(Vector2f& range, const AnimationCurve& curve)
{
    const int count = curve.GetKeyCount();
    if (count == 0)
        return;
    CalculateMinMax(range, curve.GetKey(0).value);
    for (int i = 0; i + 1 < count; ++i)
    {
        AnimationCurve::Cache cache;
        curve.CalculateCacheData(cache, i, i + 1, 0.0F);
        const float a = cache.coeff[0], b = cache.coeff[1], c = cache.coeff[2];
        const float start = curve.GetKey(i).time;
        const float end = curve.GetKey(i + 1).time;
        float roots[2];
        int rootCount = 0;
        if (std::fabs(3.0F * a) < 0.00001F)
        {
            if (std::fabs(2.0F * b) > 0.00001F)
                roots[rootCount++] = -c / (2.0F * b);
        }
        else
        {
            const float discriminant = 4.0F * b * b - 12.0F * a * c;
            if (discriminant >= 0.0F)
            {
                const float root = std::sqrt(discriminant);
                roots[rootCount++] = (-2.0F * b + root) / (6.0F * a);
                roots[rootCount++] = (-2.0F * b - root) / (6.0F * a);
            }
        }
        for (int k = 0; k < rootCount; ++k)
        {
            const float u = roots[k];
            if (u >= 0.0F && start + u < end)
                CalculateMinMax(range, Cubic(cache.coeff, u));
        }
        CalculateMinMax(range, curve.GetKey(i + 1).value);
    }
}
