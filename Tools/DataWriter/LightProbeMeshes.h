#pragma once
// Light probes assets made from a given probe mesh, for tests, benchmarks and
// fuzz seeds: the inner tetrahedra as given, one outer cell per hull
// triangle (its cubic, or quadratic when the hull rays keep the triangle's
// orientation, solved for the triangle's plane), the hull rays (each hull
// probe's mean outward face normal), the neighbours and the matrices.
//
// Threads: any; builds into the asset the caller owns.

#include <array>
#include <vector>

#include "Runtime/Math/SphericalHarmonics.h"
#include "Runtime/Math/Vector3.h"

class LightProbes;

struct LightProbeMesh
{
    std::vector<Vector3f> positions;
    // One per position (missing ones are zero).
    std::vector<SphericalHarmonicsL2> coefficients;
    // Inner tetrahedra by probe index; they must not overlap.
    std::vector<std::array<int, 4>> tetrahedra;
};

// Replaces the asset's data with the mesh's: cells 0 .. n-1 are the inner
// tetrahedra in order, the outer cells follow, in the order of their
// tetrahedron and face.
void BuildLightProbes(const LightProbeMesh& mesh, LightProbes& probes);

// A box of nx x ny x nz cubes of the given edge from the origin, each split
// into six tetrahedra around its main diagonal, with the SH's constant terms
// set from each probe's position.
LightProbeMesh MakeGridLightProbeMesh(int nx, int ny, int nz, float edge);
