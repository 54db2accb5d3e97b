#pragma once
// Whether a list of body-space points makes a polygon the solver accepts:
// 3 to 8 points that, welded at 0.0025 apart, still span a convex hull of at
// most 8 points with no degenerate edge and an area above the float epsilon.
// The box and polygon colliders check their shapes with it before building.
//
// Threads: any (pure).

#include "External/Box2D/Common/b2Math.h"

bool ValidatePolygonShape(const b2Vec2* points, int count);
