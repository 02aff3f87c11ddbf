// The context menu of a rich-text control, as a right click, the Menu key or Shift+F10 brings it
// up: its items, ids and greyed states, the sink's items and texts, and what choosing an item does;
// and the embedded-object callback's answers to the engine.
#include "richtext/ole_callback.h"
#include "tests/richtext/richtext_test_support.h"

#include "platform/clipboard.h"
#include "platform/desktop_apps.h"
#include "platform/popup_menu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QTextEdit>

using namespace richtexttest;
using platform::MenuItem;
using platform::ScriptedUser;
using richtext::RichTextOleCallback;

namespace {

// The control behind the interface, where the engine widget and the embedded-object callback live.
richtext::RichTextControl* hostOf(richtext::IRichTextControl* api) {
    return api->GetControl();
}

// A sink that supplies menu items and leaves the standard texts alone.
class MenuSink : public RecordingSink {
public:
    // Records each text offered and returns an empty string, which leaves the standard text
    // unchanged.
    std::string MapText(const std::string& text) override {
        mapped.push_back(text);
        return {};
    }
    std::vector<std::string> mapped;
};

class ContextMenuTest : public RichTextTest {
protected:
    // The clipboard is emptied so Paste's greyed state starts known; TearDown empties it again so
    // nothing is left for other tests.
    void SetUp() override {
        RichTextTest::SetUp();
        rtf->SetSink(&menuSink);
        platform::emptyClipboard();
    }
    void TearDown() override {
        platform::emptyClipboard();
        RichTextTest::TearDown();
    }

    // The QTextEdit inside the control's widget; context-menu and key events are sent to it or its
    // viewport.
    QTextEdit* engine() { return hostOf(rtf)->widget()->findChild<QTextEdit*>(); }
    RichTextOleCallback* callback() { return hostOf(rtf)->oleCallback(); }

    // Right-clicks the text; the scripted user answers with `choose` (0 dismisses). Returns the
    // menu's items as shown.
    std::vector<MenuItem> rightClick(int choose = 0) {
        ScriptedUser& user = ScriptedUser::instance();
        if (choose)
            user.chooseMenuItem(choose);
        else
            user.dismissMenu();
        // The count of requests before the click shows whether exactly one menu was asked of the
        // scripted user.
        const std::size_t before = user.requests().size();
        QWidget* viewport = engine()->viewport();
        // The event comes from the mouse at (5, 5) in the viewport, with the matching global
        // position.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), viewport->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(viewport, &event);
        EXPECT_EQ(user.requests().size(), before + 1);
        EXPECT_TRUE(user.failures().empty()) << (user.failures().empty() ? "" : user.failures().front());
        // With no new request there is no menu to return, so an earlier request is never mistaken
        // for this one.
        if (user.requests().size() <= before) return {};
        EXPECT_EQ(user.requests().back().dialog, ScriptedUser::Dialog::Menu);
        return user.requests().back().menu;
    }

    // The eight standard items' greyed states, "G" greyed and "e" enabled, in menu order.
    static std::string greying(const std::vector<MenuItem>& items) {
        std::string out;
        bool inStandard = false;
        for (const MenuItem& item : items) {
            // Counting starts at "&Undo", so sink items before the standard ones are skipped, and
            // stops after "Paste special...", so object verbs after it are left out.
            if (item.text == "&Undo") inStandard = true;
            if (!inStandard || item.separator) continue;
            out += item.greyed ? 'G' : 'e';
            if (item.text == "Paste special...") break;
        }
        return out;
    }

    MenuSink menuSink;
};

} // namespace

TEST_F(ContextMenuTest, TheStandardItemsTheirTextsAndIdsWithoutSinkItems) {
    setText("Hello");
    const std::vector<MenuItem> items = rightClick();
    struct Expected {
        const char* text;
        int id; // 0: a separator
    };
    const Expected expected[] = {{"&Undo", 0x8001},
                                 {nullptr, 0},
                                 {"Copy", 0x8002},
                                 {"Cut", 0x8003},
                                 {"&Paste", 0x8004},
                                 {"Delete", 0x8005},
                                 {"Select &all", 0x8006},
                                 {nullptr, 0},
                                 {"Insert object...", 0x8007},
                                 {"Paste special...", 0x8008}};
    ASSERT_EQ(items.size(), std::size(expected));
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].separator, expected[i].text == nullptr);
        if (!expected[i].text) continue;
        EXPECT_EQ(items[i].text, expected[i].text);
        EXPECT_EQ(items[i].id, expected[i].id);
    }
    // With no sink items the standard items start at 0x8001, and with no selected object the
    // verbs' base id is 0.
    EXPECT_EQ(callback()->firstCommandId(), 0x8001);
    EXPECT_EQ(callback()->verbBaseId(), 0);
    // Each standard text was offered to the sink, which gave none back.
    EXPECT_EQ(menuSink.mapped,
              (std::vector<std::string>{"&Undo", "Copy", "Cut", "&Paste", "Delete", "Select &all",
                                        "Insert object...", "Paste special..."}));
}

