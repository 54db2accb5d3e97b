#include "Runtime/Serialize/PersistentIDConversion.h"

namespace
{
LocalToInstanceIDFunction* gToInstanceID = nullptr;
InstanceIDToLocalFunction* gToLocal = nullptr;
}

void SetSerializedFileIDConversion(LocalToInstanceIDFunction* toInstanceID, InstanceIDToLocalFunction* toLocal)
{
    gToInstanceID = toInstanceID;
    gToLocal = toLocal;
}

void GetSerializedFileIDConversion(LocalToInstanceIDFunction*& toInstanceID, InstanceIDToLocalFunction*& toLocal)
{
    toInstanceID = gToInstanceID;
    toLocal = gToLocal;
}

void LocalSerializedObjectIdentifierToInstanceID(const LocalSerializedObjectIdentifier& identifier, int& instanceID)
{
    if (gToInstanceID != nullptr)
        gToInstanceID(identifier, instanceID);
    else
        instanceID = 0;
}

void InstanceIDToLocalSerializedObjectIdentifier(int instanceID, LocalSerializedObjectIdentifier& identifier)
{
    if (gToLocal != nullptr)
        gToLocal(instanceID, identifier);
    else
        identifier = LocalSerializedObjectIdentifier();
}
