#include "platform/printer.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace platform {

QPrinter& currentPrinter() {
    static QPrinter* printer = [] {
        auto* p = new QPrinter(QPrinter::HighResolution);
        if (QPrinterInfo::availablePrinters().isEmpty()) p->setOutputFormat(QPrinter::PdfFormat);
        return p;
    }();
    return *printer;
}

std::string printerDeviceName() {
    QPrinter& printer = currentPrinter();
    if (printer.outputFormat() == QPrinter::PdfFormat) return printer.outputFileName().toStdString();
    return printer.printerName().toStdString();
}

bool setPrinterDeviceName(std::string_view name) {
    QString wanted = QString::fromUtf8(name.data(), int(name.size()));
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        if (info.printerName() == wanted) {
            currentPrinter().setOutputFormat(QPrinter::NativeFormat);
            currentPrinter().setPrinterName(wanted);
            return true;
        }
    if (currentPrinter().outputFormat() == QPrinter::PdfFormat && !wanted.isEmpty()) {
        currentPrinter().setOutputFileName(wanted);
        return true;
    }
    return false;
}

void preparePrintJob(std::string_view jobName) {
    QPrinter& printer = currentPrinter();
    QString job = QString::fromUtf8(jobName.data(), int(jobName.size()));
    printer.setDocName(job);
    if (printer.outputFormat() != QPrinter::PdfFormat) return;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    QDir().mkpath(folder);
    // A job name is no path: keep it to one file name.
    QString file = job.isEmpty() ? QStringLiteral("print") : job;
    file.replace('/', '_');
    printer.setOutputFileName(QDir(folder).filePath(file + ".pdf"));
}

} // namespace platform
