// The runtime's current printer: the system's default printer, or a PDF printer when none is
// installed, whose documents go to "<job name>.pdf" in the user's documents folder. A print job
// (PrintJob) names its document, picks its output file and hands out the painter for its pages.
#pragma once

#include <QPainter>

#include <string>
#include <string_view>

class QPrinter;

namespace platform {

QPrinter& currentPrinter();
// Makes the current printer the PDF printer, as when no printer is installed.
void usePdfPrinter();
// The current printer's device name: an installed printer's name, or for the PDF printer its
// print-to-file name (empty when its documents go to the documents folder).
std::string printerDeviceName();
// Chooses an installed printer by name (false when there is none of that name); on the PDF printer
// the name is its print-to-file name.
bool setPrinterDeviceName(std::string_view name);

// The print-to-file name: the file a job goes to instead of the printer's own place. Set by the
// program or by the printer dialog; empty when none.
std::string printToFileName();
void setPrintToFileName(std::string_view name);

// The file a PDF printer writes for a job, in `folder`: the job name made one safe file name
// ("/" and control characters replaced, cut to the file-name limit on a character boundary), and
// when that file exists already " (2)", " (3)" ... before ".pdf". The file is created (empty) so
// that no other job takes the name; empty with `error` set when none could be made.
std::string reservePdfFile(const std::string& folder, std::string_view jobName, int& error);

// One print job on the current printer. Starting it names the document (the PDF's title), picks
// its output (the print-to-file name, else for the PDF printer a new file in the documents folder)
// and begins a painter whose origin is the paper's top-left corner. A job that is not finished is
// abandoned: its output file is removed, so a failure never leaves half a document behind.
class PrintJob {
public:
    explicit PrintJob(std::string_view jobName);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // 0 when the job started, else the system's error number (EIO when none is known).
    int error() const { return m_error; }
    QPainter& painter() { return m_painter; }
    // Ends the current page and starts the next one; false when the printer refused.
    bool newPage();
    // Ends the document: 0, or the error number when it could not be completed.
    int finish();
    // The file the job writes; empty when it goes to a printer.
    const std::string& outputFile() const { return m_outputFile; }

private:
    void abandon();

    QPainter m_painter;
    std::string m_outputFile;
    bool m_ownsFile = false; // the job made the output file and removes it when abandoned
    bool m_wasFullPage = false;
    bool m_active = false;
    int m_error = 0;
};

} // namespace platform
