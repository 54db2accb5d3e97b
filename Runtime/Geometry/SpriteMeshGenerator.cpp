#include "Runtime/Geometry/SpriteMeshGenerator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "External/Tess2/Tess2.h"

namespace
{
    // The eight neighbour steps; a step's direction is the index of the entry with its signs.
    const int kStepX[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    const int kStepY[8] = {0, -1, -1, -1, 0, 1, 1, 1};

    int Sign(float v) { return v > 0.0F ? 1 : (v < 0.0F ? -1 : 0); }

    // -1 for a zero step.
    int Direction(float dx, float dy)
    {
        const int sx = Sign(dx), sy = Sign(dy);
        for (int i = 0; i < 8; ++i)
            if (kStepX[i] == sx && kStepY[i] == sy)
                return i;
        return -1;
    }

    Vector2f Perp(const Vector2f& v) { return Vector2f(-v.y, v.x); }

    Vector2f Unit(const Vector2f& v)
    {
        const float len = std::sqrt(v.x * v.x + v.y * v.y);
        return len <= 1e-5F ? Vector2f(0.0F, 0.0F) : Vector2f(v.x / len, v.y / len);
    }

    float Cross(const Vector2f& a, const Vector2f& b) { return a.x * b.y - a.y * b.x; }

    // Segments a-b and e0-e1 cross (parameters of both within [0, 1]); near-parallel ones never do.
    bool SegmentsCross(const Vector2f& a, const Vector2f& b, const Vector2f& e0, const Vector2f& e1)
    {
        const Vector2f dS(b.x - a.x, b.y - a.y);
        const Vector2f dE(e1.x - e0.x, e1.y - e0.y);
        const float den = dE.y * dS.x - dE.x * dS.y;
        if (std::fabs(den) < 1e-5F)
            return false;
        const double ua = ((double)dE.x * ((double)a.y - e0.y) - (double)dE.y * ((double)a.x - e0.x)) / den;
        const double ub = (((double)a.y - e0.y) * dS.x - ((double)a.x - e0.x) * dS.y) / den;
        return ua >= 0.0 && ua <= 1.0 && ub >= 0.0 && ub <= 1.0;
    }

    // The previous vertex, vertex i (wrapped into range) and the next one; false below 3 vertices.
    bool Neighbours(const std::vector<SpriteMeshGenerator::vertex>& v, int& i, Vector2f& P, Vector2f& S, Vector2f& N)
    {
        const int n = (int)v.size();
        if (n < 3)
            return false;
        i = ((i % n) + n) % n;
        P = v[(i + n - 1) % n].p;
        S = v[i].p;
        N = v[(i + 1) % n].p;
        return true;
    }

    // Distance in units in the last place between two floats of any sign.
    bool WithinUlps(float a, float b, int ulps)
    {
        int32_t ia, ib;
        std::memcpy(&ia, &a, 4);
        std::memcpy(&ib, &b, 4);
        if (ia < 0)
            ia = (int32_t)0x80000000 - ia;
        if (ib < 0)
            ib = (int32_t)0x80000000 - ib;
        return std::llabs((int64_t)ia - (int64_t)ib) <= ulps;
    }

    // Distance of p to the segment a-b (projection clamped to the segment).
    bool IsStraightLine(const Vector2f& a, const Vector2f& p, const Vector2f& b)
    {
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float len2 = dx * dx + dy * dy;
        float t = len2 > 0.0F ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0F;
        t = std::min(1.0F, std::max(0.0F, t));
        const float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
        return std::sqrt(ex * ex + ey * ey) <= 0.0001F;
    }

    void RemoveCollinear(std::vector<SpriteMeshGenerator::vertex>& v)
    {
        size_t i = 0;
        while (i + 2 < v.size())
        {
            if (IsStraightLine(v[i].p, v[i + 1].p, v[i + 2].p))
                v.erase(v.begin() + i + 1);
            else
                ++i;
        }
        if (v.size() >= 3 && IsStraightLine(v.back().p, v[0].p, v[1].p))
            v.erase(v.begin());
        if (v.size() >= 3 && IsStraightLine(v[v.size() - 2].p, v.back().p, v[0].p))
            v.pop_back();
    }

    float EvaluateLOD(float areaPerVertex, float total, const std::vector<SpriteMeshGenerator::path>& paths)
    {
        float t = 0.0F;
        for (const SpriteMeshGenerator::path& p : paths)
            t += p.GetSign() == '-' ? 2.0F : (float)p.GetVertices().size() - 2.0F;
        if (t <= 0.0F)
            return 0.0F;
        return std::min(1.0F, std::max(0.0F, 1.0F - areaPerVertex * total / t));
    }
}

// ---- mask

SpriteMeshGenerator::mask::mask(const ColorRGBA32* pixels, int w, int h, uint8_t alphaTolerance, unsigned extrude)
    : m_Width(0), m_Height(0)
{
    if (w <= 0 || h <= 0 || pixels == nullptr)
        return;
    const size_t count = (size_t)w * (size_t)h;
    dynamic_bitset solid(count, false, kMemDefault);
    for (size_t i = 0; i < count; ++i)
        if (pixels[i].a > alphaTolerance)
            solid.set(i);

    if (extrude != 0)
    {
        // City-block distance to the nearest solid pixel, in two passes.
        dynamic_array<unsigned> dist(kMemDefault);
        dist.resize_uninitialized(count);
        const unsigned far = (unsigned)(w + h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const size_t i = (size_t)y * w + x;
                unsigned d = solid.test(i) ? 0u : far;
                if (y > 0)
                    d = std::min(d, dist[i - w] + 1);
                if (x > 0)
                    d = std::min(d, dist[i - 1] + 1);
                dist[i] = d;
            }
        for (int y = h - 1; y >= 0; --y)
            for (int x = w - 1; x >= 0; --x)
            {
                const size_t i = (size_t)y * w + x;
                unsigned d = dist[i];
                if (y + 1 < h)
                    d = std::min(d, dist[i + w] + 1);
                if (x + 1 < w)
                    d = std::min(d, dist[i + 1] + 1);
                dist[i] = d;
            }
        for (size_t i = 0; i < count; ++i)
            if (dist[i] <= extrude)
                solid.set(i);
    }

    m_Width = w + 1;
    m_Height = h + 1;
    m_Bits.resize((size_t)m_Width * m_Height, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (solid.test((size_t)y * w + x))
            {
                const size_t c = (size_t)y * m_Width + x;
                m_Bits.set(c);
                m_Bits.set(c + 1);
                m_Bits.set(c + m_Width);
                m_Bits.set(c + m_Width + 1);
            }
}

bool SpriteMeshGenerator::mask::tst(int x, int y) const
{
    return x >= 0 && y >= 0 && x < m_Width && y < m_Height && m_Bits.test((size_t)y * m_Width + x);
}

void SpriteMeshGenerator::mask::rst(int x, int y)
{
    if (x >= 0 && y >= 0 && x < m_Width && y < m_Height)
        m_Bits.reset((size_t)y * m_Width + x);
}

void SpriteMeshGenerator::mask::inv(int x, int y)
{
    if (x >= 0 && y >= 0 && x < m_Width && y < m_Height)
        m_Bits.flip((size_t)y * m_Width + x);
}

int SpriteMeshGenerator::mask::first() const
{
    const size_t i = m_Bits.find_first();
    return i == dynamic_bitset::npos ? -1 : (int)i;
}

// ---- path

SpriteMeshGenerator::path::path(const std::vector<vertex>& vertices, int width, int height, int sign, float area, float offset)
    : m_Vertices(vertices), m_Width(width), m_Height(height), m_Sign(sign), m_Area(area)
{
    opt(offset);
    bbox();
    m_Saved = m_Vertices;
}

void SpriteMeshGenerator::path::SetSizeUnOptimized(int width, int height)
{
    m_Width = width;
    m_Height = height;
    bbox();
}

void SpriteMeshGenerator::path::opt(float offset)
{
    const int n = (int)m_Vertices.size();
    if (n < 3)
        return;

    // Cut the closed chain into runs of at most two neighbouring directions.
    std::vector<int> breaks(1, 0);
    bool inRun = false;
    int base = 0, second = -1;
    for (int i = 0; i < n; ++i)
    {
        const Vector2f& a = m_Vertices[i].p;
        const Vector2f& b = m_Vertices[(i + 1) % n].p;
        const int d = Direction(b.x - a.x, b.y - a.y);
        if (d < 0)
            continue;
        if (!inRun)
        {
            inRun = true;
            base = d;
            second = -1;
            continue;
        }
        const bool near = d == base || d == (base + 7) % 8 || d == (base + 1) % 8;
        if (near && (d == base || second < 0 || d == second))
        {
            if (d != base)
                second = d;
            continue;
        }
        if (breaks.back() != i)
            breaks.push_back(i);
        inRun = false;
    }

    std::vector<int> kept;
    for (size_t k = 0; k < breaks.size(); ++k)
    {
        const int s = breaks[k];
        const int e = k + 1 < breaks.size() ? breaks[k + 1] : breaks[0] + n;
        fit(kept, s, e);
    }

    std::vector<vertex> fitted;
    fitted.reserve(kept.size());
    for (int i : kept)
        fitted.push_back(vertex(m_Vertices[i % n].p));
    m_Vertices.swap(fitted);

    if (m_Vertices.size() < 3)
        return;
    for (int i = 0; i < (int)m_Vertices.size(); ++i)
        dec(i);
    for (vertex& v : m_Vertices)
        v.p = Vector2f(v.p.x + v.n.x * offset, v.p.y + v.n.y * offset);
}

void SpriteMeshGenerator::path::fit(std::vector<int>& out, int s, int e) const
{
    if (e == s || e == s + 1)
    {
        out.push_back(e);
        return;
    }
    const int n = (int)m_Vertices.size();
    const Vector2f& S = m_Vertices[s % n].p;
    const Vector2f& E = m_Vertices[e % n].p;
    const float a = S.y - E.y, b = E.x - S.x, c = -S.x * a - S.y * b;
    float best = std::fabs(a * S.x + b * S.y + c);
    int far = s;
    for (int k = s + 1; k <= e; ++k)
    {
        const Vector2f& P = m_Vertices[k % n].p;
        const float dev = std::fabs(a * P.x + b * P.y + c);
        if (dev > best)
        {
            best = dev;
            far = k;
        }
    }
    if (best <= std::max(std::fabs(a) * 0.5F, std::fabs(b) * 0.5F) || far == s || far == e)
    {
        out.push_back(e);
        return;
    }
    fit(out, s, far);
    fit(out, far, e);
}

void SpriteMeshGenerator::path::dec(int i)
{
    Vector2f P, S, N;
    if (!Neighbours(m_Vertices, i, P, S, N))
        return;
    const Vector2f a = Perp(Unit(Vector2f(P.x - S.x, P.y - S.y)));
    const Vector2f b = Perp(Unit(Vector2f(S.x - N.x, S.y - N.y)));
    m_Vertices[i].n = Unit(Vector2f(a.x + b.x, a.y + b.y));
}

void SpriteMeshGenerator::path::inf(int i)
{
    Vector2f P, S, N;
    if (!Neighbours(m_Vertices, i, P, S, N))
        return;
    const float c = (S.x - P.x) * (P.y - N.y) + (S.y - P.y) * (N.x - P.x);
    bool concave = c > 0.0F;
    if (c == 0.0F)
        concave = P.y == N.y ? N.x - P.x < 0.0F : P.y - N.y < 0.0F;
    m_Vertices[i].s = concave ? 1 : -1;
}

void SpriteMeshGenerator::path::bbox()
{
    Vector2f lo(FLT_MAX, FLT_MAX), hi(FLT_MIN, FLT_MIN);
    for (const vertex& v : m_Vertices)
    {
        lo = Vector2f(std::min(lo.x, v.p.x), std::min(lo.y, v.p.y));
        hi = Vector2f(std::max(hi.x, v.p.x), std::max(hi.y, v.p.y));
    }
    const float w = (float)m_Width, h = (float)m_Height;
    m_Min = Vector2f(std::min(w, std::max(0.0F, lo.x)), std::min(h, std::max(0.0F, lo.y)));
    m_Max = Vector2f(std::min(w, std::max(0.0F, hi.x)), std::min(h, std::max(0.0F, hi.y)));
}

void SpriteMeshGenerator::path::cve_cost(int i)
{
    Vector2f P, S, N;
    if (!Neighbours(m_Vertices, i, P, S, N))
        return;
    const float m = (N.x - P.x) * (S.y - P.y) - (N.y - P.y) * (S.x - P.x);
    m_Vertices[i].cost = m >= 0.0F ? m : -1.0F;
    m_Vertices[i].t = 0.0F;
}

void SpriteMeshGenerator::path::cvx_cost(int i)
{
    const int n = (int)m_Vertices.size();
    if (n < 5)
        return;
    vertex& sv = m_Vertices[i];
    const vertex& pv = m_Vertices[(i + n - 1) % n];
    const vertex& nv = m_Vertices[(i + 1) % n];
    const Vector2f& P = pv.p;
    const Vector2f& S = sv.p;
    const Vector2f& N = nv.p;
    const Vector2f& np = pv.n;
    const Vector2f& nn = nv.n;
    sv.cost = -1.0F;
    sv.t = 0.0F;

    const float d = np.x * nn.x + np.y * nn.y;
    if (d < 0.0F || WithinUlps(d, 0.0F, 10) || WithinUlps(d, 1.0F, 10))
        return;
    const float H = np.y * nn.x - nn.y * np.x;
    const float I = (nn.x - np.x) * (S.y - P.y) - (nn.y - np.y) * (S.x - P.x) + np.y * (P.x - N.x) - (P.y - N.y) * np.x;
    const float J = (P.x - N.x) * (S.y - P.y) - (P.y - N.y) * (S.x - P.x);
    float t1, t2;
    if (std::fabs(H) < 1e-5F)
    {
        if (std::fabs(I) <= 1e-5F)
            return;
        t1 = J / I;
        t2 = -1.0F;
    }
    else
    {
        const float disc = I * I - 4.0F * H * J;
        if (disc < 0.0F)
            return;
        const float root = std::sqrt(disc);
        t1 = (0.5F / H) * (I + root);
        t2 = (0.5F / H) * (I - root);
    }
    const float t = t1 > 0.0F && t2 > 0.0F ? std::min(t1, t2) : std::max(t1, t2);
    if (!(t >= 0.0F))
        return;

    const Vector2f P1(P.x + t * np.x, P.y + t * np.y);
    const Vector2f N1(N.x + t * nn.x, N.y + t * nn.y);
    const Vector2f& Q = m_Vertices[(i + n - 2) % n].p;
    const Vector2f& R = m_Vertices[(i + 2) % n].p;
    sv.cost = Cross(Vector2f(P1.x - Q.x, P1.y - Q.y), Vector2f(P.x - Q.x, P.y - Q.y))
        + Cross(Vector2f(S.x - P1.x, S.y - P1.y), Vector2f(P.x - P1.x, P.y - P1.y))
        + Cross(Vector2f(N1.x - S.x, N1.y - S.y), Vector2f(N.x - S.x, N.y - S.y))
        + Cross(Vector2f(R.x - N1.x, R.y - N1.y), Vector2f(N.x - N1.x, N.y - N1.y));
    sv.t = t;
}

int SpriteMeshGenerator::path::min_cost() const
{
    int best = -1;
    float bestCost = 0.0F;
    for (int i = 0; i < (int)m_Vertices.size(); ++i)
    {
        const vertex& v = m_Vertices[i];
        if (v.cost < 0.0F)
            continue;
        const float total = v.cost + v.c;
        if (best < 0 || total < bestCost)
        {
            best = i;
            bestCost = total;
        }
    }
    return best;
}

bool SpriteMeshGenerator::path::self_intersect(const Vector2f& a, const Vector2f& b, const Vector2f& removed) const
{
    const int n = (int)m_Vertices.size();
    for (int k = 0; k < n; ++k)
    {
        const Vector2f& E0 = m_Vertices[k].p;
        const Vector2f& E1 = m_Vertices[(k + 1) % n].p;
        if (E0 == a || E0 == b || E1 == a || E1 == b || E0 == removed || E1 == removed)
            continue;
        if (SegmentsCross(a, b, E0, E1))
            return true;
    }
    return false;
}

bool SpriteMeshGenerator::path::select()
{
    const int n = (int)m_Vertices.size();
    if (n < 5)
        return false;
    for (int attempt = 0; attempt <= n; ++attempt)
    {
        const int i = min_cost();
        if (i < 0)
            return false;
        vertex& S = m_Vertices[i];
        vertex& P = m_Vertices[(i + n - 1) % n];
        vertex& N = m_Vertices[(i + 1) % n];
        const float c = S.cost;
        if (S.s >= 1)
        {
            if (self_intersect(P.p, N.p, S.p))
            {
                S.cost = -1.0F;
                continue;
            }
            P.c += c;
            N.c += c;
            m_Queue.push_back(i);
            m_Queue.push_back((i + 1) % n);
        }
        else
        {
            const float t = S.t;
            const Vector2f P1(P.p.x + t * P.n.x, P.p.y + t * P.n.y);
            const Vector2f N1(N.p.x + t * N.n.x, N.p.y + t * N.n.y);
            const Vector2f& Q = m_Vertices[(i + n - 2) % n].p;
            const Vector2f& R = m_Vertices[(i + 2) % n].p;
            // The two outer new edges are not in the path yet: test them against each other too.
            if (self_intersect(Q, P1, S.p) || self_intersect(P1, N1, S.p) || self_intersect(N1, R, S.p)
                || (n > 5 && SegmentsCross(Q, P1, N1, R)))
            {
                S.cost = -1.0F;
                continue;
            }
            P.p = P1;
            N.p = N1;
            P.c += c;
            N.c += c;
            m_Queue.push_back((i + n - 2) % n);
            m_Queue.push_back((i + n - 1) % n);
            m_Queue.push_back((i + 1) % n);
            m_Queue.push_back((i + 2) % n);
        }
        m_Vertices.erase(m_Vertices.begin() + i);
        const int m = n - 1;
        for (int& q : m_Queue)
            q = (q > i ? q - 1 : q) % m;
        return true;
    }
    return false;
}

void SpriteMeshGenerator::path::simplify(float detail)
{
    m_Vertices = m_Saved;
    const int n = (int)m_Vertices.size();
    if (n >= 5)
    {
        const int target = std::max(5, (int)((float)n * (1.0F - std::min(1.0F, std::max(0.0F, detail)))));
        m_Queue.clear();
        for (int i = 0; i < n; ++i)
            m_Queue.push_back(i);
        for (;;)
        {
            const int m = (int)m_Vertices.size();
            for (int q : m_Queue)
            {
                dec(q);
                inf(q);
            }
            for (int q : m_Queue)
            {
                if (m_Vertices[q].s >= 1)
                    cve_cost(q);
                else
                    cvx_cost(q);
            }
            m_Queue.clear();
            const bool removed = select();
            if (m <= target || !removed)
                break;
        }
        m_Queue.clear();
    }
    if (m_Sign == '+')
        clip();
}

void SpriteMeshGenerator::path::clip()
{
    clip_edge(1);
    clip_edge(2);
    clip_edge(8);
    clip_edge(4);
}

void SpriteMeshGenerator::path::clip_edge(int code)
{
    const int n = (int)m_Vertices.size();
    if (n == 0)
        return;
    auto inside = [&](const Vector2f& p) {
        switch (code)
        {
            case 1: return p.x >= m_Min.x;
            case 2: return p.x <= m_Max.x;
            case 8: return p.y >= m_Min.y;
            default: return p.y <= m_Max.y;
        }
    };
    // a is the inside point.
    auto isec = [&](const Vector2f& a, const Vector2f& b) {
        const float k = (b.y - a.y) / (b.x - a.x);
        const double c0 = (double)a.y - (double)a.x * k;
        if (code == 1 || code == 2)
        {
            const float X = code == 1 ? m_Min.x : m_Max.x;
            return Vector2f(X, (float)(c0 + (double)k * X));
        }
        const float Y = code == 8 ? m_Min.y : m_Max.y;
        if (!std::isfinite(k))
            return Vector2f(a.x, Y);
        return Vector2f((float)((Y - c0) / k), Y);
    };
    std::vector<vertex> out;
    out.reserve(n + 4);
    for (int i = 0; i < n; ++i)
    {
        const vertex& cur = m_Vertices[i];
        const vertex& next = m_Vertices[(i + 1) % n];
        const bool ci = inside(cur.p), ni = inside(next.p);
        if (ci && ni)
            out.push_back(next);
        else if (!ci && ni)
        {
            out.push_back(vertex(isec(next.p, cur.p)));
            out.push_back(next);
        }
        else if (ci && !ni)
            out.push_back(vertex(isec(cur.p, next.p)));
    }
    m_Vertices.swap(out);
}

// ---- generator

bool SpriteMeshGenerator::trace(const cell& prev, const cell& cur, cell& next) const
{
    if (prev == cur)
        return false;
    const int d = Direction((float)(prev.x - cur.x), (float)(prev.y - cur.y));
    for (int i = 0; i < 8; ++i)
    {
        const int k = (d + 1 + i) % 8;
        const cell c = {cur.x + kStepX[k], cur.y + kStepY[k]};
        if (m_Work.tst(c.x, c.y))
        {
            next = c;
            return true;
        }
    }
    return false;
}

void SpriteMeshGenerator::invmask(const std::vector<vertex>& v)
{
    const int n = (int)v.size();
    if (n < 1)
        return;
    const int x0 = (int)v[0].p.x;
    float prevY = v[n - 1].p.y;
    int j = 0;
    while (j < n)
    {
        float px = v[j].p.x, py = v[j].p.y;
        ++j;
        while (j < n && v[j].p.y == py)
        {
            const Vector2f& q = v[j].p;
            if ((q.x > px && prevY < py) || (q.x < px && prevY > py))
            {
                px = q.x;
                py = q.y;
            }
            ++j;
        }
        const int lo = std::min((int)px, x0), hi = std::max((int)px, x0);
        const int row = (int)py;
        for (int x = lo; x < hi; ++x)
            m_Work.inv(x, row);
        if (j < n && prevY != py && v[j].p.y == prevY && lo < hi)
            for (int x = lo; x < hi; ++x)
                m_Work.inv(x, row);
        prevY = py;
    }
    for (const vertex& p : v)
        m_Work.rst((int)p.p.x, (int)p.p.y);
}

bool SpriteMeshGenerator::contour(std::vector<vertex>& out, int& sign, float& area)
{
    for (;;)
    {
        out.clear();
        const int k = m_Work.first();
        if (k < 0)
            return false;
        const int W = m_Work.width();
        const cell start = {k % W, k / W};
        area = 0.0F;
        sign = m_Reference.tst(start.x, start.y) ? '+' : '-';
        cell prev = {start.x - 1, start.y};
        cell cur = start;
        for (;;)
        {
            out.push_back(vertex(Vector2f((float)cur.x, (float)cur.y)));
            cell next;
            if (!trace(prev, cur, next))
                break;
            area += (float)(cur.x * next.y - cur.y * next.x) * 0.5F;
            if (next == start)
                break;
            prev = cur;
            cur = next;
        }
        invmask(out);
        if (std::fabs(area) < 4.0F)
        {
            area = 0.0F;
            continue;
        }
        if ((area < 0.0F && sign == '+') || (area > 0.0F && sign == '-'))
            std::reverse(out.begin(), out.end());
        area = std::fabs(area);
        return true;
    }
}

void SpriteMeshGenerator::MakeShape(const ColorRGBA32* pixels, int width, int height, float detail, uint8_t alphaTolerance,
                                    bool holeDetection, unsigned extrude, float offset)
{
    m_Reference = mask(pixels, width, height, alphaTolerance, extrude);
    m_Work = mask(pixels, width, height, alphaTolerance, extrude);

    float total = 0.0F;
    const float quarter = (float)width * (float)height * 0.25F;
    std::vector<vertex> traced;
    int sign = 0;
    float area = 0.0F;
    while (contour(traced, sign, area))
    {
        if (sign == '-' && (!holeDetection || (detail < 0.0F && area < quarter)))
            continue;
        m_Paths.push_back(path(traced, width, height, sign, area, offset));
        total += sign == '-' ? -area : area;
    }

    if (detail < 0.0F)
        detail = EvaluateLOD(0.00040690103F, total, m_Paths);
    for (path& p : m_Paths)
    {
        p.simplify(detail);
        for (vertex& v : p.m_Vertices)
            v.p = Vector2f(std::floor(v.p.x + 0.5F), std::floor(v.p.y + 0.5F));
    }
}

SpriteMeshGenerator::path SpriteMeshGenerator::GetOptimizedPath(int index) const
{
    path p = m_Paths[index];
    RemoveCollinear(p.m_Vertices);
    return p;
}

bool SpriteMeshGenerator::Decompose(dynamic_array<Vector2f>* outVertices, dynamic_array<uint16_t>* outIndices, bool round)
{
    if (m_Paths.empty() || outVertices == nullptr || outIndices == nullptr)
        return false;
    TESStesselator* tess = tessNewTess(nullptr);
    if (tess == nullptr)
        return false;
    for (const path& source : m_Paths)
    {
        std::vector<vertex> v = source.m_Vertices;
        RemoveCollinear(v);
        if (!v.empty())
            tessAddContour(tess, 2, &v[0].p.x, (int)sizeof(vertex), (int)v.size());
    }
    bool ok = tessTesselate(tess, TESS_WINDING_NONZERO, TESS_POLYGONS, 3, 2, nullptr) != 0;

    // Corners within 1e-5 share one index: a hash of 1e-5 cells finds the candidates.
    dynamic_array<Vector2f> vertices(kMemTempAlloc);
    dynamic_array<uint16_t> indices(kMemTempAlloc);
    if (ok)
    {
        const int count = tessGetElementCount(tess);
        const TESSindex* elements = tessGetElements(tess);
        const TESSreal* coords = tessGetVertices(tess);
        std::unordered_map<uint64_t, std::vector<int>> cells;
        auto key = [](int64_t cx, int64_t cy) { return ((uint64_t)cx << 32) ^ (uint64_t)(uint32_t)cy; };
        const double kCell = 1e-5;
        indices.reserve((size_t)count * 3);
        for (int e = 0; e < count && ok; ++e)
            for (int k = 0; k < 3; ++k)
            {
                const TESSindex vi = elements[e * 3 + k];
                if (vi == TESS_UNDEF)
                    continue;
                const Vector2f c(coords[vi * 2], coords[vi * 2 + 1]);
                const int64_t cx = (int64_t)std::floor(c.x / kCell), cy = (int64_t)std::floor(c.y / kCell);
                int found = -1;
                for (int64_t dy = -1; dy <= 1; ++dy)
                    for (int64_t dx = -1; dx <= 1; ++dx)
                    {
                        auto it = cells.find(key(cx + dx, cy + dy));
                        if (it == cells.end())
                            continue;
                        for (int idx : it->second)
                            if ((found < 0 || idx < found) && std::fabs(vertices[idx].x - c.x) <= 1e-5F
                                && std::fabs(vertices[idx].y - c.y) <= 1e-5F)
                                found = idx;
                    }
                if (found < 0)
                {
                    if ((int)vertices.size() >= kMaxVertices)
                    {
                        ok = false;
                        break;
                    }
                    found = (int)vertices.size();
                    vertices.push_back(c);
                    cells[key(cx, cy)].push_back(found);
                }
                indices.push_back((uint16_t)found);
            }
    }
    tessDeleteTess(tess);
    if (!ok)
        return false;
    if (round)
        for (Vector2f& v : vertices)
            v = Vector2f(std::floor(v.x + 0.5F), std::floor(v.y + 0.5F));
    outVertices->assign(vertices.begin(), vertices.end());
    outIndices->assign(indices.begin(), indices.end());
    return true;
}

bool SpriteMeshGenerator::FindBounds(Rectf& rect) const
{
    if (m_Paths.empty())
        return false;
    Vector2f lo = m_Paths[0].m_Min, hi = m_Paths[0].m_Max;
    for (const path& p : m_Paths)
    {
        lo = Vector2f(std::min(lo.x, p.m_Min.x), std::min(lo.y, p.m_Min.y));
        hi = Vector2f(std::max(hi.x, p.m_Max.x), std::max(hi.y, p.m_Max.y));
    }
    rect = Rectf(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    return true;
}
