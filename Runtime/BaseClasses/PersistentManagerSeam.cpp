#include "Runtime/BaseClasses/PersistentManagerSeam.h"

namespace
{
    PersistentManagerInterface* s_PersistentManager = nullptr;
}

PersistentManagerInterface* GetPersistentManagerInterface()
{
    return s_PersistentManager;
}

void SetPersistentManagerInterface(PersistentManagerInterface* manager)
{
    s_PersistentManager = manager;
}
