/*
 * A fake rich-text host for the editor tests. Each document operation appends a call string to
 * calls and then acts as the host would: it asks the sink whether to save modified text, fails
 * with a file-system error while failWith is set, updates fileName and modified, and notifies the
 * sink. FakeRichTextControl hands the editor the host through its Interface property, and display
 * copies the bound variable into the host. FakeRichTextKind builds such controls, all tied to one
 * host.
 */
#include "tests/fakes/fake_host.h"

#include "platform/error_manager.h"

namespace editortest {

namespace {

// A rich-text control whose host is the fake.
class FakeRichTextControl : public platform::Control {
public:
    FakeRichTextControl(platform::Window& window, const platform::ControlDesc& desc, FakeHost& host)
        : platform::Control(window, desc), m_host(host) {}
    platform::PropValue getProperty(platform::PropId id) const override {
        // The host's IRichTextControl pointer is passed out as an integer. Every other id falls
        // back to the base control.
        if (id == platform::PropId::Interface)
            return std::int64_t(reinterpret_cast<std::intptr_t>(static_cast<IRichTextControl*>(&m_host)));
        return platform::Control::getProperty(id);
    }

    void display() override {
        m_host.variable = variable();
        m_host.document = variable().text();
        m_host.modified = false;
    }

protected:
    // StrongFocus lets the widget take keyboard focus, both by tab and by click.
    QWidget* makeWidget(QWidget* surface) override {
        auto* widget = new QWidget(surface);
        widget->setFocusPolicy(Qt::StrongFocus);
        return widget;
    }

private:
    FakeHost& m_host;
};

} // namespace

void FakeHost::NewDocument() {
    calls.push_back("NewDocument");
    // When the text is modified and the sink agrees, it is first saved under the current name (a
    // null name), and only then cleared.
    if (modified && QuerySink(QueryCode::SaveBeforeReplace)) SaveFile(nullptr, 0);
    modified = false;
    fileName.clear();
    NotifySink(NotifyFlag::Everything);
}

// Returns 10 on success and 0 on failure. With no name given, a fixed path stands for the file the
// user chose.
int FakeHost::LoadFile(const char* name) {
    calls.push_back(std::string("LoadFile ") + (name ? name : "(none)"));
    if (modified && QuerySink(QueryCode::SaveBeforeReplace)) SaveFile(nullptr, 0);
    if (!failWith.empty()) {
        platform::setError(platform::kFileSystemError, failWith, failFile);
        // As the host does in variable mode: nothing read, the control is emptied.
        if (!fileMode) document.clear();
        return 0;
    }
    fileName = name ? name : "/home/user/chosen.rtf";
    modified = false;
    NotifySink(NotifyFlag::Everything);
    return 10;
}

int FakeHost::SaveFile(const char* name, std::uint32_t) {
    calls.push_back(std::string("SaveFile ") + (name ? name : "(none)"));
    if (!failWith.empty()) {
        platform::setError(platform::kFileSystemError, failWith, failFile);
        return 0;
    }
    // A null name keeps the current fileName. An empty one falls back to a default path. modified
    // is cleared only while saveClearsModified is set.
    if (name) fileName = name;
    if (fileName.empty()) fileName = "/home/user/saved.rtf";
    if (saveClearsModified) modified = false;
    return 10;
}

// Returns the number of characters written, or 0 when no variable is bound or the text is larger
// than the variable.
int FakeHost::SaveDocument() {
    calls.push_back("SaveDocument");
    if (!variable.isBound()) return 0;
    // A document that does not fit leaves the variable as it was.
    if (document.size() > variable.size()) {
        platform::setError(platform::kFileSystemError, "the text does not fit");
        return 0;
    }
    variable.setText(document);
    return int(document.size());
}

// The lambda holds host by reference, so the host must outlive this kind and every control it
// makes.
FakeRichTextKind::FakeRichTextKind(FakeHost& host)
    : m_kind(platform::ControlKind::RichText,
             [&host](platform::Window& window,
                     const platform::ControlDesc& desc) -> std::unique_ptr<platform::Control> {
                 return std::make_unique<FakeRichTextControl>(window, desc, host);
             }) {}

} // namespace editortest
