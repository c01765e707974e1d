/*
 * Supplies two defaults for the field dialogs: the tab stops of a ruler, and the date or time text
 * a dated field shows.
 */
#include "edit/FieldDialogContext.h"

#include "model/ProgramContext.h"
#include "render/TabTable.h"
#include "vardata/Dates.h"

namespace sk {

std::vector<double> contextTabs(const FieldDialogContext& context, bool horizontal)
{
    // A set hook wins over the table path; an empty path gives no stops.
    const auto& hook = horizontal ? context.horizontalTabs : context.verticalTabs;
    if (hook)
        return hook();
    const std::filesystem::path& table = horizontal ? context.horizontalTabTable : context.verticalTabTable;
    if (table.empty())
        return {};
    return TabTable(table).positions();
}

std::string FieldDateText(const pFastRec& field, const Clock* clock)
{
    const QDateTime now = clock ? clock->now() : QDateTime::currentDateTime();
    const DateTimeFormats formats = DateTimeFormats::fromSystem();
    // LongDate is tested before Date and Time, so a field with several of them shows the long
    // date.
    if (field.attr.has(LongDate))
        return longDateText(now, formats);
    if (field.attr.has(Date))
        return shortDateText(now, formats);
    if (field.attr.has(Time))
        return timeText(now, formats);
    return {};
}

} // namespace sk
