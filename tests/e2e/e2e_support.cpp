/*
 * Out-of-line end-to-end helpers: choosing a drop-down row through the list's own activation
 * signal, and saving window grabs as PNG files under the build's screenshots folder.
 */
#include "tests/e2e/e2e_support.h"

#include <QComboBox>
#include <QDir>

namespace e2e {

void chooseRow(platform::Window& w, const char* use, int row) {
    auto* combo = qobject_cast<QComboBox*>(widgetOf(w, use));
    ASSERT_NE(combo, nullptr) << use;
    // Rows count from 1 here, the combo box from 0.
    combo->setCurrentIndex(row - 1);
    emit combo->activated(row - 1);
}

QString screenshotPath(const QString& name) {
    QDir dir(QStringLiteral(SCRIVLET_BUILD_DIR "/screenshots"));
    dir.mkpath(QStringLiteral("."));
    return dir.filePath(name + QStringLiteral(".png"));
}

void saveShot(platform::Window& w, const char* name) {
    QApplication::processEvents();
    EXPECT_TRUE(w.widget()->grab().save(screenshotPath(QString::fromLatin1(name)))) << name;
}

} // namespace e2e
