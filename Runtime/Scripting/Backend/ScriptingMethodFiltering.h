#pragma once
// Filters of the method search by name (scripting_class_get_method_from_name_filter).

namespace ScriptingMethodFiltering
{
    enum MethodSearchFilter
    {
        None = 0,
        InstanceMethods = 1,
        StaticMethods = 2,
        MethodsWithoutParameters = 4,
        DontSearchBaseTypes = 8,
        FilterOnSignature = InstanceMethods | StaticMethods | MethodsWithoutParameters,
    };

    // Whether a method of that kind and parameter count passes the signature bits of the filter.
    inline bool MethodDescriptionMatchesSearchFilter(int filter, bool isInstance, int parameterCount)
    {
        if ((filter & InstanceMethods) != 0 && !isInstance)
            return false;
        if ((filter & StaticMethods) != 0 && isInstance)
            return false;
        if ((filter & MethodsWithoutParameters) != 0 && parameterCount > 0)
            return false;
        return true;
    }
}
