/*
 * Wraps libzip behind ZipStatus results: every failure, whether a libzip code, an errno or a check
 * made here, becomes a ZipError with readable text. ZipReader opens an archive read-only with
 * consistency checks, lists its entries once, and streams members through streamMember into a file
 * or a string. ZipWriter gathers members from disk files or from an open ZipReader, each under its
 * BareName. libzip reads those sources and writes the archive only in close().
 */
#include "platform/zip/ZipArchive.h"

#include <zip.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace sk {

namespace {

constexpr zip_uint32_t kDeflateLevel = 6;

std::string zipErrorText(int zipCode, int systemCode)
{
    zip_error_t e;
    zip_error_init(&e);
    zip_error_set(&e, zipCode, systemCode);
    // The text is copied into a std::string before zip_error_fini releases the error's storage.
    std::string text = zip_error_strerror(&e);
    zip_error_fini(&e);
    return text;
}

ZipStatus statusOf(zip_error_t* e)
{
    return ZipStatus::fromZipCode(zip_error_code_zip(e), zip_error_code_system(e));
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using ZipFilePtr = std::unique_ptr<zip_file_t, ZipFileCloser>;

// Streams member index through sink(data, size); sink returns false to stop with a write error.
template <typename Sink> ZipStatus streamMember(zip_t* archive, std::uint64_t index, Sink&& sink)
{
    ZipFilePtr file(zip_fopen_index(archive, index, 0));
    if (!file)
        return statusOf(zip_get_error(archive));
    // One 64 KiB buffer is reused for every read, and zip_fread returns 0 at the end of the
    // member.
    std::array<char, 64 * 1024> buffer;
    for (;;) {
        const zip_int64_t n = zip_fread(file.get(), buffer.data(), buffer.size());
        if (n < 0)
            return statusOf(zip_file_get_error(file.get()));
        if (n == 0)
            break;
        // A sink that refuses stops the loop at once, and the rest of the member is not read.
        if (!sink(buffer.data(), static_cast<std::size_t>(n)))
            return ZipStatus::failure(ZipError::Write, "cannot write extracted data", errno);
    }
    // libzip checks the CRC when the end of the data is read; a bad CRC shows up above as a
    // read error, and here for members whose last read came out exact.
    const int rc = zip_fclose(file.release());
    if (rc != 0)
        return ZipStatus::fromZipCode(rc);
    return {};
}

} // namespace

ZipError ErrorFromZipCode(int zipCode)
{
    switch (zipCode) {
    case ZIP_ER_OK:
        return ZipError::None;
    case ZIP_ER_NOZIP:
        return ZipError::NotAnArchive;
    case ZIP_ER_NOENT:
        return ZipError::NoSuchFile;
    case ZIP_ER_OPEN:
        return ZipError::CannotOpen;
    case ZIP_ER_READ:
        return ZipError::Read;
    case ZIP_ER_SEEK:
        return ZipError::Seek;
    case ZIP_ER_TELL:
        return ZipError::Tell;
    case ZIP_ER_EOF:
        return ZipError::PrematureEnd;
    case ZIP_ER_INCONS:
        return ZipError::Inconsistent;
    case ZIP_ER_CRC:
        return ZipError::Crc;
    case ZIP_ER_COMPNOTSUPP:
        return ZipError::CompressionNotSupported;
    case ZIP_ER_ENCRNOTSUPP:
        return ZipError::EncryptionNotSupported;
    case ZIP_ER_NOPASSWD:
        return ZipError::PasswordRequired;
    case ZIP_ER_WRONGPASSWD:
        return ZipError::WrongPassword;
    case ZIP_ER_ZLIB:
        return ZipError::Zlib;
    case ZIP_ER_COMPRESSED_DATA:
        return ZipError::CompressedDataInvalid;
    case ZIP_ER_MULTIDISK:
        return ZipError::MultiDisk;
    case ZIP_ER_MEMORY:
        return ZipError::OutOfMemory;
    case ZIP_ER_WRITE:
        return ZipError::Write;
    case ZIP_ER_TMPOPEN:
        return ZipError::TempFile;
    case ZIP_ER_RENAME:
        return ZipError::Rename;
    case ZIP_ER_CLOSE:
        return ZipError::Close;
    case ZIP_ER_REMOVE:
        return ZipError::Remove;
    case ZIP_ER_OPNOTSUPP:
        return ZipError::NotSupported;
    // Conditions our calls cannot provoke except by a fault of our own: an invalid argument,
    // an existing file with exclusive creation, a closed, changed, deleted or read-only
    // archive, a resource in use, a cancelled operation, libzip's internal error.
    default:
        return ZipError::Internal;
    }
}

ZipStatus ZipStatus::fromZipCode(int zipCode, int systemCode)
{
    ZipStatus s;
    s.error = ErrorFromZipCode(zipCode);
    s.zipCode = zipCode;
    s.systemCode = systemCode;
    // Text is set only for failures, so a ZIP_ER_OK status has empty text.
    if (!s.ok())
        s.text = zipErrorText(zipCode, systemCode);
    return s;
}

ZipStatus ZipStatus::failure(ZipError error, std::string text, int systemCode)
{
    ZipStatus s;
    s.error = error;
    s.systemCode = systemCode;
    s.text = std::move(text);
    // The system's message follows the caller's text after ": ", for example "cannot flush x: "
    // followed by strerror's text for the errno.
    if (systemCode != 0)
        s.text += ": " + std::string(std::strerror(systemCode));
    return s;
}

std::string BareName(std::string_view memberName)
{
    // A trailing separator leaves nothing after the cut, so a directory entry such as "dir/"
    // becomes empty.
    const auto cut = memberName.find_last_of("/\\");
    std::string_view bare = cut == std::string_view::npos ? memberName : memberName.substr(cut + 1);
    // A drive prefix without a separator ("C:x").
    if (bare.size() >= 2 && bare[1] == ':' && std::isalpha(static_cast<unsigned char>(bare[0])))
        bare.remove_prefix(2);
    if (bare.empty() || bare == "." || bare == "..")
        return {};
    return std::string(bare);
}

bool MatchesPattern(std::string_view name, std::string_view pattern)
{
    // Iterative glob with one backtracking point for the last "*".
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    // For "tab12.db1" against "tab*.db?": after "tab" the star is recorded with n = 3. The
    // characters '1' and '2' each fail against '.', and each failure restarts one name character
    // later. At n = 5 the '.' matches, then "db" and '?' take the rest.
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "abc" matches "abc*"; an empty pattern matches only
    // an empty name.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// ---- ZipReader --------------------------------------------------------------------------------

ZipReader::~ZipReader()
{
    close();
}

ZipReader::ZipReader(ZipReader&& other) noexcept
    : archive_(other.archive_)
    , entries_(std::move(other.entries_))
{
    // Clearing the other reader's handle keeps its destructor from discarding the archive now
    // owned here.
    other.archive_ = nullptr;
}

ZipReader& ZipReader::operator=(ZipReader&& other) noexcept
{
    if (this != &other) {
        // The current archive is released before taking over the other one's.
        close();
        archive_ = other.archive_;
        entries_ = std::move(other.entries_);
        other.archive_ = nullptr;
    }
    return *this;
}

void ZipReader::close()
{
    // zip_discard frees the archive without writing anything back.
    if (archive_)
        zip_discard(archive_);
    archive_ = nullptr;
    entries_.clear();
}

ZipStatus ZipReader::open(const fs::path& path)
{
    // Opening again first releases any archive already open, so a failed open leaves the reader
    // closed.
    close();
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (!fs::exists(status))
        return ZipStatus::fromZipCode(ZIP_ER_NOENT);
    // Any existing path that is not a regular file, whether a directory or otherwise, reports
    // CannotOpen with EISDIR.
    if (!fs::is_regular_file(status))
        return ZipStatus::fromZipCode(ZIP_ER_OPEN, EISDIR);
    // libzip takes an empty file for an empty archive; for us it is no archive at all.
    if (fs::file_size(path, ec) == 0 && !ec)
        return ZipStatus::fromZipCode(ZIP_ER_NOZIP);

    int code = 0;
    archive_ = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive_)
        return ZipStatus::fromZipCode(code, code == ZIP_ER_OPEN || code == ZIP_ER_READ ? errno : 0);

    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // Names are taken as raw bytes; a failing entry closes the reader, so no half-filled list
        // remains.
        if (zip_stat_index(archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &st) != 0) {
            ZipStatus s = statusOf(zip_get_error(archive_));
            close();
            return s;
        }
        ZipEntry e;
        // index equals the entry's position in entries_, which addFromArchive relies on when it
        // looks entries up by index.
        e.index = static_cast<std::uint64_t>(i);
        e.name = (st.valid & ZIP_STAT_NAME) && st.name ? st.name : "";
        e.bareName = BareName(e.name);
        e.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        e.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        entries_.push_back(std::move(e));
    }
    return {};
}

