#pragma once
// For the UI framework's tests: the fields the serializer stores of a script
// class, as the streamed reader's command queue lists them.

#include <string>

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandQueue.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"

namespace UIFrameworkTest
{
    // The stored field names in order, comma-separated.
    inline std::string StoredFieldNames(ScriptingClassPtr klass)
    {
        SerializationCommandQueueBuilder builder;
        BuildSerializationCommandQueueArgs args{klass, &GetCoreScriptingClasses(), 0, {kTransferKindStreamedBinaryRead, 0}};
        BuildSerializationCommandQueueFor<StreamedBinaryRead<false>>(args, builder, false);
        std::string names;
        for (const SerializationCommand& command : builder.commands)
            if (command.arguments.field.fieldName != nullptr)
                names += std::string(names.empty() ? "" : ",") + command.arguments.field.fieldName;
        return names;
    }
}
