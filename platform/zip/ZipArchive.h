#pragma once
// ZIP archives over libzip: read an archive member by member, write one from files of the disk.
// Members are always stored and extracted under bare names (no directories, no drive), so an
// archive can never place a file outside the directory it is extracted into.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace sk {

// Every condition the archive layer can report. Each one is distinct so callers can tell the
// user exactly what went wrong.
enum class ZipError {
    None,
    NotAnArchive, // not a ZIP archive at all (also an empty file)
    NoSuchFile, // the archive or a source file does not exist
    CannotOpen, // exists but cannot be opened (permissions, a directory, ...)
    Read, // read error
    Seek, // seek error
    Tell, // tell error
    PrematureEnd, // the archive ends early (truncated)
    Inconsistent, // central directory and local headers disagree
    Crc, // a member's data does not match its CRC
    CompressionNotSupported, // a compression method libzip cannot read
    EncryptionNotSupported, // an encryption method libzip cannot read
    PasswordRequired, // an encrypted member and no password
    WrongPassword, // an encrypted member and the wrong password
    Zlib, // the deflate stream is broken
    CompressedDataInvalid, // compressed data invalid
    MultiDisk, // split (multi-disk) archives
    OutOfMemory, // allocation failed
    Write, // write error
    TempFile, // a temporary file cannot be created
    Rename, // renaming a temporary file failed
    Close, // closing the archive failed
    Remove, // a file cannot be removed
    NotSupported, // operation not supported
    Internal, // libzip misuse or internal error (invalid argument, changed entry, ...)
};

// The outcome of an archive operation: the condition, libzip's own code and the system errno
// behind it (0 when none), and a readable text.
struct ZipStatus {
    ZipError error = ZipError::None;
    int zipCode = 0;
    int systemCode = 0;
    std::string text;

    bool ok() const { return error == ZipError::None; }
    static ZipStatus fromZipCode(int zipCode, int systemCode = 0);
    static ZipStatus failure(ZipError error, std::string text, int systemCode = 0);
};

// The condition a libzip ZIP_ER_* code stands for.
ZipError ErrorFromZipCode(int zipCode);

// The member name without any directory or drive part ("../x" -> "x", "/etc/x" -> "x",
// "C:\x" -> "x", "a\b/c" -> "c"); empty for directory entries and names that reduce to
// nothing usable ("", ".", "..").
std::string BareName(std::string_view memberName);

// Case-insensitive file pattern test with "*" and "?" (the patterns of the archive commands,
// e.g. "savelbl.db?", "tab*.db?").
bool MatchesPattern(std::string_view name, std::string_view pattern);

struct ZipEntry {
    std::uint64_t index = 0;
    std::string name; // as stored (raw bytes)
    std::string bareName; // BareName(name)
    std::uint64_t size = 0;
    bool encrypted = false;
};

// An archive opened for reading; closed when it goes out of scope.
class ZipReader {
public:
    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;
    ZipReader(ZipReader&& other) noexcept;
    ZipReader& operator=(ZipReader&& other) noexcept;

    // Opens path for reading with libzip's consistency checks. An empty file is not an archive.
    ZipStatus open(const std::filesystem::path& path);
    bool isOpen() const { return archive_ != nullptr; }

    const std::vector<ZipEntry>& entries() const { return entries_; }

    // Writes the member's data into file (created or truncated). The whole member is read and
    // its CRC checked; on failure the partial file is removed. Data beyond `limit` bytes (more
    // than its header declared) stops the extraction with an Inconsistent failure.
    ZipStatus extract(
        std::uint64_t index, const std::filesystem::path& file, std::uint64_t limit = UINT64_MAX) const;
    // Reads the member's data into memory (for small members and tests).
    ZipStatus read(std::uint64_t index, std::string& data) const;

    ::zip* handle() const { return archive_; }

private:
    void close();
    ::zip* archive_ = nullptr;
    std::vector<ZipEntry> entries_;
};

// A new archive written to path (replacing whatever is there) when close() succeeds.
// libzip reads the source files only at close(), so they must stay in place until then.
class ZipWriter {
public:
    ZipWriter() = default;
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    ZipStatus create(const std::filesystem::path& path);
    // Adds a file of the disk under BareName(memberName), replacing a member of that name.
    ZipStatus addFile(std::string_view memberName, const std::filesystem::path& source);
    // Copies member index of another open archive under its bare name (data copied unchanged).
    ZipStatus addFromArchive(const ZipReader& from, std::uint64_t index);
    // Writes the archive (libzip writes a temporary file and renames it to path). Without this,
    // or when it fails, the file at path is left as it was.
    ZipStatus close();

private:
    ZipStatus lastError();
    ::zip* archive_ = nullptr;
    std::filesystem::path path_;
};

} // namespace sk
