#include "Runtime/Math/Gradient.h"

GradientNEW::GradientNEW()
{
    for (int i = 0; i < kMaxNumKeys; ++i)
    {
        m_Keys[i] = ColorRGBA32(0, 0, 0, 0);
        m_ColorTimes[i] = 0;
        m_AlphaTimes[i] = 0;
    }
    m_Keys[0] = ColorRGBA32(255, 255, 255, 255);
    m_Keys[1] = ColorRGBA32(255, 255, 255, 255);
    m_ColorTimes[1] = 65535;
    m_AlphaTimes[1] = 65535;
    m_NumColorKeys = 2;
    m_NumAlphaKeys = 2;
}

void GradientNEW::ValidateKeyCounts()
{
    if (m_NumColorKeys < 2)
    {
        m_NumColorKeys = 2;
        m_Keys[1].r = m_Keys[0].r;
        m_Keys[1].g = m_Keys[0].g;
        m_Keys[1].b = m_Keys[0].b;
        m_ColorTimes[0] = 0;
        m_ColorTimes[1] = 65535;
    }
    else if (m_NumColorKeys > kMaxNumKeys)
    {
        m_NumColorKeys = kMaxNumKeys;
    }

    if (m_NumAlphaKeys < 2)
    {
        m_NumAlphaKeys = 2;
        m_Keys[1].a = m_Keys[0].a;
        m_AlphaTimes[0] = 0;
        m_AlphaTimes[1] = 65535;
    }
    else if (m_NumAlphaKeys > kMaxNumKeys)
    {
        m_NumAlphaKeys = kMaxNumKeys;
    }
}

namespace
{
// Finds the segment of time among sorted key times and its 8-bit fraction
// (0 to 256). False when the time lies in no segment.
bool FindSegment(const uint16_t* times, int count, uint32_t time, int& segment, uint32_t& fraction)
{
    const uint32_t first = times[0];
    const uint32_t last = times[count - 1];
    const uint32_t t = time < first ? first : (time > last ? last : time);
    for (int k = 0; k + 1 < count; ++k)
    {
        if (t <= times[k + 1])
        {
            const uint32_t start = times[k];
            const uint32_t span = times[k + 1] > start ? times[k + 1] - start : 1;
            // Unsorted keys from data can put t before the segment start.
            const uint32_t offset = t > start ? t - start : 0;
            fraction = ((offset * 65536u) / span) >> 8;
            if (fraction > 256)
                fraction = 256;
            segment = k;
            return true;
        }
    }
    return false;
}

// c0 + floor((c1 - c0) * fraction / 256) per byte, two bytes at a time:
// r with b and g with a, each in its own 16-bit lane.
uint32_t LerpPacked(uint32_t c0, uint32_t c1, uint32_t fraction)
{
    const uint32_t rb0 = c0 & 0x00FF00FFu;
    const uint32_t ga0 = (c0 >> 8) & 0x00FF00FFu;
    const uint32_t rb1 = c1 & 0x00FF00FFu;
    const uint32_t ga1 = (c1 >> 8) & 0x00FF00FFu;
    const uint32_t rb = (rb0 + (((rb1 - rb0) * fraction) >> 8)) & 0x00FF00FFu;
    const uint32_t ga = (ga0 + (((ga1 - ga0) * fraction) >> 8)) & 0x00FF00FFu;
    return rb | (ga << 8);
}
}

ColorRGBA32 GradientNEW::EvaluateAtTime(uint32_t time) const
{
    ColorRGBA32 result(255, 255, 255, 255);
    const int colorCount = m_NumColorKeys > kMaxNumKeys ? kMaxNumKeys : m_NumColorKeys;
    const int alphaCount = m_NumAlphaKeys > kMaxNumKeys ? kMaxNumKeys : m_NumAlphaKeys;
    int k;
    uint32_t fraction;
    if (colorCount >= 2 && FindSegment(m_ColorTimes, colorCount, time, k, fraction))
        result = ColorRGBA32(LerpPacked(m_Keys[k].GetPacked(), m_Keys[k + 1].GetPacked(), fraction));
    if (alphaCount >= 2 && FindSegment(m_AlphaTimes, alphaCount, time, k, fraction))
    {
        const int a0 = m_Keys[k].a;
        const int a1 = m_Keys[k + 1].a;
        result.a = (uint8_t)(a0 + (((a1 - a0) * (int)fraction) >> 8));
    }
    return result;
}

void GradientNEW::InitializeOptimized(OptimizedGradient& gradient) const
{
    const int colorCount = m_NumColorKeys > kMaxNumKeys ? kMaxNumKeys : m_NumColorKeys;
    const int alphaCount = m_NumAlphaKeys > kMaxNumKeys ? kMaxNumKeys : m_NumAlphaKeys;
    uint32_t times[2 * kMaxNumKeys];
    int count = 0;
    for (int i = 0; i < colorCount; ++i)
        times[count++] = m_ColorTimes[i];
    for (int i = 0; i < alphaCount; ++i)
        times[count++] = m_AlphaTimes[i];

    // A later duplicate is replaced by the last entry, which is checked in turn.
    for (int i = 0; i < count; ++i)
    {
        int j = i + 1;
        while (j < count)
        {
            if (times[j] == times[i])
                times[j] = times[--count];
            else
                ++j;
        }
    }

    // Adjacent exchanges, stepping back after each exchange.
    int i = 1;
    while (i < count)
    {
        if (times[i - 1] > times[i])
        {
            const uint32_t swap = times[i - 1];
            times[i - 1] = times[i];
            times[i] = swap;
            if (i > 1)
                --i;
        }
        else
        {
            ++i;
        }
    }

    for (int k = 0; k < count; ++k)
    {
        gradient.times[k] = times[k];
        float fraction = (float)times[k] / 65535.0F;
        fraction = fraction < 0.0F ? 0.0F : (fraction > 1.0F ? 1.0F : fraction);
        const uint32_t time16 = (uint32_t)(fraction * 65535.0F + 0.5F);
        gradient.colors[k] = EvaluateAtTime(time16);
    }
    gradient.keyCount = (uint32_t)count;
    if (count >= 2)
    {
        gradient.rcp[0] = 0;
        for (int k = 1; k < count; ++k)
        {
            const uint32_t span = times[k] != times[k - 1] ? times[k] - times[k - 1] : 1;
            gradient.rcp[k] = 0x1000000u / span + 1;
        }
    }
}

ColorRGBA32 OptimizedGradient::Evaluate(uint32_t time) const
{
    if (keyCount < 2)
        return ColorRGBA32(255, 255, 255, 255);
    const uint32_t last = keyCount > 16 ? 15 : keyCount - 1;
    const uint32_t t = time < times[0] ? times[0] : (time > times[last] ? times[last] : time);
    uint32_t k = 1;
    while (k < last && times[k] < t)
        ++k;
    // 24 fractional bits in rcp: the product needs 64 bits before it drops to 8.
    uint64_t fraction = ((uint64_t)(t - times[k - 1]) * rcp[k]) >> 16;
    if (fraction > 256)
        fraction = 256;
    return ColorRGBA32(LerpPacked(colors[k - 1].GetPacked(), colors[k].GetPacked(), (uint32_t)fraction));
}