TEST_F(ContextMenuTest, EveryGreyingRule) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* greyed; // Undo Copy Cut Paste Delete SelectAll InsertObject PasteSpecial
    };
    // In "a selection, nothing to undo or paste", Copy, Cut and Delete are enabled because text is
    // selected, while Undo, Paste and Paste special stay greyed: "GeeGeeeG". In the read-only case
    // Cut and Delete stay enabled, but Paste, Insert object and Paste special are greyed even with
    // text on the clipboard.
    const Case cases[] = {
        {"empty document, nothing on the clipboard", [] {}, "GGGGGGeG"},
        {"caret only, text to paste",
         [&] {
             setText("Hello");
             edit->EmptyUndo();
             rtf->SetCaret(2);
             platform::setClipboardText("x");
         },
         "GGGeGeee"},
        {"a selection, nothing to undo or paste",
         [&] {
             setText("Hello");
             edit->EmptyUndo();
             rtf->Select(1, 3);
         },
         "GeeGeeeG"},
        {"something to undo",
         [&] {
             rtf->SetCaret(0);
             rtf->ReplaceSelection("typed");
         },
         "eGGGGeeG"},
        {"read-only with a selection and text to paste",
         [&] {
             setText("Hello");
             rtf->Select(0, 2);
             platform::setClipboardText("x");
             edit->SetReadOnly(true);
         },
         "GeeGeeGG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one control, so each starts from an editable empty document with no undo
        // and an empty clipboard.
        edit->SetReadOnly(false);
        setText("");
        edit->EmptyUndo();
        platform::emptyClipboard();
        c.prepare();
        EXPECT_EQ(greying(rightClick()), c.greyed);
    }
}

TEST_F(ContextMenuTest, SinkItemsComeFirstAndTheirCommandsGoToTheSinkByIndex) {
    setText("Hello");
    menuSink.menuText = "Alpha|Beta";
    // Choosing 0x8002 picks Beta, which goes to the sink as its index 1, and the text stays
    // unchanged.
    const std::vector<MenuItem> items = rightClick(0x8002);
    ASSERT_GE(items.size(), 4u);
    EXPECT_EQ(items[0].text, "Alpha");
    EXPECT_EQ(items[0].id, 0x8001);
    EXPECT_EQ(items[1].text, "Beta");
    EXPECT_EQ(items[1].id, 0x8002);
    EXPECT_TRUE(items[2].separator);
    EXPECT_EQ(items[3].text, "&Undo");
    // The two sink items and a separator come first, so the standard ids shift by two: Undo is
    // 0x8003 and Paste special 0x800A.
    EXPECT_EQ(items[3].id, 0x8003);
    EXPECT_EQ(items.back().text, "Paste special...");
    EXPECT_EQ(items.back().id, 0x800A);
    EXPECT_EQ(menuSink.commands, std::vector<int>{1});
    EXPECT_EQ(text(), "Hello");
}

TEST_F(ContextMenuTest, TheSinksMenuTextFormGreysAndSeparates) {
    // "|" separates items, "-" makes a separator and a leading "~" greys the item. The separator
    // takes no id, so Two gets 0x8002 and Undo 0x8003.
    menuSink.menuText = "One|-|~Two";
    const std::vector<MenuItem> items = rightClick();
    ASSERT_GE(items.size(), 5u);
    EXPECT_EQ(items[0].text, "One");
    EXPECT_FALSE(items[0].greyed);
    EXPECT_TRUE(items[1].separator);
    EXPECT_EQ(items[2].text, "Two");
    EXPECT_TRUE(items[2].greyed);
    EXPECT_EQ(items[2].id, 0x8002);
    EXPECT_TRUE(items[3].separator);
    EXPECT_EQ(items[4].id, 0x8003);
}

TEST_F(ContextMenuTest, ItemTextsGoThroughTheSinksMapping) {
    // The fixture's own sink maps every text to itself in brackets.
    rtf->SetSink(&sink); // answers "[text]"
    const std::vector<MenuItem> items = rightClick();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].text, "[&Undo]");
    EXPECT_EQ(items.back().text, "[Paste special...]");
}

