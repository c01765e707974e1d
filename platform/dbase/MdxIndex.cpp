/*
 * Reads and writes the production index file. parseMdx checks the file header and tag table,
 * follows each tag's header page to its root, and lets Walker collect the leaf keys and record
 * numbers in tree order. buildMdx lays out a whole new file: a four-page header, then for each tag
 * a header block followed by the B-tree that buildTree packs from the tag's sorted entries. Every
 * page number names the first of the two 512-byte pages of a block, and all multi-byte fields go
 * through the readLe/writeLe helpers.
 */
#include "platform/dbase/MdxIndex.h"

#include "platform/dbase/DbfHeader.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <set>

namespace sk::dbf {

namespace {
constexpr uint32_t kPage = 512;
constexpr uint32_t kBlock = 1024;
// One block spans two pages, so each new block moves the next page number on by 2.
constexpr uint32_t kPagesPerBlock = kBlock / kPage;
// 544 is 512 + 32: the tag table begins 32 bytes into the file's second page.
constexpr uint32_t kTagTableAt = 544;
constexpr uint32_t kTagEntrySize = 32;
// 544 + 47 * 32 = 2048 = page 4 * 512, so 47 entries exactly fill the space before the first
// block.
constexpr uint32_t kMaxTags = 47; // the table ends at the first block (page 4)
constexpr uint32_t kFirstBlockPage = 4;
// Bounds the recursion in Walker::walk so a damaged tree cannot exhaust the stack.
constexpr int kMaxDepth = 32;

// An item is a 4-byte pointer plus the key, rounded up to a multiple of 4; a key of 10 gives (10 +
// 7) / 4 * 4 = 16.
uint16_t itemLength(uint16_t keyLength)
{
    return uint16_t((keyLength + 4 + 3) / 4 * 4);
}
// 12 bytes of a node are not items: 8 before the first item (count at offset 0) and the 4-byte
// slot after the last item. An item of 16 gives 1012 / 16 = 63 keys per leaf.
uint32_t leafCapacity(uint16_t item)
{
    return (kBlock - 12) / item;
}

// Recursive walk over one tag's tree; `visited` records every page seen, and `out` receives the
// leaf entries in the order the tree holds them.
struct Walker {
    std::string_view file;
    uint32_t blockSize;
    uint16_t keyLength;
    uint16_t item;
    std::set<uint32_t> visited;
    std::vector<MdxEntry>* out;

