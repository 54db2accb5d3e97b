#include "Runtime/Animation/HumanTrait.h"

#include "Runtime/zevuvaz/human/HumanNames.h"

std::vector<ZuvevStr>* HumanTrait::m_BoneName = nullptr;
std::vector<ZuvevStr>* HumanTrait::m_MuscleName = nullptr;

namespace
{
enum
{
    kBoneNameCount = 54,
    kMuscleNameCount = 92,
    kFingerMuscleCount = 20,  // per hand
    kPhalangeCount = 15,      // per hand
};

ZuvevStr SidePrefix(bool left) { return ZuvevStr(left ? "Left " : "Right "); }

ZuvevStr Compose(bool left, const char* first, const char* second)
{
    ZuvevStr name = SidePrefix(left);
    name += first;
    name += " ";
    name += second;
    return name;
}
}

void HumanTrait::InitializeClass()
{
    InitializeMuscleName();
    InitializeBoneName();
}

void HumanTrait::CleanupClass()
{
    delete m_BoneName;
    m_BoneName = nullptr;
    delete m_MuscleName;
    m_MuscleName = nullptr;
}

ZuvevStr HumanTrait::GetFingerMuscleName(int i, bool left)
{
    if ((unsigned)i >= kFingerMuscleCount)
        return SidePrefix(left);
    return Compose(left, zevuvaz::hand::FingerName((uint32_t)i / 4), zevuvaz::hand::FingerDoFName((uint32_t)i % 4));
}

ZuvevStr HumanTrait::GetFingerName(int i, bool left)
{
    if ((unsigned)i >= kPhalangeCount)
        return SidePrefix(left);
    return Compose(left, zevuvaz::hand::FingerName((uint32_t)i / 3), zevuvaz::hand::PhalangeName((uint32_t)i % 3));
}

namespace
{
// count names: the body's names first, then perHand names of the left hand
// and as many of the right.
template<typename Body, typename Finger>
std::vector<ZuvevStr>* BuildNames(int count, int bodyCount, int perHand, Body body, Finger finger)
{
    std::vector<ZuvevStr>* names = new std::vector<ZuvevStr>();
    names->reserve(count);
    for (int k = 0; k < count; ++k)
    {
        if (k < bodyCount)
            names->push_back(ZuvevStr(body((uint32_t)k)));
        else if (k < bodyCount + perHand)
            names->push_back(finger(k - bodyCount, true));
        else
            names->push_back(finger(k - bodyCount - perHand, false));
    }
    return names;
}
}

void HumanTrait::InitializeMuscleName()
{
    delete m_MuscleName;
    m_MuscleName = BuildNames(kMuscleNameCount, zevuvaz::human::kLastDoF, kFingerMuscleCount, zevuvaz::human::MuscleName,
                              &HumanTrait::GetFingerMuscleName);
}

void HumanTrait::InitializeBoneName()
{
    delete m_BoneName;
    m_BoneName = BuildNames(kBoneNameCount, zevuvaz::human::kLastBone, kPhalangeCount, zevuvaz::human::BoneName,
                            &HumanTrait::GetFingerName);
}
