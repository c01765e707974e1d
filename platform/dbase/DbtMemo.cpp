/*
 * Reads and writes .dbt memo files: one header block holding the next free block number, then memo
 * runs addressed by block number. `open` picks dBASE III or IV style and the block size, and
 * `read`, `append` and `rewrite` all depend on that state, so `open` must come first. `read` finds
 * a run's text through its 8-byte header length or, failing that, up to a 0x1A byte. `append`
 * writes a new run where the file ends and then updates the next-free number. `clear` and
 * `rewrite` replace everything after the header.
 */
#include "platform/dbase/DbtMemo.h"

#include "platform/dbase/DbfHeader.h"

namespace sk::dbf {

namespace {
std::string memoHeader(uint32_t nextFree, uint32_t blockSize, bool dBase3)
{
    // The header fills a whole block, so block 0 is never a memo and runs start at block 1.
    std::string h(kMemoBlockSize, '\0');
    writeLe32(h.data(), nextFree);
    if (dBase3) {
        // dBASE III stores only a version byte, while dBASE IV stores the block size both as 32
        // bits at offset 4 and as 16 bits at offset 20.
        h[16] = 0x03;
    } else {
        writeLe32(h.data() + 4, blockSize);
        writeLe16(h.data() + 20, uint16_t(blockSize));
    }
    return h;
}
} // namespace

DbfStatus DbtMemo::create(const std::filesystem::path& path)
{
    DbfFile f;
    if (auto e = f.open(path, true); !e.empty())
        return DbfStatus::failure(path.filename().string() + ": cannot create the memo file: " + e);
    // A next-free value of 1 places the first memo right after the header.
    if (!f.write(0, memoHeader(1, kMemoBlockSize, false)))
        return DbfStatus::failure(path.filename().string() + ": cannot write the memo file");
    return {};
}

DbfStatus DbtMemo::open(const std::filesystem::path& path, bool dBase3)
{
    name_ = path.filename().string();
    if (auto e = file_.open(path); !e.empty())
        return DbfStatus::failure(name_ + ": cannot open the memo file: " + e);
    dBase3_ = dBase3;
    // This default holds for dBASE III and whenever the header is unreadable or its size is
    // rejected.
    blockSize_ = kMemoBlockSize;
    if (!dBase3) {
        char h[24];
        if (file_.readExact(0, h, sizeof h)) {
            const uint16_t bs = readLe16(h + 20);
            // A size of 1024 is accepted, but 0 or 100 keeps the default, so a damaged header
            // cannot cause a division by zero.
            if (bs >= 64 && bs % 64 == 0) // dBASE IV sizes are multiples of 512; be lenient
                blockSize_ = bs;
        }
    }
    return {};
}

DbfStatus DbtMemo::read(uint32_t block, std::string& text) const
{
    text.clear();
    // Block 0 means no memo and gives empty text with success.
    if (block == 0)
        return {};
    const uint64_t size = file_.size();
    // The 64-bit product cannot overflow, even for block 0xFFFFFFFF.
    const uint64_t start = uint64_t(block) * blockSize_;
    if (start >= size)
        return DbfStatus::failure(
            name_ + ": memo block " + std::to_string(block) + " is past the end of the memo file");
    if (!dBase3_) {
        char h[8];
        if (file_.readExact(start, h, 8) && uint8_t(h[0]) == 0xFF && uint8_t(h[1]) == 0xFF && h[2] == 0x08
            && h[3] == 0x00) {
            const uint32_t length = readLe32(h + 4);
            // The length includes the 8 header bytes; bounding it by the file size stops a corrupt
            // length from driving the read size.
            if (length < 8 || start + length > size)
                return DbfStatus::failure(name_ + ": memo at block " + std::to_string(block)
                    + " has a length past the end of the memo file");
            text = file_.read(start + 8, length - 8);
            return {};
        }
        // Not headed: read it the dBASE III way below.
    }
    // dBASE III: text up to the first 0x1A, never beyond the end of the file.
    uint64_t at = start;
    std::string chunk;
    while (at < size) {
        // Reads at most 8 blocks per pass; the text never grows beyond the file's size.
        chunk = file_.read(at, size_t(std::min<uint64_t>(blockSize_ * 8, size - at)));
        // An empty read stops the loop, so a read failure cannot spin forever.
        if (chunk.empty())
            break;
        const auto end = chunk.find('\x1A');
        if (end != std::string::npos) {
            text.append(chunk, 0, end);
            return {};
        }
        text += chunk;
        at += chunk.size();
    }
    return {};
}

std::string DbtMemo::layout(std::string_view text, bool dBase3)
{
    if (dBase3) {
        std::string out(text);
        // Two 0x1A bytes end the text, then zeros pad it: 600 bytes plus 2 become 1024.
        out += "\x1A\x1A";
        out.resize((out.size() + kMemoBlockSize - 1) / kMemoBlockSize * kMemoBlockSize, '\0');
        return out;
    }
    // The length counts the 8-byte header, so 100 bytes of text give 108, padded to one 512-byte
    // block.
    const uint64_t length = uint64_t(text.size()) + 8;
    const uint64_t padded = (length + kMemoBlockSize - 1) / kMemoBlockSize * kMemoBlockSize;
    std::string out(size_t(padded), '\0');
    out[0] = char(0xFF);
    out[1] = char(0xFF);
    out[2] = 0x08;
    out[3] = 0x00;
    writeLe32(out.data() + 4, uint32_t(length));
    std::copy(text.begin(), text.end(), out.begin() + 8);
    return out;
}

DbfStatus DbtMemo::append(std::string_view text, uint32_t& block)
{
    block = 0;
    if (text.empty())
        return {};
    // Keeps the length plus header and padding within the 32-bit length field.
    if (text.size() > 0x7FFF0000u)
        return DbfStatus::failure(name_ + ": memo text too long");
    // The next free block is where the file ends (rounded up), whatever the header claims.
    const uint64_t size = file_.size();
    // A 1300-byte file with 512-byte blocks gives block 3, and an empty file still gives 1, so the
    // header is never overwritten.
    const uint64_t next = std::max<uint64_t>(1, (size + blockSize_ - 1) / blockSize_);
    // Keeps the write offset `next * blockSize_` within 32 bits.
    if (next > 0xFFFFFFF0ull / blockSize_)
        return DbfStatus::failure(name_ + ": the memo file is full");
    std::string run = layout(text, dBase3_);
    // `layout` pads to `kMemoBlockSize`; with 1024-byte blocks, a 512-byte run grows to 1024 so
    // the next run starts on a block boundary.
    if (blockSize_ != kMemoBlockSize) { // a dBASE IV file made with another block size
        run.resize((run.size() + blockSize_ - 1) / blockSize_ * blockSize_, '\0');
    }
    if (!file_.write(next * blockSize_, run))
        return DbfStatus::failure(name_ + ": cannot write the memo file");
    // With next 3 and a 1024-byte run in 512-byte blocks, next free becomes 5.
    const uint32_t nextFree = uint32_t(next + run.size() / blockSize_);
    char nf[4];
    writeLe32(nf, nextFree);
    // Only the first 4 header bytes are rewritten, so the stored block size stays.
    if (!file_.write(0, std::string_view(nf, 4)))
        return DbfStatus::failure(name_ + ": cannot write the memo file");
    block = uint32_t(next);
    return {};
}

DbfStatus DbtMemo::clear()
{
    // No blocks and next free 1 truncate the file to its header alone.
    return rewrite({}, 1);
}

DbfStatus DbtMemo::rewrite(const std::string& blocks, uint32_t nextFree)
{
    // Compaction writes 512-byte blocks in the file's own style.
    blockSize_ = kMemoBlockSize;
    // Writes the header, then the caller's blocks from block 1, then truncates away the old tail;
    // `blocks` is assumed to fill whole 512-byte blocks matching `nextFree`.
    if (!file_.write(0, memoHeader(nextFree, kMemoBlockSize, dBase3_)) || !file_.write(kMemoBlockSize, blocks)
        || !file_.truncate(kMemoBlockSize + blocks.size()))
        return DbfStatus::failure(name_ + ": Memo compress failed.");
    return {};
}

} // namespace sk::dbf
