#include "Runtime/Shaders/MaterialStandIn.h"

#include <algorithm>

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Shaders/ZuvevPropertySheet.h"

namespace
{
    template<class T>
    typename std::vector<std::pair<int, T> >::const_iterator Find(const std::vector<std::pair<int, T> >& properties, DadedoRoz::FastPropertyName name)
    {
        return std::find_if(properties.begin(), properties.end(), [name](const std::pair<int, T>& entry) { return entry.first == name.index; });
    }

    template<class T>
    void Set(std::vector<std::pair<int, T> >& properties, DadedoRoz::FastPropertyName name, const T& value)
    {
        auto found = std::find_if(properties.begin(), properties.end(), [name](const std::pair<int, T>& entry) { return entry.first == name.index; });
        if (found != properties.end())
            found->second = value;
        else
            properties.emplace_back(name.index, value);
    }
}

namespace Zuvev
{
    Material::Material(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    Material::~Material() {}

    Material* Material::CreateMaterial(const Material& source, int hideFlags, bool scriptingObjectIsBeingCreated)
    {
        Material* material = CreateObjectFromCode<Material>();
        material->SetName(source.GetName());
        material->m_Floats = source.m_Floats;
        material->m_Colors = source.m_Colors;
        material->m_Textures = source.m_Textures;
        material->m_Keywords = source.m_Keywords;
        material->SetHideFlags(hideFlags);
        return material;
    }

    template<class TransferFunction>
    void Material::Transfer(TransferFunction& transfer)
    {
        NamedObject::Transfer(transfer);
        transfer.SetVersion(6);
        std::string keywords;
        for (const std::string& keyword : m_Keywords)
            keywords += (keywords.empty() ? "" : " ") + keyword;
        transfer.Transfer(keywords, "m_ShaderKeywords");
        transfer.Align();
        ZuvevPropertySheet saved;
        for (const auto& entry : m_Textures)
            saved.m_TexEnvs[DadedoRoz::FastPropertyName(entry.first)].m_Texture = entry.second;
        for (const auto& entry : m_Floats)
            saved.m_Floats[DadedoRoz::FastPropertyName(entry.first)] = entry.second;
        for (const auto& entry : m_Colors)
            saved.m_Colors[DadedoRoz::FastPropertyName(entry.first)] = entry.second;
        transfer.Transfer(saved, "m_SavedProperties");
        if (transfer.IsReading())
        {
            m_Keywords.clear();
            for (size_t start = 0; start < keywords.size();)
            {
                size_t end = keywords.find(' ', start);
                if (end == std::string::npos)
                    end = keywords.size();
                if (end > start)
                    m_Keywords.push_back(keywords.substr(start, end - start));
                start = end + 1;
            }
            m_Floats.clear();
            m_Colors.clear();
            for (const auto& entry : saved.m_Floats)
                m_Floats.emplace_back(entry.first.index, entry.second);
            for (const auto& entry : saved.m_Colors)
                m_Colors.emplace_back(entry.first.index, entry.second);
        }
        if (transfer.IsReading() || transfer.IsRemapPPtrTransfer())
        {
            m_Textures.clear();
            for (const auto& entry : saved.m_TexEnvs)
                m_Textures.emplace_back(entry.first.index, entry.second.m_Texture);
        }
    }

    IMPLEMENT_OBJECT_SERIALIZE(Material)

    void Material::SetFloat(DadedoRoz::FastPropertyName name, float value) { Set(m_Floats, name, value); }

    float Material::GetFloat(DadedoRoz::FastPropertyName name) const
    {
        auto found = Find(m_Floats, name);
        return found != m_Floats.end() ? found->second : 0.0F;
    }

    void Material::SetColor(DadedoRoz::FastPropertyName name, const ColorRGBAf& color) { Set(m_Colors, name, color); }

    ColorRGBAf Material::GetColor(DadedoRoz::FastPropertyName name) const
    {
        auto found = Find(m_Colors, name);
        return found != m_Colors.end() ? found->second : ColorRGBAf(0.0F, 0.0F, 0.0F, 0.0F);
    }

    void Material::SetTexture(DadedoRoz::FastPropertyName name, Texture* texture) { Set(m_Textures, name, PPtr<Texture>(texture)); }

    Texture* Material::GetTexture(DadedoRoz::FastPropertyName name) const
    {
        auto found = Find(m_Textures, name);
        return found != m_Textures.end() ? static_cast<Texture*>(found->second) : nullptr;
    }

    bool Material::HasProperty(DadedoRoz::FastPropertyName name) const
    {
        return Find(m_Floats, name) != m_Floats.end() || Find(m_Colors, name) != m_Colors.end() || Find(m_Textures, name) != m_Textures.end();
    }

    void Material::EnableKeyword(const std::string& keyword)
    {
        if (!IsKeywordEnabled(keyword))
            m_Keywords.push_back(keyword);
    }

    void Material::DisableKeyword(const std::string& keyword)
    {
        m_Keywords.erase(std::remove(m_Keywords.begin(), m_Keywords.end(), keyword), m_Keywords.end());
    }

    bool Material::IsKeywordEnabled(const std::string& keyword) const
    {
        return std::find(m_Keywords.begin(), m_Keywords.end(), keyword) != m_Keywords.end();
    }
}

void RegisterMaterialStandIn()
{
    SetClassTableStandIn(Zuvev::Material::GetClassIDStatic(), &ProduceObject<Zuvev::Material>, (int)sizeof(Zuvev::Material));
}

int ScriptingStringToProperty(ICallString name)
{
    if (name.IsNull())
        return -1;
    const ZuvevStr text = name.AsUTF8();
    return DadedoRoz::FastPropertyName(std::string(text.data(), text.size()).c_str()).index;
}
