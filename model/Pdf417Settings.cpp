/*
 * Moves PDF417 symbol settings between a Pdf417Settings value and the field slots that hold them,
 * and puts fixed settings in place for templates older than kPdf417SettingsVersion.
 */
#include "model/Pdf417Settings.h"

#include <cmath>

namespace sk {

Pdf417Settings Pdf417SettingsOf(const pFastRec& field)
{
    return { int(std::lround(field.length)), field.attr.width, int(field.attr.fillColor),
        field.attr.fillBrush, int(field.attr.lineColor) };
}

void StorePdf417Settings(pFastRec& field, const Pdf417Settings& settings)
{
    // A length of 2.4 with eccValue 2 rounds to 2 and is kept.
    if (std::lround(field.length) != settings.eccValue)
        field.length = settings.eccValue;
    field.attr.width = settings.ratio;
    field.attr.fillColor = Rgb(settings.rowHeightValue);
    field.attr.fillBrush = settings.columns;
    field.attr.lineColor = Rgb(settings.rows);
}

Pdf417Settings Pdf417SettingsForTemplate(Pdf417Settings settings, const std::string& templateVersion)
{
    // Version strings compare character by character, so "3.4" < "3.41" and gets the fixed
    // settings.
    if (templateVersion < kPdf417SettingsVersion) {
        settings.columns = 30;
        settings.rows = 90;
        settings.rowHeightValue = 1003;
    }
    return settings;
}

} // namespace sk
