#include <gtest/gtest.h>

#include <string>

#include "Runtime/Shaders/ShaderErrors.h"

using DadedoRoz::ShaderErrors;

TEST(ShaderErrors, Entries_KeepErrorsFirstThenLineThenText_WithoutDuplicates)
{
    ShaderErrors errors;
    errors.AddShaderError("b", 5, true);
    errors.AddShaderError("z", 7, false, true);
    errors.AddShaderError("a", 7, false);
    errors.AddShaderError("ab", 2, false);
    errors.AddShaderError("a", 7, false);  // equal: not added again
    errors.AddShaderError("a", 1, true);
    std::string order;
    for (const ShaderErrors::ShaderError& e : errors.GetErrors())
        order += e.message + std::to_string(e.line) + (e.warning ? "w " : " ");
    EXPECT_EQ("ab2 a7 z7 a1w b5w ", order);
    EXPECT_TRUE(errors.HasErrors());

    errors.ClearNonProgramErrors();
    ASSERT_EQ(1u, errors.GetErrorCount());
    EXPECT_EQ("z", errors.GetErrors().begin()->message) << "a program error stays";

    ShaderErrors warnings;
    warnings.AddShaderError("w", 0, true);
    EXPECT_FALSE(warnings.HasErrors());
}
