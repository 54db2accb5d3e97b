#include "External/Box2D/Collision/b2Distance.h"

#include "External/Box2D/Collision/Shapes/b2ChainShape.h"
#include "External/Box2D/Collision/Shapes/b2CircleShape.h"
#include "External/Box2D/Collision/Shapes/b2EdgeShape.h"
#include "External/Box2D/Collision/Shapes/b2PolygonShape.h"

void b2DistanceProxy::Set(const b2Shape* shape, int32 index)
{
    switch (shape->GetType())
    {
        case b2Shape::e_circle:
        {
            const b2CircleShape* circle = static_cast<const b2CircleShape*>(shape);
            m_vertices = &circle->m_p;
            m_count = 1;
            m_radius = circle->m_radius;
            break;
        }
        case b2Shape::e_polygon:
        {
            const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>(shape);
            m_vertices = polygon->m_vertices;
            m_count = polygon->m_count;
            m_radius = polygon->m_radius;
            break;
        }
        case b2Shape::e_chain:
        {
            const b2ChainShape* chain = static_cast<const b2ChainShape*>(shape);
            m_buffer[0] = chain->m_vertices[index];
            m_buffer[1] = index + 1 < chain->m_count ? chain->m_vertices[index + 1] : chain->m_vertices[0];
            m_vertices = m_buffer;
            m_count = 2;
            m_radius = chain->m_radius;
            break;
        }
        case b2Shape::e_edge:
        {
            const b2EdgeShape* edge = static_cast<const b2EdgeShape*>(shape);
            m_vertices = &edge->m_vertex1;
            m_count = 2;
            m_radius = edge->m_radius;
            break;
        }
        default:
            m_vertices = nullptr;
            m_count = 0;
            m_radius = 0.0f;
            break;
    }
}

namespace
{
struct b2SimplexVertex
{
    b2Vec2 wA;      // support point on proxy A (world)
    b2Vec2 wB;      // support point on proxy B (world)
    b2Vec2 w;       // wB - wA
    float a;        // barycentric weight
    int32 indexA;
    int32 indexB;
};

struct b2Simplex
{
    void ReadCache(const b2SimplexCache* cache, const b2DistanceProxy* proxyA, const b2Transform& transformA,
                   const b2DistanceProxy* proxyB, const b2Transform& transformB)
    {
        m_count = cache->count;
        b2SimplexVertex* vertices = &m_v1;
        for (int32 i = 0; i < m_count; ++i)
        {
            b2SimplexVertex* v = vertices + i;
            v->indexA = cache->indexA[i];
            v->indexB = cache->indexB[i];
            v->wA = b2Mul(transformA, proxyA->GetVertex(v->indexA));
            v->wB = b2Mul(transformB, proxyB->GetVertex(v->indexB));
            v->w = v->wB - v->wA;
            v->a = 0.0f;
        }

        // A simplex that changed shape a lot since it was cached is stale.
        if (m_count > 1)
        {
            float metric1 = cache->metric;
            float metric2 = GetMetric();
            if (metric2 < 0.5f * metric1 || 2.0f * metric1 < metric2 || metric2 < b2_epsilon)
                m_count = 0;
        }

        if (m_count == 0)
        {
            b2SimplexVertex* v = vertices + 0;
            v->indexA = 0;
            v->indexB = 0;
            v->wA = b2Mul(transformA, proxyA->GetVertex(0));
            v->wB = b2Mul(transformB, proxyB->GetVertex(0));
            v->w = v->wB - v->wA;
            v->a = 1.0f;
            m_count = 1;
        }
    }

    void WriteCache(b2SimplexCache* cache) const
    {
        cache->metric = GetMetric();
        cache->count = uint16(m_count);
        const b2SimplexVertex* vertices = &m_v1;
        for (int32 i = 0; i < m_count; ++i)
        {
            cache->indexA[i] = uint8(vertices[i].indexA);
            cache->indexB[i] = uint8(vertices[i].indexB);
        }
    }

