#include "richtext/document_files.h"

#include "platform/error_manager.h"

#include <QCursor>
#include <QGuiApplication>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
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
    m_stamp = FileStamp::ofDescriptor(fd);
    return 0;
}

int InputFile::skip(int count) {
    if (::lseek(m_fd, off_t(count), SEEK_CUR) < 0) return lastError();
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

namespace {

// A test's stand-in for the free space of a disk; negative: the disk's own.
std::int64_t g_spaceLeft = -1;

// Takes `bytes` of the space a test left; false (nothing taken) when there is not that much.
bool takeSpace(std::int64_t bytes) {
    if (g_spaceLeft < 0) return true;
    if (bytes > g_spaceLeft) return false;
    g_spaceLeft -= bytes;
    return true;
}

constexpr const char* kTemporaryMark = ".~scrivlet-";
constexpr std::size_t kTemporaryLetters = 6;
// Long names are cut in the temporary name so that it stays within a file name's length.
constexpr std::size_t kTemporaryBaseBytes = 200;

int writeAllAt(int fd, const char* data, std::size_t size, off_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, data + done, size - done, offset + off_t(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return lastError();
        }
        done += std::size_t(n);
    }
    return 0;
}

// Removes the temporary files of `target` that a process no longer running left behind (killed in
// the middle of a save). Those of a live process, or of other files, stay.
void removeStaleTemporaries(const std::string& target) {
    const std::string prefix = ReplacingFileWriter::temporaryPrefix(target);
    DIR* dir = ::opendir(directoryOf(target).c_str());
    if (!dir) return;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string_view rest = name.substr(prefix.size());
        const std::size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string_view::npos || rest.size() != dash + 1 + kTemporaryLetters)
            continue;
        long long pid = 0;
        bool digits = dash <= 9;
        for (std::size_t i = 0; digits && i < dash; ++i) {
            if (rest[i] < '0' || rest[i] > '9') digits = false;
            pid = pid * 10 + (rest[i] - '0');
        }
        if (!digits || pid <= 0 || pid == self) continue;
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace

void ReplacingFileWriter::limitSpaceForTesting(std::int64_t bytes) {
    g_spaceLeft = bytes;
}

std::string ReplacingFileWriter::temporaryPrefix(const std::string& name) {
    return "." + baseNameOf(name).substr(0, kTemporaryBaseBytes) + kTemporaryMark;
}

ReplacingFileWriter::~ReplacingFileWriter() {
    discard();
}

void ReplacingFileWriter::discard() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_inPlace = false;
    m_pending.clear();
    m_pending.shrink_to_fit();
    if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
    m_temporary.clear();
}

int ReplacingFileWriter::open(const std::string& name) {
    discard();
    m_stamp = {};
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
        // Replacing one of its names would split it into two files: every name keeps the new text.
        if (st.st_nlink > 1) return openInPlace();
    } else if (errno != ENOENT) {
        return lastError();
    }
    removeStaleTemporaries(m_target);
    std::string pattern = directoryOf(m_target) + "/" + temporaryPrefix(m_target) +
                          std::to_string(::getpid()) + "-" + std::string(kTemporaryLetters, 'X');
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
    // The owner stays as it was where the process may keep it so (it may not give a file away).
    if (exists) {
        const int kept = ::fchown(fd, st.st_uid, st.st_gid);
        (void)kept;
    }
    return 0;
}

int ReplacingFileWriter::openInPlace() {
    // Not truncated: the old bytes stay until the new ones are sure to fit.
    const int fd = ::open(m_target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return lastError();
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = lastError();
        ::close(fd);
        return error;
    }
    m_fd = fd;
    m_oldSize = st.st_size;
    m_inPlace = true;
    return 0;
}

