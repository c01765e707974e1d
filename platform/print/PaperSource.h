#pragma once
// Windows paper source (bin) codes, as templates store them, against Qt's paper sources.
#include <QPrinter>

#include <optional>

namespace sk {

inline constexpr int kAutoPaperBin = 7; // automatic selection: the driver chooses

// The Qt paper source of a bin code, matched by name (lower tray, manual feed, ...); none for
// codes without a counterpart (0, 12, 13 and driver-defined bins from 256 up).
std::optional<QPrinter::PaperSource> paperSourceForBin(int bin);

} // namespace sk
