// The layer arrows of ARCHITECTURE.md, checked on every #include of the layer folders: a layer uses
// only the layers its arrows reach (shell -> editor -> richtext -> richedit; richtext -> platform;
// editor -> platform; shell -> util -> platform; everything -> base), rtf/ and base/ include no Qt,
// and each layer's chief header reaches every part another layer includes. Qt's private headers
// are included by the two engine files ARCHITECTURE.md names and by nothing else in the tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The layer a project path belongs to ("richedit/rtf/x.h" -> "rtf"), "" when none.
std::string layerOf(const std::string& path) {
    static const char* const kFolders[] = {"base",   "util",  "platform", "richtext",
                                           "editor", "shell", "resources"};
    if (path.rfind("richedit/rtf/", 0) == 0) return "rtf";
    if (path.rfind("richedit/", 0) == 0) return "richedit";
    for (const char* folder : kFolders)
        if (path.rfind(std::string(folder) + "/", 0) == 0) return folder;
    return {};
}

// What each layer may include of ours: the layers its arrows reach, itself included. rtf/ lives
// inside richedit/ and is reached through it; base/ is open to all and reaches nothing.
const std::map<std::string, std::set<std::string>>& reach() {
    static const std::map<std::string, std::set<std::string>> r = [] {
        const std::map<std::string, std::set<std::string>> arrows = {
            {"base", {}},
            {"rtf", {"base"}},
            {"richedit", {"rtf", "base"}},
            {"platform", {"base"}},
            {"util", {"platform", "base"}},
            {"richtext", {"richedit", "platform", "base"}},
            {"editor", {"richtext", "platform", "base"}},
            {"shell", {"editor", "util", "resources", "base"}},
            {"resources", {"base"}},
        };
        std::map<std::string, std::set<std::string>> closure;
        for (const auto& [layer, direct] : arrows) {
            std::set<std::string> seen = {layer};
            std::vector<std::string> todo(direct.begin(), direct.end());
            while (!todo.empty()) {
                const std::string next = todo.back();
                todo.pop_back();
                if (!seen.insert(next).second) continue;
                const auto& further = arrows.at(next);
                todo.insert(todo.end(), further.begin(), further.end());
            }
            closure[layer] = seen;
        }
        return closure;
    }();
    return r;
}

bool plainCpp(const std::string& layer) {
    return layer == "base" || layer == "rtf";
}

struct Include {
    int line;
    std::string text;   // the line as written
    std::string target; // project path of a header of ours, "" otherwise
    bool qt;            // a Qt header
};

// The #include lines of a file at project path `path`.
std::vector<Include> includesOf(const std::string& path, const std::string& content) {
    static const std::regex kInclude(R"re(^\s*#\s*include\s*([<"])([^>"]+)[>"])re");
    static const std::regex kQt(R"re(^(Q\w*|Qt\w*/.*|q\w+\.h)$)re");
    std::vector<Include> out;
    std::istringstream in(content);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::smatch m;
        if (!std::regex_search(line, m, kInclude)) continue;
        Include inc{number, line, {}, false};
        const std::string name = m[2];
        if (m[1] == "<") {
            inc.qt = std::regex_match(name, kQt);
            if (!layerOf(name).empty()) inc.target = name;
        } else if (!layerOf(name).empty()) {
            inc.target = name;
        } else {
            // Relative to the including file's folder.
            inc.target = (fs::path(path).parent_path() / name).lexically_normal().generic_string();
        }
        out.push_back(std::move(inc));
    }
    return out;
}

// Every include of a file that ARCHITECTURE.md does not allow, as "file:line: what: why".
std::vector<std::string> arrowViolations(const std::string& path, const std::string& content) {
    std::vector<std::string> found;
    const std::string from = layerOf(path);
    if (from.empty()) return found;
    for (const Include& inc : includesOf(path, content)) {
        const std::string where = path + ":" + std::to_string(inc.line) + ": ";
        if (inc.qt && plainCpp(from)) {
            found.push_back(where + from + " -> Qt (" + inc.text + "): " + from + "/ is plain C++");
            continue;
        }
        const std::string to = layerOf(inc.target);
        if (to.empty() || reach().at(from).count(to)) continue;
        found.push_back(where + from + " -> " + to + " (" + inc.text +
                        "): ARCHITECTURE.md draws no such arrow");
    }
    return found;
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every source and header of the layer folders, by project path.
std::map<std::string, std::string> projectFiles() {
    std::map<std::string, std::string> files;
    const fs::path root = SCRIVLET_SOURCE_DIR;
    for (const char* folder :
         {"base", "util", "platform", "richedit", "richtext", "editor", "shell", "resources"}) {
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            files[fs::relative(entry.path(), root).generic_string()] = readAll(entry.path());
        }
    }
    return files;
}

