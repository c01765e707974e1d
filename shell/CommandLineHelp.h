#pragma once
// What `kov3_32 --help` and `kov3_32 --version` print: how to call the designer, and which
// version it is.
#include <string>
#include <string_view>

namespace sk {

inline constexpr std::string_view kProductName = "Stikora";

// The usage: template, template/data file, "##n##", every switch, print mode and its exit
// statuses. Lines end with "\n".
std::string UsageText();

// "kov3_32 (Stikora) 3.46.8", ending with "\n".
std::string VersionText();

} // namespace sk
