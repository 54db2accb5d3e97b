#pragma once
// Template bodies of AnimationCurve.h; include AnimationCurve.h instead.

namespace curve_detail
{
template<class T> inline T Zero();
template<> inline float Zero<float>() { return 0.0F; }
template<> inline Vector3f Zero<Vector3f>() { return Vector3f(0.0F, 0.0F, 0.0F); }
template<> inline Quaternionf Zero<Quaternionf>() { return Quaternionf(0.0F, 0.0F, 0.0F, 0.0F); }

inline bool IsFinite(float v) { return std::isfinite(v); }
inline bool IsFinite(const Vector3f& v) { return IsFinite(v.x) && IsFinite(v.y) && IsFinite(v.z); }
inline bool IsFinite(const Quaternionf& q) { return IsFinite(q.x) && IsFinite(q.y) && IsFinite(q.z) && IsFinite(q.w); }

inline const float kInfinity = std::numeric_limits<float>::infinity();

// A stepped tangent holds the left value over the whole segment: floats and
// each vector component step alone, a quaternion steps as a whole.
inline void SetupStepped(float* coeff, float m1, float m2, float value)
{
    if (m1 == kInfinity || m2 == kInfinity)
    {
        coeff[0] = coeff[1] = coeff[2] = 0.0F;
        coeff[3] = value;
    }
}

inline void SetupStepped(Vector3f* coeff, const Vector3f& m1, const Vector3f& m2, const Vector3f& value)
{
    for (int i = 0; i < 3; ++i)
    {
        if (m1[i] == kInfinity || m2[i] == kInfinity)
        {
            coeff[0][i] = coeff[1][i] = coeff[2][i] = 0.0F;
            coeff[3][i] = value[i];
        }
    }
}

inline void SetupStepped(Quaternionf* coeff, const Quaternionf& m1, const Quaternionf& m2, const Quaternionf& value)
{
    for (int i = 0; i < 4; ++i)
    {
        if (m1[i] == kInfinity || m2[i] == kInfinity)
        {
            coeff[0] = coeff[1] = coeff[2] = Zero<Quaternionf>();
            coeff[3] = value;
            return;
        }
    }
}
}

template<class T>
KeyframeTpl<T>::KeyframeTpl(float inTime, const T& inValue)
    : time(inTime), value(inValue), inSlope(curve_detail::Zero<T>()), outSlope(curve_detail::Zero<T>())
{
}

template<class T>
template<class TransferFunction>
void KeyframeTpl<T>::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(time, "time", 1);
    transfer.Transfer(value, "value", 1);
    transfer.Transfer(inSlope, "inSlope", 1);
    transfer.Transfer(outSlope, "outSlope", 1);
}

template<class T>
template<class TransferFunction>
void AnimationCurveTpl<T>::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Curve, "m_Curve", 1);
    transfer.Transfer(m_PreInfinity, "m_PreInfinity", 1);
    transfer.Transfer(m_PostInfinity, "m_PostInfinity", 1);
    transfer.Transfer(m_RotationOrder, "m_RotationOrder", 1);
    if (transfer.IsReading())
        InvalidateCache();
}

template<class T>
AnimationCurveTpl<T>::Cache::Cache()
    : index(0), time(curve_detail::kInfinity), timeEnd(0.0F)
{
    for (T& c : coeff)
        c = curve_detail::Zero<T>();
}

template<class T>
void AnimationCurveTpl<T>::Cache::Invalidate()
{
    index = 0;
    time = curve_detail::kInfinity;
}

template<class T>
AnimationCurveTpl<T>::AnimationCurveTpl()
    : m_Curve(kMemAnimation), m_PreInfinity(kCurveWrapClamp), m_PostInfinity(kCurveWrapClamp),
      m_RotationOrder(math::kOrderZXY)
{
}

template<class T>
T AnimationCurveTpl<T>::EvaluateCache(const Cache& cache, float time)
{
    const float dt = time - cache.time;
    return ((cache.coeff[0] * dt + cache.coeff[1]) * dt + cache.coeff[2]) * dt + cache.coeff[3];
}

template<class T>
void AnimationCurveTpl<T>::FindIndexForSampling(const Cache& cache, float time, int& lhs, int& rhs) const
{
    const int count = (int)m_Curve.size();
    Assert(count > 0);
    const Keyframe* keys = m_Curve.data();
    const int hint = cache.index;
    // A hint from before the keys were edited may lie past the end: ignore it.
    if (hint != -1 && hint >= 0 && hint < count)
    {
        if (keys[hint].time < time)
        {
            for (int k = 0; k < 3; ++k)
            {
                const int next = hint + k + 1;
                if (next < count && time < keys[next].time)
                {
                    lhs = hint + k;
                    rhs = next < count - 1 ? next : count - 1;
                    return;
                }
            }
        }
        else
        {
            for (int k = 0; k < 3; ++k)
            {
                const int at = hint - k;
                if (at >= 0 && time >= keys[at].time)
                {
                    lhs = at;
                    rhs = at + 1 < count - 1 ? at + 1 : count - 1;
                    return;
                }
            }
        }
    }

    // First key whose time is greater than time.
    int first = 0;
    int length = count;
    while (length > 0)
    {
        const int half = length >> 1;
        if (!(time < keys[first + half].time))
        {
            first += half + 1;
            length -= half + 1;
        }
        else
        {
            length = half;
        }
    }
    // A time before the first key (possible only through rounding in the
    // wrapping) samples the first segment rather than index -1.
    if (first == 0)
        first = 1;
    lhs = first - 1;
    rhs = first < count - 1 ? first : count - 1;
}

