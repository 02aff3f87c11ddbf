// Files as documents read and write them, and how their failures are reported. Errors are errno
// values; reportFileError turns one into the runtime's error 97 with ":" and the system's text.
// Saving never puts the old file at risk: the new text goes into a temporary file beside it, which
// replaces the old one only once all of it is safely on disk, or, where that cannot be, over the old
// bytes only once the room for it is sure. Also: what a file was when last read or written (to see
// that another program changed it), and the byte-order marks of text files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace richtext {

// Sets the runtime's file error (97) for an errno value.
void reportFileError(int errnoValue, const std::string& fileName = {});

// The errno value a stream reports when the text does not fit the buffer it is written into.
int bufferFullError();

// What a file on disk was when the document last read or wrote it: which file (device and inode),
// how long, and when it was last changed. Another program that writes the file, or replaces it by
// a new one, changes at least one of them.
struct FileStamp {
    bool known = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    // The file `name` (a symbolic link followed) as it is now; unknown when there is none, or when
    // something other than a regular file is in its place.
    static FileStamp of(const std::string& name);
    static FileStamp ofDescriptor(int fd);
    bool operator==(const FileStamp&) const = default;
};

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
    const FileStamp& stamp() const { return m_stamp; }
    // Reads up to `size` bytes from the start without moving on; 0 or an errno value.
    int readHead(char* buffer, int size, int* got);
    // Reads on from the current position; *got 0 at the end. 0 or an errno value.
    int read(char* buffer, int size, int* got);
    // Moves on by `count` bytes from the current position.
    int skip(int count);

private:
    int m_fd = -1;
    std::int64_t m_size = 0;
    FileStamp m_stamp;
};

// Writes `name` anew without ever damaging the old file. open() makes a temporary file beside it
// (following a symbolic link to its target), named after the file and this process so that one
// left behind by a crash is known and removed by the next save of the same file; commit() flushes
// it and renames it over the old one, keeping the old file's permissions. Dropping the writer
// before commit() removes the temporary file and leaves the old file as it was.
//
// A file with more than one name (hard links), or a writable file in a folder where no file may be
// created, is written where it is: the new content is gathered first, commit() reserves the room it
// needs, writes the part beyond the old end, then overwrites the old bytes and sets the length. Any
// failure before the overwrite (a full disk above all) leaves the old bytes exactly as they were.
//
// An existing file that may not be written, a directory or anything but a regular file is refused
// as opening it for writing would be.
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
    // Whether open() chose to write the file where it is.
    bool inPlace() const { return m_inPlace; }
    // The file as commit() left it.
    const FileStamp& stamp() const { return m_stamp; }

    // Tests: the disk has room for only `bytes` more bytes (writes and reservations beyond fail
    // with ENOSPC, as on a full disk); a negative value lifts the limit.
    static void limitSpaceForTesting(std::int64_t bytes);
    // The start of the names of this file's temporary files ("." + file name + ".~scrivlet-");
    // the process number, "-" and six letters follow.
    static std::string temporaryPrefix(const std::string& name);

private:
    int openInPlace();
    int commitInPlace();
    void discard();

    std::string m_target;
    std::string m_temporary;
    std::string m_pending; // the new content of a file written in place
    std::int64_t m_oldSize = 0;
    int m_fd = -1;
    bool m_inPlace = false;
    FileStamp m_stamp;
};

// How a text file's characters are stored, as its byte-order mark tells.
enum class TextEncoding : std::uint8_t { Plain, Utf8Mark, Utf16LE, Utf16BE };

// The encoding announced by a byte-order mark at the start of `head` (Plain when there is none), and
// the mark's length in `*markLength`.
TextEncoding detectByteOrderMark(const char* head, std::size_t length, std::size_t* markLength);
// The mark a file in `encoding` begins with; empty for Plain.
std::string_view byteOrderMark(TextEncoding encoding);

// Turns UTF-16 between byte orders as it streams past in pieces of any length: each whole pair of
// bytes is swapped, and an odd byte waits for its partner in the next piece.
class Utf16Swapper {
public:
    // The swapped pairs of what waited and `data`; an odd byte at the end waits.
    std::string swap(std::string_view data);
    bool waiting() const { return m_hasCarry; }
    char carry() const { return m_carry; }
    void setCarry(char c) {
        m_carry = c;
        m_hasCarry = true;
    }
    void clearCarry() { m_hasCarry = false; }
    static void swapPairs(char* data, std::size_t size);

private:
    char m_carry = 0;
    bool m_hasCarry = false;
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
