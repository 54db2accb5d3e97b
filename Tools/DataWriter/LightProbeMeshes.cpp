#include "Tools/DataWriter/LightProbeMeshes.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "Runtime/Camera/LightProbes.h"

namespace
{
    typedef std::array<int, 3> Face;
    typedef std::array<int, 2> Edge;

    Face SortedFace(int a, int b, int c)
    {
        Face face = { a, b, c };
        std::sort(face.begin(), face.end());
        return face;
    }

    Edge SortedEdge(int a, int b) { return a < b ? Edge{ a, b } : Edge{ b, a }; }

    // The inverse of the matrix with columns a, b and c, written into the
    // cell's 3 x 3 block.
    void SetInverseColumns(const Vector3f& a, const Vector3f& b, const Vector3f& c, Matrix3x4f& m)
    {
        const Vector3f r0 = Cross(b, c), r1 = Cross(c, a), r2 = Cross(a, b);
        const float determinant = Dot(a, r0);
        const float inverse = determinant != 0.0F ? 1.0F / determinant : 0.0F;
        const Vector3f rows[3] = { r0 * inverse, r1 * inverse, r2 * inverse };
        for (int row = 0; row < 3; ++row)
        {
            for (int column = 0; column < 3; ++column)
                m.Get(row, column) = rows[row][column];
            m.Get(row, 3) = 0.0F;
        }
    }

    // The outer cell's polynomial in t whose root puts p in the plane of the
    // triangle P_i + t R_i: (p - Q0) . ((Q2 - Q0) x (Q1 - Q0)) = 0.
    void SetOuterCellMatrix(const Vector3f p[3], const Vector3f r[3], Tetrahedron& cell)
    {
        const Vector3f e1 = p[1] - p[0], e2 = p[2] - p[0];
        const Vector3f d1 = r[1] - r[0], d2 = r[2] - r[0];
        const Vector3f c0 = Cross(e2, e1);
        const Vector3f c1 = Cross(e2, d1) + Cross(d2, e1);
        const Vector3f c2 = Cross(d2, d1);
        // Coefficients of t^2, t and 1 (each a row applied to (p, 1)), and of t^3.
        const Vector3f linear[3] = { c2, c1, c0 };
        const float constant[3] = { -Dot(p[0], c2) - Dot(r[0], c1), -Dot(p[0], c1) - Dot(r[0], c0), -Dot(p[0], c0) };
        const float cubic = -Dot(r[0], c2);
        const bool solveCubic = std::fabs(cubic) > 1e-6F;
        const float scale = solveCubic ? 1.0F / cubic : 1.0F;
        cell.indices[3] = solveCubic ? -1 : -2;
        for (int row = 0; row < 3; ++row)
        {
            for (int column = 0; column < 3; ++column)
                cell.matrix.Get(row, column) = linear[row][column] * scale;
            cell.matrix.Get(row, 3) = constant[row] * scale;
        }
    }
}

