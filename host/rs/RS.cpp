// The resource library: reads an add-on's resource file and answers its resources by type and id.
//
// Resource file format (UTF-8 text, one resource after the other):
//
//   # A line whose first non-blank character is '#' is a comment; blank lines are ignored.
//
//   STRS <id>                     a string list; items are numbered from 1 and may leave gaps
//   <index> "<text>"
//   END
//
//   GSDG <id>                     a dialog
//   title "<text>"
//   size <width> <height>
//   item <kind> <x> <y> <width> <height> "<text>"     kind: Button, StaticText or Icon; an Icon's
//   END                                              text is the id of its ICON resource
//
//   FLDR <id>                     the built-in library folder: the FILE resources it holds, by name
//   <file id> "<name>"
//   END
//
//   MDID <id> <developer id> <local id>     (decimal, or hexadecimal with "0x")
//
//   FILE <id>                     a file's contents, taken verbatim line by line up to a line that is
//   ...                           exactly "END"; every line, comment-like or blank, belongs to the file
//   END
//
//   ICON <id>                     an icon's image (XPM text), verbatim like FILE
//   ...
//   END
//
// In a quoted text, \n is a line break, \t a tab, \" a quotation mark and \\ a backslash; every other
// character, trailing blanks included, is kept as written. Resource ids are positive; an id appears once
// per type, and an index once per string list. A file that breaks any of these rules is refused whole,
// with the line that broke it, so that a mistake in the resources never shows up as a missing text.

#include "RS.hpp"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <utility>

namespace {

struct Module {
    std::map<Int32, std::map<Int32, GS::UniString>> strings;
    std::map<Int32, RS::Dialog> dialogs;
    std::map<Int32, std::vector<std::pair<Int32, std::string>>> folders;
    std::map<Int32, std::pair<UInt32, UInt32>> addOnIds;
    std::map<Int32, std::string> files;
    std::map<Int32, std::string> icons;
};

// Loaded modules by id. Ids are never reused, so a stale id finds nothing rather than another module.
struct Registry {
    std::mutex lock;
    std::map<GSResModule, Module> modules;
    GSResModule nextId = 1;
};

Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

// Runs `fn` on the module under the registry's lock; answers false when there is no such module.
template <typename Fn> bool WithModule(GSResModule id, Fn fn) {
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    auto it = registry.modules.find(id);
    if (it == registry.modules.end())
        return false;
    return fn(it->second);
}

struct ParseError {
    std::size_t line;
    std::string reason;
};

// ---- tokens of one line

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool AppendEscape(char c, std::string* out) {
    switch (c) {
    case 'n':
        out->push_back('\n');
        return true;
    case 't':
        out->push_back('\t');
        return true;
    case '"':
    case '\\':
        out->push_back(c);
        return true;
    default:
        return false;
    }
}

// Reads a quoted text starting at `pos` (on the opening quote); leaves `pos` after the closing quote.
std::string ReadQuoted(const std::string& line, std::size_t* pos, std::size_t lineNo) {
    std::string text;
    std::size_t i = *pos + 1;
    for (; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] != '\\') {
            text.push_back(line[i]);
            continue;
        }
        if (i + 1 >= line.size() || !AppendEscape(line[i + 1], &text))
            throw ParseError{lineNo, "unknown escape in a quoted text"};
        ++i;
    }
    if (i >= line.size())
        throw ParseError{lineNo, "a quoted text has no closing quotation mark"};
    *pos = i + 1;
    if (*pos < line.size() && !IsBlank(line[*pos]))
        throw ParseError{lineNo, "a quoted text must be followed by a blank"};
    return text;
}

struct Token {
    std::string text;
    bool quoted = false;
};

std::vector<Token> Tokenize(const std::string& line, std::size_t lineNo) {
    std::vector<Token> tokens;
    std::size_t pos = 0;
    while (pos < line.size()) {
        if (IsBlank(line[pos])) {
            ++pos;
        } else if (line[pos] == '"') {
            tokens.push_back({ReadQuoted(line, &pos, lineNo), true});
        } else {
            std::size_t end = pos;
            while (end < line.size() && !IsBlank(line[end]))
                ++end;
            tokens.push_back({line.substr(pos, end - pos), false});
            pos = end;
        }
    }
    return tokens;
}

