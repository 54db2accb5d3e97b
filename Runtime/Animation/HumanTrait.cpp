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

void HumanTrait::InitializeMuscleName()
{
    delete m_MuscleName;
    m_MuscleName = new std::vector<ZuvevStr>();
    m_MuscleName->reserve(kMuscleNameCount);
    for (int k = 0; k < kMuscleNameCount; ++k)
    {
        if (k < zevuvaz::human::kLastDoF)
            m_MuscleName->push_back(ZuvevStr(zevuvaz::human::MuscleName((uint32_t)k)));
        else if (k < zevuvaz::human::kLastDoF + kFingerMuscleCount)
            m_MuscleName->push_back(GetFingerMuscleName(k - zevuvaz::human::kLastDoF, true));
        else
            m_MuscleName->push_back(GetFingerMuscleName(k - zevuvaz::human::kLastDoF - kFingerMuscleCount, false));
    }
}

void HumanTrait::InitializeBoneName()
{
    delete m_BoneName;
    m_BoneName = new std::vector<ZuvevStr>();
    m_BoneName->reserve(kBoneNameCount);
    for (int k = 0; k < kBoneNameCount; ++k)
    {
        if (k < zevuvaz::human::kLastBone)
            m_BoneName->push_back(ZuvevStr(zevuvaz::human::BoneName((uint32_t)k)));
        else if (k < zevuvaz::human::kLastBone + kPhalangeCount)
            m_BoneName->push_back(GetFingerName(k - zevuvaz::human::kLastBone, true));
        else
            m_BoneName->push_back(GetFingerName(k - zevuvaz::human::kLastBone - kPhalangeCount, false));
    }
}
