#pragma once
// The exports of the system-support library. The programs bind them by ordinal; on Linux the
// shared library exports them by name (see app/kovsys32.map) and the ordinals are kept here.
//
// Every function is extern "C" over plain values. Texts are length-prefixed: byte 0 holds the
// length (at most 255), the bytes follow (Windows-1252). Buffers a function fills are the
// caller's and hold 256 bytes. Nothing is ever raised to the caller: failures are result values.
#include <cstdint>

namespace sk::kovsys {

// Length-prefixed text as it crosses the library boundary.
using ShortStringPtr = const unsigned char*;
using ShortStringBuffer = unsigned char*;
constexpr int kShortStringBytes = 256;

enum class ExportOrdinal : int {
    Setup = 1,
    DataFileCROnly = 2,
    AutoLoadBarCodeFonts = 3,
    FileValidation = 4,
    ShowSplash = 5,
    AddFontCode = 6,
    AddFontName = 7,
    AddAllFonts = 8,
    UnloadFontCode = 9,
    UnloadFontName = 10,
    UnloadAllFonts = 11,
    LoadFontIfNotAlready = 12,
    PrintTextScaleFactor = 13,
    SmartFontLoading = 14,
    CommandLineString = 15,
    UnloadEveryFont = 16,
    OpenImportStatus = 17,
    AddImportStatusMessage = 18,
    CloseImportStatus = 19,
    ReviewImportStatus = 20,
    InitGauge = 21,
    UpdateGauge = 22,
    CloseGauge = 23,
    ReSpool = 24,
    ReviewImportStatusModal = 25,
};

// The exported name of each ordinal, for binding by name (dlsym).
constexpr const char* exportName(ExportOrdinal ordinal)
{
    switch (ordinal) {
    case ExportOrdinal::Setup:
        return "Setup";
    case ExportOrdinal::DataFileCROnly:
        return "DataFileCROnly";
    case ExportOrdinal::AutoLoadBarCodeFonts:
        return "AutoLoadBarCodeFonts";
    case ExportOrdinal::FileValidation:
        return "FileValidation";
    case ExportOrdinal::ShowSplash:
        return "ShowSplash";
    case ExportOrdinal::AddFontCode:
        return "AddFontCode";
    case ExportOrdinal::AddFontName:
        return "AddFontName";
    case ExportOrdinal::AddAllFonts:
        return "AddAllFonts";
    case ExportOrdinal::UnloadFontCode:
        return "UnloadFontCode";
    case ExportOrdinal::UnloadFontName:
        return "UnloadFontName";
    case ExportOrdinal::UnloadAllFonts:
        return "UnloadAllFonts";
    case ExportOrdinal::LoadFontIfNotAlready:
        return "LoadFontIfNotAlready";
    case ExportOrdinal::PrintTextScaleFactor:
        return "PrintTextScaleFactor";
    case ExportOrdinal::SmartFontLoading:
        return "SmartFontLoading";
    case ExportOrdinal::CommandLineString:
        return "CommandLineString";
    case ExportOrdinal::UnloadEveryFont:
        return "UnloadEveryFont";
    case ExportOrdinal::OpenImportStatus:
        return "OpenImportStatus";
    case ExportOrdinal::AddImportStatusMessage:
        return "AddImportStatusMessage";
    case ExportOrdinal::CloseImportStatus:
        return "CloseImportStatus";
    case ExportOrdinal::ReviewImportStatus:
        return "ReviewImportStatus";
    case ExportOrdinal::InitGauge:
        return "InitGauge";
    case ExportOrdinal::UpdateGauge:
        return "UpdateGauge";
    case ExportOrdinal::CloseGauge:
        return "CloseGauge";
    case ExportOrdinal::ReSpool:
        return "ReSpool";
    case ExportOrdinal::ReviewImportStatusModal:
        return "ReviewImportStatusModal";
    }
    return "";
}

// The file name of the shared library in the program directory.
constexpr const char* kLibraryFileName = "libkovsys32.so";

// Modal result of the configuration dialog when it is closed by "Done".
constexpr int kSetupDoneResult = 2;

} // namespace sk::kovsys

// The function types, as a caller binds them.
extern "C" {
using KovsysSetupFn = int32_t (*)(const unsigned char* directory);
using KovsysBoolFn = bool (*)();
using KovsysFontCodeFn
    = bool (*)(int32_t symbology, int32_t density, int32_t printerClass, uint8_t dotMatrix);
using KovsysFontNameFn = bool (*)(const unsigned char* name);
using KovsysFontClassFn = bool (*)(int32_t printerClass, uint8_t dotMatrix);
using KovsysScaleFn = int32_t (*)(int32_t printerClass);
using KovsysTextOutFn = void (*)(unsigned char* buffer);
using KovsysVoidFn = void (*)();
using KovsysTextInFn = void (*)(const unsigned char* text);
using KovsysIntInFn = void (*)(int32_t value);
using KovsysGaugeFn = bool (*)(int32_t position);
}