bool IsCommentOrBlank(const std::string& line) {
    std::size_t first = line.find_first_not_of(" \t");
    return first == std::string::npos || line[first] == '#';
}

// ---- numbers

bool ParseUnsigned(const std::string& word, unsigned long long limit, unsigned long long* value) {
    if (word.empty() || word[0] == '-' || word[0] == '+')
        return false;
    bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(word.c_str(), &end, hex ? 16 : 10);
    if (errno != 0 || end == nullptr || *end != '\0' || v > limit)
        return false;
    *value = v;
    return true;
}

Int32 PositiveInt(const Token& token, std::size_t lineNo, const char* what) {
    unsigned long long v = 0;
    if (token.quoted || !ParseUnsigned(token.text, INT32_MAX, &v) || v == 0)
        throw ParseError{lineNo, std::string(what) + " must be a positive whole number"};
    return static_cast<Int32>(v);
}

Int32 NonNegativeInt(const Token& token, std::size_t lineNo, const char* what) {
    unsigned long long v = 0;
    if (token.quoted || !ParseUnsigned(token.text, INT32_MAX, &v))
        throw ParseError{lineNo, std::string(what) + " must be a whole number, 0 or more"};
    return static_cast<Int32>(v);
}

UInt32 Identifier(const Token& token, std::size_t lineNo) {
    unsigned long long v = 0;
    if (token.quoted || !ParseUnsigned(token.text, UINT32_MAX, &v))
        throw ParseError{lineNo, "an identifier must be an unsigned 32-bit number"};
    return static_cast<UInt32>(v);
}

// A text of the file as a string of the module. Texts must be valid UTF-8: a broken byte would otherwise
// turn silently into a replacement character.
GS::UniString UnicodeText(const std::string& utf8, std::size_t lineNo) {
    std::u16string wide = GS::Utf8ToUtf16(utf8);
    if (GS::Utf16ToUtf8(wide) != utf8)
        throw ParseError{lineNo, "a text is not valid UTF-8"};
    return GS::UniString(std::move(wide));
}

// ---- the parser

class Parser {
public:
    explicit Parser(std::vector<std::string> lines) : lines(std::move(lines)) {}

    Module Parse() {
        while (lineIndex < lines.size()) {
            const std::string& line = lines[lineIndex++];
            if (IsCommentOrBlank(line))
                continue;
            ParseResource(Tokenize(line, lineIndex));
        }
        return std::move(module);
    }

private:
    void ParseResource(const std::vector<Token>& head) {
        const std::string& type = head[0].text;
        const std::size_t headLine = lineIndex;
        if (head[0].quoted)
            throw ParseError{headLine, "a resource must start with its type"};
        if (type == "MDID")
            return ParseAddOnId(head);
        if (head.size() != 2)
            throw ParseError{headLine, "expected '" + type + " <id>'"};
        Int32 id = PositiveInt(head[1], headLine, "a resource id");
        if (type == "STRS")
            Insert(module.strings, id, ParseStrings(), type, headLine);
        else if (type == "GSDG")
            Insert(module.dialogs, id, ParseDialog(id), type, headLine);
        else if (type == "FLDR")
            Insert(module.folders, id, ParseFolder(), type, headLine);
        else if (type == "FILE")
            Insert(module.files, id, ReadVerbatim(), type, headLine);
        else if (type == "ICON")
            Insert(module.icons, id, ReadVerbatim(), type, headLine);
        else
            throw ParseError{headLine, "unknown resource type '" + type + "'"};
    }

    template <typename Map, typename Value>
    static void Insert(Map& map, Int32 id, Value&& value, const std::string& type, std::size_t line) {
        if (!map.emplace(id, std::forward<Value>(value)).second)
            throw ParseError{line, type + " " + std::to_string(id) + " appears twice"};
    }

