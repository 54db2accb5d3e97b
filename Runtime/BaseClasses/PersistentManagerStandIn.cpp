#include "Runtime/BaseClasses/PersistentManagerStandIn.h"

#include "Runtime/BaseClasses/Object.h"

int PersistentManagerStandIn::GetInstanceIDFromPathAndFileID(const std::string& path, int64_t localID)
{
    const std::pair<std::string, int64_t> address(path, localID);
    std::map<std::pair<std::string, int64_t>, int>::iterator found = m_AddressToInstanceID.find(address);
    if (found != m_AddressToInstanceID.end())
        return found->second;
    m_HighestMemoryID += 2;
    m_AddressToInstanceID[address] = m_HighestMemoryID;
    m_InstanceIDToAddress[m_HighestMemoryID] = address;
    return m_HighestMemoryID;
}

void PersistentManagerStandIn::DoneLoadingManagers()
{
    if (m_HighestMemoryID < 10000)
        m_HighestMemoryID = 10000;
    Object::DoneLoadingManagers();
}

Object* PersistentManagerStandIn::ReadObject(int, int)
{
    return nullptr;
}

Object* PersistentManagerStandIn::PreallocateObjectThreaded(int)
{
    return nullptr;
}

bool PersistentManagerStandIn::IsObjectAvailable(int)
{
    return false;
}

Object* PersistentManagerStandIn::GetPartiallyLoadedObject(int)
{
    return nullptr;
}

void PersistentManagerStandIn::MakeObjectUnpersistent(int instanceID, int)
{
    std::map<int, std::pair<std::string, int64_t> >::iterator found = m_InstanceIDToAddress.find(instanceID);
    if (found != m_InstanceIDToAddress.end())
    {
        m_AddressToInstanceID.erase(found->second);
        m_InstanceIDToAddress.erase(found);
    }
    if (Object* object = Object::IDToPointer(instanceID))
        object->SetIsPersistent(false);
}