// The commands run one after another on the same text: Delete removes the selected "Hello ", Undo
// brings it back, and Paste adds the copied "Hello " at the end.
TEST_F(ContextMenuTest, ChoosingTheStandardItemsRunsTheirCommands) {
    setText("Hello world");
    rightClick(0x8006); // Select all
    EXPECT_EQ(selection(), std::make_pair(0, 11));
    rtf->Select(0, 6);
    rightClick(0x8002); // Copy
    EXPECT_EQ(platform::clipboardText(), "Hello ");
    rightClick(0x8005); // Delete
    EXPECT_EQ(text(), "world");
    rightClick(0x8001); // Undo
    EXPECT_EQ(text(), "Hello world");
    rtf->SetCaret(11);
    rightClick(0x8004); // Paste
    EXPECT_EQ(text(), "Hello worldHello ");
    rtf->Select(0, 6);
    rightClick(0x8003); // Cut
    EXPECT_EQ(text(), "worldHello ");
}

TEST_F(ContextMenuTest, ReadOnlyCutAndDeleteAreOfferedButChangeNothing) {
    setText("Hello");
    rtf->Select(0, 2);
    edit->SetReadOnly(true);
    rightClick(0x8003); // Cut
    rightClick(0x8005); // Delete
    EXPECT_EQ(text(), "Hello");
    // Greyed items cannot be chosen.
    ScriptedUser& user = ScriptedUser::instance();
    // Choosing greyed Paste is recorded as a failure of the scripted user; reset() clears that
    // record so it does not reach later tests.
    user.chooseMenuItem(0x8004);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    QApplication::sendEvent(engine()->viewport(), &event);
    EXPECT_EQ(user.failures().size(), 1u);
    user.reset();
}

TEST_F(ContextMenuTest, ASecondMenuReplacesTheFirstAndCommandsFollowTheLatest) {
    setText("Hello");
    menuSink.menuText = "Alpha|Beta";
    rightClick();
    const platform::PopupMenu* first = callback()->menu();
    ASSERT_NE(first, nullptr);
    // Two sink items move the first standard id to 0x8003; the second menu, without sink items,
    // moves it back to 0x8001.
    EXPECT_EQ(callback()->firstCommandId(), 0x8003);
    menuSink.menuText.clear();
    rightClick();
    EXPECT_EQ(callback()->firstCommandId(), 0x8001);
    EXPECT_EQ(callback()->menu()->items().front().text, "&Undo");
    // 0x8002 was Beta in the first menu; in the latest it is Copy.
    rtf->Select(0, 5);
    // A command is read against the latest menu, so 0x8002 now copies instead of reaching the
    // sink.
    hostOf(rtf)->menuCommand(0x8002);
    EXPECT_TRUE(menuSink.commands.empty());
    EXPECT_EQ(platform::clipboardText(), "Hello");
}

TEST_F(ContextMenuTest, TheMenuKeyAndShiftF10OpenItAtTheCaret) {
    setText("Hello");
    rtf->SetCaret(2);
    ScriptedUser& user = ScriptedUser::instance();
    // For both keys the scripted answer is Select all; no pending answer afterwards shows that the
    // menu was opened and took it.
    for (auto [key, modifiers] :
         {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
        user.chooseMenuItem(0x8006);
        rtf->SetCaret(2);
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(engine(), &press);
        EXPECT_EQ(user.pendingAnswers(), 0) << key;
        EXPECT_EQ(selection(), std::make_pair(0, 5)) << key;
    }
    EXPECT_TRUE(user.failures().empty());
    // F10 alone is not a way to the menu.
    const std::size_t before = user.requests().size();
    QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    QApplication::sendEvent(engine(), &f10);
    EXPECT_EQ(user.requests().size(), before);
}

TEST_F(ContextMenuTest, ASelectedObjectWithoutVerbsAddsNoEntryAndNoSeparator) {
    setText("ab");
    rtf->SetCaret(1);
    rtf::EmbeddedObject object;
    object.objectClass = "application/x-no-application-opens-this";
    object.data = {'x'};
    ASSERT_TRUE(hostOf(rtf)->richEditOle()->insertObject(object));
    rtf->Select(1, 2);
    const std::vector<MenuItem> items = rightClick();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.back().text, "Paste special...");
    // The object has no application to open it, so no verb entry or separator is added, yet the
    // verbs' base id is still set to 0x8009, the id after Paste special.
    EXPECT_EQ(callback()->verbBaseId(), 0x8009);
    // Without an object the verbs' id is 0 again.
    rtf->SetCaret(0);
    rightClick();
    EXPECT_EQ(callback()->verbBaseId(), 0);
}

