#pragma once
// Before a template is printed unattended: a field row whose type name the program does not know
// (a template of a newer version, or a damaged table) would be left off every label without a
// word, so such a field is found and named first.
#include <filesystem>
#include <optional>
#include <string>

namespace sk {

// The first row of the field table `table` whose type name is not one of the field type names,
// as a text naming the field and the type; nullopt when every type is known (or the table cannot
// be read, which the run reports itself).
std::optional<std::string> findUnknownFieldType(const std::filesystem::path& table);

} // namespace sk
