#pragma once
// The vocabulary of humanoid clip curves: 155 rows (motion and root
// transforms, the four goals, 52 body muscles, 40 finger muscles, seven
// translation degrees of freedom), each named and keyed by the CRC-32 of its
// name. A row number is the muscle-clip curve index used by clips, their
// index arrays and the humanoid evaluation.
//
// Threads: InitializeMuscleClipTables runs on the main thread during class
// set-up, before any evaluation; the tables are then read from any thread.

#include <cstdint>

namespace zevuvaz
{
namespace animation
{
enum
{
    s_ClipMuscleCurveCount = 155,
    kMuscleNameLength = 128,
};

struct MuscleIndexId
{
    int32_t index;
    uint32_t id;
};

// Builds both tables; a second call rebuilds the same contents.
void InitializeMuscleClipTables();
// The row whose name has the identifier; -1 when none has.
int32_t FindMuscleIndex(uint32_t id);
// The name of a row (empty before InitializeMuscleClipTables).
const char* GetMuscleCurveName(int32_t row);
// The records sorted by identifier, for tests and tools.
const MuscleIndexId* GetMuscleIndexIdArray();
bool MuscleIndexIdSortFunction(const MuscleIndexId& a, const MuscleIndexId& b);
}
}
