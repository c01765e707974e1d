/*
 * Keeps one ruler's optional tab table and edits it from mouse pixels through the shared axis.
 * Every edit first calls forget, which drops the file stamp so the next shown rereads the table.
 * press takes a hit tab out and records the press pixel, and release puts that tab back at the new
 * pixel.
 */
#include "render/RulerTabs.h"

#include <cstdlib>
#include <system_error>

namespace sk {

void RulerTabs::setTable(const std::filesystem::path& dbf)
{
    dragging_ = false;
    forget();
    if (dbf.empty())
        table_.reset();
    else
        table_.emplace(dbf);
}

std::vector<double> RulerTabs::positions() const
{
    return table_ ? table_->positions() : std::vector<double> {};
}

const std::vector<double>& RulerTabs::shown() const
{
    if (!table_) {
        shown_.clear();
        return shown_;
    }
    std::error_code ec;
    // A table file whose time or size cannot be read, for instance one not created yet, shows no
    // tabs and keeps no stamp.
    FileStamp now { std::filesystem::last_write_time(table_->path(), ec), 0 };
    if (!ec)
        now.size = std::filesystem::file_size(table_->path(), ec);
    if (ec) {
        stamp_.reset();
        shown_.clear();
        return shown_;
    }
    if (stamp_ != now) {
        shown_ = table_->positions();
        stamp_ = now;
    }
    return shown_;
}

int RulerTabs::pixelOf(double inches) const
{
    return axis_.unitsToPixels(inches) - axis_.scrollOffsetPx();
}

int RulerTabs::tabAt(const std::vector<double>& positions, int px) const
{
    for (size_t i = 0; i < positions.size(); ++i) {
        const int tabPx = pixelOf(positions[i]);
        if (tabPx > 0 && std::abs(tabPx - px) <= kMarkerWidth / 2) // only tabs that are drawn
            return int(i);
    }
    return -1;
}

RulerTabs::Press RulerTabs::press(int px)
{
    if (!table_)
        return Press::Nothing;
    forget();
    const int hit = tabAt(px);
    if (hit >= 0) {
        if (!table_->removeAt(hit))
            return Press::Nothing;
        dragging_ = true;
        pressPx_ = px;
        return Press::Dragging;
    }
    // A miss adds a tab at the absolute position, so the scroll offset is included, unlike the
    // relative pixelOf used for hit tests.
    return table_->add(axis_.pixelsToUnitsAbsolute(px)) ? Press::Added : Press::Nothing;
}

bool RulerTabs::release(int px, bool onRuler)
{
    if (!dragging_)
        return false;
    dragging_ = false;
    forget();
    const bool inside = onRuler && px > 0 && px < axis_.lengthPx;
    // Releasing at the press pixel, off the ruler or on either end pixel adds nothing, so the tab
    // that press removed stays deleted.
    if (!table_ || !inside || px == pressPx_)
        return false;
    return table_->add(axis_.pixelsToUnitsAbsolute(px));
}

bool RulerTabs::addTyped(double displayValue)
{
    const double inches = axis_.tabPositionFor(displayValue);
    // A negative typed value gives negative inches through tabPositionFor and is refused here,
    // like zero.
    if (!table_ || !(inches > 0.0))
        return false;
    forget();
    return table_->add(inches);
}

bool RulerTabs::deleteAll()
{
    forget();
    return table_ && table_->deleteAll();
}

} // namespace sk
