#pragma once
// What the "Add Tab" dialog holds: the typed position (display units) with its spin steps.
#include <string>

namespace sk {

class AddTabEntry {
public:
    static constexpr const char* kHelpTopic = "Using_Tabs";
    static constexpr const char* kInitialText = "0.0";
    static constexpr double kStep = 0.1;

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    void reset() { text_ = kInitialText; }

    // The typed value; 0 when the text is not a number.
    double value() const;
    // One spin step per unit of `steps` (negative: down), never below 0, shown with 3 decimals.
    void step(int steps);
    bool canStepDown() const { return value() > 0.0; }

    // What the dialog returns: the typed value on OK, 0 on Cancel.
    double result(bool accepted) const { return accepted ? value() : 0.0; }

private:
    std::string text_ = kInitialText;
};

} // namespace sk
