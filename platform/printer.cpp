#include "platform/printer.h"

#include "base/utf8.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// Set when the printer is the PDF printer: with no printer installed, or when asked for.
bool g_pdfPrinter = false;

// The longest file name the file systems we write to take, in bytes.
constexpr std::size_t kFileNameLimit = 255;
// Enough numbered names for any folder a person keeps; past them the name counts as taken.
constexpr int kMaxNumberedNames = 10000;

QString documentsFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

// A job name as a document title: control characters (line breaks, tabs) become blanks.
QString titleOf(std::string_view jobName) {
    QString title = QString::fromUtf8(jobName.data(), qsizetype(jobName.size()));
    for (QChar& c : title)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char(' ');
    return title;
}

// A job name as one file name without its extension: no separator, no control character, not
// hidden, never "." or "..".
std::string fileStemOf(std::string_view jobName) {
    QString stem = titleOf(jobName);
    stem.replace(QLatin1Char('/'), QLatin1Char('_'));
    stem = stem.trimmed();
    while (stem.startsWith(QLatin1Char('.')))
        stem.remove(0, 1);
    stem = stem.trimmed();
    if (stem.isEmpty()) stem = QStringLiteral("print");
    return stem.toStdString();
}

std::string numberedName(std::string stem, int number) {
    const std::string suffix = (number > 1 ? " (" + std::to_string(number) + ")" : std::string()) + ".pdf";
    base::utf8Truncate(stem, kFileNameLimit - suffix.size());
    return stem + suffix;
}

} // namespace

QPrinter& currentPrinter() {
    static QPrinter* printer = [] {
        auto* p = new QPrinter(QPrinter::HighResolution);
        if (QPrinterInfo::availablePrinters().isEmpty()) {
            p->setOutputFormat(QPrinter::PdfFormat);
            g_pdfPrinter = true;
        }
        return p;
    }();
    return *printer;
}

void usePdfPrinter() {
    QPrinter& printer = currentPrinter();
    printer.setOutputFileName(QString());
    printer.setOutputFormat(QPrinter::PdfFormat);
    g_pdfPrinter = true;
}

std::string printerDeviceName() {
    QPrinter& printer = currentPrinter();
    if (printer.outputFormat() == QPrinter::PdfFormat) return printToFileName();
    return printer.printerName().toStdString();
}

bool setPrinterDeviceName(std::string_view name) {
    QPrinter& printer = currentPrinter();
    const QString wanted = QString::fromUtf8(name.data(), qsizetype(name.size()));
    if (!wanted.isEmpty())
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
            if (info.printerName() == wanted) {
                printer.setOutputFileName(QString());
                printer.setOutputFormat(QPrinter::NativeFormat);
                printer.setPrinterName(wanted);
                g_pdfPrinter = false;
                return true;
            }
    if (!g_pdfPrinter) return false;
    setPrintToFileName(name);
    return true;
}

std::string printToFileName() {
    return currentPrinter().outputFileName().toStdString();
}

void setPrintToFileName(std::string_view name) {
    QPrinter& printer = currentPrinter();
    const bool pdf = printer.outputFormat() == QPrinter::PdfFormat;
    // The printer switches its format by the name's extension; the format stays what it was.
    printer.setOutputFileName(QString::fromUtf8(name.data(), qsizetype(name.size())));
    printer.setOutputFormat(pdf ? QPrinter::PdfFormat : QPrinter::NativeFormat);
}

std::string reservePdfFile(const std::string& folder, std::string_view jobName, int& error) {
    error = 0;
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) {
        error = made.value();
        return {};
    }
    const std::string stem = fileStemOf(jobName);
    for (int number = 1; number <= kMaxNumberedNames; ++number) {
        const std::string path = (std::filesystem::path(folder) / numberedName(stem, number)).string();
        // Made exclusively: an existing document is never written over, even by a job started
        // at the same moment.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST) {
            error = errno;
            return {};
        }
    }
    error = EEXIST;
    return {};
}

// ---- a print job ---------------------------------------------------------------------------------

PrintJob::PrintJob(std::string_view jobName) {
    QPrinter& printer = currentPrinter();
    const std::string toFile = printToFileName();
    if (!toFile.empty()) {
        m_outputFile = toFile;
    } else if (printer.outputFormat() == QPrinter::PdfFormat) {
        m_outputFile = reservePdfFile(documentsFolder().toStdString(), jobName, m_error);
        if (m_error) return;
        m_ownsFile = true;
    } else if (!printer.isValid()) {
        m_error = EIO; // the printer is gone
        return;
    }
    printer.setDocName(titleOf(jobName));
    if (m_ownsFile) setPrintToFileName(m_outputFile);
    m_wasFullPage = printer.fullPage();
    printer.setFullPage(true);
    errno = 0;
    if (!m_painter.begin(&printer)) {
        m_error = errno ? errno : EIO;
        abandon();
        return;
    }
    m_active = true;
}

PrintJob::~PrintJob() {
    if (m_active || m_ownsFile) abandon();
}

bool PrintJob::newPage() {
    return m_active && currentPrinter().newPage();
}

int PrintJob::finish() {
    if (!m_active) return m_error ? m_error : EIO;
    m_active = false;
    const bool ended = m_painter.end();
    QPrinter& printer = currentPrinter();
    printer.setFullPage(m_wasFullPage);
    if (m_ownsFile) setPrintToFileName({});
    if (!ended || printer.printerState() == QPrinter::Error) {
        if (!m_outputFile.empty()) ::unlink(m_outputFile.c_str());
        m_ownsFile = false;
        return EIO;
    }
    m_ownsFile = false;
    return 0;
}

void PrintJob::abandon() {
    QPrinter& printer = currentPrinter();
    if (m_active) {
        printer.abort();
        if (m_painter.isActive()) m_painter.end();
        m_active = false;
    }
    printer.setFullPage(m_wasFullPage);
    if (m_ownsFile) {
        setPrintToFileName({});
        ::unlink(m_outputFile.c_str());
        m_ownsFile = false;
    }
}

} // namespace platform