    b2Vec2 GetSearchDirection() const
    {
        switch (m_count)
        {
            case 1:
                return -m_v1.w;
            case 2:
            {
                b2Vec2 e12 = m_v2.w - m_v1.w;
                float sgn = b2Cross(e12, -m_v1.w);
                if (sgn > 0.0f)
                    return b2Cross(1.0f, e12);
                return b2Cross(e12, 1.0f);
            }
            default:
                return b2Vec2_zero;
        }
    }

    void GetWitnessPoints(b2Vec2* pA, b2Vec2* pB) const
    {
        switch (m_count)
        {
            case 1:
                *pA = m_v1.wA;
                *pB = m_v1.wB;
                break;
            case 2:
                *pA = m_v1.a * m_v1.wA + m_v2.a * m_v2.wA;
                *pB = m_v1.a * m_v1.wB + m_v2.a * m_v2.wB;
                break;
            case 3:
                *pA = m_v1.a * m_v1.wA + m_v2.a * m_v2.wA + m_v3.a * m_v3.wA;
                *pB = *pA;
                break;
            default:
                pA->SetZero();
                pB->SetZero();
                break;
        }
    }

    float GetMetric() const
    {
        switch (m_count)
        {
            case 1: return 0.0f;
            case 2: return b2Distance(m_v1.w, m_v2.w);
            case 3: return b2Cross(m_v2.w - m_v1.w, m_v3.w - m_v1.w);
            default: return 0.0f;
        }
    }

    // Closest point on the segment to the origin, by barycentric coordinates.
    void Solve2()
    {
        b2Vec2 w1 = m_v1.w;
        b2Vec2 w2 = m_v2.w;
        b2Vec2 e12 = w2 - w1;

        float d12_2 = -b2Dot(w1, e12);
        if (d12_2 <= 0.0f)
        {
            m_v1.a = 1.0f;
            m_count = 1;
            return;
        }

        float d12_1 = b2Dot(w2, e12);
        if (d12_1 <= 0.0f)
        {
            m_v2.a = 1.0f;
            m_count = 1;
            m_v1 = m_v2;
            return;
        }

        float inv_d12 = 1.0f / (d12_1 + d12_2);
        m_v1.a = d12_1 * inv_d12;
        m_v2.a = d12_2 * inv_d12;
        m_count = 2;
    }

    // Voronoi regions of the triangle, in the order vertex 1, edge 12, edge 13,
    // vertex 2, vertex 3, edge 23, then the interior.
    void Solve3()
    {
        b2Vec2 w1 = m_v1.w;
        b2Vec2 w2 = m_v2.w;
        b2Vec2 w3 = m_v3.w;

        b2Vec2 e12 = w2 - w1;
        float d12_1 = b2Dot(w2, e12);
        float d12_2 = -b2Dot(w1, e12);

        b2Vec2 e13 = w3 - w1;
        float d13_1 = b2Dot(w3, e13);
        float d13_2 = -b2Dot(w1, e13);

        b2Vec2 e23 = w3 - w2;
        float d23_1 = b2Dot(w3, e23);
        float d23_2 = -b2Dot(w2, e23);

        float n123 = b2Cross(e12, e13);
        float d123_1 = n123 * b2Cross(w2, w3);
        float d123_2 = n123 * b2Cross(w3, w1);
        float d123_3 = n123 * b2Cross(w1, w2);

        if (d12_2 <= 0.0f && d13_2 <= 0.0f)
        {
            m_v1.a = 1.0f;
            m_count = 1;
            return;
        }

        if (d12_1 > 0.0f && d12_2 > 0.0f && d123_3 <= 0.0f)
        {
            float inv_d12 = 1.0f / (d12_1 + d12_2);
            m_v1.a = d12_1 * inv_d12;
            m_v2.a = d12_2 * inv_d12;
            m_count = 2;
            return;
        }

        if (d13_1 > 0.0f && d13_2 > 0.0f && d123_2 <= 0.0f)
        {
            float inv_d13 = 1.0f / (d13_1 + d13_2);
            m_v1.a = d13_1 * inv_d13;
            m_v3.a = d13_2 * inv_d13;
            m_count = 2;
            m_v2 = m_v3;
            return;
        }

        if (d12_1 <= 0.0f && d23_2 <= 0.0f)
        {
            m_v2.a = 1.0f;
            m_count = 1;
            m_v1 = m_v2;
            return;
        }

        if (d13_1 <= 0.0f && d23_1 <= 0.0f)
        {
            m_v3.a = 1.0f;
            m_count = 1;
            m_v1 = m_v3;
            return;
        }

        if (d23_1 > 0.0f && d23_2 > 0.0f && d123_1 <= 0.0f)
        {
            float inv_d23 = 1.0f / (d23_1 + d23_2);
            m_v2.a = d23_1 * inv_d23;
            m_v3.a = d23_2 * inv_d23;
            m_count = 2;
            m_v1 = m_v3;
            return;
        }

        float inv_d123 = 1.0f / (d123_1 + d123_2 + d123_3);
        m_v1.a = d123_1 * inv_d123;
        m_v2.a = d123_2 * inv_d123;
        m_v3.a = d123_3 * inv_d123;
        m_count = 3;
    }

