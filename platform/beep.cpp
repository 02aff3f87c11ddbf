/*
 * Counts each warning sound atomically before making it, so a test can read the total.
 */
#include "platform/beep.h"

#include <QApplication>

#include <atomic>

namespace platform {

namespace {
std::atomic<int> beeps{0};
} // namespace

void beep() {
    beeps.fetch_add(1, std::memory_order_relaxed);
    QApplication::beep();
}

int beepCount() {
    return beeps.load(std::memory_order_relaxed);
}

} // namespace platform
