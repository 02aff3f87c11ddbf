#include "tests/e2e/e2e_support.h"

#include <QComboBox>

namespace e2e {

void chooseRow(platform::Window& w, const char* use, int row) {
    auto* combo = qobject_cast<QComboBox*>(widgetOf(w, use));
    ASSERT_NE(combo, nullptr) << use;
    combo->setCurrentIndex(row - 1);
    emit combo->activated(row - 1);
}

} // namespace e2e
