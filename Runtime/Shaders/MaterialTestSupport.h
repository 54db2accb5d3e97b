#pragma once
// Test code only: a shader parsed from a text that declares the given
// properties (DadedoRoz property lines) and has one pass every device keeps,
// for tests whose materials need declared properties. The caller destroys it.

#include <string>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Shaders/Shader.h"

inline Shader* MakeTestShader(const std::string& name, const std::string& properties)
{
    Shader* shader = CreateObjectFromCode<Shader>();
    shader->SetScript("Shader \"" + name + "\" { Properties { " + properties + " } SubShader { Pass {"
                      " Program \"vp\" { SubProgram \"gles gles3 \" { \"void main() { }\" } }"
                      " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } } } }");
    return shader;
}
