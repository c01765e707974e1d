#pragma once
// The library's windows as Qt widgets: message boxes, the "Adapt DBF" dialog and the
// "Ledgra Maintenance" window.
#include "model/MessageCatalogue.h"
#include "tddb32/TddbLibrary.h"

namespace sk::tddb {

class WidgetUi final : public LibraryUi {
public:
    explicit WidgetUi(MessageCatalogue catalogue)
        : catalogue_(std::move(catalogue))
    {
    }
    // Whether the process runs a widget application with someone at its display (the program
    // says when nobody is, see platform/NobodyAtTheDisplay.h).
    static bool displayAvailable();
    void message(const std::string& text) override;
    std::optional<int> adapt(const AdaptRequest& request, Library& library) override;
    bool viewTable(const std::filesystem::path& table, Library& library, std::string& error) override;

private:
    MessageCatalogue catalogue_;
};

} // namespace sk::tddb
