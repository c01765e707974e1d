/*
 * Builds the text of --help and --version. UsageText appends the usage one line at a time: the
 * template forms, the "##n##" count, each switch, then the print-mode exit statuses. VersionText
 * joins the program name, kProductName and kProgramVersion on one line.
 */
#include "shell/CommandLineHelp.h"

#include "model/Filectl.h"
#include "print/PrintMode.h"

#include <string>

namespace sk {

std::string UsageText()
{
    using std::to_string;
    std::string text;
    text += "Usage: kov3_32 [token ...]\n";
    text += "\n";
    text += "Without a template the designer opens the template it had open last.\n";
    text += "\n";
    text += "Print mode (prints without dialogs, then ends):\n";
    text += "  <template>             print the template with the label count of its form setup\n";
    text += "  <template>/<datafile>  print the template with <datafile> as its import data\n";
    text += "                         (a relative data file is also looked for beside the template,\n";
    text += "                         then in the program directory)\n";
    text += "  ##n##                  print n labels (n labels per record with import data)\n";
    text += "\n";
    // This follows applyToken, which leaves tokens starting with "/P" or "/p" un-upper-cased, so
    // "/pmt" matches nothing.
    text += "Switches (upper or lower case, except that /PMT must be typed in upper case):\n";
    text += "  /NL                    do not load the barcode fonts\n";
    text += "  /PMT, /D               records of import data files end at a carriage return alone\n";
    text += "  /F, /LOADCHECK         accepted for older scripts; no effect\n";
    text += "  /W                     show milliseconds per label while printing\n";
    text += "  /NORMALSPOOL           hand print jobs to the spooler the normal way\n";
    text += "  /RESPOOL               restart the spooler path every few pages (respooling)\n";
    text += "  -EMBEDDING             start as the automation server Kov3.Control\n";
    text += "                         (also /EMBEDDING; other programs start it this way)\n";
    text += "  --help                 show this text\n";
    text += "  --version              show the version\n";
    text += "\n";
    // This is the order applyToken keeps: the existing-file test comes before any switch.
    text += "A token naming an existing file is always the template, never a switch. Tokens that\n";
    text += "match nothing are ignored.\n";
    text += "\n";
    // Statuses 0 to 5 are written as literal text, while the later four are printed from the named
    // constants, so changing a constant changes only its own line.
    text += "Exit statuses of print mode (the reason goes to standard error):\n";
    text += "  0  the labels were printed\n";
    text += "  2  the template cannot be opened, or the settings cannot record it\n";
    text += "  3  there is no printer\n";
    text += "  4  the printer failed (a PDF file that cannot be written is named with the reason)\n";
    text += "  5  the import data has errors or holds no records\n";
    // The number and its text share one line and the text's second line carries its own indent,
    // since the width of the number is not fixed.
    text += "  " + to_string(kExitSerialsNotKept)
        + "  a serial number cannot be taken from its master serial file, or the template\n"
          "     cannot be saved with its advanced serials\n";
    text += "  " + to_string(kExitQueueNotEmptied) + "  the print queue did not finish the job\n";
    text += "  " + to_string(kExitWorkingSetBusy) + "  another run kept the working set of tables too long\n";
    text += "  " + to_string(kExitUnknownFieldType)
        + "  a field of the template has a type this program does not know\n";
    return text;
}

std::string VersionText()
{
    // The product name and the version stand in parentheses and after them, giving one line ending
    // in "\n".
    return "kov3_32 (" + std::string(kProductName) + ") " + kProgramVersion + "\n";
}

} // namespace sk
