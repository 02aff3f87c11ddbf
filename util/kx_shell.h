// The shell launcher: opens a web address or document with the desktop's handler.
#pragma once

#include "util/kx_multi_select.h"

class KXShellClass : public KXMultiSelectClass {
public:
    // Writes the last error to the debug channel and shows it in a message box.
    void ReportError(std::string_view context) override;
    // Virtual slot 5. Failures are not reported.
    virtual void Open(std::string_view target);
};