    void ParseAddOnId(const std::vector<Token>& head) {
        if (head.size() != 4)
            throw ParseError{lineIndex, "expected 'MDID <id> <developer id> <local id>'"};
        Int32 id = PositiveInt(head[1], lineIndex, "a resource id");
        auto ids = std::make_pair(Identifier(head[2], lineIndex), Identifier(head[3], lineIndex));
        Insert(module.addOnIds, id, ids, "MDID", lineIndex);
    }

    // The next line of a block that is neither blank nor a comment, as tokens; empty at "END".
    std::vector<Token> NextBlockLine() {
        while (lineIndex < lines.size()) {
            const std::string& line = lines[lineIndex++];
            if (IsCommentOrBlank(line))
                continue;
            std::vector<Token> tokens = Tokenize(line, lineIndex);
            if (tokens.size() == 1 && !tokens[0].quoted && tokens[0].text == "END")
                return {};
            return tokens;
        }
        throw ParseError{lineIndex, "a resource has no END line"};
    }

    std::map<Int32, GS::UniString> ParseStrings() {
        std::map<Int32, GS::UniString> items;
        for (auto tokens = NextBlockLine(); !tokens.empty(); tokens = NextBlockLine()) {
            if (tokens.size() != 2 || !tokens[1].quoted)
                throw ParseError{lineIndex, "expected '<index> \"<text>\"'"};
            Int32 index = PositiveInt(tokens[0], lineIndex, "a string index");
            if (!items.emplace(index, UnicodeText(tokens[1].text, lineIndex)).second)
                throw ParseError{lineIndex, "string index " + std::to_string(index) + " appears twice"};
        }
        return items;
    }

    RS::Dialog ParseDialog(Int32 id) {
        RS::Dialog dialog;
        dialog.resID = id;
        for (auto tokens = NextBlockLine(); !tokens.empty(); tokens = NextBlockLine()) {
            const std::string& key = tokens[0].text;
            if (key == "title" && tokens.size() == 2 && tokens[1].quoted) {
                dialog.title = UnicodeText(tokens[1].text, lineIndex);
            } else if (key == "size" && tokens.size() == 3) {
                dialog.width = PositiveInt(tokens[1], lineIndex, "a dialog width");
                dialog.height = PositiveInt(tokens[2], lineIndex, "a dialog height");
            } else if (key == "item" && tokens.size() == 7 && tokens[6].quoted) {
                dialog.items.push_back(ParseDialogItem(tokens));
            } else {
                throw ParseError{lineIndex, "expected 'title', 'size' or 'item' in a dialog"};
            }
        }
        if (dialog.width == 0 || dialog.height == 0)
            throw ParseError{lineIndex, "a dialog needs a size"};
        return dialog;
    }

    RS::DialogItem ParseDialogItem(const std::vector<Token>& tokens) {
        RS::DialogItem item;
        item.kind = tokens[1].text;
        if (item.kind != "Button" && item.kind != "StaticText" && item.kind != "Icon")
            throw ParseError{lineIndex, "unknown dialog item kind '" + item.kind + "'"};
        item.x = NonNegativeInt(tokens[2], lineIndex, "an item position");
        item.y = NonNegativeInt(tokens[3], lineIndex, "an item position");
        item.width = PositiveInt(tokens[4], lineIndex, "an item width");
        item.height = PositiveInt(tokens[5], lineIndex, "an item height");
        if (item.kind == "Icon")
            PositiveInt(Token{tokens[6].text, false}, lineIndex, "an icon item's ICON id");
        item.text = UnicodeText(tokens[6].text, lineIndex);
        return item;
    }

    std::vector<std::pair<Int32, std::string>> ParseFolder() {
        std::vector<std::pair<Int32, std::string>> entries;
        for (auto tokens = NextBlockLine(); !tokens.empty(); tokens = NextBlockLine()) {
            if (tokens.size() != 2 || !tokens[1].quoted || tokens[1].text.empty())
                throw ParseError{lineIndex, "expected '<file id> \"<name>\"'"};
            UnicodeText(tokens[1].text, lineIndex);
            entries.emplace_back(PositiveInt(tokens[0], lineIndex, "a file id"), tokens[1].text);
        }
        return entries;
    }

