#include "richtext/document_files.h"

#include "platform/error_manager.h"

#include <QCursor>
#include <QGuiApplication>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace richtext {

namespace {

// The runtime's message that the system's text is appended to.
constexpr const char* kFileErrorMessage = "File System Error";

int lastError() {
    return errno != 0 ? errno : EIO;
}

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What a new file gets: read and write for everyone the process's umask lets through.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

void reportFileError(int errnoValue, const std::string& fileName) {
    platform::setSystemError(platform::kFileSystemError, kFileErrorMessage, errnoValue, fileName);
}

int bufferFullError() {
    return ENOBUFS;
}

// ---- reading ------------------------------------------------------------------------------------

InputFile::~InputFile() {
    if (m_fd >= 0) ::close(m_fd);
}

int InputFile::open(const std::string& name) {
    if (name.empty()) return ENOENT;
    // Not blocking: a pipe must not hold the program before it is even looked at.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return lastError();
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = lastError();
        ::close(fd);
        return error;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fd = fd;
    m_size = st.st_size;
    return 0;
}

int InputFile::readHead(char* buffer, int size, int* got) {
    *got = 0;
    while (true) {
        const ssize_t n = ::pread(m_fd, buffer, std::size_t(size), 0);
        if (n >= 0) {
            *got = int(n);
            return 0;
        }
        if (errno != EINTR) return lastError();
    }
}

int InputFile::read(char* buffer, int size, int* got) {
    *got = 0;
    while (true) {
        const ssize_t n = ::read(m_fd, buffer, std::size_t(size));
        if (n >= 0) {
            *got = int(n);
            return 0;
        }
        if (errno != EINTR) return lastError();
    }
}

// ---- writing ------------------------------------------------------------------------------------

ReplacingFileWriter::~ReplacingFileWriter() {
    discard();
}

void ReplacingFileWriter::discard() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_inPlace = false;
    if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
    m_temporary.clear();
}

int ReplacingFileWriter::open(const std::string& name) {
    discard();
    if (name.empty()) return ENOENT;
    // Saving through a symbolic link replaces the file it points to, not the link.
    m_target = name;
    if (char* resolved = ::realpath(name.c_str(), nullptr)) {
        m_target = resolved;
        std::free(resolved);
    }
    mode_t mode = newFileMode();
    bool exists = false;
    struct stat st {};
    if (::stat(m_target.c_str(), &st) == 0) {
        exists = true;
        if (S_ISDIR(st.st_mode)) return EISDIR;
        if (!S_ISREG(st.st_mode)) return EINVAL;
        // A file its owner protected stays protected: the rename would otherwise get round it.
        if (::faccessat(AT_FDCWD, m_target.c_str(), W_OK, AT_EACCESS) != 0) return lastError();
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return lastError();
    }
    std::string pattern = directoryOf(m_target) + "/." + baseNameOf(m_target) + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        const int error = lastError();
        // A writable file in a folder that takes no new files can only be written where it is.
        if ((error == EACCES || error == EPERM) && exists) return openInPlace();
        return error;
    }
    m_fd = fd;
    m_temporary = pattern;
    if (::fchmod(fd, mode) != 0) {
        const int error = lastError();
        discard();
        return error;
    }
    return 0;
}

int ReplacingFileWriter::openInPlace() {
    const int fd = ::open(m_target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return lastError();
    m_fd = fd;
    m_inPlace = true;
    return 0;
}

int ReplacingFileWriter::write(const char* data, int size) {
    if (m_fd < 0) return EBADF;
    std::size_t done = 0;
    while (done < std::size_t(size)) {
        const ssize_t n = ::write(m_fd, data + done, std::size_t(size) - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return lastError();
        }
        done += std::size_t(n);
    }
    return 0;
}

int ReplacingFileWriter::commit() {
    if (m_fd < 0) return EBADF;
    if (::fsync(m_fd) != 0) {
        const int error = lastError();
        discard();
        return error;
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        const int error = lastError();
        discard();
        return error;
    }
    if (m_inPlace) return 0;
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        const int error = lastError();
        discard();
        return error;
    }
    m_temporary.clear();
    // The rename itself reaches the disk with the directory.
    const int dir = ::open(directoryOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

// ---- the wait cursor ----------------------------------------------------------------------------

WaitCursor::WaitCursor() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_shown = true;
}

WaitCursor::~WaitCursor() {
    if (m_shown) QGuiApplication::restoreOverrideCursor();
}

} // namespace richtext
