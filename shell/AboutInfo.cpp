/*
 * Builds the about box's version line, adding the automation suffix when asked, and records
 * kProgramVersion through the registry.
 */
#include "shell/AboutInfo.h"

#include "model/Filectl.h"
#include "model/Registry.h"

namespace sk {

std::string AboutVersionLine(bool automationMode)
{
    std::string line = std::string("Version ") + kProgramVersion;
    if (automationMode)
        line += kAutomationSuffix;
    return line;
}

bool RecordProgramVersion(Registry& registry)
{
    return registry.setVersion(kProgramVersion);
}

} // namespace sk
