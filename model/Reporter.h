#pragma once
// The one door through which every part of the system speaks to its user: numbered catalogue
// messages with a detail text, plus the few fixed internal texts. A window implementation of
// MessagePresenter shows real message boxes; RecordingPresenter lets unattended runs and tests
// see every message in order and answers as scripted.
#include "model/MessageCatalogue.h"

#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace sk {

enum class BoxResult { Ok, Cancel, Abort };

enum class BoxKind {
    Information, // ShowMessageBox: caption 16, OK, Cancel when asked
    Ok, // ShowOkBox: caption 15, OK only
    Confirm, // ConfirmBox: caption 14, OK/Cancel relabelled 116/117
    ThreeWay, // ThreeWayBox: caption 14, OK/Cancel/third labelled 116/117/119
    Status, // ShowStatusBox: modeless, caption 241, no buttons
    FixedText // an internal condition with a fixed English text ("Cannot Find HRISize!")
};

// What a presenter is asked to show. Texts are Windows-1252 bytes.
struct MessageRequest {
    BoxKind kind = BoxKind::Information;
    int number = -1; // catalogue number, -1 for fixed texts
    std::string caption;
    std::string text; // catalogue text followed directly by the detail
    std::string detail; // the detail alone
    std::vector<std::string> buttons; // labels of the visible buttons, in order OK, Cancel, third
};

class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual BoxResult present(const MessageRequest& request) = 0;
    virtual void hideStatus() { }
};

// Records every request; answers from a script (OK once the script is used up).
class RecordingPresenter final : public MessagePresenter {
public:
    BoxResult present(const MessageRequest& request) override;
    void hideStatus() override { statusVisible = false; }

    void script(BoxResult answer) { answers_.push_back(answer); }
    std::vector<int> numbers() const; // catalogue numbers shown, in order
    bool showed(int number) const;
    bool showedText(std::string_view text) const; // any request whose text contains `text`

    std::vector<MessageRequest> shown;
    bool statusVisible = false;

private:
    std::deque<BoxResult> answers_;
};

// The message-box operations over a catalogue, with the per-run "shown" flags and the
// cancel-requested flag the print engine polls.
class Reporter {
public:
    Reporter(const MessageCatalogue& catalogue, MessagePresenter& presenter)
        : catalogue_(catalogue)
        , presenter_(presenter)
    {
    }

    const std::string& GetMessageText(int n) const { return catalogue_.text(n); }

    BoxResult ShowMessageBox(int n, std::string_view detail = {}, bool withCancel = false);
    void ShowOkBox(int n);
    bool ConfirmBox(int n, std::string_view detail = {});
    BoxResult ThreeWayBox(int n);
    void ShowStatusBox(int n, std::string_view detail = {});
    void HideStatusBox();
    // A fixed internal text such as "Cannot Find HRISize!" (no catalogue number), with an
    // optional fixed caption ("Problem!").
    void ShowText(std::string_view text, std::string_view caption = {});

    bool WasShown(int n) const { return n >= 1 && n <= kMaxShown && shown_[size_t(n)]; }
    void markShown(int n)
    {
        if (n >= 1 && n <= kMaxShown)
            shown_[size_t(n)] = true;
    }

    bool cancelRequested() const { return cancelRequested_; }
    void setCancelRequested(bool on) { cancelRequested_ = on; }

    const MessageCatalogue& catalogue() const { return catalogue_; }

    static constexpr int kMaxShown = 500;

private:
    MessageRequest request(BoxKind kind, int n, std::string_view detail, int caption) const;
    BoxResult presentModal(const MessageRequest& r);
    static bool isQuestion(const MessageRequest& r);

    const MessageCatalogue& catalogue_;
    MessagePresenter& presenter_;
    std::array<bool, kMaxShown + 1> shown_ {};
    bool cancelRequested_ = false;
    bool boxOnScreen_ = false;
    std::deque<MessageRequest> pending_; // OK-only messages that came while a box was up
};

} // namespace sk
