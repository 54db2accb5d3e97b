#pragma once
// Sets an object's stored fields from a JSON value by field name. The object
// is written by its own transfer (a memory pass: references as instance
// IDs), its stored layout taken from its type tree; the bytes are rewritten
// field by field, taking each field the JSON names from the JSON and every
// other from what was written (the object's Reset values), and the result is
// read back through the same transfer. So a script component's fields go
// through MonoBehaviour's transfer, which finds each by name in the runtime's
// field lookup, and an engine class's through its own Transfer.
//
// Values by the field's stored type: numbers (integers must be whole and in
// range), true/false for bool, texts for strings, an object of fields or an
// array of them in order for a structure, an array for an array (elements
// beyond the written ones start from zero), and for a reference null or
// whatever the resolver takes.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class Object;
class TypeTree;

namespace ContentBuild
{
    // Resolves a reference value for a field whose stored type is
    // "PPtr<className>": the instance ID, or false with a message.
    using ReferenceResolver = std::function<bool(const nlohmann::json& value, const std::string& className, int& instanceID, std::string& error)>;

    // The highest value of an engine enum field, keyed by class and field path; -1 when the field is no enum.
    int EnumFieldMaximum(const std::string& className, const std::string& fieldPath);

    struct PatchError
    {
        std::string field;    // dotted path of the field, "" for the object itself
        std::string message;
    };

    // Sets the fields of object named in fields (a JSON object). className
    // names the object's class for the enum table (a script component's
    // script class for its fields). False with error set on an unknown field,
    // a value of the wrong type or out of range, or a reference the resolver
    // refuses; the object is then unchanged. tree: the object's runtime type
    // tree when the caller keeps it (every object of a class, or of a script
    // class, has the same), else it is generated.
    bool PatchObjectFields(Object& object, const std::string& className, const nlohmann::json& fields,
                           const ReferenceResolver& resolve, PatchError& error, const TypeTree* tree = nullptr);

    // The object's fields as lines "path: type" (for authoring the description).
    std::vector<std::string> DescribeFields(Object& object);
}
