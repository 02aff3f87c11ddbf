// The runtime's warning sound, for an action refused without a question (a key the text limit
// turns away). One call for every layer, counted so that a test can hear it: the offscreen
// platform has no speaker.
#pragma once

namespace platform {

void beep();

// How many warning sounds the process has made.
int beepCount();

} // namespace platform