ZipStatus ZipReader::extract(std::uint64_t index, const fs::path& file, std::uint64_t limit) const
{
    if (!archive_)
        return ZipStatus::fromZipCode(ZIP_ER_INVAL);
    ZipStatus result;
    {
        // The stream lives in this block, so it is closed before a failed file is removed below.
        FilePtr out(std::fopen(file.c_str(), "wb"));
        if (!out)
            return ZipStatus::failure(ZipError::CannotOpen, "cannot create " + file.string(), errno);
        std::uint64_t written = 0;
        bool tooLong = false;
        result = streamMember(archive_, index, [&](const char* data, std::size_t size) {
            // written is counted before the write, so the chunk that crosses limit is never
            // written: with limit 100, a first chunk of 200 bytes stops the extraction with
            // nothing written.
            written += size;
            if (written > limit) {
                tooLong = true;
                return false;
            }
            return std::fwrite(data, 1, size, out.get()) == size;
        });
        // tooLong replaces the Write failure that streamMember reports for the refusing sink.
        if (tooLong)
            result = ZipStatus::failure(ZipError::Inconsistent,
                file.filename().string() + " holds more data than the archive declares");
        // fflush and ferror catch buffered data that fwrite accepted but the system refused.
        if (result.ok() && (std::fflush(out.get()) != 0 || std::ferror(out.get())))
            result = ZipStatus::failure(ZipError::Write, "cannot write " + file.string(), errno);
        // release() hands the stream to fclose so its result is checked and the deleter does not
        // close it again.
        if (result.ok() && std::fclose(out.release()) != 0)
            result = ZipStatus::failure(ZipError::Write, "cannot write " + file.string(), errno);
    }
    if (!result.ok()) {
        std::error_code ec;
        fs::remove(file, ec);
    }
    return result;
}

