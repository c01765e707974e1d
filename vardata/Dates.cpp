/*
 * Renders a date-time as Windows-1252 text in three styles. fromSystem fills a DateTimeFormats
 * from the system locale, and each text function formats only the date part or only the time part
 * with that record's own locale and pattern, then converts the result.
 */
#include "vardata/Dates.h"

#include "platform/Cp1252.h"

namespace sk {

DateTimeFormats DateTimeFormats::fromSystem()
{
    DateTimeFormats f;
    f.locale = QLocale::system();
    const QString shortFormat = f.locale.dateFormat(QLocale::ShortFormat);
    const QString longFormat = f.locale.dateFormat(QLocale::LongFormat);
    const QString timeFormat = f.locale.timeFormat(QLocale::LongFormat);
    // Each pattern is replaced only when the system gives a non-empty one, so one record can mix
    // system patterns with the built-in defaults.
    if (!shortFormat.isEmpty())
        f.shortDate = shortFormat;
    if (!longFormat.isEmpty())
        f.longDate = longFormat;
    if (!timeFormat.isEmpty())
        f.longTime = timeFormat;
    return f;
}

std::string shortDateText(const QDateTime& when, const DateTimeFormats& formats)
{
    return toCp1252(formats.locale.toString(when.date(), formats.shortDate));
}

std::string longDateText(const QDateTime& when, const DateTimeFormats& formats)
{
    return toCp1252(formats.locale.toString(when.date(), formats.longDate));
}

std::string timeText(const QDateTime& when, const DateTimeFormats& formats)
{
    return toCp1252(formats.locale.toString(when.time(), formats.longTime));
}

} // namespace sk