// Each layer's chief header, the one callers in other layers include.
const std::map<std::string, std::string> kChiefHeaders = {
    {"base", "base/base.h"},
    {"platform", "platform/runtime.h"},
    {"richedit", "richedit/rich_edit_engine.h"},
    {"rtf", "richedit/rtf/rtf.h"},
    {"util", "util/kx_utility.h"},
    {"richtext", "richtext/rich_text_control.h"},
    {"editor", "editor/rtf_editor.h"},
    {"shell", "shell/windows.h"},
};

// The only files that may include Qt's private headers (ARCHITECTURE.md, "Qt's private API").
const std::set<std::string> kPrivateQtUsers = {"richedit/direct_insertion.cpp",
                                               "richedit/engine_document.cpp"};

// The numbers of the lines that include one of Qt's private headers, in any of the spellings Qt
// accepts: <private/x_p.h>, <QtGui/private/x_p.h>, <QtGui/6.4.2/QtGui/private/x_p.h>, quoted too.
std::vector<int> privateIncludeLines(const std::string& content) {
    static const std::regex kPrivate(R"re(^\s*#\s*include\s*[<"]([^>"]*/)?private/)re");
    std::vector<int> out;
    std::istringstream in(content);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
        if (std::regex_search(line, kPrivate)) out.push_back(number);
    return out;
}

// Every source and header of the whole tree (tests, benchmarks and fuzz targets too), by project
// path; build folders and hidden ones are not the tree.
std::map<std::string, std::string> treeFiles() {
    std::map<std::string, std::string> files;
    const fs::path root = SCRIVLET_SOURCE_DIR;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory()) {
            if (name.starts_with("build") || name.starts_with(".")) it.disable_recursion_pending();
            continue;
        }
        const std::string ext = it->path().extension().string();
        if (!it->is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        files[fs::relative(it->path(), root).generic_string()] = readAll(it->path());
    }
    return files;
}

} // namespace

