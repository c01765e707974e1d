/*
 * Finds a file by name regardless of letter case, trying the exact path first and then scanning
 * the directory.
 */
#include "tddb32/FileNames.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace sk::tddb {

namespace fs = std::filesystem;

namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        // The cast to unsigned char keeps tolower defined for bytes above 127.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

fs::path fileAnyCase(const fs::path& dir, std::string_view name)
{
    const fs::path exact = dir / std::string(name);
    std::error_code ec;
    if (fs::is_regular_file(exact, ec))
        return exact;
    // An empty dir scans the current directory; any iteration error ends the scan and falls back
    // to the exact path.
    for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end;
         it.increment(ec))
        if (sameIgnoringCase(it->path().filename().string(), name) && it->is_regular_file(ec))
            return dir / it->path().filename();
    return exact;
}

} // namespace sk::tddb
