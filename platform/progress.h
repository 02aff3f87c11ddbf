// Progress of long work (a load, a save; later printing and replace-all): the work says how far it
// has come, whoever shows it to the user listens, and the user's wish to stop comes back as the
// answer. The work calls reportProgress() as it goes; a ProgressScope installs a listener for the
// duration of the work (the innermost one hears). Without one nothing is shown and nothing stops.
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

namespace platform {

// What the listener answers: go on, or stop as soon as the work can.
enum class ProgressAnswer : std::uint8_t { Continue, Cancel };

// `done` of `total` units (bytes, pages, matches); total 0 when unknown.
using ProgressCallback = std::function<ProgressAnswer(std::int64_t done, std::int64_t total)>;

// Called by the work; Cancel once the user asked to stop.
ProgressAnswer reportProgress(std::int64_t done, std::int64_t total);

class ProgressScope {
public:
    explicit ProgressScope(ProgressCallback listener);
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    friend ProgressAnswer reportProgress(std::int64_t done, std::int64_t total);
    ProgressCallback m_listener;
    ProgressScope* m_outer;
};

// While long work runs the event loop so that windows keep painting, the user's input goes nowhere:
// no other command starts and no window closes under the work. Escape is taken as the wish to
// stop, which cancelRequested() then tells.
class InputHold : public QObject {
public:
    InputHold();
    ~InputHold() override;
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

    bool cancelRequested() const { return m_cancel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_cancel = false;
};

} // namespace platform
