// The runtime's current printer: the system's default printer, or a PDF printer when none is
// installed, whose document goes to "<job name>.pdf" in the user's documents folder.
#pragma once

#include <string>
#include <string_view>

class QPrinter;

namespace platform {

QPrinter& currentPrinter();
// The current printer's device name (a PDF printer answers its file's name).
std::string printerDeviceName();
// Chooses an installed printer by name; false when there is none of that name.
bool setPrinterDeviceName(std::string_view name);
// Prepares the current printer for a job: its name, and for a PDF printer its output file.
void preparePrintJob(std::string_view jobName);

} // namespace platform
