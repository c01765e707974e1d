/*
 * Makes a field for the chart the way a canvas tool would. The type is mapped to a tool kind, the
 * tool is built on a copy of the environment, and a single press and release at canvas pixel (0,
 * 0) is replayed. Whether a field was made is read from the growth of the canvas field list.
 */
#include "edit/ChartCreation.h"

#include "render/CanvasTool.h"
#include "render/LabelCanvas.h"

namespace sk {

int CreationToolKind(FieldType type)
{
    namespace k = toolkind;
    // Barcode types are tested before the switch, so every symbology maps to the Bar Code tool.
    if (isBarcodeType(type))
        return k::kBarCode;
    switch (type) {
    case FieldType::Text:
        return k::kText;
    case FieldType::Picture:
        return k::kPicture;
    case FieldType::Journal:
        return k::kJournal;
    case FieldType::Line:
        return k::kLine;
    case FieldType::Box:
        return k::kBox;
    case FieldType::FillBox:
        return k::kFillBox;
    case FieldType::Circle:
        return k::kCircle;
    case FieldType::FillCircle:
        return k::kFillCircle;
    default:
        return -1;
    }
}

int CreateFieldAtCanvasOrigin(
    const ToolEnv& env, FieldType type, const RulerAxis& horizontal, const RulerAxis& vertical)
{
    const int kind = CreationToolKind(type);
    if (kind < 0 || env.canvas == nullptr)
        return 0;
    ToolEnv own = env;
    // Clearing this on the copy leaves the running tool in place after creation; the caller's
    // environment is not touched.
    own.returnToEdit = nullptr;
    const std::unique_ptr<tTool> tool = MakeTool(own, kind);
    if (!tool)
        return 0;
    const FieldList& fields = env.canvas->fields();
    const int before = fields.count();
    const ToolGesture origin { QPoint(0, 0), QPoint(0, 0), &horizontal, &vertical, false };
    tool->act(origin);
    // When the list has grown, its new count is returned as the new field's number.
    return fields.count() > before ? fields.count() : 0;
}

} // namespace sk
