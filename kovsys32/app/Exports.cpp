// The exported functions of libkovsys32.so. Each one forwards to the library object and catches
// everything: no exception ever crosses into the calling program.
#include "kovsys32/Exports.h"

#include "kovsys32/Fontinst.h"
#include "kovsys32/ShortString.h"
#include "kovsys32/ui/KovsysLibrary.h"

#include <cstdint>
#include <utility>

using sk::kovsys::fromShortString;
using sk::kovsys::KovsysLibrary;

namespace {

// Runs body on the library instance and turns any exception into onFailure, so each export has a
// fixed fallback result and nothing escapes into the C caller.
template <typename R, typename F> R guarded(R onFailure, F&& body) noexcept
{
    try {
        // instance() is called inside the try, so a failure while creating the library also yields
        // onFailure.
        return std::forward<F>(body)(KovsysLibrary::instance());
    } catch (...) {
        return onFailure;
    }
}

// Same for exports without a result; an exception is swallowed, leaving whatever the body did
// before it threw.
template <typename F> void guardedVoid(F&& body) noexcept
{
    try {
        std::forward<F>(body)(KovsysLibrary::instance());
    } catch (...) {
    }
}

} // namespace

extern "C" {

int32_t Setup(const unsigned char* directory)
{
    // The directory arrives as a length-prefixed text, a null pointer reading as empty; failure
    // gives 0.
    return guarded<int32_t>(0, [&](KovsysLibrary& l) { return l.Setup(fromShortString(directory)); });
}

// The getters' fallbacks match the missing-key defaults in Process.h: true for AutoLoad,
// FileValidation and Splash, false for CRDelimited, SmartFontLoading and ReSpool.
bool DataFileCROnly()
{
    return guarded(false, [](KovsysLibrary& l) { return l.DataFileCROnly(); });
}
bool AutoLoadBarCodeFonts()
{
    return guarded(true, [](KovsysLibrary& l) { return l.AutoLoadBarCodeFonts(); });
}
bool FileValidation()
{
    return guarded(true, [](KovsysLibrary& l) { return l.FileValidation(); });
}
bool ShowSplash()
{
    return guarded(true, [](KovsysLibrary& l) { return l.ShowSplash(); });
}
bool SmartFontLoading()
{
    return guarded(false, [](KovsysLibrary& l) { return l.SmartFontLoading(); });
}
bool ReSpool()
{
    return guarded(false, [](KovsysLibrary& l) { return l.ReSpool(); });
}

bool AddFontCode(int32_t symbology, int32_t density, int32_t printerClass, uint8_t dotMatrix)
{
    return guarded(false, [&](KovsysLibrary& l) {
        // Any nonzero byte means dot-matrix, not only 1.
        return l.fonts().AddFontCode(symbology, density, printerClass, dotMatrix != 0);
    });
}

bool AddFontName(const unsigned char* name)
{
    return guarded(false, [&](KovsysLibrary& l) { return l.fonts().AddFontName(fromShortString(name)); });
}

bool AddAllFonts(int32_t printerClass, uint8_t dotMatrix)
{
    // Loop exports fall back to true, as the loops themselves always return true.
    return guarded(
        true, [&](KovsysLibrary& l) { return l.fonts().AddAllFonts(printerClass, dotMatrix != 0); });
}

bool UnloadFontCode(int32_t symbology, int32_t density, int32_t printerClass, uint8_t dotMatrix)
{
    return guarded(false, [&](KovsysLibrary& l) {
        return l.fonts().UnloadFontCode(symbology, density, printerClass, dotMatrix != 0);
    });
}

bool UnloadFontName(const unsigned char* name)
{
    return guarded(false, [&](KovsysLibrary& l) { return l.fonts().UnloadFontName(fromShortString(name)); });
}

bool UnloadAllFonts(int32_t printerClass, uint8_t dotMatrix)
{
    return guarded(
        true, [&](KovsysLibrary& l) { return l.fonts().UnloadAllFonts(printerClass, dotMatrix != 0); });
}

bool LoadFontIfNotAlready(int32_t symbology, int32_t density, int32_t printerClass, uint8_t dotMatrix)
{
    return guarded(false, [&](KovsysLibrary& l) {
        return l.fonts().LoadFontIfNotAlready(symbology, density, printerClass, dotMatrix != 0);
    });
}

int32_t PrintTextScaleFactor(int32_t printerClass)
{
    // Failure gives 100 percent, a value inside the 50..200 range the normal path keeps.
    return guarded<int32_t>(100, [&](KovsysLibrary& l) { return l.PrintTextScaleFactor(printerClass); });
}

void CommandLineString(unsigned char* buffer)
{
    if (!buffer)
        return;
    // The length byte is cleared first, so if CommandLineString throws the caller still gets an
    // empty text rather than what the buffer held before.
    buffer[0] = 0;
    // toShortString cuts the command line to 255 bytes, so the caller's buffer must hold 256.
    guardedVoid([&](KovsysLibrary& l) { sk::kovsys::toShortString(l.CommandLineString(), buffer); });
}

bool UnloadEveryFont()
{
    return guarded(true, [](KovsysLibrary& l) { return l.fonts().UnloadEveryFont(); });
}

void OpenImportStatus()
{
    guardedVoid([](KovsysLibrary& l) { l.OpenImportStatus(); });
}

void AddImportStatusMessage(const unsigned char* text)
{
    // A null text reads as an empty message.
    guardedVoid([&](KovsysLibrary& l) { l.AddImportStatusMessage(fromShortString(text)); });
}

void CloseImportStatus()
{
    guardedVoid([](KovsysLibrary& l) { l.CloseImportStatus(); });
}
void ReviewImportStatus()
{
    guardedVoid([](KovsysLibrary& l) { l.ReviewImportStatus(); });
}
void ReviewImportStatusModal()
{
    guardedVoid([](KovsysLibrary& l) { l.ReviewImportStatusModal(); });
}
void InitGauge(int32_t show)
{
    guardedVoid([&](KovsysLibrary& l) { l.InitGauge(show); });
}
bool UpdateGauge(int32_t position)
{
    return guarded(false, [&](KovsysLibrary& l) { return l.UpdateGauge(position); });
}
void CloseGauge()
{
    guardedVoid([](KovsysLibrary& l) { l.CloseGauge(); });
}

} // extern "C"
