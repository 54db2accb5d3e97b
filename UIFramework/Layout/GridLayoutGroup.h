#pragma once
// ZuvevEngine.UI.GridLayoutGroup: places the children in cells of one size,
// row by row (start axis 0) or column by column, from the start corner; the
// used block of cells is aligned as a whole. The column or row count is
// fixed by the constraint or follows from the group's size. Its width input
// asks for the preferred columns (ceil of the square root of the child
// count without a constraint), its height input for the rows that the
// current width needs. A constraint count is at least 1, also when a file
// stores less. Main thread.

#include "EngineScriptingAPI/ISerializationCallbackReceiver.h"
#include "UIFramework/Layout/LayoutGroup.h"

namespace ZuvevEngine::UI
{
    class GridLayoutGroup : public LayoutGroup
    {
        VU2RID_CLASS(GridLayoutGroup, LayoutGroup)
    public:
        enum class Corner : int32_t
        {
            UpperLeft = 0,
            UpperRight = 1,
            LowerLeft = 2,
            LowerRight = 3,
        };
        enum class Axis : int32_t
        {
            Horizontal = 0,
            Vertical = 1,
        };
        enum class Constraint : int32_t
        {
            Flexible = 0,
            FixedColumnCount = 1,
            FixedRowCount = 2,
        };

        Corner m_StartCorner;
        Axis m_StartAxis;
        Vector2 m_CellSize;
        Vector2 m_Spacing;
        Constraint m_Constraint;
        int32_t m_ConstraintCount;

        // Cells 100 x 100, two columns or rows when constrained.
        void Ctor();

        Corner get_startCorner() { return m_StartCorner; }
        void set_startCorner(Corner value) { SetProperty(m_StartCorner, value); }
        Axis get_startAxis() { return m_StartAxis; }
        void set_startAxis(Axis value) { SetProperty(m_StartAxis, value); }
        Vector2 get_cellSize() { return m_CellSize; }
        void set_cellSize(Vector2 value) { SetProperty(m_CellSize, value); }
        Vector2 get_spacing() { return m_Spacing; }
        void set_spacing(Vector2 value) { SetProperty(m_Spacing, value); }
        Constraint get_constraint() { return m_Constraint; }
        void set_constraint(Constraint value) { SetProperty(m_Constraint, value); }
        int32_t get_constraintCount() { return m_ConstraintCount; }
        // Stores at least 1.
        void set_constraintCount(int32_t value) { SetProperty(m_ConstraintCount, value > 1 ? value : 1); }

        void CalculateLayoutInputHorizontal() override;
        void CalculateLayoutInputVertical() override;
        void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
        void SetLayoutVertical() override { SetCellsAlongAxis(1); }

        virtual void OnBeforeSerialize() {}
        // A stored count below 1 reads as 1, as the setter stores it.
        virtual void OnAfterDeserialize();

    private:
        // Axis 0 sizes and anchors every cell; axis 1 places them.
        void SetCellsAlongAxis(int32_t axis);
        // The cells along one axis that the group's size holds (at least 1;
        // the largest int when a cell and its spacing take no room).
        int32_t CellsThatFit(float size, int32_t padding, float cell, float spacing);
    };

    void RegisterGridLayoutGroup(Vu2RidImage* image, const char* nameSpace);
}
