#include "Runtime/Shaders/ShaderErrors.h"

namespace DadedoRoz
{
    bool ShaderErrors::ShaderError::operator<(const ShaderError& other) const
    {
        if (warning != other.warning)
            return !warning;
        if (int c = file.compare(other.file))
            return c < 0;
        if (line != other.line)
            return line < other.line;
        if (platform != other.platform)
            return platform < other.platform;
        return message.compare(other.message) < 0;
    }

    void ShaderErrors::AddShaderError(const std::string& message, int line, bool warning, bool programError)
    {
        ShaderError error;
        error.message = message;
        error.line = line;
        error.warning = warning;
        error.programError = programError;
        m_Errors.insert(error);
    }

    bool ShaderErrors::HasErrors() const
    {
        for (const ShaderError& error : m_Errors)
            if (!error.warning)
                return true;
        return false;
    }

    void ShaderErrors::ClearNonProgramErrors()
    {
        for (ErrorContainer::iterator it = m_Errors.begin(); it != m_Errors.end();)
        {
            if (it->programError)
                ++it;
            else
                it = m_Errors.erase(it);
        }
    }
}
