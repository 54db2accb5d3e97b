#pragma once
// The saved form of a material's property values (a data file's
// m_SavedProperties): textures with their placement, floats and colours
// (gamma space) by property name. Names are stored as text and interned when
// read, and written sorted by text, so files depend on no interning order.
// A material converts it to its runtime sheet and adds the shader's defaults
// it lacks.
//
// Threads: main thread.

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"
#include "Runtime/Shaders/FastPropertyName.h"

class ShaderPropertySheet;

// A property name is saved as its text: type "FastPropertyName", field "name".
template<>
struct SerializeTraits<DadedoRoz::FastPropertyName>
{
    static const char* GetTypeString() { return "FastPropertyName"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIgnoreTypeDifference = true;
    static constexpr size_t kMinByteSize = 4;
    static constexpr bool kMightContainPPtr = false;
    template<class TransferFunction>
    static void Transfer(DadedoRoz::FastPropertyName& data, TransferFunction& transfer)
    {
        std::string text;
        if (!transfer.IsReading() && data.IsValid())
            text = data.GetName();
        transfer.Transfer(text, "name");
        // A missing or empty name stays unset.
        if (transfer.IsReading() && !text.empty())
        {
            data.index = -1;
            data.Init(text.c_str());
        }
    }
};

class ZuvevPropertySheet
{
public:
    struct ZuvevTexEnv
    {
        Vector2f m_Scale = Vector2f(1.0F, 1.0F);
        Vector2f m_Offset = Vector2f(0.0F, 0.0F);
        PPtr<Texture> m_Texture;

        DECLARE_SERIALIZE(ZuvevTexEnv)
    };
    typedef std::map<DadedoRoz::FastPropertyName, ZuvevTexEnv> TexEnvMap;
    typedef std::map<DadedoRoz::FastPropertyName, float> FloatMap;
    typedef std::map<DadedoRoz::FastPropertyName, ColorRGBAf> ColorMap;

    TexEnvMap m_TexEnvs;
    FloatMap m_Floats;
    ColorMap m_Colors;

    DECLARE_SERIALIZE(ZuvevPropertySheet)

    // Writes the saved values into the runtime sheet, for the names it has
    // with the same type; the others are ignored and kept.
    void AssignDefinedPropertiesTo(ShaderPropertySheet& sheet) const;
    // Adds every property of the runtime sheet these maps lack (values in
    // gamma space; texture entries take their "_ST" placement and no
    // texture; auxiliary vectors are skipped). True when anything was added.
    bool AddNewDadedorozProps(const ShaderPropertySheet& sheet);
    // Adds every entry of the other sheet whose name this one lacks in the
    // same map.
    void AddNewSerializedProps(const ZuvevPropertySheet& other);
};

namespace ZuvevPropertySheetDetail
{
    // A map's entries as they are streamed: a "map" type whose elements are
    // written in the byte order of their names' texts.
    template<class V>
    struct SavedEntries : std::vector<std::pair<DadedoRoz::FastPropertyName, V> >
    {
    };
}

template<class V>
struct SerializeContainer<ZuvevPropertySheetDetail::SavedEntries<V> > : SerializeContainer<std::vector<std::pair<DadedoRoz::FastPropertyName, V> > >
{
};
template<class V>
struct SerializeTraits<ZuvevPropertySheetDetail::SavedEntries<V> >
    : SerializeTraitsForContainer<ZuvevPropertySheetDetail::SavedEntries<V>, SerializeTypeNames::Map>
{
};

namespace ZuvevPropertySheetDetail
{
    template<class TransferFunction, class V>
    void TransferMap(TransferFunction& transfer, std::map<DadedoRoz::FastPropertyName, V>& map, const char* name)
    {
        SavedEntries<V> entries;
        if (!transfer.IsReading())
        {
            entries.assign(map.begin(), map.end());
            std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return std::strcmp(a.first.GetName(), b.first.GetName()) < 0; });
        }
        transfer.Transfer(entries, name);
        if (transfer.IsReading() || transfer.IsRemapPPtrTransfer())
        {
            map.clear();
            for (const auto& entry : entries)
                map.insert(entry);  // of a name listed twice the first stays
        }
    }
}

template<class TransferFunction>
void ZuvevPropertySheet::ZuvevTexEnv::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Texture, "m_Texture");
    transfer.Transfer(m_Scale, "m_Scale");
    transfer.Transfer(m_Offset, "m_Offset");
}

template<class TransferFunction>
void ZuvevPropertySheet::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    ZuvevPropertySheetDetail::TransferMap(transfer, m_TexEnvs, "m_TexEnvs");
    ZuvevPropertySheetDetail::TransferMap(transfer, m_Floats, "m_Floats");
    ZuvevPropertySheetDetail::TransferMap(transfer, m_Colors, "m_Colors");
}
