#pragma once
// Keyframe curves of the particle modules as cubic polynomials: the two-segment
// optimized form that per-particle evaluation uses, and the segmented form of up
// to eight cubics that the procedural path integrates in closed form.
// Pure computations on caller-owned values: any thread, no allocation.

#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Vector2.h"

// A curve on [0, 1] as two cubics a·u³ + b·u² + c·u + d, u the time since the
// segment start; segment 0 ends (and segment 1 starts) at timeValue.
struct OptimizedPolynomialCurve
{
    enum { kSegmentCount = 2 };

    float segments[kSegmentCount][4];
    float timeValue;
    float velocityValue;   // after DoubleIntegrate: the integral of segment 0 over [0, timeValue]

    OptimizedPolynomialCurve();

    // False (segments untouched) when the curve has more than 3 keys or its end
    // keys are not at 0 and 1; the coefficients are multiplied by scale.
    bool BuildOptimizedCurve(const AnimationCurve& curve, float scale);

    float Evaluate(float t) const
    {
        const float* s = t <= timeValue ? segments[0] : segments[1];
        const float u = t <= timeValue ? t : t - timeValue;
        return ((s[0] * u + s[1]) * u + s[2]) * u + s[3];
    }

    // In place: the segments become those of the integral (or double integral).
    void Integrate();
    void DoubleIntegrate();
    float EvaluateIntegrated(float t) const;
    float EvaluateDoubleIntegrated(float t) const;
    // The range of the integrated (or double-integrated) curve over [0, 1], 0 included.
    Vector2f FindMinMaxIntegrated() const;
    Vector2f FindMinMaxDoubleIntegrated() const;
};

// A curve on [0, 1] as up to eight cubics, for integration; the last segment ends at 1.01.
struct PolynomialCurve
{
    enum { kMaxSegmentCount = 8 };

    float segments[kMaxSegmentCount][4];
    float integrationCache[kMaxSegmentCount];
    float doubleIntegrationCache[kMaxSegmentCount];
    float times[kMaxSegmentCount];
    int segmentCount;

    PolynomialCurve();

    // True when the segments the build would make fit in kMaxSegmentCount.
    static bool IsValidCurve(const AnimationCurve& curve);
    // Always succeeds on a valid curve; an invalid one keeps its first eight segments.
    void BuildCurve(const AnimationCurve& curve, float scale);

    void Integrate();
    void DoubleIntegrate();
    float EvaluateIntegrated(float t) const;
    float EvaluateDoubleIntegrated(float t) const;
    Vector2f FindMinMaxIntegrated() const;
    Vector2f FindMinMaxDoubleIntegrated() const;

private:
    // The integral from 0 to each segment's start, of the plain coefficients.
    void FillIntegrationCache();
};

// The pair of curves of a MinMaxCurve (max first), in either polynomial form.
template<class Curve>
struct MinMaxCurvePair
{
    Curve max;
    Curve min;

    void Integrate() { max.Integrate(); min.Integrate(); }
    void DoubleIntegrate() { max.DoubleIntegrate(); min.DoubleIntegrate(); }
    // The combined range of both curves' integrals (or double integrals).
    Vector2f FindMinMaxIntegrated() const { return Combined(max.FindMinMaxIntegrated(), min.FindMinMaxIntegrated()); }
    Vector2f FindMinMaxDoubleIntegrated() const { return Combined(max.FindMinMaxDoubleIntegrated(), min.FindMinMaxDoubleIntegrated()); }
    float EvaluateIntegrated(float t, float r) const { return r * max.EvaluateIntegrated(t) + (1.0F - r) * min.EvaluateIntegrated(t); }
    float EvaluateDoubleIntegrated(float t, float r) const
    {
        return r * max.EvaluateDoubleIntegrated(t) + (1.0F - r) * min.EvaluateDoubleIntegrated(t);
    }

private:
    static Vector2f Combined(const Vector2f& a, const Vector2f& b) { return Vector2f(a.x < b.x ? a.x : b.x, a.y > b.y ? a.y : b.y); }
};

typedef MinMaxCurvePair<OptimizedPolynomialCurve> MinMaxOptimizedPolyCurves;
typedef MinMaxCurvePair<PolynomialCurve> MinMaxPolyCurves;

// At most 3 keys, and with 2 or 3 keys the ends within 1e-4 of 0 and 1.
bool IsValidPolynomialCurve(const AnimationCurve& curve);
// Two keys of value at 0 and 1, then the optimized form with scale 1.
void SetPolynomialCurveToValue(AnimationCurve& curve, OptimizedPolynomialCurve& optimized, float value);

// max from maxCurve × scalar, min from minCurve (states 2 and 3) or maxCurve again.
// The optimized kind answers whether both builds succeeded.
bool BuildCurves(MinMaxOptimizedPolyCurves& curves, const AnimationCurve& maxCurve, const AnimationCurve& minCurve, float scalar,
                 short minMaxState);
void BuildCurves(MinMaxPolyCurves& curves, const AnimationCurve& maxCurve, const AnimationCurve& minCurve, float scalar, short minMaxState);
// Whether the procedural path can integrate the curves (each fits eight segments).
bool CurvesSupportProcedural(const AnimationCurve& maxCurve, const AnimationCurve& minCurve, short minMaxState);

// Real roots of a·x³ + b·x² + c·x + d into roots; returns their number (0 to 3).
int CubicPolynomialRootsGeneric(float* roots, double a, double b, double c, double d);

// Widens range (x min, y max) to include the stationary values of curve.
void CalculateCurveRangesValue(Vector2f& range, const AnimationCurve& curve);
inline void CalculateMinMax(Vector2f& range, float value)
{
    range.x = value < range.x ? value : range.x;
    range.y = value > range.y ? value : range.y;
}
// (offset, scale) that maps range.x to 0 and range.y to 1.
inline void CalculateInverseLerpOffsetScale(const Vector2f& range, float& offset, float& scale)
{
    scale = 1.0F / (range.y - range.x);
    offset = -range.x * scale;
}
