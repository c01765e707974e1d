#pragma once
// The tab stops of one designer's ruler and how the mouse edits them: pressing on a tab takes
// it out of the table and starts dragging it, pressing elsewhere adds a tab there; releasing a
// drag at another place strictly inside the ruler puts the tab there, releasing it outside
// leaves it deleted. Pixels are along the ruler, counted from its start.
#include "render/RulerAxis.h"
#include "render/TabTable.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace sk {

class RulerTabs {
public:
    static constexpr int kMarkerWidth = 6; // tab marker width, pixels
    static constexpr int kStripDepth = 6; // tab strip depth, pixels

    explicit RulerTabs(const RulerAxis& axis)
        : axis_(axis)
    {
    }

    // An empty path: the ruler has no tab table.
    void setTable(const std::filesystem::path& dbf);
    bool hasTable() const { return table_.has_value(); }
    const TabTable* table() const { return table_ ? &*table_ : nullptr; }

    // Positions in inches read from the table now (none without a table or when it cannot be
    // read).
    std::vector<double> positions() const;
    // The same for painting and hit tests: read again only when the table file changed since,
    // so a ruler repainted on every mouse move does not reopen its table each time.
    const std::vector<double>& shown() const;
    // The ruler pixel of a tab at `inches`, the scroll offset taken off.
    int pixelOf(double inches) const;
    // The index (into `positions`) of the drawn tab (pixel above 0) within half a marker width of
    // `px`, or -1.
    int tabAt(const std::vector<double>& positions, int px) const;
    int tabAt(int px) const { return tabAt(positions(), px); }

    enum class Press { Nothing, Added, Dragging };
    // A left-button press at `px`. The table changed unless the result is Nothing.
    Press press(int px);
    bool dragging() const { return dragging_; }
    // Ends a drag at `px`; `onRuler`: the mouse is within the ruler's depth. True when the tab
    // was put back there (the table changed).
    bool release(int px, bool onRuler);

    // "Add Tab" with a typed value in display units: nothing for 0 or less, otherwise the
    // position in inches, at most the visible length. True when a tab was added.
    bool addTyped(double displayValue);
    bool deleteAll();

private:
    const RulerAxis& axis_;
    void forget() const { stamp_.reset(); }

    struct FileStamp {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        bool operator==(const FileStamp&) const = default;
    };

    std::optional<TabTable> table_;
    mutable std::optional<FileStamp> stamp_;
    mutable std::vector<double> shown_;
    bool dragging_ = false;
    int pressPx_ = 0;
};

} // namespace sk
