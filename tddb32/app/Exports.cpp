// The one library instance of the process behind the exported functions. Nothing escapes
// across the boundary: every failure becomes a result value or an error text.
#include "tddb32/app/Exports.h"

#include "tddb32/LedgraCatalogue.h"
#include "tddb32/ShortText.h"
#include "tddb32/TddbLibrary.h"
#include "tddb32/ui/WidgetUi.h"

#include <memory>
#include <unistd.h>

// extern "C" keeps the names unmangled so that dlsym finds them by the names in kExports, and
// default visibility exports them even when a build hides symbols by default.
#define TDDB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using namespace sk::tddb;

// Taken at static initialisation when the library is loaded. A forked child sees a different
// getpid(), so UseDLL reports kMsgInUse there.
const pid_t gLoadingProcess = ::getpid();

struct Instance {
    Library library { libraryDirectory() };
    std::unique_ptr<WidgetUi> ui;
};

Instance& instance()
{
    // Created on the first call of any export.
    static Instance i;
    // Windows exist only when the caller runs a widget application on a display: a window
    // drawn off screen would wait for an answer nobody can give.
    if (!i.ui && WidgetUi::displayAvailable()) {
        i.ui = std::make_unique<WidgetUi>(loadLedgraCatalogue(libraryDirectory()));
        i.library.setUi(i.ui.get());
    }
    return i;
}

Library& lib()
{
    return instance().library;
}

// Any exception becomes the fallback, whose type decltype(f()) ties to the result. EOFxBASE falls
// back to 1, so a failing call reads as the end of data and ends the caller's loop.
template <typename F> auto guarded(F f, decltype(f()) fallback) noexcept -> decltype(f())
{
    try {
        return f();
    } catch (...) {
        return fallback;
    }
}

template <typename F> void guardedVoid(F f) noexcept
{
    try {
        f();
    } catch (...) {
    }
}

std::string text(const unsigned char* p)
{
    return fromShortText(p);
}

} // namespace

TDDB_EXPORT void UseDLL(unsigned char* error)
{
    // The library learns whether the caller is the process that loaded it.
    guardedVoid([&] { toShortText(lib().UseDLL(::getpid() == gLoadingProcess), error); });
}

TDDB_EXPORT void ExitDLL()
{
    guardedVoid([] {
        lib().ExitDLL();
        // The UI is detached from the library before it is destroyed, so the library never points
        // to a freed window object.
        instance().library.setUi(nullptr);
        instance().ui.reset();
    });
}

TDDB_EXPORT void ViewTable(const unsigned char* name, unsigned char* error)
{
    try {
        // Exceptions become texts in the same wording that failure() produces, so the caller
        // always gets a message.
        toShortText(lib().ViewTable(text(name)), error);
    } catch (const std::exception& e) {
        toShortText(std::string("The table could not be viewed: ") + e.what(), error);
    } catch (...) {
        toShortText("The table could not be viewed: Unknown error", error);
    }
}

TDDB_EXPORT void AddFldData(const unsigned char* first, const unsigned char* second)
{
    guardedVoid([&] { lib().AddFldData(text(first), text(second)); });
}

TDDB_EXPORT void ClearFldData()
{
    guardedVoid([] { lib().ClearFldData(); });
}
TDDB_EXPORT void InitPromptBase()
{
    guardedVoid([] { lib().InitPromptBase(); });
}

// The first buffer is not used.
TDDB_EXPORT void InitLedgra(const unsigned char*, const unsigned char* name)
{
    guardedVoid([&] { lib().InitLedgra(text(name)); });
}

TDDB_EXPORT void AppendPromptData()
{
    guardedVoid([] { lib().AppendPromptData(); });
}

TDDB_EXPORT void CreateIndex(const unsigned char* tag, const unsigned char* name)
{
    guardedVoid([&] { lib().CreateIndex(text(tag), text(name)); });
}

TDDB_EXPORT int32_t SetIndex()
{
    return guarded([] { return int32_t(lib().SetIndex()); }, 0);
}
TDDB_EXPORT int32_t GetIndex()
{
    return guarded([] { return int32_t(lib().GetIndex()); }, 0);
}

TDDB_EXPORT void AppendLBLData(const unsigned char* command)
{
    guardedVoid([&] { lib().AppendLBLData(text(command)); });
}

TDDB_EXPORT void InitImport(
    const unsigned char* name, int32_t expected, int32_t unattended, unsigned char* error)
{
    try {
        // Exceptions here use the same "could not be viewed" wording as ViewTable.
        toShortText(lib().InitImport(text(name), expected, unattended != 0), error);
    } catch (const std::exception& e) {
        toShortText(std::string("The table could not be viewed: ") + e.what(), error);
    } catch (...) {
        toShortText("The table could not be viewed: Unknown error", error);
    }
}

TDDB_EXPORT void SetFirstRecord()
{
    guardedVoid([] { lib().SetFirstRecord(); });
}
TDDB_EXPORT void SetNextRecord()
{
    guardedVoid([] { lib().SetNextRecord(); });
}

TDDB_EXPORT void GetField(const unsigned char* name, int32_t column, unsigned char* value)
{
    // When GetField throws, the value buffer is not written.
    guardedVoid([&] { toShortText(lib().GetField(text(name), column), value); });
}

TDDB_EXPORT int32_t EOFxBASE()
{
    // The fallback of 1 reports the end of data.
    return guarded([] { return int32_t(lib().EOFxBASE()); }, 1);
}
TDDB_EXPORT void PurgePromptBase()
{
    guardedVoid([] { lib().PurgePromptBase(); });
}
TDDB_EXPORT void CloseDataBases()
{
    guardedVoid([] { lib().CloseDataBases(); });
}
TDDB_EXPORT int32_t RecordCount()
{
    return guarded([] { return int32_t(lib().RecordCount()); }, 0);
}
TDDB_EXPORT int32_t FieldCount()
{
    return guarded([] { return int32_t(lib().FieldCount()); }, 0);
}
TDDB_EXPORT int32_t SeekFirst()
{
    return guarded([] { return int32_t(lib().SeekFirst()); }, 0);
}
TDDB_EXPORT int32_t SeekNext()
{
    // A failing call reports no further record.
    return guarded([] { return int32_t(lib().SeekNext()); }, 0);
}

TDDB_EXPORT void SetLedgra(const unsigned char*, const unsigned char* name)
{
    // As with InitLedgra, the first buffer is not used.
    guardedVoid([&] { lib().SetLedgra(text(name)); });
}
