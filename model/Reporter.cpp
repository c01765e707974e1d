/*
 * Builds message requests from catalogue numbers and hands them to a presenter, showing one modal
 * box at a time. Every modal call goes through presentModal. It uses boxOnScreen_ to refuse nested
 * questions and pending_ to queue OK-only messages that arrive while a box is up. A Cancel answer
 * sets the flag the print engine polls. RecordingPresenter stores each request and returns
 * scripted answers.
 */
#include "model/Reporter.h"

#include "model/MessageNumbers.h"

#include <algorithm>

namespace sk {

BoxResult RecordingPresenter::present(const MessageRequest& request)
{
    shown.push_back(request);
    // Status boxes use no scripted answer, so a script lines up with modal boxes only.
    if (request.kind == BoxKind::Status) {
        statusVisible = true;
        return BoxResult::Ok;
    }
    if (answers_.empty())
        return BoxResult::Ok;
    const BoxResult answer = answers_.front();
    answers_.pop_front();
    return answer;
}

std::vector<int> RecordingPresenter::numbers() const
{
    std::vector<int> out;
    // Fixed texts carry number -1 and are left out.
    for (const auto& r : shown)
        if (r.number >= 0)
            out.push_back(r.number);
    return out;
}

bool RecordingPresenter::showed(int number) const
{
    return std::any_of(shown.begin(), shown.end(), [&](const auto& r) { return r.number == number; });
}

bool RecordingPresenter::showedText(std::string_view text) const
{
    return std::any_of(
        shown.begin(), shown.end(), [&](const auto& r) { return r.text.find(text) != std::string::npos; });
}

MessageRequest Reporter::request(BoxKind kind, int n, std::string_view detail, int caption) const
{
    MessageRequest r;
    r.kind = kind;
    r.number = n;
    r.caption = caption >= 0 ? catalogue_.text(caption) : std::string();
    r.detail = std::string(detail);
    // The detail follows the catalogue text with no separator: entry "X" with detail "Y" gives
    // "XY". With an empty catalogue only the detail shows.
    r.text = (n >= 0 ? catalogue_.text(n) : std::string()) + r.detail;
    return r;
}

bool Reporter::isQuestion(const MessageRequest& r)
{
    // More than one button also makes a request a question, so ShowMessageBox with Cancel counts
    // as one.
    return r.kind == BoxKind::Confirm || r.kind == BoxKind::ThreeWay || r.buttons.size() > 1;
}

// One modal box at a time. While one is up (a nested event loop may call in), a question is
// answered Cancel without being shown: OK would start or replace something nobody agreed to.
// A message with only OK waits until the box on screen closes.
BoxResult Reporter::presentModal(const MessageRequest& r)
{
    if (boxOnScreen_) {
        if (isQuestion(r))
            return BoxResult::Cancel;
        pending_.push_back(r);
        return BoxResult::Ok;
    }
    // The guard clears boxOnScreen_ on leaving the block, even if present throws.
    struct OnScreen {
        bool& flag;
        explicit OnScreen(bool& f)
            : flag(f)
        {
            flag = true;
        }
        ~OnScreen() { flag = false; }
    };
    BoxResult answer;
    {
        const OnScreen onScreen(boxOnScreen_);
        answer = presenter_.present(r);
        // Queued messages are shown while the flag is still set, so messages raised during them
        // join the queue; their answers are dropped.
        while (!pending_.empty()) {
            const MessageRequest next = pending_.front();
            pending_.pop_front();
            presenter_.present(next);
        }
    }
    // Cancel from any modal box, ThreeWayBox included, sets the flag; only setCancelRequested
    // clears it.
    if (answer == BoxResult::Cancel)
        cancelRequested_ = true;
    return answer;
}

BoxResult Reporter::ShowMessageBox(int n, std::string_view detail, bool withCancel)
{
    // Not queued and not marked shown; the caller gets the answer a cancelled or acknowledged box
    // would give.
    if (boxOnScreen_) // shown only when the box is not already on screen
        return withCancel ? BoxResult::Cancel : BoxResult::Ok;
    MessageRequest r = request(BoxKind::Information, n, detail, kMsgCaptionMessage);
    r.buttons = { catalogue_.text(kMsgButtonOk) };
    if (withCancel)
        r.buttons.push_back(catalogue_.text(kMsgButtonCancel));
    markShown(n);
    return presentModal(r);
}

void Reporter::ShowOkBox(int n)
{
    MessageRequest r = request(BoxKind::Ok, n, {}, kMsgCaptionOk);
    r.buttons = { catalogue_.text(kMsgButtonOk) };
    markShown(n);
    presentModal(r);
}

bool Reporter::ConfirmBox(int n, std::string_view detail)
{
    if (boxOnScreen_)
        return false;
    MessageRequest r = request(BoxKind::Confirm, n, detail, kMsgCaptionConfirm);
    r.buttons = { catalogue_.text(kMsgButtonYes), catalogue_.text(kMsgButtonNo) };
    markShown(n);
    // Only an Ok answer (the first button, Yes) counts as yes.
    return presentModal(r) == BoxResult::Ok;
}

BoxResult Reporter::ThreeWayBox(int n)
{
    // Unlike ConfirmBox, a nested call reaches presentModal and gets Cancel, which does not set
    // cancelRequested_. This box is not marked shown.
    MessageRequest r = request(BoxKind::ThreeWay, n, {}, kMsgCaptionConfirm);
    r.buttons = { catalogue_.text(kMsgButtonYes), catalogue_.text(kMsgButtonNo),
        catalogue_.text(kMsgButtonCancel) };
    return presentModal(r);
}

void Reporter::ShowStatusBox(int n, std::string_view detail)
{
    // Status boxes bypass presentModal, so they show even while a modal box is up and never touch
    // the cancel flag.
    presenter_.present(request(BoxKind::Status, n, detail, kMsgCaptionWorking));
}

void Reporter::HideStatusBox()
{
    presenter_.hideStatus();
}

void Reporter::ShowText(std::string_view text, std::string_view caption)
{
    MessageRequest r;
    r.kind = BoxKind::FixedText;
    r.text = std::string(text);
    r.caption = std::string(caption);
    // The caption is used as given, but the OK label still comes from the catalogue and is empty
    // when the catalogue is empty.
    r.buttons = { catalogue_.text(kMsgButtonOk) };
    presentModal(r);
}

} // namespace sk
