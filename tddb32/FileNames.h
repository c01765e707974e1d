#pragma once
// File names as the user's tables spell them: on Linux names differ by case, so a name the
// library knows ("LEDGRAS.DBF") finds the file on disk whatever its case ("ledgras.dbf").
#include <filesystem>
#include <string_view>

namespace sk::tddb {

// The file of `dir` named `name`: that spelling when it exists, else a file whose name differs
// only in case, else dir/name itself (so a message still names what was looked for).
std::filesystem::path fileAnyCase(const std::filesystem::path& dir, std::string_view name);

} // namespace sk::tddb