void BuildLightProbes(const LightProbeMesh& mesh, LightProbes& probes)
{
    LightProbes::LightProbeData& data = probes.GetDataForWriting();
    const std::vector<Vector3f>& positions = mesh.positions;
    data.m_Positions.assign(positions.data(), positions.data() + positions.size());
    dynamic_array<Tetrahedron>& cells = data.m_Tetrahedralization.m_Tetrahedra;
    cells.clear();

    // Inner cells, and each face by its sorted vertices: the cells and the
    // vertex each lies opposite.
    std::map<Face, std::vector<std::pair<int, int>>> faces;
    for (size_t i = 0; i < mesh.tetrahedra.size(); ++i)
    {
        const std::array<int, 4>& v = mesh.tetrahedra[i];
        Tetrahedron cell;
        for (int k = 0; k < 4; ++k)
            cell.indices[k] = v[k];
        const Vector3f& p3 = positions[v[3]];
        SetInverseColumns(positions[v[0]] - p3, positions[v[1]] - p3, positions[v[2]] - p3, cell.matrix);
        cells.push_back(cell);
        for (int k = 0; k < 4; ++k)
            faces[SortedFace(v[(k + 1) % 4], v[(k + 2) % 4], v[(k + 3) % 4])].push_back({ (int)i, k });
    }

    // Shared faces join inner cells; a face of one cell is a hull triangle,
    // turned so that (P2 - P0) x (P1 - P0) points away from its cell.
    std::vector<Vector3f> rays(positions.size(), Vector3f(0.0F, 0.0F, 0.0F));
    std::map<Edge, std::vector<int>> hullEdges;
    const int innerCount = (int)cells.size();
    for (const auto& entry : faces)
    {
        const std::vector<std::pair<int, int>>& sides = entry.second;
        if (sides.size() == 2)
        {
            cells[sides[0].first].neighbors[sides[0].second] = sides[1].first;
            cells[sides[1].first].neighbors[sides[1].second] = sides[0].first;
            continue;
        }
        const int inner = sides[0].first, opposite = sides[0].second;
        const std::array<int, 4>& v = mesh.tetrahedra[inner];
        int a = v[(opposite + 1) % 4], b = v[(opposite + 2) % 4], c = v[(opposite + 3) % 4];
        Vector3f normal = Cross(positions[c] - positions[a], positions[b] - positions[a]);
        if (Dot(positions[v[opposite]] - positions[a], normal) > 0.0F)
        {
            std::swap(b, c);
            normal = -normal;
        }
        Tetrahedron cell;
        cell.indices[0] = a;
        cell.indices[1] = b;
        cell.indices[2] = c;
        cell.neighbors[3] = inner;
        const int index = (int)cells.size();
        cells[inner].neighbors[opposite] = index;
        cells.push_back(cell);
        const Vector3f unit = Normalize(normal);
        for (int vertex : { a, b, c })
            rays[vertex] += unit;
        hullEdges[SortedEdge(b, c)].push_back(index);
        hullEdges[SortedEdge(a, c)].push_back(index);
        hullEdges[SortedEdge(a, b)].push_back(index);
    }
    for (Vector3f& ray : rays)
    {
        if (SqrMagnitude(ray) > 0.0F)
            ray = Normalize(ray);
    }
    data.m_Tetrahedralization.m_HullRays.assign(rays.data(), rays.data() + rays.size());

    // Outer cells meet across the edges of the hull: face i of an outer cell
    // is the edge of its other two vertices.
    for (int index = innerCount; index < (int)cells.size(); ++index)
    {
        Tetrahedron& cell = cells[index];
        for (int i = 0; i < 3; ++i)
        {
            const std::vector<int>& sharing = hullEdges[SortedEdge(cell.indices[(i + 1) % 3], cell.indices[(i + 2) % 3])];
            for (int other : sharing)
            {
                if (other != index)
                    cell.neighbors[i] = other;
            }
        }
        const Vector3f p[3] = { positions[cell.indices[0]], positions[cell.indices[1]], positions[cell.indices[2]] };
        const Vector3f r[3] = { rays[cell.indices[0]], rays[cell.indices[1]], rays[cell.indices[2]] };
        SetOuterCellMatrix(p, r, cell);
    }

    std::vector<SphericalHarmonicsL2> coefficients(positions.size());
    for (size_t i = 0; i < coefficients.size(); ++i)
    {
        if (i < mesh.coefficients.size())
            coefficients[i] = mesh.coefficients[i];
        else
            coefficients[i].SetZero();
    }
    probes.SetBakedCoefficients(coefficients.data(), coefficients.size());
}

LightProbeMesh MakeGridLightProbeMesh(int nx, int ny, int nz, float edge)
{
    LightProbeMesh mesh;
    auto index = [&](int x, int y, int z) { return (z * (ny + 1) + y) * (nx + 1) + x; };
    for (int z = 0; z <= nz; ++z)
        for (int y = 0; y <= ny; ++y)
            for (int x = 0; x <= nx; ++x)
            {
                const Vector3f position(x * edge, y * edge, z * edge);
                mesh.positions.push_back(position);
                SphericalHarmonicsL2 sh;
                sh.SetZero();
                sh.sh[0] = position.x;
                sh.sh[9] = position.y;
                sh.sh[18] = position.z;
                mesh.coefficients.push_back(sh);
            }
    // Six tetrahedra along the diagonal from corner 0 to corner 7, one per
    // order of the axes: the same split in every cube keeps the faces shared.
    static const int kPaths[6][3] = { { 0, 1, 2 }, { 0, 2, 1 }, { 1, 0, 2 }, { 1, 2, 0 }, { 2, 0, 1 }, { 2, 1, 0 } };
    for (int z = 0; z < nz; ++z)
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x)
                for (const int* path : kPaths)
                {
                    int corner[3] = { x, y, z };
                    std::array<int, 4> cell;
                    cell[0] = index(corner[0], corner[1], corner[2]);
                    for (int step = 0; step < 3; ++step)
                    {
                        ++corner[path[step]];
                        cell[step + 1] = index(corner[0], corner[1], corner[2]);
                    }
                    mesh.tetrahedra.push_back(cell);
                }
    return mesh;
}
