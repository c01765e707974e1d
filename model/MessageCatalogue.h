#pragma once
// The numbered message catalogue: one message per line, "{" lines are comments, the first
// message line is number 0. Texts are Windows-1252 bytes.
#include <filesystem>
#include <string>
#include <vector>

namespace sk {

class MessageCatalogue {
public:
    MessageCatalogue() = default;
    explicit MessageCatalogue(std::vector<std::string> entries) : entries_(std::move(entries)) {}

    // Reads a catalogue file; false (and an empty catalogue) when it cannot be read.
    bool loadFile(const std::filesystem::path& file);
    // Parses catalogue text (CRLF or LF lines); each entry keeps at most 255 characters.
    void loadText(std::string_view text);

    // Entry n, or empty when there is none.
    const std::string& text(int n) const;
    int size() const { return static_cast<int>(entries_.size()); }

private:
    std::vector<std::string> entries_;
};

} // namespace sk
