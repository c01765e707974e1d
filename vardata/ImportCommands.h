#pragma once
// The forms an import value can take besides field data: embedded commands (":NAME:argument"),
// "||", "##n##", "@@n@@" and "??...??".
#include <optional>
#include <string>
#include <string_view>

namespace sk {

enum class ValueForm {
    FieldData,
    Command, // a known embedded command (see command)
    UnknownCommand,
    PageBreak, // "||"
    LabelCount, // "##n##"
    PageCopies, // "@@n@@"
    Comment // "??...??"
};

enum class ImportCommand {
    Dupes, // DUPES, LDUPES
    Copies,
    IncDupes,
    IncStep,
    Template,
    Overlay, // OVERLAY, HEADER
    Comment, // ????
    Form,
    Data,
    Partial,
    SkipLine
};

struct ClassifiedValue {
    ValueForm form = ValueForm::FieldData;
    ImportCommand command = ImportCommand::Comment;
    std::string argument; // command argument or the text between "##"/"@@", trimmed
};

ClassifiedValue classifyValue(std::string_view value);

// Blanks at both ends removed.
std::string_view trimBlanks(std::string_view text);

// A whole decimal number (optional sign) after trimming; nothing otherwise.
std::optional<long> parseImportNumber(std::string_view text);

// "field:value" or a bare value of INCDUPES, INCSTEP and DATA.
struct FieldArgument {
    int field = 0; // 0: every field
    std::string value;
};
FieldArgument splitFieldArgument(std::string_view argument);

} // namespace sk