// ---- the callback's answers ------------------------------------------------------------------------

TEST_F(ContextMenuTest, TheCallbackAnswersForTwoInterfacesOnly) {
    RichTextOleCallback* cb = callback();
    ASSERT_NE(cb, nullptr);
    // The control holds one reference. Each successful QueryInterface adds one and hands out the
    // callback itself, and Release takes it back to 1.
    EXPECT_EQ(cb->refCount(), 1); // the control's
    void* out = &out;
    // An unknown interface is refused and the out pointer is set to null; a null out pointer is
    // refused as invalid.
    EXPECT_EQ(cb->QueryInterface(richtext::IID_IOleObject, &out), richtext::E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(cb->QueryInterface(richtext::IID_IUnknown, nullptr), richtext::E_INVALIDARG);
    for (const richtext::InterfaceId& id : {richtext::IID_IUnknown, richtext::IID_IRichEditOleCallback}) {
        EXPECT_EQ(cb->QueryInterface(id, &out), richtext::S_OK);
        EXPECT_EQ(out, cb);
        EXPECT_EQ(cb->refCount(), 2);
        EXPECT_EQ(cb->Release(), 1u);
    }
}

TEST_F(ContextMenuTest, TheCallbackSlotsValidateAndDecline) {
    RichTextOleCallback* cb = callback();
    using namespace richtext;
    richtext::InPlaceFrameInfo frame;
    void* a = nullptr;
    void* b = nullptr;
    // A null frame-info pointer is refused. With one given it is filled in, with no MDI
    // application and the control's window as frame, and the call still answers E_NOTIMPL.
    EXPECT_EQ(cb->GetInPlaceContext(&a, &b, nullptr), E_INVALIDARG);
    EXPECT_EQ(cb->GetInPlaceContext(&a, &b, &frame), E_NOTIMPL);
    EXPECT_FALSE(frame.fMDIApp);
    EXPECT_EQ(frame.hwndFrame, window.widget());
    EXPECT_EQ(cb->ShowContainerUI(true), E_NOTIMPL);
    EXPECT_EQ(cb->QueryInsertObject("image/png", nullptr, 0), S_OK);
    EXPECT_EQ(cb->DeleteObject(nullptr), S_OK);
    std::uint32_t format = 1;
    EXPECT_EQ(cb->QueryAcceptData(&format, 0, true), S_OK);
    EXPECT_EQ(format, 1u);
    EXPECT_EQ(cb->ContextSensitiveHelp(true), E_NOTIMPL);
    EXPECT_EQ(cb->GetClipboardData(nullptr, 0, nullptr), E_INVALIDARG);
    void* data = &data;
    EXPECT_EQ(cb->GetClipboardData(nullptr, 0, &data), E_NOTIMPL);
    // The declined clipboard request also sets the caller's pointer to null.
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(cb->GetDragDropEffect(true, 0, nullptr), E_NOTIMPL);
    richtext::ObjectStorage* storage = nullptr;
    EXPECT_EQ(cb->GetNewStorage(nullptr), E_INVALIDARG);
    // The new storage starts with no bytes and the caller releases it.
    ASSERT_EQ(cb->GetNewStorage(&storage), S_OK);
    ASSERT_NE(storage, nullptr);
    EXPECT_TRUE(storage->bytes().empty());
    storage->Release();
    // A null menu pointer is refused, and the previous menu goes all the same.
    rightClick();
    ASSERT_NE(cb->menu(), nullptr);
    // The refused call still drops the menu held from the right click.
    EXPECT_EQ(cb->GetContextMenu(0, nullptr, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(cb->menu(), nullptr);
    // No selection range given: the selection type decides.
    platform::PopupMenu* menu = nullptr;
    ASSERT_EQ(cb->GetContextMenu(richedit::SEL_TEXT, nullptr, nullptr, &menu), S_OK);
    // Index 2 is Copy, after Undo and its separator; with no range given, SEL_TEXT enables it and
    // SEL_EMPTY greys it.
    EXPECT_FALSE(menu->items()[2].greyed); // Copy
    ASSERT_EQ(cb->GetContextMenu(richedit::SEL_EMPTY, nullptr, nullptr, &menu), S_OK);
    EXPECT_TRUE(menu->items()[2].greyed);
}

TEST_F(ContextMenuTest, TheSelectionMovedSinceLastSeenIsToldBeforeTheMenu) {
    setText("Hello");
    // Remember() records the selection as seen; selecting afterwards leaves a change that opening
    // the menu reports to the sink.
    edit->GetSelection()->Remember();
    rtf->Select(0, 3);
    menuSink.clear();
    rightClick();
    EXPECT_TRUE(menuSink.wasNotified(richtext::NotifyFlag::Selection));
}

TEST_F(ContextMenuTest, CommandsWithoutAMenuGoToTheSink) {
    RichTextOleCallback* cb = callback();
    // With no menu the callback does not handle the command. menuCommand then passes 0x8004 to the
    // sink as index 3, counted from 0x8001.
    EXPECT_FALSE(cb->DispatchContextCommand(0x8001));
    hostOf(rtf)->menuCommand(0x8004);
    EXPECT_EQ(menuSink.commands, std::vector<int>{3});
}

TEST(PopupMenu, MenuTextAndIdsInOrder) {
    platform::PopupMenu menu(0x8001);
    // Four items are added for "A|~B|-|C", and only A, B and C take ids, 0x8001 to 0x8003, so D
    // gets 0x8004. The submenu's children x and y take 0x8005 and 0x8006, which leaves 0x8007
    // next. 0x8006 is choosable, greyed B is not, and an id never given is not. After D is
    // removed, six items remain: A, B, a separator, C, the inserted separator and Sub.
    EXPECT_EQ(menu.addMenuText("A|~B|-|C"), 4);
    EXPECT_EQ(menu.add("D"), 0x8004);
    menu.insertSeparator(menu.count() - 1);
    EXPECT_EQ(menu.addSubmenu("Sub", {"x", "y"}), 0x8005);
    EXPECT_EQ(menu.nextId(), 0x8007);
    EXPECT_TRUE(platform::isChoosable(menu.items(), 0x8006));
    EXPECT_FALSE(platform::isChoosable(menu.items(), 0x8002)); // greyed
    EXPECT_FALSE(platform::isChoosable(menu.items(), 0x9000));
    EXPECT_TRUE(menu.removeById(0x8004));
    EXPECT_FALSE(menu.removeById(0x8004));
    EXPECT_EQ(menu.count(), 6);
}

namespace {

// Applications for one made-up type; starting one records it.
class FakeApps : public platform::DesktopApps {
public:
    std::vector<platform::DesktopApp> applicationsFor(std::string_view type) const override {
        // Only the made-up type has applications, and count limits how many of the two are
        // offered.
        if (type != "application/x-menu-test") return {};
        return std::vector<platform::DesktopApp>(apps.begin(), apps.begin() + count);
    }
    // Records which application was started and reports success without starting anything.
    bool start(const platform::DesktopApp& app, const std::string&) const override {
        started.push_back(app.id);
        return true;
    }
    std::vector<platform::DesktopApp> apps = {{"first.desktop", "First", "first %f"},
                                              {"second.desktop", "Second", "second %f"}};
    std::size_t count = 2;
    mutable std::vector<std::string> started;
};

} // namespace

TEST_F(ContextMenuTest, ASelectedObjectsVerbsComeLastAfterASeparator) {
    auto apps = std::make_shared<FakeApps>();
    platform::setDesktopApps(apps);
    setText("ab");
    rtf->SetCaret(1);
    rtf::EmbeddedObject object;
    object.objectClass = "application/x-menu-test";
    object.data = {'x'};
    ASSERT_TRUE(hostOf(rtf)->richEditOle()->insertObject(object));
    for (std::size_t count : {std::size_t(2), std::size_t(1)}) {
        SCOPED_TRACE(count);
        apps->count = count;
        apps->started.clear();
        rtf->Select(1, 2);
        const std::vector<MenuItem> items = rightClick(0x8009);
        // Ten standard items, a separator and one verb entry. With two applications the entry is a
        // submenu with ids 0x8009 and 0x800A; with one it is a plain item with id 0x8009.
        ASSERT_EQ(items.size(), 12u);
        EXPECT_EQ(items[9].text, "Paste special...");
        EXPECT_TRUE(items[10].separator);
        EXPECT_EQ(callback()->verbBaseId(), 0x8009);
        if (count == 2) {
            ASSERT_EQ(items[11].submenu.size(), 2u);
            EXPECT_EQ(items[11].submenu[0].id, 0x8009);
            EXPECT_EQ(items[11].submenu[1].id, 0x800A);
        } else {
            EXPECT_TRUE(items[11].submenu.empty());
            EXPECT_EQ(items[11].id, 0x8009);
        }
        // The first verb's id runs verb 0: the default application.
        EXPECT_EQ(apps->started, std::vector<std::string>{"first.desktop"});
    }
    // The global application list is cleared again so later tests do not see the fake.
    platform::setDesktopApps(nullptr);
}
