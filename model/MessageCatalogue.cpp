#include "model/MessageCatalogue.h"

#include <fstream>
#include <iterator>

namespace sk {

bool MessageCatalogue::loadFile(const std::filesystem::path& file)
{
    entries_.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    loadText(text);
    return true;
}

void MessageCatalogue::loadText(std::string_view text)
{
    entries_.clear();
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        pos = end + 1;
        if (!line.empty() && line.front() == '{')
            continue;
        entries_.emplace_back(line.substr(0, 255));
    }
}

const std::string& MessageCatalogue::text(int n) const
{
    static const std::string kEmpty;
    if (n < 0 || n >= size())
        return kEmpty;
    return entries_[static_cast<size_t>(n)];
}

} // namespace sk
