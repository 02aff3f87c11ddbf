/*
 * Holds the state all rich-text controls of the process share, built once on first use.
 * OnceWord::run claims the work by swapping -1 into its word: the thread that swapped out 0 runs
 * it, one that found -1 yields and retries, one that found 1 puts it back and returns. The engine
 * loader and the clipboard formats each have their own word; the version, format numbers and fatal
 * stop are file-level state the accessors read.
 */
#include "richtext/process_state.h"

#include "base/clipboard_formats.h"
#include "platform/dialogs.h"
#include "richedit/engine_loader.h"

#include <QCoreApplication>
#include <QCursor>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

#include <array>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <thread>

namespace richtext {

void OnceWord::run(const std::function<void()>& work, void (*yield)()) {
    for (;;) {
        // The swap briefly writes -1 even into a finished word, which is why the done case stores
        // 1 again; a caller arriving in that moment only yields once more.
        const int old = m_word.exchange(-1);
        if (old == 1) {
            m_word.store(1);
            return;
        }
        if (old == 0) break;
        yield(); // another thread is doing the work
    }
    work();
    m_word.store(1);
}

namespace {

OnceWord engineWord;
OnceWord formatsWord;
std::atomic<int> loadedVersion{0};
std::array<std::atomic<std::uint32_t>, kHostFormatCount> formatNumbers{};

std::mutex stopMutex;
FatalStop& fatalStop() {
    static FatalStop stop;
    return stop;
}

void defaultStop(const std::string& message) {
    platform::message(message, "", platform::MessageIcon::Hand);
    std::exit(EXIT_FAILURE);
}

// The formats are numbered by the one registry of the process, which the runtime and the engine
// share, under the names it keeps.
constexpr std::array<std::string_view, kHostFormatCount> kFormatNames = {
    base::kFormatRtf, base::kFormatRtfNoObjects, base::kFormatRichEdit, base::kFormatEmbeddedObject,
    base::kFormatLinkSource};

void yieldThread() {
    std::this_thread::yield();
}

QCursor* makeSelectionBarCursor() {
    // An arrow pointing up and to the right: the mirror image of the ordinary arrow, as text
    // editors show it over the strip that selects whole lines.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPolygon arrow({QPoint(20, 0), QPoint(20, 16), QPoint(16, 12), QPoint(12, 19), QPoint(9, 18),
                          QPoint(13, 11), QPoint(7, 11)});
    // White outline around a black fill, drawn without antialiasing so each pixel is fully on or
    // off.
    painter.setPen(Qt::white);
    painter.setBrush(Qt::black);
    painter.drawPolygon(arrow);
    painter.end();
    // The hotspot is the arrow's tip at (20, 0).
    return new QCursor(pixmap, 20, 0);
}

QCursor* barCursor = nullptr;

} // namespace

bool ensureEngineLoaded() {
    engineWord.run(
        [] {
            richedit::EngineLoader& loader = richedit::EngineLoader::instance();
            if (loader.load()) {
                loadedVersion.store(loader.version());
                return;
            }
            loadedVersion.store(0);
            // The stop is copied under the lock and called outside it, so a stop that calls
            // setFatalStopForTesting does not wait on a mutex this thread holds. A stop that
            // returns leaves the version 0 and the word done, so later calls return false without
            // loading again.
            FatalStop stop;
            {
                std::lock_guard lock(stopMutex);
                stop = fatalStop();
            }
            if (stop)
                stop(kEngineLoadFailure);
            else
                defaultStop(kEngineLoadFailure);
        },
        yieldThread);
    return loadedVersion.load() != 0;
}

int engineVersion() {
    return loadedVersion.load();
}

FatalStop setFatalStopForTesting(FatalStop stop) {
    std::lock_guard lock(stopMutex);
    FatalStop previous = std::move(fatalStop());
    fatalStop() = std::move(stop);
    return previous;
}

void resetProcessStateForTesting() {
    // Only the engine's word is reset; the clipboard formats stay registered.
    engineWord.resetForTesting();
    loadedVersion.store(0);
}

void ensureClipboardFormats() {
    formatsWord.run(
        [] {
            for (int i = 0; i < kHostFormatCount; ++i)
                formatNumbers[i].store(base::registerClipboardFormat(kFormatNames[i]));
        },
        yieldThread);
}

std::uint32_t hostClipboardFormat(HostFormat format) {
    const int index = int(format);
    // An index outside 0 to kHostFormatCount - 1 gives 0, as does a format not yet registered.
    return index >= 0 && index < kHostFormatCount ? formatNumbers[index].load() : 0;
}

const QCursor& selectionBarCursor() {
    if (!barCursor) {
        barCursor = makeSelectionBarCursor();
        // Deletes the cursor when the application object goes away and clears the pointer, so a
        // later call builds a new one.
        qAddPostRoutine([] {
            delete barCursor;
            barCursor = nullptr;
        });
    }
    return *barCursor;
}

} // namespace richtext