    DbfStatus walk(uint32_t page, int depth)
    {
        if (depth > kMaxDepth)
            return DbfStatus::failure("the index tree is too deep");
        // A page reached twice fails here, so a cycle and a page shared between two branches are
        // both refused.
        if (!visited.insert(page).second)
            return DbfStatus::failure("the index tree loops (page " + std::to_string(page) + ")");
        const uint64_t at = uint64_t(page) * kPage;
        // Page 0 is the file header and never a node; the whole block must lie inside the file
        // before anything is read from it.
        if (page == 0 || at + blockSize > file.size())
            return DbfStatus::failure(
                "an index page (" + std::to_string(page) + ") is past the end of the file");
        const char* p = file.data() + at;
        const uint32_t count = readLe32(p);
        // Computed in 64 bits so a huge count cannot wrap around and pass the check.
        if (uint64_t(count) * item + 8 > blockSize)
            return DbfStatus::failure("an index page holds more keys than fit");
        // The 4 bytes after the last item hold the rightmost child; zero there, or no room for it,
        // marks the node as a leaf.
        const uint32_t tailAt = 8 + count * item;
        const uint32_t right = tailAt + 4 <= blockSize ? readLe32(p + tailAt) : 0;
        if (right == 0) {
            for (uint32_t i = 0; i < count; ++i) {
                const char* it = p + 8 + i * item;
                // In a leaf the pointer field is the record number, and the key follows it.
                out->push_back({ std::string(it + 4, keyLength), readLe32(it) });
            }
            return {};
        }
        // Children are walked in item order and the rightmost last, so the entries come out in the
        // tree's key order; the first failure ends the walk.
        for (uint32_t i = 0; i < count; ++i)
            if (auto s = walk(readLe32(p + 8 + i * item), depth + 1); !s)
                return s;
        return walk(right, depth + 1);
    }
};

// Writes three bytes: the year modulo 100 (tm_year counts from 1900), the month from 1 and the
// day. localtime_r is the POSIX thread-safe form.
void stampDate(char* p)
{
    std::time_t t = std::time(nullptr);
    std::tm tm {};
    localtime_r(&t, &tm);
    p[0] = char(tm.tm_year % 100);
    p[1] = char(tm.tm_mon + 1);
    p[2] = char(tm.tm_mday);
}

// Builds one tag's B-tree into `out` starting at `nextPage`; returns the root page.
uint32_t buildTree(const MdxTag& tag, std::string& out, uint32_t& nextPage)
{
    // nextPage must equal out.size() / kPage on entry, because newBlock grows `out` to end exactly
    // at the block it hands out.
    const uint16_t item = itemLength(tag.keyLength);
    auto newBlock = [&]() {
        const uint32_t page = nextPage;
        nextPage += kPagesPerBlock;
        out.resize(size_t(nextPage) * kPage, '\0');
        return page;
    };
    // Writes the pointer, then the key blank-padded to the key length (cut short if longer). Bytes
    // 4 to 7 of a node are never written and stay zero.
    auto writeItem = [&](uint32_t page, uint32_t i, uint32_t pointer, const std::string& key) {
        char* p = out.data() + size_t(page) * kPage + 8 + size_t(i) * item;
        writeLe32(p, pointer);
        std::memset(p + 4, ' ', tag.keyLength);
        std::memcpy(p + 4, key.data(), std::min<size_t>(key.size(), tag.keyLength));
    };

    struct Node {
        uint32_t page;
        std::string maxKey;
    };
    std::vector<Node> level;
    const uint32_t leafCap = leafCapacity(item);
    const size_t n = tag.entries.size();
    // At least one leaf, so a tag with no entries still gets an empty leaf as its root. Entries
    // are spread evenly: 100 entries with room for 63 give two leaves of 50, not 63 and 37.
    const size_t leaves = std::max<size_t>(1, (n + leafCap - 1) / leafCap);
    for (size_t l = 0; l < leaves; ++l) {
        const size_t from = l * n / leaves, to = (l + 1) * n / leaves;
        const uint32_t page = newBlock();
        writeLe32(out.data() + size_t(page) * kPage, uint32_t(to - from));
        for (size_t i = from; i < to; ++i)
            writeItem(page, uint32_t(i - from), tag.entries[i].recno, tag.entries[i].key);
        // A node's highest key is the key its parent stores for it; an empty leaf gets an empty
        // key.
        level.push_back({ page, to > from ? tag.entries[to - 1].key : std::string() });
    }
    // With an item of 16, 63 keyed children plus the rightmost one give 64 children per interior
    // node.
    const uint32_t fanout = (kBlock - 12) / item + 1; // items plus the rightmost pointer
    while (level.size() > 1) {
        std::vector<Node> upper;
        const size_t m = level.size();
        // Each pass builds one level from the one below and spreads the children evenly, until a
        // single node, the root, remains.
        const size_t nodes = (m + fanout - 1) / fanout;
        for (size_t k = 0; k < nodes; ++k) {
            const size_t from = k * m / nodes, to = (k + 1) * m / nodes;
            const uint32_t page = newBlock();
            // A node with k children stores k - 1 keyed items; the last child goes into the slot
            // after them, with no key.
            writeLe32(out.data() + size_t(page) * kPage, uint32_t(to - from - 1));
            for (size_t i = from; i + 1 < to; ++i)
                writeItem(page, uint32_t(i - from), level[i].page, level[i].maxKey);
            writeLe32(
                out.data() + size_t(page) * kPage + 8 + size_t(to - from - 1) * item, level[to - 1].page);
            upper.push_back({ page, level[to - 1].maxKey });
        }
        level = std::move(upper);
    }
    // With a single leaf, that leaf is the root.
    return level.front().page;
}
} // namespace

bool entryLess(const MdxEntry& a, const MdxEntry& b)
{
    // memcmp compares bytes as unsigned char. A key that is a prefix of the other sorts first, and
    // equal keys are ordered by record number.
    const int c = std::memcmp(a.key.data(), b.key.data(), std::min(a.key.size(), b.key.size()));
    if (c != 0)
        return c < 0;
    if (a.key.size() != b.key.size())
        return a.key.size() < b.key.size();
    return a.recno < b.recno;
}

DbfStatus parseMdx(std::string_view file, std::vector<MdxTag>& tags)
{
    // Tags are pushed one by one, so after a failure `tags` still holds the tags parsed before the
    // bad one.
    tags.clear();
    if (file.size() < kTagTableAt)
        return DbfStatus::failure("the index file is too short");
    const uint16_t blockBytes = readLe16(file.data() + 22);
    // A stored size of 0 means 1024. Any other size must be a multiple of 512 between 512 and
    // 16384.
    const uint32_t blockSize = blockBytes == 0 ? kBlock : blockBytes;
    if (blockSize < kPage || blockSize % kPage != 0 || blockSize > 32 * kPage)
        return DbfStatus::failure("the index block size is not usable");
    const uint8_t entrySize = uint8_t(file[26]);
    const uint16_t used = readLe16(file.data() + 28);
    if (entrySize < 21)
        return DbfStatus::failure("the index tag table is damaged");
    // The 64-bit product keeps a large count times the entry size from wrapping.
    if (used > 48 || kTagTableAt + uint64_t(used) * entrySize > file.size())
        return DbfStatus::failure("the index tag count is beyond the tag table");
    for (uint32_t t = 0; t < used; ++t) {
        const char* e = file.data() + kTagTableAt + t * entrySize;
        MdxTag tag;
        const uint32_t headerPage = readLe32(e);
        size_t nameLength = 0;
        // The name is at most 11 bytes and ends at the first NUL; trailing blanks are then
        // trimmed.
        while (nameLength < 11 && e[4 + nameLength] != '\0')
            ++nameLength;
        tag.name.assign(e + 4, nameLength);
        while (!tag.name.empty() && tag.name.back() == ' ')
            tag.name.pop_back();
        const uint64_t headerAt = uint64_t(headerPage) * kPage;
        // The tag header needs its first 24 bytes in the file; the expression after them is cut to
        // whatever remains.
        if (headerPage == 0 || headerAt + 24 > file.size())
            return DbfStatus::failure("the header of index tag " + tag.name + " is past the end of the file");
        const char* h = file.data() + headerAt;
        const uint32_t root = readLe32(h);
        // These offsets (key type 9, key length 12, item length 18) are the ones buildMdx writes.
        tag.keyType = h[9];
        tag.keyLength = readLe16(h + 12);
        const uint16_t item = readLe16(h + 18);
        // The item must hold the pointer and the key, and a node must still have room for its 12
        // bytes of count and trailing pointer.
        if (tag.keyLength == 0 || tag.keyLength > 255 || item < tag.keyLength + 4
            || uint32_t(item) + 12 > blockSize)
            return DbfStatus::failure("index tag " + tag.name + " has unusable key lengths");
        const size_t exprMax = std::min<size_t>(220, file.size() - (headerAt + 24));
        std::string_view expr(h + 24, exprMax);
        // When no NUL is found, find returns npos and substr keeps all of the bytes read.
        tag.expression = std::string(expr.substr(0, expr.find('\0')));
        while (!tag.expression.empty() && tag.expression.back() == ' ')
            tag.expression.pop_back();
        // Entries go straight into tag.entries in tree order and are not sorted again.
        Walker w { file, blockSize, tag.keyLength, item, {}, &tag.entries };
        if (auto s = w.walk(root, 0); !s)
            return DbfStatus::failure("index tag " + tag.name + ": " + s.message());
        tags.push_back(std::move(tag));
    }
    return {};
}

std::string buildMdx(const std::vector<MdxTag>& tags, std::string_view dbfName)
{
    // The header fills pages 0 to 3 (2048 bytes), zero-filled, so every field left unset reads as
    // 0.
    std::string out(size_t(kFirstBlockPage) * kPage, '\0');
    out[0] = 0x02;
    stampDate(out.data() + 1);
    for (size_t i = 0; i < dbfName.size() && i < 16; ++i)
        out[4 + i] = dbfName[i];
    writeLe16(out.data() + 20, uint16_t(kPagesPerBlock));
    writeLe16(out.data() + 22, uint16_t(kBlock));
    out[24] = 0x01; // production index
    out[25] = 0x30; // tag table entries
    out[26] = char(kTagEntrySize);
    // Tags beyond the 47 the table can hold are left out of the file.
    const uint32_t used = std::min<uint32_t>(uint32_t(tags.size()), kMaxTags);
    writeLe16(out.data() + 28, uint16_t(used));

    uint32_t nextPage = kFirstBlockPage;
    for (uint32_t t = 0; t < used; ++t) {
        const MdxTag& tag = tags[t];
        // The tag's header block is reserved before its tree, so the tree starts on the page right
        // after it. For the first tag: header at page 4, tree from page 6.
        const uint32_t headerPage = nextPage;
        nextPage += kPagesPerBlock;
        out.resize(size_t(nextPage) * kPage, '\0');
        const uint32_t firstTreePage = nextPage;
        const uint32_t root = buildTree(tag, out, nextPage);

        char* e = out.data() + kTagTableAt + t * kTagEntrySize;
        writeLe32(e, headerPage);
        for (size_t i = 0; i < tag.name.size() && i < 10; ++i)
            e[4 + i] = tag.name[i];
        e[15] = 0x10; // key is a data column
        // Tags are threaded by 1-based number: next at byte 16, previous at byte 18, 0 at either
        // end. With three tags, the middle one gets next 3 and previous 1.
        e[16] = t + 1 < used ? char(t + 2) : 0; // tag threads, 1-based
        e[18] = t > 0 ? char(t) : 0;
        e[19] = 0x02;
        e[20] = tag.keyType;

        char* h = out.data() + size_t(headerPage) * kPage;
        writeLe32(h, root);
        // The tree's length in pages; a single-leaf tree starting at page 6 leaves nextPage at 8
        // and stores 2.
        writeLe32(h + 4, nextPage - firstTreePage);
        h[8] = 0x10;
        h[9] = tag.keyType;
        writeLe16(h + 12, tag.keyLength);
        writeLe16(h + 14, uint16_t(leafCapacity(itemLength(tag.keyLength))));
        writeLe16(h + 18, itemLength(tag.keyLength));
        // At most 219 bytes are copied, so the zero-filled block always leaves a NUL within the
        // 220 bytes parseMdx reads.
        for (size_t i = 0; i < tag.expression.size() && i < 219; ++i)
            h[24 + i] = tag.expression[i];
    }
    // Both fields get the page count of the whole file, which is also out.size() / 512.
    writeLe32(out.data() + 32, nextPage);
    writeLe32(out.data() + 36, nextPage);
    stampDate(out.data() + 44);
    return out;
}

} // namespace sk::dbf
