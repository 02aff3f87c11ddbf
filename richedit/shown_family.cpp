/*
 * Picks the family handed to Qt for a document's face, using one process-wide, mutex-guarded
 * record of the faces already handed over. New faces are admitted freely until that record reaches
 * kMaxNamedFaces. After that only installed or substituted faces still join it, and any other face
 * is shown as a generic family.
 */
#include "richedit/shown_family.h"

#include <QFont>
#include <QFontDatabase>
#include <QSet>

#include <mutex>

namespace richedit {
namespace {

constexpr std::uint8_t kFixedPitch = 1;
constexpr std::uint8_t kFamilyRoman = 0x10;
constexpr std::uint8_t kFamilyModern = 0x30;

struct NamedFaces {
    std::mutex lock;
    QSet<QString> named;     // case-folded faces Qt has been given as named
    QSet<QString> installed; // case-folded installed families, read once the limit is reached
    bool installedRead = false;
};

NamedFaces& namedFaces() {
    static NamedFaces faces;
    return faces;
}

// Runs under the caller's lock and reads the font database on its first call only. shownFamily
// reaches it only once the named set is at the limit, so below the limit the database is never
// read.
bool installedHere(NamedFaces& faces, const QString& folded, const QString& face) {
    if (!faces.installedRead) {
        for (const QString& family : QFontDatabase::families())
            faces.installed.insert(family.toCaseFolded());
        faces.installedRead = true;
    }
    return faces.installed.contains(folded) || !QFont::substitutes(face).isEmpty();
}

} // namespace

QString genericFamily(std::uint8_t pitchAndFamily) {
    const std::uint8_t family = pitchAndFamily & 0xF0;
    // For example, 0x31 has fixed pitch in its low bits and gives monospace, 0x12 (roman family)
    // gives serif, and 0x20 gives sans-serif.
    if ((pitchAndFamily & 3) == kFixedPitch || family == kFamilyModern) return QStringLiteral("monospace");
    if (family == kFamilyRoman) return QStringLiteral("serif");
    return QStringLiteral("sans-serif");
}

QString shownFamily(const QString& face, std::uint8_t pitchAndFamily) {
    if (face.isEmpty()) return face;
    NamedFaces& faces = namedFaces();
    const QString folded = face.toCaseFolded();
    const std::lock_guard<std::mutex> guard(faces.lock);
    if (faces.named.contains(folded)) return face;
    if (std::size_t(faces.named.size()) < kMaxNamedFaces || installedHere(faces, folded, face)) {
        faces.named.insert(folded);
        return face;
    }
    return genericFamily(pitchAndFamily);
}

void forgetNamedFaces() {
    NamedFaces& faces = namedFaces();
    const std::lock_guard<std::mutex> guard(faces.lock);
    // Only the named set is cleared; the installed families stay cached once read.
    faces.named.clear();
}

} // namespace richedit
