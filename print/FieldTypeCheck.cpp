/*
 * Reads the field table row by row and returns a message naming the first field whose type name is
 * neither a known type nor the blank type's name.
 */
#include "print/FieldTypeCheck.h"

#include "model/FieldRecordLayout.h"
#include "model/FieldTypes.h"
#include "platform/dbase/DbfTable.h"

namespace sk {

std::optional<std::string> findUnknownFieldType(const std::filesystem::path& table)
{
    dbf::DbfTable t;
    // A table that cannot be opened gives nullopt, the same result as a table whose types are all
    // known.
    if (!t.open(table).ok())
        return std::nullopt;
    for (bool more = t.first(); more; more = t.next()) {
        const std::string name = t.text(ColFieldType);
        if (fieldTypeFromName(name) || name == fieldTypeName(FieldType::Blank))
            continue;
        return "field " + std::to_string(t.integer(ColFieldNum)) + " has the unknown type \"" + name + "\"";
    }
    return std::nullopt;
}

} // namespace sk
