#pragma once
// The date and time texts of "Print Date: (Short)", "(Long)" and "Print Time": taken from the
// system's regional formats, with fixed defaults when the system gives none.
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <string>

namespace sk {

class Clock;

struct DateTimeFormats {
    // Qt format strings (M = month, d = day, yy = year).
    QString shortDate = QStringLiteral("M/d/yy");
    QString longDate = QStringLiteral("MMMM d, yyyy");
    QString longTime = QStringLiteral("h:mm:ss AP");
    QLocale locale = QLocale::c();

    // The system locale's short date, long date and long time formats; a format the system
    // leaves empty keeps its default.
    static DateTimeFormats fromSystem();
};

std::string shortDateText(const QDateTime& when, const DateTimeFormats& formats);
std::string longDateText(const QDateTime& when, const DateTimeFormats& formats);
std::string timeText(const QDateTime& when, const DateTimeFormats& formats);

} // namespace sk
