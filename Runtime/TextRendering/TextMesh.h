#pragma once
// The scene component that shows a string as a mesh (class 102): it asks the
// text mesh cache for the generator of its settings, copies that mesh into
// its own with a transform for anchor, alignment, character size and depth
// offset, and gives it to the game object's mesh renderer.
//
// Threads: main thread.

#include <string>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

class Mesh;

namespace TextRenderingPrivate
{
    class Font;

    class TextMesh : public Zuvev::Component
    {
    public:
        TextMesh(MemLabelIdentifier label, ObjectCreationMode mode);
        ~TextMesh() override;
        static int GetClassIDStatic() { return 102; }
        int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
        static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
        static void RegisterClass();
        // The add-component handler and the fonts' regeneration hook; and their end.
        static void InitializeClass();
        static void CleanupClass();

        DECLARE_OBJECT_SERIALIZE()

        void Reset() override;
        void AwakeFromLoad(AwakeFromLoadMode mode) override;
        void MainThreadCleanup() override;

        // UTF-8; regenerates only when the text changes.
        void SetText(const std::string& text);
        const std::string& GetText() const { return m_Text; }
        // Regenerates the mesh from the text and settings.
        void ApplyToMesh();
        // m_Font, or the built-in "Arial.ttf"; null when neither exists.
        Font* GetFont() const;
        // The component's own mesh, made on first use.
        Mesh* GetMesh();
        // Gives the mesh renderer of an active game object this mesh and,
        // in an empty first slot, the font's material.
        void SetupMeshRenderer();

        std::string m_Text;
        float m_OffsetZ = 0.0F;
        float m_CharacterSize = 1.0F;
        float m_LineSpacing = 1.0F;
        int16_t m_Anchor = 0;
        int16_t m_Alignment = 0;
        float m_TabSize = 4.0F;
        int m_FontSize = 0;
        int m_FontStyle = 0;
        bool m_RichText = true;
        PPtr<Font> m_Font;
        ColorRGBA32 m_Color = ColorRGBA32(255, 255, 255, 255);

    private:
        Mesh* m_Mesh = nullptr;
    };

    template<class TransferFunction>
    void TextMesh::Transfer(TransferFunction& transfer)
    {
        Zuvev::Component::Transfer(transfer);
        transfer.SetVersion(3);
        transfer.Transfer(m_Text, "m_Text");
        transfer.Align();
        transfer.Transfer(m_OffsetZ, "m_OffsetZ");
        transfer.Transfer(m_CharacterSize, "m_CharacterSize");
        transfer.Transfer(m_LineSpacing, "m_LineSpacing");
        transfer.Transfer(m_Anchor, "m_Anchor");
        transfer.Transfer(m_Alignment, "m_Alignment");
        transfer.Transfer(m_TabSize, "m_TabSize");
        transfer.Transfer(m_FontSize, "m_FontSize");
        transfer.Transfer(m_FontStyle, "m_FontStyle");
        transfer.Transfer(m_RichText, "m_RichText");
        transfer.Align();
        transfer.Transfer(m_Font, "m_Font");
        transfer.Transfer(m_Color, "m_Color");
    }
}

void RegisterClass_TextMesh();