ZipStatus ZipReader::read(std::uint64_t index, std::string& data) const
{
    data.clear();
    if (!archive_)
        return ZipStatus::fromZipCode(ZIP_ER_INVAL);
    // On failure, data keeps whatever was read before the error.
    return streamMember(archive_, index, [&](const char* bytes, std::size_t size) {
        data.append(bytes, size);
        return true;
    });
}

// ---- ZipWriter --------------------------------------------------------------------------------

ZipWriter::~ZipWriter()
{
    // An archive that was never closed is discarded, so nothing is written to its path.
    if (archive_)
        zip_discard(archive_);
}

ZipStatus ZipWriter::lastError()
{
    return statusOf(zip_get_error(archive_));
}

ZipStatus ZipWriter::create(const fs::path& path)
{
    if (archive_) {
        zip_discard(archive_);
        archive_ = nullptr;
    }
    path_ = path;
    int code = 0;
    // ZIP_TRUNCATE starts from an empty archive even when path already holds one.
    archive_ = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive_)
        return ZipStatus::fromZipCode(code, errno);
    return {};
}

ZipStatus ZipWriter::addFile(std::string_view memberName, const fs::path& source)
{
    if (!archive_)
        return ZipStatus::fromZipCode(ZIP_ER_INVAL);
    const std::string bare = BareName(memberName);
    if (bare.empty())
        return ZipStatus::fromZipCode(ZIP_ER_INVAL);
    std::error_code ec;
    // Checked here because libzip reads the source only at close(); a non-regular file that exists
    // gives CannotOpen, and a missing one gives NoSuchFile.
    if (!fs::is_regular_file(source, ec))
        return ZipStatus::fromZipCode(fs::exists(source, ec) ? ZIP_ER_OPEN : ZIP_ER_NOENT);
    zip_source_t* src = zip_source_file(archive_, source.c_str(), 0, -1);
    if (!src)
        return lastError();
    const zip_int64_t index = zip_file_add(archive_, bare.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_GUESS);
    if (index < 0) {
        // libzip takes ownership of the source only when zip_file_add succeeds, so it is freed
        // here.
        zip_source_free(src);
        return lastError();
    }
    // libzip deflates at level 9 unless told otherwise; zlib's usual level 6 writes a template
    // in about a third of the time for a few percent more bytes.
    if (zip_set_file_compression(archive_, zip_uint64_t(index), ZIP_CM_DEFLATE, kDeflateLevel) != 0)
        return lastError();
    return {};
}

ZipStatus ZipWriter::addFromArchive(const ZipReader& from, std::uint64_t index)
{
    if (!archive_ || !from.isOpen())
        return ZipStatus::fromZipCode(ZIP_ER_INVAL);
    // Entry positions equal libzip indexes (see open), so the bare name is looked up directly; an
    // index out of range or a directory entry is rejected.
    const std::string bare = index < from.entries().size() ? from.entries()[index].bareName : std::string();
    if (bare.empty())
        return ZipStatus::fromZipCode(ZIP_ER_INVAL);
    // The source reads from the other reader's archive, so that reader must stay open until this
    // writer's close().
    zip_source_t* src = zip_source_zip(archive_, from.handle(), index, 0, 0, -1);
    if (!src)
        return lastError();
    // Because of ZIP_FL_OVERWRITE, when two copied members share a bare name, the one added last
    // replaces the earlier one.
    if (zip_file_add(archive_, bare.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_GUESS) < 0) {
        zip_source_free(src);
        return lastError();
    }
    return {};
}

ZipStatus ZipWriter::close()
{
    if (!archive_)
        return ZipStatus::fromZipCode(ZIP_ER_INVAL);
    if (zip_close(archive_) != 0) {
        ZipStatus s = lastError();
        // On failure the archive is discarded and the writer left closed, with path_ as it was.
        zip_discard(archive_);
        archive_ = nullptr;
        return s;
    }
    archive_ = nullptr;
    // libzip writes nothing for an archive without members.
    std::error_code ec;
    // A successful zip_close that produced no file is reported as a Write failure, so callers
    // never take it as an archive on disk.
    if (!fs::exists(path_, ec))
        return ZipStatus::failure(ZipError::Write, "no archive written (no members)");
    return {};
}

} // namespace sk
