// What all rich-text controls of the process share: the engine, loaded once (with the version it
// behaves as), the clipboard formats registered once in a fixed order, and the selection-bar
// cursor. The one-time work is guarded by words swapped atomically, so a second thread that comes
// while the first is busy yields until the work is done.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

class QCursor;

namespace richtext {

// A one-time-initialisation word: 0 not done, -1 in progress, 1 done.
class OnceWord {
public:
    // Runs `work` once per process; callers that come meanwhile call `yield` until it is done.
    void run(const std::function<void()>& work, void (*yield)());
    bool done() const { return m_word.load() == 1; }
    void resetForTesting() { m_word.store(0); }

private:
    std::atomic<int> m_word{0};
};

inline constexpr const char* kEngineClassName = "RichEdit20A";
inline constexpr const char* kEngineLoadFailure = "RichEdit DLL can't be loaded";

// Loads the engine once per process. When it cannot be loaded the program stops with
// kEngineLoadFailure (tests can replace the stop); returns whether the engine is loaded.
bool ensureEngineLoaded();
// 512 (engine 2.0) or 768 (engine 3.0); 0 before a successful load.
int engineVersion();

// The stop taken when the engine cannot be loaded; the default tells the user and ends the
// process. Returns the previous one (tests put it back).
using FatalStop = std::function<void(const std::string& message)>;
FatalStop setFatalStopForTesting(FatalStop stop);
// Forgets the one-time work so a test can load again (with another engine file or a failure).
void resetProcessStateForTesting();

// The clipboard formats, in their registration order.
enum class HostFormat : int { Rtf = 0, RtfNoObjects = 1, RichEdit = 2, EmbeddedObject = 3, LinkSource = 4 };
inline constexpr int kHostFormatCount = 5;
// Registers the five formats once per process, in order (the first cut, copy, paste or paste query).
void ensureClipboardFormats();
// A format's number; 0 before registration.
std::uint32_t hostClipboardFormat(HostFormat format);

// The cursor shown over the selection bar (the left strip of the text), made once.
const QCursor& selectionBarCursor();

} // namespace richtext
