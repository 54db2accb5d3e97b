#include "Runtime/TextRendering/TextMesh.h"

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Runtime/Utilities/UTF8.h"

namespace TextRenderingPrivate
{
    namespace
    {
        void OnDidAddComponent(void* receiver, int, MessageData&) { static_cast<TextMesh*>(receiver)->SetupMeshRenderer(); }
        void ApplyToTextMesh(Object& object)
        {
            if (TextMesh* mesh = dynamic_cast<TextMesh*>(&object))
                mesh->ApplyToMesh();
        }
        Mesh* MakeHiddenMesh()
        {
            Mesh* mesh = CreateObjectFromCode<Mesh>();
            mesh->SetHideFlags(61);
            return mesh;
        }
    }

    TextMesh::TextMesh(MemLabelIdentifier label, ObjectCreationMode mode) : Zuvev::Component(label, mode) {}

    TextMesh::~TextMesh() = default;

    Object* TextMesh::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<TextMesh>(label, mode); }

    void TextMesh::RegisterClass()
    {
        Zuvev::Component::RegisterClass();
        Object::RegisterClass(GetClassIDStatic(), Zuvev::Component::GetClassIDStatic(), "TextMesh", (int)sizeof(TextMesh), &TextMesh::PRODUCE,
                              false, false);
    }

    void TextMesh::InitializeClass()
    {
        Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kDidAddComponent, &OnDidAddComponent, 0);
        SetApplyToMeshFunction(&ApplyToTextMesh);
    }

    void TextMesh::CleanupClass() { SetApplyToMeshFunction(nullptr); }

    IMPLEMENT_OBJECT_SERIALIZE(TextMesh)

    void TextMesh::Reset()
    {
        Zuvev::Component::Reset();
        m_OffsetZ = 0.0F;
        m_CharacterSize = 1.0F;
        m_Anchor = 0;
        m_Alignment = 0;
        m_LineSpacing = 1.0F;
        m_TabSize = 4.0F;
    }

    void TextMesh::AwakeFromLoad(AwakeFromLoadMode mode)
    {
        Zuvev::Component::AwakeFromLoad(mode);
        if (GetGameObjectPtr() != nullptr && GetGameObject().IsActive())
        {
            SetupMeshRenderer();
            ApplyToMesh();
        }
    }

    void TextMesh::MainThreadCleanup()
    {
        if (m_Mesh != nullptr)
        {
            DestroySingleObject(m_Mesh);
            m_Mesh = nullptr;
        }
        Zuvev::Component::MainThreadCleanup();
    }

    void TextMesh::SetText(const std::string& text)
    {
        if (text == m_Text)
            return;
        m_Text = text;
        ApplyToMesh();
    }

    Font* TextMesh::GetFont() const
    {
        if (Font* font = m_Font)
            return font;
        return GetBuiltinFont();
    }

    Mesh* TextMesh::GetMesh()
    {
        if (m_Mesh == nullptr)
            m_Mesh = MakeHiddenMesh();
        return m_Mesh;
    }

    void TextMesh::ApplyToMesh()
    {
        Mesh* mesh = GetMesh();
        UTF16String text(m_Text.c_str());
        Font* font = GetFont();
        TextMeshGenerator* generator = TextMeshGenerator::Get(text, font, m_Anchor, m_Alignment, 0.0F, m_TabSize, m_LineSpacing, m_RichText,
                                                              false, m_Color, 1.0F, m_FontSize, m_FontStyle);
        // Without a font there is nothing to draw.
        if (generator == nullptr || generator->GetMesh() == nullptr)
        {
            mesh->Clear(true);
            return;
        }
        const float width = generator->GetBounds().width, height = generator->GetBounds().height;
        Vector2f offset = generator->GetTextOffset(Rectf(0.0F, 0.0F, -width, 2.0F * height));
        if (m_Alignment == 1)
            offset.x += width * 0.5F;
        else if (m_Alignment == 2)
            offset.x += width;
        const float scale = font->m_PixelScale * m_CharacterSize;
        Matrix4x4f translation, scaling;
        translation.SetTranslate(Vector3f(offset.x * scale, offset.y * scale, m_OffsetZ));
        scaling.SetScale(Vector3f(scale, -scale, scale));
        const Matrix4x4f transform = translation * scaling;
        Mesh& source = *generator->GetMesh();
        mesh->CopyTransformed(source, transform);
        AABB bounds;
        TransformAABB(source.GetBounds(), transform, bounds);
        mesh->SetBounds(bounds);
        if (GetGameObjectPtr() != nullptr)
            if (MeshRenderer* renderer = GetGameObject().QueryComponent<MeshRenderer>())
                renderer->SetSharedMesh(mesh);
    }

    void TextMesh::SetupMeshRenderer()
    {
        if (GetGameObjectPtr() == nullptr || !GetGameObject().IsActive())
            return;
        MeshRenderer* renderer = GetGameObject().QueryComponent<MeshRenderer>();
        if (renderer == nullptr)
            return;
        renderer->SetSharedMesh(GetMesh());
        if (renderer->GetMaterialCount() >= 1 && static_cast<Zuvev::Material*>(renderer->GetMaterial(0)) == nullptr)
            if (Font* font = GetFont())
                renderer->SetMaterial(font->m_DefaultMaterial, 0);
    }
}

void RegisterClass_TextMesh()
{
    using TextRenderingPrivate::TextMesh;
    RegisterInitializeClassCallback(TextMesh::GetClassIDStatic(), &TextMesh::RegisterClass, &TextMesh::InitializeClass, nullptr,
                                    &TextMesh::CleanupClass);
}