int ReplacingFileWriter::write(const char* data, int size) {
    if (m_fd < 0) return EBADF;
    if (size <= 0) return 0;
    if (m_inPlace) {
        m_pending.append(data, std::size_t(size));
        return 0;
    }
    if (!takeSpace(size)) return ENOSPC;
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

int ReplacingFileWriter::commitInPlace() {
    const auto newSize = std::int64_t(m_pending.size());
    const std::int64_t oldSize = m_oldSize;
    // Everything that can run out of room happens before the first old byte is touched; a
    // failure up to there gives the file back its old length and nothing else changed.
    const auto undo = [&](int error) {
        const int cut = ::ftruncate(m_fd, off_t(oldSize));
        (void)cut;
        return error;
    };
    if (newSize > oldSize) {
        if (!takeSpace(newSize - oldSize)) return ENOSPC;
        const int reserved = ::posix_fallocate(m_fd, 0, off_t(newSize));
        // Where the file system cannot reserve, writing the new end first takes the room instead.
        if (reserved != 0 && reserved != EOPNOTSUPP && reserved != ENOSYS && reserved != EINVAL)
            return undo(reserved);
        if (const int error =
                writeAllAt(m_fd, m_pending.data() + oldSize, std::size_t(newSize - oldSize), off_t(oldSize)))
            return undo(error);
        if (::fdatasync(m_fd) != 0) return undo(lastError());
    }
    if (const int error = writeAllAt(m_fd, m_pending.data(), std::size_t(std::min(oldSize, newSize)), 0))
        return error;
    if (newSize < oldSize && ::ftruncate(m_fd, off_t(newSize)) != 0) return lastError();
    return 0;
}

int ReplacingFileWriter::commit() {
    if (m_fd < 0) return EBADF;
    if (m_inPlace) {
        if (const int error = commitInPlace()) {
            discard();
            return error;
        }
    }
    if (::fsync(m_fd) != 0) {
        const int error = lastError();
        discard();
        return error;
    }
    if (m_inPlace) m_stamp = FileStamp::ofDescriptor(m_fd);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        const int error = lastError();
        discard();
        return error;
    }
    if (m_inPlace) {
        discard();
        return 0;
    }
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
    m_stamp = FileStamp::of(m_target);
    return 0;
}

// ---- stamps -------------------------------------------------------------------------------------

namespace {

FileStamp stampOf(const struct stat& st) {
    FileStamp stamp;
    stamp.known = true;
    stamp.device = std::uint64_t(st.st_dev);
    stamp.inode = std::uint64_t(st.st_ino);
    stamp.size = std::int64_t(st.st_size);
    stamp.modifiedSeconds = std::int64_t(st.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = std::int64_t(st.st_mtim.tv_nsec);
    return stamp;
}

} // namespace

FileStamp FileStamp::of(const std::string& name) {
    struct stat st {};
    // A folder or device in the file's place is no file that anybody's text could be lost from.
    if (name.empty() || ::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return stampOf(st);
}

FileStamp FileStamp::ofDescriptor(int fd) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) return {};
    return stampOf(st);
}

// ---- byte-order marks ---------------------------------------------------------------------------

TextEncoding detectByteOrderMark(const char* head, std::size_t length, std::size_t* markLength) {
    *markLength = 0;
    for (TextEncoding encoding : {TextEncoding::Utf8Mark, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
        const std::string_view mark = byteOrderMark(encoding);
        if (head && length >= mark.size() && std::string_view(head, mark.size()) == mark) {
            *markLength = mark.size();
            return encoding;
        }
    }
    return TextEncoding::Plain;
}

std::string_view byteOrderMark(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8Mark:
        return {"\xEF\xBB\xBF", 3};
    case TextEncoding::Utf16LE:
        return {"\xFF\xFE", 2};
    case TextEncoding::Utf16BE:
        return {"\xFE\xFF", 2};
    case TextEncoding::Plain:
        break;
    }
    return {};
}

void Utf16Swapper::swapPairs(char* data, std::size_t size) {
    for (std::size_t i = 0; i + 1 < size; i += 2)
        std::swap(data[i], data[i + 1]);
}

std::string Utf16Swapper::swap(std::string_view data) {
    std::string out;
    out.reserve(data.size() + 1);
    if (m_hasCarry) out.push_back(m_carry);
    out.append(data);
    m_hasCarry = out.size() % 2 != 0;
    if (m_hasCarry) {
        m_carry = out.back();
        out.pop_back();
    }
    swapPairs(out.data(), out.size());
    return out;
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
