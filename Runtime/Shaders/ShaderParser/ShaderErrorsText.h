#pragma once
// For tests: an error list as text, one "error LINE: message" or
// "warning LINE: message" line per entry, in the list's order.

#include <string>

#include "Runtime/Shaders/ShaderErrors.h"

inline std::string ShaderErrorsText(const DadedoRoz::ShaderErrors& errors)
{
    std::string text;
    for (const DadedoRoz::ShaderErrors::ShaderError& e : errors.GetErrors())
        text += (e.warning ? "warning " : "error ") + std::to_string(e.line) + ": " + e.message + "\n";
    return text;
}
