/*
 * Maps status message numbers to the texts the font status window shows; unknown numbers give an
 * empty text.
 */
#include "kovsys32/Status.h"

namespace sk::kovsys {

const char* statusMessageText(int n)
{
    switch (n) {
    case kLoadingFontsMessage:
        return "Loading Fonts...";
    case kUnloadingFontsMessage:
        return "Scanning/Unloading Fonts...";
    default:
        return "";
    }
}

} // namespace sk::kovsys