TEST(QtPrivateApi, TheCheckFindsEverySpellingOfAPrivateInclude) {
    const struct {
        const char* content;
        std::vector<int> lines;
    } rows[] = {
        {"#include <private/qtextdocument_p.h>\n", {1}},
        {"#include <QTextDocument>\n#include <QtGui/private/qtextdocument_p.h>\n", {2}},
        {"#include <QtGui/6.4.2/QtGui/private/qtextobject_p.h>\n", {1}},
        {"  #  include \"private/qtextdocument_p.h\"\n#if X\n#include <private/a_p.h>\n#endif\n", {1, 3}},
        {"// #include <private/qtextdocument_p.h> is what the others avoid\n", {}},
        {"#include \"richedit/private_things.h\"\n#include <QtPrivate>\n", {}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(privateIncludeLines(row.content), row.lines) << row.content;
}

TEST(QtPrivateApi, OnlyTheTwoEngineFilesIncludePrivateHeaders) {
    const std::map<std::string, std::string> files = treeFiles();
    // The scan must really have found the tree, beyond the layer folders.
    for (const char* known : {"richedit/direct_insertion.cpp", "tests/architecture/layer_arrows_test.cpp",
                              "bench/rtfpipe.cpp", "fuzz/document_fuzzer.cpp"})
        ASSERT_TRUE(files.count(known)) << known << " not found under " << SCRIVLET_SOURCE_DIR;
    for (const auto& [path, content] : files) {
        if (kPrivateQtUsers.count(path)) continue;
        for (const int line : privateIncludeLines(content))
            ADD_FAILURE() << path << ":" << line << " includes a private Qt header; only "
                          << "richedit/direct_insertion.cpp and richedit/engine_document.cpp may";
    }
}

TEST(LayerArrows, TheCheckNamesFileLineAndForbiddenArrow) {
    struct Row {
        const char* path;
        const char* content;
        std::vector<std::string> expected;
    };
    const std::vector<Row> rows = {
        {"richedit/a.cpp",
         "#include \"richedit/b.h\"\n#include \"richedit/rtf/c.h\"\n#include <QString>\n",
         {}},
        {"richedit/a.cpp",
         "\n#include \"platform/window.h\"\n",
         {"richedit/a.cpp:2: richedit -> platform (#include \"platform/window.h\"): ARCHITECTURE.md draws no "
          "such arrow"}},
        {"richedit/a.cpp",
         "#include \"util/kx_utility.h\"\n",
         {"richedit/a.cpp:1: richedit -> util (#include \"util/kx_utility.h\"): ARCHITECTURE.md draws no "
          "such "
          "arrow"}},
        {"richedit/rtf/a.cpp",
         "#include \"base/utf8.h\"\n#include <string>\n  #  include <QByteArray>\n",
         {"richedit/rtf/a.cpp:3: rtf -> Qt (  #  include <QByteArray>): rtf/ is plain C++"}},
        {"richedit/rtf/a.cpp",
         "#include \"richedit/rich_edit_window.h\"\n",
         {"richedit/rtf/a.cpp:1: rtf -> richedit (#include \"richedit/rich_edit_window.h\"): ARCHITECTURE.md "
          "draws no such arrow"}},
        {"base/a.h",
         "#include <QtCore/qglobal.h>\n#include \"platform/os_facts.h\"\n#include \"a.h\"\n",
         {"base/a.h:1: base -> Qt (#include <QtCore/qglobal.h>): base/ is plain C++",
          "base/a.h:2: base -> platform (#include \"platform/os_facts.h\"): ARCHITECTURE.md draws no such "
          "arrow"}},
        {"platform/a.cpp",
         "#include \"richedit/rich_edit_engine.h\"\n",
         {"platform/a.cpp:1: platform -> richedit (#include \"richedit/rich_edit_engine.h\"): "
          "ARCHITECTURE.md "
          "draws no such arrow"}},
        {"richtext/a.cpp",
         "#include <richedit/rich_edit_engine.h>\n#include \"platform/runtime.h\"\n#include \"editor/e.h\"\n",
         {"richtext/a.cpp:3: richtext -> editor (#include \"editor/e.h\"): ARCHITECTURE.md draws no such "
          "arrow"}},
        {"richtext/a.cpp",
         "#include \"util/kx_utility.h\"\n",
         {"richtext/a.cpp:1: richtext -> util (#include \"util/kx_utility.h\"): ARCHITECTURE.md draws no "
          "such "
          "arrow"}},
        {"shell/a.cpp",
         "#include \"editor/e.h\"\n#include \"richedit/rtf/rtf.h\"\n#include \"util/kx_utility.h\"\n"
         "#include \"base/base.h\"\n#include \"code_text.h\"\n",
         {}},
        {"util/a.cpp",
         "#include \"shell/windows.h\"\n",
         {"util/a.cpp:1: util -> shell (#include \"shell/windows.h\"): ARCHITECTURE.md draws no such arrow"}},
        {"tests/a.cpp", "#include \"shell/windows.h\"\n", {}}, // tests may use every layer
        {"platform/a.cpp", "// #include \"richedit/x.h\" is what we avoid\n", {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(arrowViolations(row.path, row.content), row.expected) << row.path << "\n" << row.content;
}

TEST(LayerArrows, EveryIncludeFollowsAnArrow) {
    const std::map<std::string, std::string> files = projectFiles();
    // The scan must really have found the layers.
    for (const char* known :
         {"base/utf8.h", "platform/runtime.h", "richedit/rtf/rtf_reader.cpp", "shell/startup.cpp"})
        ASSERT_TRUE(files.count(known)) << known << " not found under " << SCRIVLET_SOURCE_DIR;
    for (const auto& [path, content] : files)
        for (const std::string& violation : arrowViolations(path, content))
            ADD_FAILURE() << violation;
}

TEST(LayerArrows, ChiefHeadersReachEveryPartOtherLayersInclude) {
    const std::map<std::string, std::string> files = projectFiles();
    // Every layer with headers has a chief header.
    for (const auto& [path, content] : files) {
        if (path.size() > 2 && path.substr(path.size() - 2) == ".h") {
            EXPECT_TRUE(kChiefHeaders.count(layerOf(path)))
                << layerOf(path) << "/ has headers but no chief header";
        }
    }

    auto reachable = [&](const std::string& chief) {
        std::set<std::string> seen;
        std::vector<std::string> todo = {chief};
        while (!todo.empty()) {
            const std::string next = todo.back();
            todo.pop_back();
            auto it = files.find(next);
            if (it == files.end() || !seen.insert(next).second) continue;
            for (const Include& inc : includesOf(next, it->second))
                if (!inc.target.empty()) todo.push_back(inc.target);
        }
        return seen;
    };
    std::map<std::string, std::set<std::string>> reached;
    for (const auto& [layer, chief] : kChiefHeaders) {
        const bool layerHasHeaders = std::any_of(files.begin(), files.end(), [&](const auto& file) {
            return layerOf(file.first) == layer && file.first.ends_with(".h");
        });
        if (!layerHasHeaders) continue; // a layer not written yet
        ASSERT_TRUE(files.count(chief)) << chief;
        reached[layer] = reachable(chief);
    }
    for (const auto& [path, content] : files) {
        const std::string from = layerOf(path);
        for (const Include& inc : includesOf(path, content)) {
            const std::string to = layerOf(inc.target);
            // richedit/ owns rtf/, so its files use rtf/'s parts directly.
            if (to.empty() || to == from || (from == "richedit" && to == "rtf") || !kChiefHeaders.count(to))
                continue;
            EXPECT_TRUE(reached[to].count(inc.target))
                << path << ":" << inc.line << " includes " << inc.target << ", which " << kChiefHeaders.at(to)
                << " does not reach";
        }
    }
}