template<class T>
void AnimationCurveTpl<T>::CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const
{
    const Keyframe& left = m_Curve[lhs];
    const Keyframe& right = m_Curve[rhs];
    cache.time = left.time + timeOffset;
    cache.timeEnd = right.time + timeOffset;
    cache.index = lhs;

    float dx = right.time - left.time;
    if (dx < 0.0001F)
        dx = 0.0001F;
    const T dy = right.value - left.value;
    const T m1 = left.outSlope;
    const T m2 = right.inSlope;
    const float l = 1.0F / (dx * dx);

    cache.coeff[0] = (m1 * dx + m2 * dx - dy - dy) * l / dx;
    cache.coeff[1] = (dy + dy * 2.0F - m1 * dx - m1 * dx - m2 * dx) * l;
    cache.coeff[2] = m1;
    cache.coeff[3] = left.value;
    curve_detail::SetupStepped(cache.coeff, m1, m2, left.value);
}

template<class T>
float AnimationCurveTpl<T>::Evaluate(float time) const
{
    static_assert(std::is_same<T, float>::value, "wrapped evaluation exists for float curves only");
    const int count = (int)m_Curve.size();
    if (count == 1)
        return m_Curve[0].value;
    if (m_Cache.time <= time && time < m_Cache.timeEnd)
        return EvaluateCache(m_Cache, time);
    if (count == 0)
        return 0.0F;

    const float begin = m_Curve[0].time;
    const float end = m_Curve[count - 1].time;
    int lhs, rhs;
    if (time >= end)
    {
        if (m_PostInfinity == kCurveWrapRepeat)
        {
            float wrapped = begin + ((time - begin) - (end - begin) * std::floor((time - begin) / (end - begin)));
            wrapped = wrapped < begin ? begin : (wrapped > end ? end : wrapped);
            FindIndexForSampling(m_Cache, wrapped, lhs, rhs);
            CalculateCacheData(m_Cache, lhs, rhs, time - wrapped);
        }
        else if (m_PostInfinity == kCurveWrapClamp)
        {
            m_Cache.time = end;
            m_Cache.timeEnd = curve_detail::kInfinity;
            m_Cache.coeff[0] = m_Cache.coeff[1] = m_Cache.coeff[2] = 0.0F;
            m_Cache.coeff[3] = m_Curve[count - 1].value;
        }
        else
        {
            float value;
            EvaluateWithoutCache(time, value);
            return value;
        }
    }
    else if (time < begin)
    {
        if (m_PreInfinity == kCurveWrapRepeat)
        {
            const float wrapped = begin + ((time - begin) - (end - begin) * std::floor((time - begin) / (end - begin)));
            FindIndexForSampling(m_Cache, wrapped, lhs, rhs);
            CalculateCacheData(m_Cache, lhs, rhs, time - wrapped);
        }
        else if (m_PreInfinity == kCurveWrapClamp)
        {
            m_Cache.time = time - 1000.0F;
            m_Cache.timeEnd = begin;
            m_Cache.coeff[0] = m_Cache.coeff[1] = m_Cache.coeff[2] = 0.0F;
            m_Cache.coeff[3] = m_Curve[0].value;
        }
        else
        {
            float value;
            EvaluateWithoutCache(time, value);
            return value;
        }
    }
    else
    {
        FindIndexForSampling(m_Cache, time, lhs, rhs);
        CalculateCacheData(m_Cache, lhs, rhs, 0.0F);
    }
    return EvaluateCache(m_Cache, time);
}

template<class T>
void AnimationCurveTpl<T>::EvaluateWithoutCache(float time, float& output) const
{
    static_assert(std::is_same<T, float>::value, "wrapped evaluation exists for float curves only");
    const int count = (int)m_Curve.size();
    if (count == 0)
    {
        output = 0.0F;
        return;
    }
    if (count == 1)
    {
        output = m_Curve[0].value;
        return;
    }

    const float wrapped = WrapTime(time);
    int lhs, rhs;
    FindIndexForSampling(m_Cache, wrapped, lhs, rhs);
    const Keyframe& left = m_Curve[lhs];
    const Keyframe& right = m_Curve[rhs];

    const float dx = right.time - left.time;
    float s = 0.0F, m1 = 0.0F, m2 = 0.0F;
    if (dx != 0.0F)
    {
        s = (wrapped - left.time) / dx;
        m1 = left.outSlope * dx;
        m2 = right.inSlope * dx;
    }
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h0 = 2.0F * s3 - 3.0F * s2 + 1.0F;
    const float h1 = s3 - 2.0F * s2 + s;
    const float h2 = s3 - s2;
    const float h3 = 3.0F * s2 - 2.0F * s3;
    output = left.value * h0 + m1 * h1 + m2 * h2 + right.value * h3;
    if (left.outSlope == curve_detail::kInfinity || right.inSlope == curve_detail::kInfinity)
        output = left.value;
}

