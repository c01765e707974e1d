#pragma once
// What the about box says and records: the product, the program version, and the line that
// marks a designer started as the automation server.
#include <string>
#include <string_view>

namespace sk {

class Registry;

inline constexpr std::string_view kAboutProductName = "Stikora";
inline constexpr std::string_view kAboutDescription = "Barcode label designer and printing system";
inline constexpr std::string_view kAutomationSuffix = "/local server";
// How long the splash stays up at start.
inline constexpr int kSplashMilliseconds = 5000;

// "Version 3.46.8", ending with "/local server" in automation mode.
std::string AboutVersionLine(bool automationMode);

// Records the full program version as "Version" in the per-user store; false when it cannot.
bool RecordProgramVersion(Registry& registry);

} // namespace sk
