#include "Runtime/UI/Testing/CanvasRenderMode.h"

#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"

void SetCanvasRenderModeForTests(int canvasInstanceID, int mode)
{
    UI::Canvas* canvas = dynamic_cast<UI::Canvas*>(Object::IDToPointer(canvasInstanceID));
    if (canvas == nullptr)
        return;
    canvas->m_RenderMode = mode;
    canvas->m_RectTransformDirty = true;
    if (UI::gCanvasManager != nullptr)
        UI::gCanvasManager->SortList();
}
