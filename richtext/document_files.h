// Files as documents read and write them, and how their failures are reported. Errors are errno
// values; reportFileError turns one into the runtime's error 97 with ":" and the system's text.
// Saving never puts the old file at risk: the new text goes into a temporary file beside it,
// which replaces the old one only once all of it is safely on disk.
#pragma once

#include <cstdint>
#include <string>

namespace richtext {

// Sets the runtime's file error (97) for an errno value.
void reportFileError(int errnoValue, const std::string& fileName = {});

// The errno value a stream reports when the text does not fit the buffer it is written into.
int bufferFullError();

// A document file opened for reading. Only regular files open: a directory gives EISDIR, a device
// or pipe EINVAL (reading one could block or never end).
class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // 0 or an errno value.
    int open(const std::string& name);
    std::int64_t size() const { return m_size; }
    // Reads up to `size` bytes from the start without moving on; 0 or an errno value.
    int readHead(char* buffer, int size, int* got);
    // Reads on from the current position; *got 0 at the end. 0 or an errno value.
    int read(char* buffer, int size, int* got);

private:
    int m_fd = -1;
    std::int64_t m_size = 0;
};

// Writes `name` anew without ever destroying the old file: open() makes a temporary file beside
// it (following a symbolic link to its target), commit() flushes it and renames it over the old
// one, which keeps the old file's permissions. Dropping the writer before commit() removes the
// temporary file and leaves the old file as it was. An existing file that may not be written, a
// directory or anything but a regular file is refused as opening it for writing would be. Only a
// writable file in a folder where no file may be created is written in place, as nothing else can.
class ReplacingFileWriter {
public:
    ReplacingFileWriter() = default;
    ~ReplacingFileWriter();
    ReplacingFileWriter(const ReplacingFileWriter&) = delete;
    ReplacingFileWriter& operator=(const ReplacingFileWriter&) = delete;

    // 0 or an errno value.
    int open(const std::string& name);
    int write(const char* data, int size);
    int commit();

private:
    int openInPlace();
    void discard();

    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
    bool m_inPlace = false;
};

// The wait cursor while a document streams to or from a file; the previous cursor comes back after.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_shown = false;
};

} // namespace richtext
