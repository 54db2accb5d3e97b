#include "UIFramework/Layout/GridLayoutGroup.h"

#include <limits>

#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "UIFramework/Controls/StoredField.h"
#include "UIFramework/Layout/NestedEnums.h"

namespace ZuvevEngine::UI
{
    namespace
    {
        constexpr DrivenTransformProperties kDrivenCell = DrivenTransformProperties::All;

        // ceil(n / count - 0.001): the lines n cells take at count a line.
        int32_t LinesFor(int32_t n, int32_t count) { return Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(count) - 0.001F); }
    }

    void GridLayoutGroup::Ctor()
    {
        m_CellSize = Vector2(100.0F, 100.0F);
        m_ConstraintCount = 2;
        Super::Ctor();
    }

    void GridLayoutGroup::OnAfterDeserialize()
    {
        if (m_ConstraintCount < 1)
            m_ConstraintCount = 1;
    }

    int32_t GridLayoutGroup::CellsThatFit(float size, int32_t padding, float cell, float spacing)
    {
        if (cell + spacing <= 0.0F)
            return std::numeric_limits<int32_t>::max();
        return Mathf::Max(1, Mathf::FloorToInt((size - static_cast<float>(padding) + spacing + 0.001F) / (cell + spacing)));
    }

    void GridLayoutGroup::CalculateLayoutInputHorizontal()
    {
        Super::CalculateLayoutInputHorizontal();
        const int32_t n = m_RectChildren->get_Count();
        int32_t minColumns;
        int32_t preferredColumns;
        if (m_Constraint == Constraint::FixedColumnCount)
            minColumns = preferredColumns = m_ConstraintCount;
        else if (m_Constraint == Constraint::FixedRowCount)
            minColumns = preferredColumns = LinesFor(n, m_ConstraintCount);
        else
        {
            minColumns = 1;
            preferredColumns = Mathf::CeilToInt(Mathf::Sqrt(static_cast<float>(n)));
        }
        const float padding = static_cast<float>(m_Padding->get_horizontal());
        const float step = m_CellSize.x + m_Spacing.x;
        SetLayoutInputForAxis(padding + step * static_cast<float>(minColumns) - m_Spacing.x,
                              padding + step * static_cast<float>(preferredColumns) - m_Spacing.x, -1.0F, 0);
    }

    void GridLayoutGroup::CalculateLayoutInputVertical()
    {
        const int32_t n = m_RectChildren->get_Count();
        int32_t minRows;
        if (m_Constraint == Constraint::FixedColumnCount)
            minRows = LinesFor(n, m_ConstraintCount);
        else if (m_Constraint == Constraint::FixedRowCount)
            minRows = m_ConstraintCount;
        else
        {
            // Guarded as placement is: a cell that takes no room puts every child in one row.
            const int32_t columns = CellsThatFit(SizeAlong(0), m_Padding->get_horizontal(), m_CellSize.x, m_Spacing.x);
            minRows = Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(columns));
        }
        const float minSpace =
            static_cast<float>(m_Padding->get_vertical()) + (m_CellSize.y + m_Spacing.y) * static_cast<float>(minRows) - m_Spacing.y;
        SetLayoutInputForAxis(minSpace, minSpace, -1.0F, 1);
    }

    void GridLayoutGroup::SetCellsAlongAxis(int32_t axis)
    {
        const int32_t n = m_RectChildren->get_Count();
        if (axis == 0)
        {
            // Sizes only: positions wait for the vertical pass, when both sizes are known.
            for (int32_t i = 0; i < n; ++i)
            {
                RectTransform* rect = m_RectChildren->get_Item(i);
                m_Tracker.Add(this, rect, kDrivenCell);
                rect->set_anchorMin(Vector2::get_up());
                rect->set_anchorMax(Vector2::get_up());
                rect->set_sizeDelta(m_CellSize);
            }
            return;
        }
        int32_t cellCountX;
        int32_t cellCountY;
        if (m_Constraint == Constraint::FixedColumnCount)
        {
            cellCountX = m_ConstraintCount;
            cellCountY = LinesFor(n, cellCountX);
        }
        else if (m_Constraint == Constraint::FixedRowCount)
        {
            cellCountY = m_ConstraintCount;
            cellCountX = LinesFor(n, cellCountY);
        }
        else
        {
            cellCountX = CellsThatFit(SizeAlong(0), m_Padding->get_horizontal(), m_CellSize.x, m_Spacing.x);
            cellCountY = CellsThatFit(SizeAlong(1), m_Padding->get_vertical(), m_CellSize.y, m_Spacing.y);
        }
        const int32_t cornerX = static_cast<int32_t>(m_StartCorner) % 2;
        const int32_t cornerY = static_cast<int32_t>(m_StartCorner) / 2;
        int32_t cellsPerMainAxis;
        int32_t actualCellCountX;
        int32_t actualCellCountY;
        if (m_StartAxis == Axis::Horizontal)
        {
            cellsPerMainAxis = cellCountX;
            actualCellCountX = Mathf::Clamp(cellCountX, 1, n);
            actualCellCountY = Mathf::Clamp(cellCountY, 1, Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(cellsPerMainAxis)));
        }
        else
        {
            cellsPerMainAxis = cellCountY;
            actualCellCountY = Mathf::Clamp(cellCountY, 1, n);
            actualCellCountX = Mathf::Clamp(cellCountX, 1, Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(cellsPerMainAxis)));
        }
        const float requiredX = static_cast<float>(actualCellCountX) * m_CellSize.x + static_cast<float>(actualCellCountX - 1) * m_Spacing.x;
        const float requiredY = static_cast<float>(actualCellCountY) * m_CellSize.y + static_cast<float>(actualCellCountY - 1) * m_Spacing.y;
        const float startX = GetStartOffset(0, requiredX);
        const float startY = GetStartOffset(1, requiredY);
        for (int32_t i = 0; i < n; ++i)
        {
            int32_t positionX;
            int32_t positionY;
            if (m_StartAxis == Axis::Horizontal)
            {
                positionX = i % cellsPerMainAxis;
                positionY = i / cellsPerMainAxis;
            }
            else
            {
                positionX = i / cellsPerMainAxis;
                positionY = i % cellsPerMainAxis;
            }
            if (cornerX == 1)
                positionX = actualCellCountX - 1 - positionX;
            if (cornerY == 1)
                positionY = actualCellCountY - 1 - positionY;
            RectTransform* rect = m_RectChildren->get_Item(i);
            SetChildAlongAxis(rect, 0, startX + (m_CellSize.x + m_Spacing.x) * static_cast<float>(positionX), m_CellSize.x);
            SetChildAlongAxis(rect, 1, startY + (m_CellSize.y + m_Spacing.y) * static_cast<float>(positionY), m_CellSize.y);
        }
    }

    void RegisterGridLayoutGroup(Vu2RidImage* image, const char* nameSpace)
    {
        typedef GridLayoutGroup G;
        Vu2RidClass* corner = Vu2Rid::RegisterEnum<G::Corner>(image, nameSpace, "Corner",
                                                             {{"UpperLeft", G::Corner::UpperLeft}, {"UpperRight", G::Corner::UpperRight},
                                                              {"LowerLeft", G::Corner::LowerLeft}, {"LowerRight", G::Corner::LowerRight}});
        Vu2RidClass* axis =
            Vu2Rid::RegisterEnum<G::Axis>(image, nameSpace, "Axis", {{"Horizontal", G::Axis::Horizontal}, {"Vertical", G::Axis::Vertical}});
        Vu2RidClass* constraint = Vu2Rid::RegisterEnum<G::Constraint>(
            image, nameSpace, "Constraint",
            {{"Flexible", G::Constraint::Flexible}, {"FixedColumnCount", G::Constraint::FixedColumnCount}, {"FixedRowCount", G::Constraint::FixedRowCount}});
        Vu2Rid::RegisterClass<GridLayoutGroup>(image, nameSpace, "GridLayoutGroup");
        NestIn<GridLayoutGroup>({corner, axis, constraint});
    }
}

