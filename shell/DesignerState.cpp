/*
 * Implements the designer main window's rules as plain functions and two small state classes, so
 * the window only forwards values to them and reads answers back. DesignerView holds the view
 * mode, the zoom and the display switches. RecentFiles holds a newest-first list of templates that
 * load and save mirror into the numbered Settings keys 1..kSize. The geometry helpers work as a
 * trio: StoredGeometry reads the raw values, RestoredGeometry fits them to a screen, and
 * StoreGeometry writes them back. The question helpers show a Reporter box and turn the answer
 * into a decision for the caller.
 */
#include "shell/DesignerState.h"

#include "model/FieldAttr.h"
#include "model/FieldRec.h"
#include "model/FieldTypes.h"
#include "model/Filectl.h"
#include "model/Reporter.h"
#include "model/Settings.h"

#include <algorithm>
#include <string>

namespace sk {

std::string DesignerView::modeLabel() const
{
    switch (mode_) {
    case ViewMode::Label:
        return "LBL";
    case ViewMode::Overlay:
        return "OVL";
    case ViewMode::Preview:
        return "PRE";
    }
    // Reached only when mode_ holds a value outside the three enumerators, for example after a
    // cast; it falls back to the Label text.
    return "LBL";
}

bool DesignerView::setZoom(double zoom)
{
    // The comparison is exact, so only values equal to an entry are taken: 1.5 is accepted, while
    // 1.25 is refused and zoom_ keeps its old value.
    if (std::find(kZoomFactors.begin(), kZoomFactors.end(), zoom) == kZoomFactors.end())
        return false;
    zoom_ = zoom;
    return true;
}

// ---- recent files ---------------------------------------------------------------------------

void RecentFiles::add(const std::string& path)
{
    if (path.empty() || path == kNoName)
        return;
    // Erasing any existing copy before inserting keeps each path at most once, so re-adding the
    // third entry moves it to the front and shifts the first two down.
    paths_.erase(std::remove(paths_.begin(), paths_.end(), path), paths_.end());
    paths_.insert(paths_.begin(), path);
    // With kSize 5, a sixth distinct path briefly makes six entries, and resize drops the last
    // one, which is the oldest.
    if (int(paths_.size()) > kSize)
        paths_.resize(kSize);
}

void RecentFiles::load(const Settings& settings)
{
    paths_.clear();
    // Key 1 becomes the front (newest) entry and save writes the front to key 1, so a load
    // followed by a save keeps the order.
    for (int n = 1; n <= kSize; ++n) {
        const std::string path = settings.recentFile(n);
        if (!path.empty() && std::find(paths_.begin(), paths_.end(), path) == paths_.end())
            paths_.push_back(path);
    }
}

bool RecentFiles::save(const Settings& settings) const
{
    bool ok = true;
    for (int n = 1; n <= kSize; ++n)
        ok = settings.setRecentFile(n, n <= int(paths_.size()) ? paths_[size_t(n - 1)] : std::string()) && ok;
    return ok;
}

std::string CaptionFor(std::string_view templatePath)
{
    return kCaptionPrefix + std::string(templatePath);
}

std::string FieldButtonCaption(int currentField, bool group)
{
    if (group)
        return "Fld: GRP";
    // Zero or a negative number means no field is current.
    if (currentField <= 0)
        return "Fld:";
    return "Fld: " + std::to_string(currentField);
}

std::string FontDescription(const FieldFont& font)
{
    if (font.name.empty())
        return std::string();
    std::string text = font.name + " " + std::to_string(font.height);
    // Set bits append their words in this fixed order, so bold plus italic gives "Arial 13 Bold
    // Italic".
    const std::pair<uint8_t, const char*> styles[] = { { StyleBold, " Bold" }, { StyleItalic, " Italic" },
        { StyleUnderline, " Underline" }, { StyleStrikeOut, " StrikeOut" } };
    for (const auto& [bit, word] : styles)
        if (font.style & bit)
            text += word;
    return text;
}

std::string FieldFontDescription(const pFastRec& field)
{
    // A non-empty graphic display name wins over both the barcode text and the font description.
    if (const std::string_view graphic = graphicFontDisplayName(field.type); !graphic.empty())
        return std::string(graphic);
    if (isBarcodeType(field.type))
        return std::string(fieldTypeName(field.type)) + " " + std::string(densityName(field.density));
    return FontDescription(field.mainFont);
}

// ---- geometry -------------------------------------------------------------------------------

namespace {

// Places a side of length `length` starting at `start` inside [origin, origin + extent).
int placeOnScreen(int start, int length, int origin, int extent)
{
    // last is the largest start that keeps the whole side inside. With origin 0, extent 1000 and
    // length 300, last is 700, so 900 becomes 700 and -50 becomes 0; a side longer than the extent
    // is pinned to origin.
    const int last = origin + extent - length;
    return std::clamp(start, origin, std::max(origin, last));
}

int restoredSide(int stored, int screenSide)
{
    // On a 1024-pixel screen, a stored 150 gives 924 and a stored 2000 is clamped to 1023; the
    // lower bound of 1 keeps the side positive even on a tiny screen.
    const int side = stored < kMinimumWindowSide ? screenSide - 100 : stored;
    return std::clamp(side, 1, std::max(1, screenSide - 1));
}

} // namespace

Rect RestoredGeometry(const Rect& stored, const Rect& screen)
{
    Rect r;
    // Both sizes are settled first because placement needs the final width and height.
    r.width = restoredSide(stored.width, screen.width);
    r.height = restoredSide(stored.height, screen.height);
    r.left = placeOnScreen(stored.left, r.width, screen.left, screen.width);
    r.top = placeOnScreen(stored.top, r.height, screen.top, screen.height);
    return r;
}

Rect StoredGeometry(const Settings& settings)
{
    using namespace setting::program;
    const IniFile& ini = settings.ini();
    Rect r;
    r.left = settings.get(koleft);
    r.top = settings.get(kotop);
    // The stored size as it is; RestoredGeometry limits it to the screen.
    r.width = ini.readInteger(section, widthKey, settings.windowWidth());
    r.height = ini.readInteger(section, heightKey, settings.windowHeight());
    return r;
}

bool StoreGeometry(const Settings& settings, const Rect& geometry)
{
    using namespace setting::program;
    bool ok = settings.set(koleft, geometry.left);
    ok = settings.set(kotop, geometry.top) && ok;
    ok = settings.ini().writeInteger(section, widthKey, geometry.width) && ok;
    ok = settings.ini().writeInteger(section, heightKey, geometry.height) && ok;
    return ok;
}

// ---- menu enabling --------------------------------------------------------------------------

MenuEnabling MenuEnablingFor(const MenuInputs& in)
{
    MenuEnabling e;
    // Zoom is disabled only in the Overlay view.
    e.zoom = in.view != ViewMode::Overlay;
    e.font = in.hasCurrentField;
    e.attribs = in.hasCurrentField;
    e.ledgraEdit = in.recordTableExists;
    e.masterSerial = in.hasCurrentField && in.currentFieldHasSerial;
    e.undo = in.canUndo;
    // Matches DesignerView::importNumbersSwitchEnabled, so the menu and the view agree.
    e.displayImportNumbers = !in.displayAllFieldNumbers;
    e.importDataFile = in.importConnected;
    return e;
}

// ---- questions and refusals -----------------------------------------------------------------

CloseOutcome AskBeforeClosing(Reporter& reporter, bool modified)
{
    if (!modified)
        return CloseOutcome::Close;
    switch (reporter.ThreeWayBox(kMsgAskSaveChanges)) {
    case BoxResult::Ok:
        return CloseOutcome::SaveAndClose;
    case BoxResult::Cancel:
        return CloseOutcome::Close;
    case BoxResult::Abort:
        return CloseOutcome::KeepOpen;
    }
    // Any box result not handled above keeps the window open.
    return CloseOutcome::KeepOpen;
}

bool AskSaveBeforeNew(Reporter& reporter, bool modified)
{
    // Short-circuit: no box is shown for an unmodified template.
    return modified && reporter.ConfirmBox(kMsgAskSaveChanges);
}

bool ReadyToReplaceTemplate(Reporter& reporter, bool modified, const std::function<bool()>& save)
{
    // save runs only when the user chose to save, and its result decides; an unmodified template
    // or a declined save gives true without calling save.
    return !AskSaveBeforeNew(reporter, modified) || save();
}

bool CheckTifLabelSize(Reporter& reporter, double labelWidth, double labelHeight)
{
    // The sum is tested, not each side: 3 + 2 passes, while 3 + 2.1 is refused.
    if (labelWidth + labelHeight <= kMaxTifLabelInches)
        return true;
    reporter.ShowOkBox(kMsgLabelTooLargeForTif);
    return false;
}

bool CheckPromptEditor(Reporter& reporter, int fieldCount)
{
    if (fieldCount > 0)
        return true;
    reporter.ShowMessageBox(kMsgNoImportableField);
    return false;
}

bool CheckRecordTableCreation(Reporter& reporter, std::string_view templatePath)
{
    // An empty path and the name of a template without a file both count as no template.
    if (!templatePath.empty() && templatePath != kNoName)
        return true;
    reporter.ShowMessageBox(kMsgNoTemplateForLedgra);
    return false;
}

} // namespace sk
