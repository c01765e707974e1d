/*
 * Loads the library with dlopen, looks up every entry of kExports by its symbol name and stores
 * the address in table_ at the slot of its ordinal. Each wrapper then casts its slot to the
 * boundary signature and calls it, turning std::string arguments into 256-byte length-prefixed
 * buffers and result buffers back into strings. load must have returned true before any wrapper is
 * called, because the wrappers call their slots directly. The destructor unloads the library.
 */
#include "tddb32/TddbBinding.h"

#include "tddb32/Ordinals.h"
#include "tddb32/ShortText.h"

#include <dlfcn.h>

namespace sk::tddb {

namespace {

using Text = unsigned char[kShortTextSize];

// One input text held in a boundary buffer for the length of one call; texts over 255 bytes are
// cut by toShortText.
struct In {
    explicit In(const std::string& s) { toShortText(s, buf); }
    unsigned char buf[kShortTextSize];
};

} // namespace

TddbBinding::~TddbBinding()
{
    // After a failed load handle_ is already null, so nothing is closed twice.
    if (handle_)
        dlclose(handle_);
}

bool TddbBinding::load(const std::filesystem::path& libraryFile)
{
    // RTLD_NOW resolves every symbol of the library at load time, so an unresolved dependency
    // fails here rather than at a first call.
    handle_ = dlopen(libraryFile.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* e = dlerror();
        error_ = e ? e : "cannot load the library";
        return false;
    }
    // table_ has 29 slots so that ordinal 28 (SetLedgra) indexes it directly; slots 0 and 24 to 27
    // stay null.
    for (const auto& e : kExports) {
        table_[e.ordinal] = dlsym(handle_, std::string(e.name).c_str());
        // One missing export unloads the library again, so loaded() being true means all 24 slots
        // are set.
        if (!table_[e.ordinal]) {
            error_ = "missing export " + std::string(e.name);
            dlclose(handle_);
            handle_ = nullptr;
            return false;
        }
    }
    return true;
}

void* TddbBinding::fn(int ordinal) const
{
    return table_[ordinal];
}

template <typename F> F* as(void* p)
{
    return reinterpret_cast<F*>(p);
}

std::string TddbBinding::UseDLL()
{
    // Zero-initialised, so byte 0 (the length) is 0 and the result is empty if the callee writes
    // nothing.
    Text out {};
    as<void(unsigned char*)>(fn(kOrdUseDLL))(out);
    return fromShortText(out);
}

void TddbBinding::ExitDLL()
{
    as<void()>(fn(kOrdExitDLL))();
}

std::string TddbBinding::ViewTable(const std::string& name)
{
    In n(name);
    Text out {};
    as<void(const unsigned char*, unsigned char*)>(fn(kOrdViewTable))(n.buf, out);
    return fromShortText(out);
}

void TddbBinding::AddFldData(const std::string& first, const std::string& second)
{
    In a(first), b(second);
    as<void(const unsigned char*, const unsigned char*)>(fn(kOrdAddFldData))(a.buf, b.buf);
}

void TddbBinding::ClearFldData()
{
    as<void()>(fn(kOrdClearFldData))();
}
void TddbBinding::InitPromptBase()
{
    as<void()>(fn(kOrdInitPromptBase))();
}

void TddbBinding::InitLedgra(const std::string& name)
{
    // The first buffer is passed empty; the exported InitLedgra ignores its first parameter.
    In a(""), b(name);
    as<void(const unsigned char*, const unsigned char*)>(fn(kOrdInitLedgra))(a.buf, b.buf);
}

void TddbBinding::AppendPromptData()
{
    as<void()>(fn(kOrdAppendPromptData))();
}

void TddbBinding::CreateIndex(const std::string& tag, const std::string& name)
{
    In a(tag), b(name);
    as<void(const unsigned char*, const unsigned char*)>(fn(kOrdCreateIndex))(a.buf, b.buf);
}

int TddbBinding::SetIndex()
{
    // The boundary returns a 32-bit integer whatever the width of int is.
    return as<int32_t()>(fn(kOrdSetIndex))();
}
int TddbBinding::GetIndex()
{
    return as<int32_t()>(fn(kOrdGetIndex))();
}

void TddbBinding::AppendLBLData(const std::string& command)
{
    In a(command);
    as<void(const unsigned char*)>(fn(kOrdAppendLBLData))(a.buf);
}

std::string TddbBinding::InitImport(const std::string& name, int expected, bool unattended)
{
    In a(name);
    Text out {};
    // The flag crosses the boundary as a 32-bit 1 or 0.
    as<void(const unsigned char*, int32_t, int32_t, unsigned char*)>(fn(kOrdInitImport))(
        a.buf, expected, unattended ? 1 : 0, out);
    return fromShortText(out);
}

void TddbBinding::SetFirstRecord()
{
    as<void()>(fn(kOrdSetFirstRecord))();
}
void TddbBinding::SetNextRecord()
{
    as<void()>(fn(kOrdSetNextRecord))();
}

std::string TddbBinding::GetField(const std::string& name, int column)
{
    In a(name);
    Text out {};
    as<void(const unsigned char*, int32_t, unsigned char*)>(fn(kOrdGetField))(a.buf, column, out);
    return fromShortText(out);
}

bool TddbBinding::EOFxBASE()
{
    // Any nonzero result counts as true.
    return as<int32_t()>(fn(kOrdEOFxBASE))() != 0;
}
void TddbBinding::PurgePromptBase()
{
    as<void()>(fn(kOrdPurgePromptBase))();
}
void TddbBinding::CloseDataBases()
{
    as<void()>(fn(kOrdCloseDataBases))();
}
int TddbBinding::RecordCount()
{
    return as<int32_t()>(fn(kOrdRecordCount))();
}
int TddbBinding::FieldCount()
{
    return as<int32_t()>(fn(kOrdFieldCount))();
}
bool TddbBinding::SeekFirst()
{
    return as<int32_t()>(fn(kOrdSeekFirst))() != 0;
}
bool TddbBinding::SeekNext()
{
    return as<int32_t()>(fn(kOrdSeekNext))() != 0;
}

void TddbBinding::SetLedgra(const std::string& name)
{
    In a(""), b(name);
    as<void(const unsigned char*, const unsigned char*)>(fn(kOrdSetLedgra))(a.buf, b.buf);
}

} // namespace sk::tddb
