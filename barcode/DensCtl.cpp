/*
 * Holds per-symbology density records read from a binary file of fixed-size records, where the
 * record index in the file equals the type. Each record keeps one w byte, eight m bytes and five n
 * bytes per slot. A slot is a printer class and density pair. W, M and N look up a type and slot,
 * returning 0 or a shared zeroed record for indices out of range. LoadDensityTable reads the
 * program directory's file and reports a failure.
 */
#include "barcode/DensCtl.h"

#include "model/ProgramContext.h"
#include "model/Reporter.h"

#include <fstream>

namespace sk {

namespace {
// Returned by reference for invalid lookups, so callers always get a readable zeroed value.
const ModuleWidths kNoModules {};
const WideNarrowWidths kNoWideNarrow {};
} // namespace

DensityRecord DensityRecord::fromBytes(const unsigned char* bytes)
{
    DensityRecord r;
    for (size_t s = 0; s < r.w.size(); ++s) {
        r.w[s] = bytes[s];
        // For slot 2, w is byte 2, m is bytes 79..86 and n is bytes 577..581.
        for (size_t i = 0; i < 8; ++i)
            r.m[s][i] = bytes[63 + s * 8 + i];
        for (size_t i = 0; i < 5; ++i)
            r.n[s][i] = bytes[567 + s * 5 + i];
    }
    return r;
}

int DensityTable::slot(int printerClass, int density)
{
    if (printerClass < 0 || printerClass >= kDensityClassSlots || density < 0 || density >= kDensitySlots)
        return -1;
    // Class 1, density 3 gives kDensitySlots + 3.
    return printerClass * kDensitySlots + density;
}

uint8_t DensityTable::W(int type, int printerClass, int density) const
{
    const int s = slot(printerClass, density);
    if (s < 0 || type < 0 || type >= kDensityTypes)
        return 0;
    return records_[size_t(type)].w[size_t(s)];
}

const ModuleWidths& DensityTable::M(int type, int printerClass, int density) const
{
    const int s = slot(printerClass, density);
    if (s < 0 || type < 0 || type >= kDensityTypes)
        return kNoModules;
    return records_[size_t(type)].m[size_t(s)];
}

const WideNarrowWidths& DensityTable::N(int type, int printerClass, int density) const
{
    const int s = slot(printerClass, density);
    if (s < 0 || type < 0 || type >= kDensityTypes)
        return kNoWideNarrow;
    return records_[size_t(type)].n[size_t(s)];
}

void DensityTable::setRecord(int type, const DensityRecord& record)
{
    if (type >= 0 && type < kDensityTypes)
        records_[size_t(type)] = record;
}

bool DensityTable::load(const std::filesystem::path& file)
{
    clear();
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    // Records before kFirstDensityRecord are skipped, so each record read lands at the index equal
    // to its file position.
    in.seekg(std::streamoff(kFirstDensityRecord) * kDensityRecordSize);
    std::array<unsigned char, kDensityRecordSize> buffer {};
    for (int type = kFirstDensityRecord; type <= kLastDensityRecord; ++type) {
        // A short file returns false with the earlier records already filled in.
        if (!in.read(reinterpret_cast<char*>(buffer.data()), kDensityRecordSize))
            return false;
        records_[size_t(type)] = DensityRecord::fromBytes(buffer.data());
    }
    return true;
}

std::filesystem::path DensityFilePath(const ProgramContext& context)
{
    // With no program directory, the bare file name resolves against the working directory.
    if (context.programDir.empty())
        return kDensityFileName;
    return context.file(kDensityFileName);
}

bool LoadDensityTable(DensityTable& table, const ProgramContext& context)
{
    const bool ok = table.load(DensityFilePath(context));
    if (!ok && context.reporter)
        context.reporter->ShowText("Density Not Loaded!", "Problem!");
    return ok;
}

} // namespace sk
