#pragma once
// The messages of a shader parse and build: errors and warnings with their
// lines, kept ordered (errors first, then by file, line, platform and text)
// and without duplicates. Program errors come from compiling a variant and
// outlive a new parse of the text; every other entry is cleared by it.
//
// Threads: one owner at a time (the thread that loads the shader).

#include <set>
#include <string>

namespace DadedoRoz
{
    class ShaderErrors
    {
    public:
        struct ShaderError
        {
            std::string message;
            std::string messageDetails;  // extra text of a compiler message; empty from the parser
            std::string file;            // the file a compiler message names; empty from the parser
            int platform = -1;           // the compiler platform of a program error; -1 from the parser
            int line = 0;
            bool warning = false;
            bool programError = false;

            // Errors before warnings, then the file, the line, the platform
            // and the message (byte-wise; a prefix sorts first).
            bool operator<(const ShaderError& other) const;
        };
        typedef std::set<ShaderError> ErrorContainer;

        // Adds {message, "", "", -1, line, warning, programError} unless an
        // equal entry is present.
        void AddShaderError(const std::string& message, int line, bool warning, bool programError = false);
        // Whether some entry is not a warning.
        bool HasErrors() const;
        // Removes every entry that is not a program error.
        void ClearNonProgramErrors();
        void Clear() { m_Errors.clear(); }

        const ErrorContainer& GetErrors() const { return m_Errors; }
        size_t GetErrorCount() const { return m_Errors.size(); }

    private:
        ErrorContainer m_Errors;
    };
}
