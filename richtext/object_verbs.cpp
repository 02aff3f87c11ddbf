#include "richtext/object_verbs.h"

#include "richtext/object_content.h"
#include "richtext/rich_text_control.h"

#include "platform/desktop_apps.h"

#include "richedit/rich_edit_engine.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace richtext {
namespace {

using namespace richedit;

constexpr std::int32_t kOk = 0;
constexpr std::int32_t kNoWindow = std::int32_t(0x80004003u);    // E_POINTER
constexpr std::int32_t kFailed = std::int32_t(0x80004005u);      // E_FAIL
constexpr std::int32_t kInvalidVerb = std::int32_t(0x80040181u); // OLEOBJ_E_INVALIDVERB
// An application writes its file in pieces; the copy is read once it has been quiet this long.
constexpr int kSettleMs = 150;

const std::vector<std::uint8_t>& bytesOf(const rtf::EmbeddedObject& object) {
    return object.isPicture ? object.picture.bytes : object.data;
}

QByteArray hashOf(const std::vector<std::uint8_t>& bytes) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    return hash.result();
}

// The class as a lookup key, or "" when it is not a MIME type (a document can hold anything there).
std::string verbClass(const ObjectInfo& info) {
    return platform::isMimeTypeName(info.objectClass) ? info.objectClass : std::string();
}

// A suffix the applications know the type by, from the MIME database, never from the document.
QString suffixFor(const std::string& mimeType) {
    const QString suffix =
        QMimeDatabase().mimeTypeForName(QString::fromStdString(mimeType)).preferredSuffix();
    for (QChar c : suffix)
        if (!c.isLetterOrNumber() && c != '.' && c != '-' && c != '_' && c != '+') return QString();
    return suffix.isEmpty() || suffix.size() > 16 ? QString() : "." + suffix;
}

// The private copies of one engine window's objects: a folder only the user can enter, removed
// with the window; each copy is read back into its object whenever its application changes it.
class ObjectCopies final : public QObject {
public:
    ObjectCopies(QWidget* window, IRichEditEngine& engine) : QObject(window), m_engine(engine) {
        m_settle.setSingleShot(true);
        m_settle.setInterval(kSettleMs);
        connect(&m_settle, &QTimer::timeout, this, [this] { readBack(); });
        connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { m_settle.start(); });
        connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_settle.start(); });
    }

    static ObjectCopies& of(QWidget* window, IRichEditEngine& engine) {
        for (QObject* child : window->children())
            if (auto* copies = dynamic_cast<ObjectCopies*>(child)) return *copies;
        return *new ObjectCopies(window, engine);
    }

    bool open(int index, const rtf::EmbeddedObject& object, const std::string& objectClass,
              const platform::DesktopApp& app) {
        if (!ensureFolder()) return false;
        Copy copy;
        copy.index = index;
        copy.objectClass = objectClass;
        copy.path = m_dir->filePath(QString("object-%1%2").arg(++m_count).arg(suffixFor(objectClass)));
        const std::vector<std::uint8_t>& bytes = bytesOf(object);
        QFile file(copy.path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const bool written = file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) ==
                             qint64(bytes.size());
        file.close();
        if (!written || !platform::desktopApps().start(app, copy.path.toStdString())) {
            QFile::remove(copy.path);
            return false;
        }
        copy.hash = hashOf(bytes);
        m_watcher.addPath(copy.path);
        m_copies.push_back(std::move(copy));
        return true;
    }

    QString folder() const { return m_dir ? m_dir->path() : QString(); }

