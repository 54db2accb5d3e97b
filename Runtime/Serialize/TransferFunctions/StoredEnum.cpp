#include "Runtime/Serialize/TransferFunctions/StoredEnum.h"

#include <string>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Logging/LogAssert.h"

int64_t CheckStoredEnum(int64_t value, int first, int last, int defaultValue, const char* field, const Object* owner)
{
    if (value >= first && value <= last)
        return value;
    const char* name = owner != nullptr ? owner->GetName() : nullptr;
    const std::string message = std::string("Stored value ") + std::to_string(value) + " of " + field + " of '" +
                                (name != nullptr ? name : "") + "' is out of range (" + std::to_string(first) + " to " +
                                std::to_string(last) + "); " + std::to_string(defaultValue) + " is used";
    DebugStringToFile(message.c_str(), 0, __FILE__, __LINE__, kScriptingWarning, owner != nullptr ? owner->GetInstanceID() : 0);
    return defaultValue;
}
