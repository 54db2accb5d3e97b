#include "Runtime/Shaders/ZuvevPropertySheet.h"

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

void ZuvevPropertySheet::AssignDefinedPropertiesTo(ShaderPropertySheet& sheet) const
{
    for (const FloatMap::value_type& entry : m_Floats)
        if (sheet.FindFloatOffset(entry.first) >= 0)
            sheet.SetFloat(entry.first, entry.second, false);
    for (const ColorMap::value_type& entry : m_Colors)
        if (sheet.FindVectorOffset(entry.first) >= 0)
            sheet.SetVector(entry.first, Vector4f(entry.second.r, entry.second.g, entry.second.b, entry.second.a), false);
    for (const TexEnvMap::value_type& entry : m_TexEnvs)
        if (sheet.FindTextureOffset(entry.first) >= 0)
        {
            Texture* texture = entry.second.m_Texture;
            sheet.SetTextureWithPlacement(entry.first, texture, entry.second.m_Scale, entry.second.m_Offset);
        }
}

bool ZuvevPropertySheet::AddNewDadedorozProps(const ShaderPropertySheet& sheet)
{
    bool added = false;
    for (int i = sheet.GetTypeBegin(ShaderPropertySheet::kPropertyFloat); i < sheet.GetTypeEnd(ShaderPropertySheet::kPropertyFloat); ++i)
        added |= m_Floats.emplace(sheet.GetName(i), sheet.GetFloatValueInsRGBSpace(i)).second;
    for (int i = sheet.GetTypeBegin(ShaderPropertySheet::kPropertyVector); i < sheet.GetTypeEnd(ShaderPropertySheet::kPropertyVector); ++i)
    {
        if ((sheet.GetDesc(i) & ShaderPropertySheet::kDescTextureAux) != 0)
            continue;
        const Vector4f value = sheet.GetVectorValueInsRGBSpace(i);
        added |= m_Colors.emplace(sheet.GetName(i), ColorRGBAf(value.x, value.y, value.z, value.w)).second;
    }
    for (int i = sheet.GetTypeBegin(ShaderPropertySheet::kPropertyTexture); i < sheet.GetTypeEnd(ShaderPropertySheet::kPropertyTexture); ++i)
    {
        if (m_TexEnvs.count(sheet.GetName(i)) != 0)
            continue;
        const Vector4f st = sheet.GetTextureScaleAndOffsetValue(sheet.GetTexturePropertyAt(sheet.GetOffset(i)).stOffset);
        ZuvevTexEnv env;
        env.m_Scale = Vector2f(st.x, st.y);
        env.m_Offset = Vector2f(st.z, st.w);
        m_TexEnvs.emplace(sheet.GetName(i), env);
        added = true;
    }
    return added;
}

void ZuvevPropertySheet::AddNewSerializedProps(const ZuvevPropertySheet& other)
{
    m_TexEnvs.insert(other.m_TexEnvs.begin(), other.m_TexEnvs.end());
    m_Floats.insert(other.m_Floats.begin(), other.m_Floats.end());
    m_Colors.insert(other.m_Colors.begin(), other.m_Colors.end());
}
