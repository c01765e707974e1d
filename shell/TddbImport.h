/*
 * Each override passes its arguments unchanged to the TddbBinding held by reference and returns
 * its result as is. The binding must outlive this adapter; in both the print-mode run and the
 * interactive run, the binding is declared before the adapter in the same scope, so it lives
 * longer.
 */
#pragma once
// The designer's dBASE import calls, bound by ordinal to the data-access library.
#include "tddb32/TddbBinding.h"
#include "vardata/ImportSource.h"

namespace sk {

class TddbBindingImport final : public TddbImportApi {
public:
    explicit TddbBindingImport(tddb::TddbBinding& tddb)
        : tddb_(tddb)
    {
    }
    void CloseDataBases() override { tddb_.CloseDataBases(); }
    std::string GetField(const std::string& tableName, int column) override
    {
        return tddb_.GetField(tableName, column);
    }
    std::string InitImport(const std::string& tableName, int expectedFields, bool unattended) override
    {
        return tddb_.InitImport(tableName, expectedFields, unattended);
    }
    bool SeekFirst() override { return tddb_.SeekFirst(); }
    bool SeekNext() override { return tddb_.SeekNext(); }
    bool EOFxBASE() override { return tddb_.EOFxBASE(); }
    std::string ViewTable(const std::string& tableName) override { return tddb_.ViewTable(tableName); }

private:
    tddb::TddbBinding& tddb_;
};

} // namespace sk
