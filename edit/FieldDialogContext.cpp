#include "edit/FieldDialogContext.h"

#include "render/TabTable.h"

namespace sk {

std::vector<double> contextTabs(const FieldDialogContext& context, bool horizontal)
{
    const auto& hook = horizontal ? context.horizontalTabs : context.verticalTabs;
    if (hook)
        return hook();
    const std::filesystem::path& table = horizontal ? context.horizontalTabTable : context.verticalTabTable;
    if (table.empty())
        return {};
    return TabTable(table).positions();
}

} // namespace sk
