#include "Runtime/Shaders/TexEnv.h"

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderParser/ShaderParserData.h"
#include "Runtime/Utilities/Word.h"

namespace DadedoRoz
{
    const char* GetTextureDimensionName(int dimension)
    {
        static const char* const kNames[] = { "NONE", "1D", "2D", "3D", "cubemap", "any" };
        return dimension >= 0 && dimension < 6 ? kNames[dimension] : "unknown";
    }

    TexEnv::TexEnv(const ParserTextureProperty& texture)
    {
        declaredDimension = texture.m_Dimension;
        propertyName = FastPropertyName(texture.m_DefaultName.c_str()).index;
    }

    void TexEnv::SetTextureInfo(TextureID id, int dimension, int propertyName)
    {
        textureID = id;
        boundDimension = dimension;
        if (id == 0 && dimension == 0)
            return;
        if (declaredDimension != 5 && declaredDimension != dimension)
        {
            const std::string message = Format("Error assigning %s texture to %s texture property '%s': Dimensions must match",
                                               GetTextureDimensionName(dimension), GetTextureDimensionName(declaredDimension),
                                               FastPropertyName(propertyName).GetName());
            ErrorString(message.c_str());
        }
    }
}