template<class T>
float AnimationCurveTpl<T>::WrapTime(float time) const
{
    static_assert(std::is_same<T, float>::value, "wrapped evaluation exists for float curves only");
    const std::pair<float, float> range = GetRange();
    const float begin = range.first;
    const float end = range.second;
    int mode;
    if (time < begin)
        mode = m_PreInfinity;
    else if (time > end)
        mode = m_PostInfinity;
    else
        return time;

    if (mode == kCurveWrapClamp)
        return time < begin ? begin : end;
    const float length = end - begin;
    const float d = time - begin;
    if (mode == kCurveWrapPingPong)
    {
        const float r = d - 2.0F * length * std::floor(d / (2.0F * length)) - length;
        return begin + (length - std::fabs(r));
    }
    return begin + (d - length * std::floor(d / length));
}

template<class T>
T AnimationCurveTpl<T>::EvaluateClamp(float time) const
{
    const int count = (int)m_Curve.size();
    if (count == 1)
        return m_Curve[0].value;
    if (m_ClampCache.time <= time && time < m_ClampCache.timeEnd)
        return EvaluateCache(m_ClampCache, time);
    if (count == 0)
        return curve_detail::Zero<T>();

    const Keyframe& first = m_Curve[0];
    const Keyframe& last = m_Curve[count - 1];
    if (time > last.time)
    {
        m_ClampCache.time = last.time;
        m_ClampCache.timeEnd = curve_detail::kInfinity;
        m_ClampCache.coeff[0] = m_ClampCache.coeff[1] = m_ClampCache.coeff[2] = curve_detail::Zero<T>();
        m_ClampCache.coeff[3] = last.value;
    }
    else if (time < first.time)
    {
        m_ClampCache.time = time - 1000.0F;
        m_ClampCache.timeEnd = first.time;
        m_ClampCache.coeff[0] = m_ClampCache.coeff[1] = m_ClampCache.coeff[2] = curve_detail::Zero<T>();
        m_ClampCache.coeff[3] = first.value;
    }
    else
    {
        int lhs, rhs;
        FindIndexForSampling(m_ClampCache, time, lhs, rhs);
        CalculateCacheData(m_ClampCache, lhs, rhs, 0.0F);
    }
    return EvaluateCache(m_ClampCache, time);
}

template<class T>
std::pair<float, float> AnimationCurveTpl<T>::GetRange() const
{
    if (m_Curve.empty())
        return std::make_pair(curve_detail::kInfinity, -curve_detail::kInfinity);
    return std::make_pair(m_Curve.front().time, m_Curve.back().time);
}

template<class T>
int AnimationCurveTpl<T>::AddKey(const Keyframe& key)
{
    InvalidateCache();
    int first = 0;
    int length = (int)m_Curve.size();
    while (length > 0)
    {
        const int half = length >> 1;
        if (m_Curve[first + half].time < key.time)
        {
            first += half + 1;
            length -= half + 1;
        }
        else
        {
            length = half;
        }
    }
    if (first < (int)m_Curve.size() && m_Curve[first].time == key.time)
        return -1;
    if (m_Curve.insert(m_Curve.begin() + first, &key, &key + 1) == nullptr)
        return -1;
    return first;
}

template<class T>
void AnimationCurveTpl<T>::RemoveKeys(int first, int last)
{
    InvalidateCache();
    m_Curve.erase(m_Curve.begin() + first, m_Curve.begin() + last);
}

template<class T>
void AnimationCurveTpl<T>::StripInvalidKeys()
{
    size_t kept = 0;
    for (size_t i = 0; i < m_Curve.size(); ++i)
    {
        const Keyframe& key = m_Curve[i];
        if (curve_detail::IsFinite(key.time) && curve_detail::IsFinite(key.value))
            m_Curve[kept++] = key;
    }
    m_Curve.resize_uninitialized(kept);
    InvalidateCache();
}

template<class T>
void AnimationCurveTpl<T>::InvalidateCache()
{
    m_Cache.Invalidate();
    m_ClampCache.Invalidate();
}

template<class T>
void ScaleCurveTime(AnimationCurveTpl<T>& curve, float scale)
{
    for (size_t i = 0; i < curve.m_Curve.size(); ++i)
    {
        KeyframeTpl<T>& key = curve.m_Curve[i];
        key.time *= scale;
        key.inSlope = key.inSlope / scale;
        key.outSlope = key.outSlope / scale;
    }
    curve.InvalidateCache();
}
