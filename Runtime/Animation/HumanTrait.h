#pragma once
// The humanoid model's names as text: the 54 bone names (24 body bones, then
// 15 finger phalanges per hand) and the 92 muscle names (52 body muscles, then
// 20 finger muscles per hand), in the index order of the zevuvaz human and
// hand tables. Built by the animator's class initializer, freed by its
// clean-up; main thread.

#include <vector>

#include "Runtime/Containers/ZuvevStr.h"

class HumanTrait
{
public:
    static std::vector<ZuvevStr>* m_BoneName;    // 54 entries once initialised, else null
    static std::vector<ZuvevStr>* m_MuscleName;  // 92 entries once initialised, else null

    static void InitializeClass();
    static void CleanupClass();

    // "Left " or "Right ", then for 0 <= i <= 19 the finger and its degree of
    // freedom ("Thumb Spread"); the prefix alone for any other i.
    static ZuvevStr GetFingerMuscleName(int i, bool left);
    // The prefix, then for 0 <= i <= 14 the finger and its phalanx ("Index Distal").
    static ZuvevStr GetFingerName(int i, bool left);

private:
    static void InitializeMuscleName();
    static void InitializeBoneName();
};
