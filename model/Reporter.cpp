#include "model/Reporter.h"

#include <algorithm>

namespace sk {

BoxResult RecordingPresenter::present(const MessageRequest& request)
{
    shown.push_back(request);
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
    return std::any_of(shown.begin(), shown.end(),
                       [&](const auto& r) { return r.text.find(text) != std::string::npos; });
}

MessageRequest Reporter::request(BoxKind kind, int n, std::string_view detail, int caption) const
{
    MessageRequest r;
    r.kind = kind;
    r.number = n;
    r.caption = caption >= 0 ? catalogue_.text(caption) : std::string();
    r.detail = std::string(detail);
    r.text = (n >= 0 ? catalogue_.text(n) : std::string()) + r.detail;
    return r;
}

BoxResult Reporter::ShowMessageBox(int n, std::string_view detail, bool withCancel)
{
    if (boxOnScreen_)
        return BoxResult::Ok;
    MessageRequest r = request(BoxKind::Information, n, detail, 16);
    r.buttons = {catalogue_.text(118)};
    if (withCancel)
        r.buttons.push_back(catalogue_.text(119));
    markShown(n);
    boxOnScreen_ = true;
    const BoxResult answer = presenter_.present(r);
    boxOnScreen_ = false;
    if (answer == BoxResult::Cancel)
        cancelRequested_ = true;
    return answer;
}

void Reporter::ShowOkBox(int n)
{
    MessageRequest r = request(BoxKind::Ok, n, {}, 15);
    r.buttons = {catalogue_.text(118)};
    markShown(n);
    presenter_.present(r);
}

bool Reporter::ConfirmBox(int n, std::string_view detail)
{
    MessageRequest r = request(BoxKind::Confirm, n, detail, 14);
    r.buttons = {catalogue_.text(116), catalogue_.text(117)};
    markShown(n);
    const BoxResult answer = presenter_.present(r);
    if (answer == BoxResult::Cancel)
        cancelRequested_ = true;
    return answer == BoxResult::Ok;
}

BoxResult Reporter::ThreeWayBox(int n)
{
    MessageRequest r = request(BoxKind::ThreeWay, n, {}, 14);
    r.buttons = {catalogue_.text(116), catalogue_.text(117), catalogue_.text(119)};
    const BoxResult answer = presenter_.present(r);
    if (answer == BoxResult::Cancel)
        cancelRequested_ = true;
    return answer;
}

void Reporter::ShowStatusBox(int n, std::string_view detail)
{
    presenter_.present(request(BoxKind::Status, n, detail, 241));
}

void Reporter::HideStatusBox() { presenter_.hideStatus(); }

void Reporter::ShowText(std::string_view text, std::string_view caption)
{
    MessageRequest r;
    r.kind = BoxKind::FixedText;
    r.text = std::string(text);
    r.caption = std::string(caption);
    r.buttons = {catalogue_.text(118)};
    presenter_.present(r);
}

} // namespace sk
