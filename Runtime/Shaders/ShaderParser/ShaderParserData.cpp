#include "Runtime/Shaders/ShaderParser/ShaderParserData.h"

#include <cstdio>
#include <strings.h>

#include "Runtime/Shaders/ShaderErrors.h"

namespace DadedoRoz
{
    // ---------------------------------------------------------------- channel bindings

    ParserBindChannels::ParserBindChannels()
    {
        for (int& c : channel)
            c = -1;
    }

    bool CheckChannelBinding(int channelValue, int component, ShaderErrors* errors)
    {
        const bool texCoordComponent = component >= 3 && component <= 11;
        const bool valid = (channelValue == kShaderChannelVertex && component == 0)
            || component == -1
            || (component >= 12 && component <= 27)
            || (channelValue == kShaderChannelNormal && component == 2)
            || (channelValue == kShaderChannelColor && component == 1)
            || (channelValue >= kShaderChannelTexCoord0 && channelValue <= kShaderChannelTangent && texCoordComponent);
        if (!valid && errors != nullptr)
        {
            char message[64];
            std::snprintf(message, sizeof(message), "Invalid channel binding (%d to %d)", channelValue, component);
            errors->AddShaderError(message, 0, false);
        }
        return valid;
    }

    void ParserBindChannels::Bind(int channelValue, int component, bool check, ShaderErrors* errors)
    {
        if (check && !CheckChannelBinding(channelValue, component, errors))
            return;
        if (component >= 0 && component < kParserVertexComponentCount)
        {
            channel[component] = channelValue;
            componentMask |= 1u << component;
        }
        channelMask |= 1u << (channelValue & 31);
    }

    void ParserBindChannels::MergeWith(const ParserBindChannels& other)
    {
        for (int component = 0; component < kParserVertexComponentCount; ++component)
        {
            if ((other.componentMask & (1u << component)) == 0)
                continue;
            const int source = other.channel[component];
            channel[component] = source;
            componentMask |= 1u << component;
            channelMask |= 1u << (source & 31);
        }
    }

    // ---------------------------------------------------------------- states and passes

    static void AddMissingTags(ParserTagMap& into, const ParserTagMap& tags)
    {
        for (const auto& tag : tags)
            into.insert(tag);  // a present key keeps its value
    }

    void ParserShaderState::AddTags(const ParserTagMap& tags) { AddMissingTags(m_Tags, tags); }
    void ParserGrabPass::AddTags(const ParserTagMap& tags) { AddMissingTags(m_Tags, tags); }

    ParserProgram::~ParserProgram()
    {
        for (ParserSubProgram* sub : m_SubPrograms)
            delete sub;
    }

    ParserPass::~ParserPass()
    {
        for (ParserProgram* program : m_Programs)
            delete program;
    }

    ParserSubShader::~ParserSubShader()
    {
        for (ParserBasePass* pass : m_Passes)
            delete pass;
    }

    ParserShader::~ParserShader()
    {
        for (ParserSubShader* sub : m_SubShaders)
            delete sub;
    }

    // ---------------------------------------------------------------- properties

    ParserProperty::ParserProperty(const std::string& name, const std::string& description, Type type, const std::vector<std::string>& attributes)
        : m_Name(name), m_Description(description), m_Type(type)
    {
        static const struct { const char* text; uint32_t flag; } kFlagNames[] = {
            { "HideInInspector", kHideInInspector }, { "PerRendererData", kPerRendererData },
            { "NoScaleOffset", kNoScaleOffset }, { "Normal", kNormal }, { "HDR", kHDR },
            { "Gamma", kGamma }, { "sRGB", kGamma },
        };
        for (const std::string& attribute : attributes)
        {
            uint32_t flag = 0;
            for (const auto& entry : kFlagNames)
                if (strcasecmp(attribute.c_str(), entry.text) == 0)
                    flag = entry.flag;
            if (flag != 0)
                m_Flags |= flag;
            else
                m_Attributes.push_back(attribute);
        }
    }