using ZuvevEngine::UI::Detail::Stored;

VU2RID_DESCRIBE(ZuvevEngine::UI::GridLayoutGroup)
{
    Stored(VU2RID_PRIVATE_FIELD(m_StartCorner));
    Stored(VU2RID_PRIVATE_FIELD(m_StartAxis));
    Stored(VU2RID_PRIVATE_FIELD(m_CellSize));
    Stored(VU2RID_PRIVATE_FIELD(m_Spacing));
    Stored(VU2RID_PRIVATE_FIELD(m_Constraint));
    Stored(VU2RID_PRIVATE_FIELD(m_ConstraintCount));
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_startCorner);
    VU2RID_METHOD(set_startCorner);
    VU2RID_METHOD(get_startAxis);
    VU2RID_METHOD(set_startAxis);
    VU2RID_METHOD(get_cellSize);
    VU2RID_METHOD(set_cellSize);
    VU2RID_METHOD(get_spacing);
    VU2RID_METHOD(set_spacing);
    VU2RID_METHOD(get_constraint);
    VU2RID_METHOD(set_constraint);
    VU2RID_METHOD(get_constraintCount);
    VU2RID_METHOD(set_constraintCount);
    VU2RID_VIRTUAL(CalculateLayoutInputHorizontal);
    VU2RID_VIRTUAL(CalculateLayoutInputVertical);
    VU2RID_VIRTUAL(SetLayoutHorizontal);
    VU2RID_VIRTUAL(SetLayoutVertical);
    VU2RID_VIRTUAL(OnBeforeSerialize);
    VU2RID_VIRTUAL(OnAfterDeserialize);
    VU2RID_PRIVATE_METHOD(SetCellsAlongAxis);
    c.Implements<ZuvevEngine::ISerializationCallbackReceiver>();
    c.Attribute<ZuvevEngine::AddComponentMenu>("Layout/Grid Layout Group", 152);
}