    b2SimplexVertex m_v1, m_v2, m_v3;
    int32 m_count;
};
}

void b2Distance(b2DistanceOutput* output, b2SimplexCache* cache, const b2DistanceInput* input)
{
    const b2DistanceProxy* proxyA = &input->proxyA;
    const b2DistanceProxy* proxyB = &input->proxyB;
    b2Transform transformA = input->transformA;
    b2Transform transformB = input->transformB;

    b2Simplex simplex;
    simplex.ReadCache(cache, proxyA, transformA, proxyB, transformB);

    b2SimplexVertex* vertices = &simplex.m_v1;

    int32 saveA[3], saveB[3];
    int32 saveCount = 0;

    int32 iter = 0;
    while (iter < b2_maxDistanceIterations)
    {
        saveCount = simplex.m_count;
        for (int32 i = 0; i < saveCount; ++i)
        {
            saveA[i] = vertices[i].indexA;
            saveB[i] = vertices[i].indexB;
        }

        switch (simplex.m_count)
        {
            case 1: break;
            case 2: simplex.Solve2(); break;
            case 3: simplex.Solve3(); break;
            default: break;
        }

        // The origin is inside the triangle: the shapes overlap.
        if (simplex.m_count == 3)
            break;

        b2Vec2 d = simplex.GetSearchDirection();
        if (d.LengthSquared() < b2_epsilon * b2_epsilon)
            break;

        b2SimplexVertex* vertex = vertices + simplex.m_count;
        vertex->indexA = proxyA->GetSupport(b2MulT(transformA.q, -d));
        vertex->wA = b2Mul(transformA, proxyA->GetVertex(vertex->indexA));
        vertex->indexB = proxyB->GetSupport(b2MulT(transformB.q, d));
        vertex->wB = b2Mul(transformB, proxyB->GetVertex(vertex->indexB));
        vertex->w = vertex->wB - vertex->wA;

        ++iter;

        // A repeated support pair means no further progress.
        bool duplicate = false;
        for (int32 i = 0; i < saveCount; ++i)
        {
            if (vertex->indexA == saveA[i] && vertex->indexB == saveB[i])
            {
                duplicate = true;
                break;
            }
        }
        if (duplicate)
            break;

        ++simplex.m_count;
    }

    simplex.GetWitnessPoints(&output->pointA, &output->pointB);
    output->distance = b2Distance(output->pointA, output->pointB);
    output->iterations = iter;

    simplex.WriteCache(cache);

    if (input->useRadii)
    {
        float rA = proxyA->m_radius;
        float rB = proxyB->m_radius;

        if (output->distance > rA + rB && output->distance > b2_epsilon)
        {
            output->distance -= rA + rB;
            b2Vec2 normal = output->pointB - output->pointA;
            normal.Normalize();
            output->pointA += rA * normal;
            output->pointB -= rB * normal;
        }
        else
        {
            b2Vec2 p = 0.5f * (output->pointA + output->pointB);
            output->pointA = p;
            output->pointB = p;
            output->distance = 0.0f;
        }
    }
}
