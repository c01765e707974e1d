// libFuzzer harness for the message catalogue: the input is the catalogue file of a program
// directory, loaded as the programs load it at start-up, then messages of every kind are shown
// through a recording presenter with numbers in and out of range.
//
// Checks: the file loads; no entry holds a line end or more than 255 characters; numbers
// outside the catalogue give empty texts; nothing crashes.
#include "FuzzScratch.h"

#include "model/MessageCatalogue.h"
#include "model/Reporter.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = sk::fuzz::asText(data, size);
    sk::fuzz::writeScratch(std::string(sk::kCatalogueFileName), bytes);

    sk::MessageCatalogue catalogue;
    sk::RecordingPresenter presenter;
    sk::Reporter reporter(catalogue, presenter);
    check(sk::LoadCatalogue(catalogue, sk::fuzz::scratchDir(), "ENU", reporter));
    check(presenter.shown.empty());
    check(catalogue.size() >= 0 && size_t(catalogue.size()) <= size);
    for (int n = 0; n < catalogue.size(); ++n) {
        const std::string& text = catalogue.text(n);
        check(text.size() <= 255 && text.find('\n') == std::string::npos);
    }
    for (int n : { -1, INT_MIN, catalogue.size(), catalogue.size() + 1, INT_MAX })
        check(catalogue.text(n).empty());

    for (int n : { 0, 1, 26, 31, 118, 241, 500, 501, -5, catalogue.size() - 1, catalogue.size() }) {
        reporter.ShowMessageBox(n, "detail", n & 1);
        reporter.ShowOkBox(n);
        reporter.ConfirmBox(n, "detail");
        reporter.ThreeWayBox(n);
        reporter.ShowStatusBox(n, "detail");
        reporter.HideStatusBox();
        (void)reporter.WasShown(n);
    }
    for (const sk::MessageRequest& r : presenter.shown)
        check(r.number < 0 || r.text.rfind(catalogue.text(r.number), 0) == 0);
    return 0;
}
