#include "Runtime/zevuvaz/CRCKey.h"

#include <cstring>

#include "Runtime/Utilities/CRC32.h"

namespace zevuvaz
{
namespace
{
const char* const kReservedNames[eLastString] = {
    "T", "Q", "S", "A", "B", "C", "D", "E", "X", "Y", "Z", "W", "Result", "Min", "Max", "Value", "MinMin", "MinMax", "MaxMin", "MaxMax",
    "In", "Out", "RangeA", "RangeB", "RangeC", "RangeD", "RangeE", "WeightA", "WeightB", "WeightC", "WeightD", "WeightE", "OutA", "OutB",
    "OutC", "OutD", "OutE", "Num", "Den", "Rem", "DampTime", "DeltaTime", "PreviousValue", "GravityWeight", "SrcRefX", "DstRefX",
    "SrcPivotX", "DstPivotX", "RefWeight", "PivotWeight", "XI", "XO", "Condition", "StateTime", "StateSpeed", "StateExitTime",
    "DoTransition", "NextStateStartTime", "TransitionDuration", "TransitionOffset", "TransitionStartTime", "StateMachineWeight",
    "TransitionTime", "BlendWeight", "StateWeight", "StabilizeFeet", "RootX", "LeftFoot.WeightT", "LeftFoot.WeightR",
    "RightFoot.WeightT", "RightFoot.WeightR", "ComputeSource", "LookAt", "LeftFootX", "RightFootX", "LeftFootSpeedT", "LeftFootSpeedQ",
    "RightFootSpeedT", "RightFootSpeedQ", "LeftFootStableT", "LeftFootStableQ", "RightFootStableT", "RightFootStableQ", "RootSpeedT",
    "RootSpeedQ", "RootStableT", "RootStableQ", "LeftFootProjX", "RightFootProjX", "PlantFeet", "LeftFootSafeX", "RightFootSafeX",
    "PositionX", "PositionY", "PositionZ", "QuaternionX", "QuaternionY", "QuaternionZ", "QuaternionW", "ScaleX", "ScaleY", "ScaleZ",
    "DynamicCurve",
};

struct KeywordTable
{
    ReservedKeyword entries[eLastString];
    KeywordTable()
    {
        for (int i = 0; i < eLastString; ++i)
            entries[i] = ReservedKeyword{crc32(kReservedNames[i]), kReservedNames[i]};
    }
};
}

uint32_t crc32(const void* bytes, size_t count)
{
    return CRCDone(CRCFeed(CRCBegin(), bytes, count));
}

uint32_t crc32(const char* text)
{
    return crc32(text, std::strlen(text));
}

const ReservedKeyword* ReserveKeywordTable()
{
    // Built on the first call; the compiler's guard makes concurrent first calls safe.
    static const KeywordTable table;
    return table.entries;
}

uint32_t CRCKey(eString index)
{
    return ReserveKeywordTable()[index].id;
}
}
