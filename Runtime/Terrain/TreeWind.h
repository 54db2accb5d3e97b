#pragma once
// The wind of one tree: a target direction and strength followed over
// response times, with gusts on top, turned each frame into the fifteen
// vectors a tree shader reads. The tree-wind manager (TreeWindManager.h)
// advances every registered tree wind once per frame.
//
// Threads: main thread. The gust draws share one process-wide generator.

#include <cstdint>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class TreeWind
{
public:
    enum
    {
        kParameterCount = 337,
        kOptionCount = 16,
        kOscillatorCount = 10,
        kOutputCount = 15,
        kCurveSamples = 10,
    };

    // The parameter block: response times, the oscillators' frequency
    // curves (10 samples each), gust settings and the anchor (see the .cpp
    // for the indices the code reads). Zero until a tree's source fills it.
    float params[kParameterCount] = {};
    // Options 3 and 9 scale two of the published branch values by params[336].
    uint8_t options[kOptionCount] = {};

    // New targets: a change of direction or strength starts at the last
    // advance time and ends after a response time that grows with its size.
    void SetDirectionAndStrength(const Vector4f& directionAndStrength);
    // One step to time t. Disabled: the outputs become the neutral set and
    // nothing else changes (the gust state stays as it is).
    void Advance(bool enabled, double time);
    // Keeps the time current without moving, so the next advance sees no long step.
    void AdvanceWithoutUpdate(double time) { m_LastTime = time; }
    // Starts, rises and lets fall a gust (called by Advance when gusts are on).
    void Gust(double time, float dt);
    // The anchor point: the base point moved along the tilted wind direction.
    void ComputeWindAnchor(float anchor[3]) const;

    // The 10-sample curve starting at params[first], read at strength s.
    float Curve(int first, float s) const;
    // a × r + b × (1 − r) with r the next draw of the shared generator (seeded 0).
    static float RandomFloat(float a, float b);

    const Vector4f& GetOutput(int index) const { return m_Outputs[index]; }
    const Vector3f& GetCurrentDirection() const { return m_Direction; }
    const Vector3f& GetTargetDirection() const { return m_TargetDirection; }
    float GetCurrentStrength() const { return m_Strength; }
    float GetTargetStrength() const { return m_TargetStrength; }
    float GetCurrentGust() const { return m_Gust; }
    double GetLastTime() const { return m_LastTime; }
    double GetGustFallEnd() const { return m_GustFallEnd; }

    void SetGustEnabled(bool enabled) { m_GustEnabled = enabled; }
    void SetCurrentDirection(const Vector3f& direction) { m_Direction = direction; }

private:
    float m_Strength = 0.0F;
    Vector3f m_Direction = Vector3f(0.0F, 0.0F, 0.0F);
    double m_LastTime = -1.0;
    bool m_GustEnabled = false;
    float m_Gust = 0.0F;
    double m_GustTarget = 0.0;
    double m_GustRiseEnd = 0.0;
    double m_GustFallEnd = 0.0;
    double m_GustStart = 0.0;
    double m_GustStartValue = 0.0;
    double m_GustFallStart = 0.0;
    float m_TargetStrength = 0.0F;
    double m_StrengthChangeStart = 0.0;
    double m_StrengthChangeEnd = 0.0;
    float m_StrengthAtStart = 0.0F;
    Vector3f m_TargetDirection = Vector3f(0.0F, 0.0F, 0.0F);
    Vector3f m_MidDirection = Vector3f(0.0F, 0.0F, 0.0F);
    double m_DirectionChangeStart = 0.0;
    double m_DirectionChangeEnd = 0.0;
    Vector3f m_DirectionAtStart = Vector3f(0.0F, 0.0F, 0.0F);
    float m_Drift[2] = {};
    float m_OscillatorIncrement[kOscillatorCount] = {};
    float m_OscillatorTime[kOscillatorCount] = {};
    Vector4f m_Outputs[kOutputCount];
};