private:
    struct Copy {
        QString path;
        QByteArray hash; // of the data the document holds for it, as last written or read
        int index = 0;   // the object's index when last seen
        std::string objectClass;
    };

    bool ensureFolder() {
        if (m_dir) return true;
        auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/scrivlet-objects-XXXXXX");
        if (!dir->isValid()) return false;
        QFile::setPermissions(dir->path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_dir = std::move(dir);
        m_watcher.addPath(m_dir->path());
        return true;
    }

    // The object a copy belongs to: the one whose data it was made from, else the one at its old
    // place when that is still of its class; -1 when it is gone.
    int locate(IRichEditOle& ole, const Copy& copy) {
        const int count = ole.getObjectCount();
        const auto holds = [&](int i) {
            rtf::EmbeddedObject object;
            return ole.getObjectData(i, object) && hashOf(bytesOf(object)) == copy.hash;
        };
        if (copy.index < count && holds(copy.index)) return copy.index;
        for (int i = 0; i < count; ++i)
            if (i != copy.index && holds(i)) return i;
        ObjectInfo info;
        if (copy.index < count && ole.getObject(copy.index, info) && info.objectClass == copy.objectClass)
            return copy.index;
        return -1;
    }

    void readBack() {
        IRichEditOle* ole = m_engine.getOleInterface();
        if (!ole) return;
        for (Copy& copy : m_copies) {
            const QFileInfo info(copy.path);
            if (!info.exists()) continue; // being replaced: the folder's change brings it back
            if (!m_watcher.files().contains(copy.path)) m_watcher.addPath(copy.path);
            if (info.size() > kMaxObjectFileBytes) continue;
            QFile file(copy.path);
            if (!file.open(QIODevice::ReadOnly)) continue;
            const QByteArray content = file.readAll();
            std::vector<std::uint8_t> bytes(content.begin(), content.end());
            const QByteArray hash = hashOf(bytes);
            if (hash == copy.hash) continue;
            if (replace(*ole, copy, std::move(bytes))) copy.hash = hash;
        }
    }

    // One edit: undo brings the old data back.
    bool replace(IRichEditOle& ole, Copy& copy, std::vector<std::uint8_t> bytes) {
        const int index = locate(ole, copy);
        rtf::EmbeddedObject object;
        ObjectInfo info;
        if (index < 0 || !ole.getObjectData(index, object) || !ole.getObject(index, info)) return false;
        if (object.isPicture) {
            object.picture.bytes = std::move(bytes);
        } else {
            object.data = std::move(bytes);
            if (object.aspect != rtf::kAspectIcon && object.objectClass.rfind("image/", 0) == 0)
                setContentPicture(object);
        }
        object.flags &= ~REO_BLANK;
        const CharRange kept = m_engine.exGetSel();
        m_engine.exSetSel({info.cp, info.cp + 1});
        const bool replaced = ole.insertObject(object);
        m_engine.exSetSel(kept);
        if (replaced) copy.index = index;
        return replaced;
    }

    IRichEditEngine& m_engine;
    std::unique_ptr<QTemporaryDir> m_dir;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    std::vector<Copy> m_copies;
    int m_count = 0;
};

std::vector<platform::DesktopApp> appsForSelection(IRichTextControl& control, ObjectInfo& info) {
    IRichTextEdit* edit = control.HasWindow() ? control.GetEdit() : nullptr;
    EngineHandle engine = edit ? edit->GetHwnd() : nullptr;
    IRichEditOle* ole = engine ? engine->getOleInterface() : nullptr;
    if (!ole || !ole->getObject(REO_IOB_SELECTION, info)) return {};
    const std::string objectClass = verbClass(info);
    return objectClass.empty() ? std::vector<platform::DesktopApp>()
                               : platform::desktopApps().applicationsFor(objectClass);
}

} // namespace

std::vector<std::string> selectedObjectVerbs(IRichTextControl& control) {
    ObjectInfo info;
    std::vector<std::string> verbs;
    for (const platform::DesktopApp& app : appsForSelection(control, info))
        verbs.push_back("Open with " + (app.name.empty() ? app.id : app.name));
    return verbs;
}

std::int32_t runSelectedObjectVerb(IRichTextControl& control, int verb) {
    IRichTextEdit* edit = control.HasWindow() ? control.GetEdit() : nullptr;
    EngineHandle engine = edit ? edit->GetHwnd() : nullptr;
    if (!engine) return kNoWindow;
    ObjectInfo info;
    const std::vector<platform::DesktopApp> apps = appsForSelection(control, info);
    if (info.cp < 0) return kFailed;
    if (verb < 0 || std::size_t(verb) >= apps.size()) return kInvalidVerb;
    IRichEditOle* ole = engine->getOleInterface();
    rtf::EmbeddedObject object;
    int index = 0;
    // The selection's object by its index among the objects, which is how copies find it again.
    for (const int count = ole->getObjectCount(); index < count; ++index) {
        ObjectInfo at;
        if (ole->getObject(index, at) && at.cp == info.cp) break;
    }
    if (!ole->getObjectData(index, object)) return kFailed;
    // The copies belong to the engine window itself, so they go when it goes.
    QWidget* window = engine->getWidget();
    auto* raw = dynamic_cast<IRichEditEngine*>(window);
    if (!window || !raw) return kFailed;
    ObjectCopies& copies = ObjectCopies::of(window, *raw);
    return copies.open(index, object, verbClass(info), apps[std::size_t(verb)]) ? kOk : kFailed;
}

} // namespace richtext