    static ParserProperty& AddProperty(std::vector<ParserProperty>& props, const std::string& name, const std::string& description, ParserProperty::Type type, const std::vector<std::string>& attributes)
    {
        props.emplace_back(name, description, type, attributes);
        return props.back();
    }

    void ParserProperties::AddColorProperty(const std::string& name, const std::string& description, const std::vector<std::string>& attributes, const float value[4])
    {
        ParserProperty& p = AddProperty(m_Props, name, description, ParserProperty::kColor, attributes);
        for (int i = 0; i < 4; ++i)
            p.m_DefValue[i] = value[i];
    }

    void ParserProperties::AddVectorProperty(const std::string& name, const std::string& description, const std::vector<std::string>& attributes, const float value[4])
    {
        ParserProperty& p = AddProperty(m_Props, name, description, ParserProperty::kVector, attributes);
        for (int i = 0; i < 4; ++i)
            p.m_DefValue[i] = value[i];
    }

    void ParserProperties::AddFloatProperty(const std::string& name, const std::string& description, const std::vector<std::string>& attributes, float value)
    {
        AddProperty(m_Props, name, description, ParserProperty::kFloat, attributes).m_DefValue[0] = value;
    }

    void ParserProperties::AddRangeProperty(const std::string& name, const std::string& description, const std::vector<std::string>& attributes, float def, float min, float max)
    {
        ParserProperty& p = AddProperty(m_Props, name, description, ParserProperty::kRange, attributes);
        p.m_DefValue[0] = def;
        p.m_DefValue[1] = min;
        p.m_DefValue[2] = max;
    }

    void ParserProperties::AddTextureProperty(const std::string& name, const std::string& description, const std::vector<std::string>& attributes, const ParserTextureProperty& texture)
    {
        AddProperty(m_Props, name, description, ParserProperty::kTexture, attributes).m_DefTexture = texture;
    }

    // ---------------------------------------------------------------- sub-programs

    ParserSubProgram::ParserSubProgram()
    {
        m_VectorParams.reserve(8);
        m_MatrixParams.reserve(4);
        m_TextureParams.reserve(4);
    }

    void ParserSubProgram::AddVectorParam(int type, int index, int dimension, const std::string& name)
    {
        std::vector<VectorParameter>& list = m_ConstantBuffers.empty() ? m_VectorParams : m_ConstantBuffers.back().m_VectorParams;
        list.push_back(VectorParameter{ name, type, index, dimension });
    }

    void ParserSubProgram::AddMatrixParam(int type, int index, const std::string& name, int rowCount)
    {
        std::vector<MatrixParameter>& list = m_ConstantBuffers.empty() ? m_MatrixParams : m_ConstantBuffers.back().m_MatrixParams;
        list.push_back(MatrixParameter{ name, type, index, rowCount });
    }

    void ParserSubProgram::AddTextureParam(int index, const std::string& name, int dimension, int samplerIndex)
    {
        m_TextureParams.push_back(TextureParameter{ name, index, samplerIndex, dimension });
    }

    void ParserSubProgram::AddBufferParam(int index, const std::string& name)
    {
        m_BufferParams.push_back(BufferBinding{ name, index });
    }

    void ParserSubProgram::BindCB(const std::string& name, int index)
    {
        m_ConstantBufferBindings.push_back(BufferBinding{ name, index });
    }

    void ParserSubProgram::SetConstBuffer(const std::string& name, int size)
    {
        ConstantBuffer buffer;
        buffer.m_Name = name;
        buffer.m_Size = size;
        m_ConstantBuffers.push_back(std::move(buffer));
    }

    void ParserSubProgram::SetKeywords(const std::vector<std::string>& names)
    {
        m_Keywords.Reset();
        for (const std::string& name : names)
            m_Keywords.Enable(keywords::Create(name.c_str()));
    }
}
