/*
 * Feeds the master serial edit dialog: when no text can be read, the edit starts at 0, and entered
 * text is checked before any write.
 */
#include "vardata/Mastedit.h"

#include "model/SerialMarker.h"

namespace sk {

std::string masterSerialEditText(const std::string& fileName)
{
    return readMasterSerialText(fileName).value_or("0");
}

MasterWrite saveMasterSerialEdit(const std::string& fileName, const std::string& text)
{
    if (!isMasterSerialText(text))
        return MasterWrite::NotASerialFile;
    return writeMasterSerialFile(fileName, text);
}

} // namespace sk
