#include "Platform/Device/ShellInputReports.h"

#include "Platform/Device/ShellFunctions.h"

namespace
{
    ZuvevShellInputReceivers s_Receivers;
}

void ZuvevShellSetInputReceivers(const ZuvevShellInputReceivers* receivers)
{
    s_Receivers = receivers != nullptr ? *receivers : ZuvevShellInputReceivers();
}

const ZuvevShellInputReceivers& ZuvevShellGetInputReceivers() { return s_Receivers; }

void ZuvevUpdateGyroData()
{
    if (ZuvevShellGetFunctions().updateGyroData != nullptr)
        ZuvevShellGetFunctions().updateGyroData();
}

void ZuvevUpdateJoystickData()
{
    if (ZuvevShellGetFunctions().updateJoystickData != nullptr)
        ZuvevShellGetFunctions().updateJoystickData();
}
