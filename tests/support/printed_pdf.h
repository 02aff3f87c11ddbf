// Printing tests read what was printed back: a documents folder of their own for the PDF printer,
// and poppler's pdfinfo, pdftotext and pdftoppm on the files it wrote.
#pragma once

#include "platform/printer.h"
#include "tests/support/test_support.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <cstdlib>

namespace testsupport {

// The output of a shell command (stdout only).
inline std::string commandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

inline std::string quoted(const std::filesystem::path& path) {
    std::string q = "'";
    for (char c : path.string())
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline bool popplerInstalled() {
    return std::system("command -v pdfinfo >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1 && "
                       "command -v pdftoppm >/dev/null 2>&1") == 0;
}

// One field of pdfinfo's answer ("Pages", "Title"), as printed.
inline std::string pdfInfo(const std::filesystem::path& pdf, const std::string& field) {
    const std::string info = commandOutput("pdfinfo -enc UTF-8 " + quoted(pdf) + " 2>/dev/null");
    const std::string key = "\n" + field + ":";
    std::size_t at = ("\n" + info).find(key);
    if (at == std::string::npos) return {};
    at += key.size() - 1;
    std::size_t end = info.find('\n', at);
    std::string value = info.substr(at, end == std::string::npos ? std::string::npos : end - at);
    value.erase(0, value.find_first_not_of(' '));
    return value;
}

inline int pdfPageCount(const std::filesystem::path& pdf) {
    const std::string pages = pdfInfo(pdf, "Pages");
    return pages.empty() ? 0 : std::atoi(pages.c_str());
}

// The text of one page (1-based) as pdftotext -layout lays it out.
inline std::string pdfPageText(const std::filesystem::path& pdf, int page) {
    const std::string p = std::to_string(page);
    return commandOutput("pdftotext -enc UTF-8 -layout -f " + p + " -l " + p + " " + quoted(pdf) +
                         " - 2>/dev/null");
}

// One page (1-based) as pdftoppm draws it at `dpi`.
inline QImage pdfPageImage(const std::filesystem::path& pdf, int page, int dpi = 72) {
    const std::filesystem::path prefix = pdf.parent_path() / ("page-" + std::to_string(page));
    const std::string p = std::to_string(page);
    commandOutput("pdftoppm -r " + std::to_string(dpi) + " -png -singlefile -f " + p + " -l " + p + " " +
                  quoted(pdf) + " " + quoted(prefix));
    const std::filesystem::path png = prefix.string() + ".png";
    QImage image(QString::fromStdString(png.string()));
    std::filesystem::remove(png);
    return image;
}

// The PDFs in a folder, by name.
inline std::vector<std::string> pdfFilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".pdf") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// While it lives, the current printer is the PDF printer and the user's documents folder is a
// fresh one (named by a user-dirs file in a configuration folder of its own).
class PdfPrinterFolder {
public:
    PdfPrinterFolder() {
        m_savedConfig = std::getenv("XDG_CONFIG_HOME")
                            ? std::optional<std::string>(std::getenv("XDG_CONFIG_HOME"))
                            : std::nullopt;
        std::filesystem::create_directories(documents());
        std::filesystem::create_directories(m_root.path() / "config");
        writeFile(m_root.path() / "config" / "user-dirs.dirs",
                  "XDG_DOCUMENTS_DIR=\"" + documents().string() + "\"\n");
        ::setenv("XDG_CONFIG_HOME", (m_root.path() / "config").c_str(), 1);
        platform::usePdfPrinter();
    }
    ~PdfPrinterFolder() {
        platform::setPrintToFileName({});
        if (m_savedConfig)
            ::setenv("XDG_CONFIG_HOME", m_savedConfig->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }
    PdfPrinterFolder(const PdfPrinterFolder&) = delete;
    PdfPrinterFolder& operator=(const PdfPrinterFolder&) = delete;

    std::filesystem::path documents() const { return m_root.path() / "Documents"; }
    std::filesystem::path root() const { return m_root.path(); }
    std::vector<std::string> pdfs() const { return pdfFilesIn(documents()); }

private:
    TempDir m_root;
    std::optional<std::string> m_savedConfig;
};

} // namespace testsupport