    std::string ReadVerbatim() {
        std::string contents;
        while (lineIndex < lines.size()) {
            const std::string& line = lines[lineIndex++];
            if (line == "END")
                return contents;
            contents += line;
            contents += '\n';
        }
        throw ParseError{lineIndex, "a resource has no END line"};
    }

    std::vector<std::string> lines;
    std::size_t lineIndex = 0; // lines read so far: the number of the line at hand, from 1
    Module module;
};

std::vector<std::string> SplitLines(std::string text) {
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool ReadWholeFile(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    *text = buffer.str();
    return !in.bad();
}

void SetError(std::string* error, const std::string& text) {
    if (error != nullptr)
        *error = text;
}

} // namespace

bool RSGetIndString_ParamAdapter(GS::UniString* result, Int32 resID, Int32 index, GSResModule module) {
    return RS::GetString(module, resID, index, result);
}

namespace RS {

GSResModule LoadModule(const std::string& path, std::string* error) {
    std::string text;
    if (!ReadWholeFile(path, &text)) {
        SetError(error, path + ": cannot be read");
        return InvalidResModule;
    }
    Module module;
    try {
        module = Parser(SplitLines(std::move(text))).Parse();
    } catch (const ParseError& e) {
        SetError(error, path + ":" + std::to_string(e.line) + ": " + e.reason);
        return InvalidResModule;
    }
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    GSResModule id = registry.nextId++;
    registry.modules.emplace(id, std::move(module));
    return id;
}

void UnloadModule(GSResModule module) {
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.modules.erase(module);
}

bool GetString(GSResModule module, Int32 resID, Int32 index, GS::UniString* result) {
    if (result == nullptr)
        return false;
    return WithModule(module, [&](const Module& m) {
        auto list = m.strings.find(resID);
        if (list == m.strings.end())
            return false;
        auto item = list->second.find(index);
        if (item == list->second.end())
            return false;
        *result = item->second;
        return true;
    });
}

Int32 GetStringCount(GSResModule module, Int32 resID) {
    Int32 count = 0;
    WithModule(module, [&](const Module& m) {
        auto list = m.strings.find(resID);
        if (list != m.strings.end() && !list->second.empty())
            count = list->second.rbegin()->first;
        return true;
    });
    return count;
}

bool GetDialog(GSResModule module, Int32 resID, Dialog* dialog) {
    if (dialog == nullptr)
        return false;
    return WithModule(module, [&](const Module& m) {
        auto it = m.dialogs.find(resID);
        if (it == m.dialogs.end())
            return false;
        *dialog = it->second;
        return true;
    });
}

bool GetLibraryFolder(GSResModule module, Int32 folderResID, std::vector<LibraryFile>* files) {
    if (files == nullptr)
        return false;
    return WithModule(module, [&](const Module& m) {
        auto folder = m.folders.find(folderResID);
        if (folder == m.folders.end())
            return false;
        std::vector<LibraryFile> result;
        for (const auto& [fileResID, name] : folder->second) {
            auto file = m.files.find(fileResID);
            if (file == m.files.end())
                return false;
            result.push_back(LibraryFile{fileResID, name, file->second});
        }
        *files = std::move(result);
        return true;
    });
}

bool GetAddOnId(GSResModule module, Int32 resID, UInt32* developerId, UInt32* localId) {
    if (developerId == nullptr || localId == nullptr)
        return false;
    return WithModule(module, [&](const Module& m) {
        auto it = m.addOnIds.find(resID);
        if (it == m.addOnIds.end())
            return false;
        *developerId = it->second.first;
        *localId = it->second.second;
        return true;
    });
}

bool GetIcon(GSResModule module, Int32 resID, std::string* image) {
    if (image == nullptr)
        return false;
    return WithModule(module, [&](const Module& m) {
        auto it = m.icons.find(resID);
        if (it == m.icons.end())
            return false;
        *image = it->second;
        return true;
    });
}

} // namespace RS
