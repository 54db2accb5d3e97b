#pragma once
// The rules on which components a game object may hold together: the classes
// each component class requires, the classes it conflicts with, and the few
// classes allowed more than once on one game object. A rule entered for a
// class holds for every class registered as derived from it; the other side
// of a rule is matched by derivation, so a requirement of Rigidbody2D is met
// by any class derived from it.
//
// The tables fill on the first query, which must come after class
// registration. Threads: main thread only; the lazy fill takes no lock.

#include <functional>
#include <map>

#include "Runtime/Containers/sorted_vector.h"

typedef sorted_vector<int, std::less<int>, stl_allocator<int, kMemResource, 16> > ComponentClassSet;

// The classes the class requires, ascending; empty when none.
const ComponentClassSet& FindRequiredComponentsForComponent(int classID);
// The classes whose components may not share a game object with the class, ascending.
const ComponentClassSet& FindConflictingComponents(int classID);
// Whether exactly this class may appear more than once (a derived class is not covered).
bool DoesComponentAllowMultipleInclusion(int classID);

namespace ComponentRequirements
{
    void StaticInitialize(void* userData);
    void StaticDestroy(void* userData);
}
