// cgrc: the resource template compiler. Runs at build time and turns a template file of
// ours into a C++ source that registers the compiled resources with the module that links
// it (platform/win/resource.h), in the forms of platform/win/template_format.h.
//
//   cgrc -o out.cpp [-d out.d] [-c constants.h]... template.rc
//
// The template language is the familiar resource-script one, as far as we use it:
//   #define NAME value          #include "ids.h" (its #define lines)
//   CLASS "Name"                a window class of ours that dialogs may name
//   name DIALOG[EX] x, y, cx, cy   then STYLE, EXSTYLE, CAPTION, FONT size, "face"[, weight],
//                               MENU, CLASS lines, and BEGIN controls END: CONTROL "text", id,
//                               "class", style, x, y, cx, cy[, exstyle]; LTEXT, CTEXT, RTEXT,
//                               PUSHBUTTON, DEFPUSHBUTTON, CHECKBOX, AUTOCHECKBOX, STATE3,
//                               AUTO3STATE, RADIOBUTTON, AUTORADIOBUTTON, GROUPBOX "text", id,
//                               x, y, cx, cy[, style[, exstyle]]; EDITTEXT, LISTBOX,
//                               COMBOBOX, SCROLLBAR id, x, y, cx, cy[, style[, exstyle]]
//   name MENU BEGIN POPUP "text" BEGIN ... END, MENUITEM "text", id[, CHECKED, GRAYED,
//                               INACTIVE, MENUBARBREAK, MENUBREAK], MENUITEM SEPARATOR END
//   name ACCELERATORS BEGIN "c" or "^c" or key, id[, VIRTKEY, ASCII, CONTROL, SHIFT, ALT,
//                               NOINVERT] END
//   name TOOLBAR cx, cy BEGIN BUTTON id, SEPARATOR ... END
//   STRINGTABLE BEGIN id[,] "text" ... END
//   name BITMAP | CURSOR | ICON "file"   (a file relative to the template)
// Styles are expressions of numbers and names joined by | (and NOT name to take a default
// away). Texts are UTF-8 in the template and GBK in the module. Any error (a file that does
// not parse, an unknown name, an unknown control class) stops the build with file:line.
#include <iconv.h>

#include <strings.h>

#include <cctype>
#include <cerrno>
#include <functional>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win/template_format.h"

namespace {

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    std::fprintf(stderr, "%s: error: %s\n", where.c_str(), what.c_str());
    std::exit(1);
}

std::string Slurp(const std::string& path, bool* ok) {
    std::ifstream in(path, std::ios::binary);
    *ok = bool(in);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Folder(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string ToGbk(const std::string& utf8, const std::string& where) {
    if (utf8.empty()) return utf8;
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == iconv_t(-1)) Fail(where, "no UTF-8 to GBK conversion on this system");
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* o = out.data();
    size_t outLeft = out.size();
    size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    if (r == size_t(-1)) Fail(where, "text is not UTF-8 or has a character GBK lacks");
    out.resize(out.size() - outLeft);
    return out;
}

// ---- tokens ----

enum class Kind { End, Number, Name, String, Punct };

struct Token {
    Kind kind = Kind::End;
    std::string text;
    int64_t number = 0;
    int line = 0;
};

class Lexer {
public:
    Lexer(std::string text, std::string file) : s_(std::move(text)), file_(std::move(file)) {}

    // Preprocessor lines come back whole as a Name token starting with '#'.
    Token Next() {
        Skip();
        Token t;
        t.line = line_;
        if (i_ >= s_.size()) return t;
        char c = s_[i_];
        if (c == '#' && atLineStart_) {
            size_t end = s_.find('\n', i_);
            if (end == std::string::npos) end = s_.size();
            t.kind = Kind::Name;
            t.text = s_.substr(i_, end - i_);
            i_ = end;
            return t;
        }
        atLineStart_ = false;
        if (c == '"') {
            t.kind = Kind::String;
            ++i_;
            for (;;) {
                if (i_ >= s_.size() || s_[i_] == '\n') Fail(Where(t.line), "a text without its closing quote");
                char d = s_[i_++];
                if (d == '"') {
                    if (i_ < s_.size() && s_[i_] == '"') {
                        t.text.push_back('"');
                        ++i_;
                        continue;
                    }
                    break;
                }
                if (d == '\\' && i_ < s_.size()) {
                    char e = s_[i_++];
                    t.text.push_back(e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e == '0' ? '\0' : e);
                    continue;
                }
                t.text.push_back(d);
            }
            return t;
        }
        if (std::isdigit(uint8_t(c))) {
            t.kind = Kind::Number;
            size_t start = i_;
            int base = 10;
            if (c == '0' && i_ + 1 < s_.size() && (s_[i_ + 1] == 'x' || s_[i_ + 1] == 'X')) {
                base = 16;
                i_ += 2;
            }
            uint64_t v = 0;
            bool any = base == 10;
            while (i_ < s_.size() && std::isxdigit(uint8_t(s_[i_])) && (base == 16 || std::isdigit(uint8_t(s_[i_])))) {
                int d = std::isdigit(uint8_t(s_[i_])) ? s_[i_] - '0' : std::tolower(s_[i_]) - 'a' + 10;
                v = v * uint64_t(base) + uint64_t(d);
                if (v > 0xFFFFFFFFull) Fail(Where(t.line), "a number beyond 32 bits");
                ++i_;
                any = true;
            }
            if (!any) Fail(Where(t.line), "a number without digits");
            while (i_ < s_.size() && (s_[i_] == 'L' || s_[i_] == 'l' || s_[i_] == 'U' || s_[i_] == 'u')) ++i_;
            t.number = int64_t(v);
            t.text = s_.substr(start, i_ - start);
            return t;
        }
        if (std::isalpha(uint8_t(c)) || c == '_') {
            t.kind = Kind::Name;
            while (i_ < s_.size() && (std::isalnum(uint8_t(s_[i_])) || s_[i_] == '_')) t.text.push_back(s_[i_++]);
            return t;
        }
        if (std::strchr(",|()+-~{}&", c)) {
            t.kind = Kind::Punct;
            t.text = std::string(1, c);
            ++i_;
            return t;
        }
        Fail(Where(t.line), std::string("unexpected character '") + c + "'");
    }

    std::string Where(int line) const { return file_ + ":" + std::to_string(line); }
    const std::string& File() const { return file_; }

private:
    void Skip() {
        while (i_ < s_.size()) {
            char c = s_[i_];
            if (c == '\n') {
                ++line_;
                ++i_;
                atLineStart_ = true;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++i_;
            } else if (c == '/' && i_ + 1 < s_.size() && s_[i_ + 1] == '/') {
                while (i_ < s_.size() && s_[i_] != '\n') ++i_;
            } else if (c == '/' && i_ + 1 < s_.size() && s_[i_ + 1] == '*') {
                i_ += 2;
                while (i_ + 1 < s_.size() && !(s_[i_] == '*' && s_[i_ + 1] == '/')) {
                    if (s_[i_] == '\n') ++line_;
                    ++i_;
                }
                i_ += 2;
            } else {
                break;
            }
        }
    }

    std::string s_;
    std::string file_;
    size_t i_ = 0;
    int line_ = 1;
    bool atLineStart_ = true;
};

// ---- names and expressions ----

std::map<std::string, int64_t> g_symbols;
std::set<std::string> g_classes = {"Button", "Edit", "Static", "ListBox", "ComboBox", "ScrollBar",
                                   "msctls_trackbar32", "msctls_updown32", "msctls_progress32", "SysTreeView32",
                                   "SysListView32", "SysTabControl32", "tooltips_class32", "RichEdit", "RICHEDIT",
                                   "RichEdit20A", "#32770"};
std::vector<std::string> g_deps;

bool KnownClass(const std::string& name) {
    for (const std::string& c : g_classes)
        if (strcasecmp(c.c_str(), name.c_str()) == 0) return true;
    return false;
}

// Reads the #define lines of a header; values that are not plain expressions are skipped.
void ReadDefines(const std::string& path, bool required, const std::string& where);

bool EvalDefine(const std::string& text, int64_t* out) {
    // a small recursive descent over numbers, names, | + - ~ ( ) and casts; anything else
    // (strings, other operators) is not a value of ours
    std::string plain = text.substr(0, text.find("//"));
    plain = plain.substr(0, plain.find("/*"));
    for (char c : plain)
        if (!std::isalnum(uint8_t(c)) && !std::strchr(" \t_|()+-~", c)) return false;
    Lexer lx(plain, "");
    std::vector<Token> toks;
    for (Token t = lx.Next(); t.kind != Kind::End; t = lx.Next()) {
        if (t.kind == Kind::String) return false;
        toks.push_back(t);
    }
    size_t i = 0;
    std::function<bool(int64_t*)> expr, unary;
    unary = [&](int64_t* v) -> bool {
        if (i >= toks.size()) return false;
        Token& t = toks[i];
        if (t.kind == Kind::Punct && t.text == "~") {
            ++i;
            if (!unary(v)) return false;
            *v = ~*v & 0xFFFFFFFF;
            return true;
        }
        if (t.kind == Kind::Punct && t.text == "-") {
            ++i;
            if (!unary(v)) return false;
            *v = -*v;
            return true;
        }
        if (t.kind == Kind::Punct && t.text == "(") {
            // a cast: (NAME) followed by an operand
            if (i + 2 < toks.size() && toks[i + 1].kind == Kind::Name && toks[i + 2].kind == Kind::Punct &&
                toks[i + 2].text == ")" && !g_symbols.count(toks[i + 1].text) && i + 3 < toks.size()) {
                i += 3;
                return unary(v);
            }
            ++i;
            if (!expr(v) || i >= toks.size() || toks[i].text != ")") return false;
            ++i;
            return true;
        }
        if (t.kind == Kind::Number) {
            *v = t.number;
            ++i;
            return true;
        }
        if (t.kind == Kind::Name) {
            if ((t.text == "MAKEINTRESOURCEA" || t.text == "MAKEINTRESOURCE") && i + 1 < toks.size()) {
                ++i;
                return unary(v);
            }
            auto it = g_symbols.find(t.text);
            if (it == g_symbols.end()) return false;
            *v = it->second;
            ++i;
            return true;
        }
        return false;
    };
    expr = [&](int64_t* v) -> bool {
        if (!unary(v)) return false;
        while (i < toks.size() && toks[i].kind == Kind::Punct && (toks[i].text == "|" || toks[i].text == "+" ||
                                                                  toks[i].text == "-")) {
            std::string op = toks[i++].text;
            int64_t r;
            if (!unary(&r)) return false;
            *v = op == "|" ? (*v | r) : op == "+" ? *v + r : *v - r;
        }
        return true;
    };
    int64_t v;
    if (!expr(&v) || i != toks.size()) return false;
    *out = v;
    return true;
}

void Define(const std::string& line) {
    std::istringstream in(line.substr(7));
    std::string name;
    in >> name;
    if (name.empty() || name.find('(') != std::string::npos) return;
    std::string rest;
    std::getline(in, rest);
    int64_t v;
    if (EvalDefine(rest, &v)) g_symbols[name] = v;
}

void ReadDefines(const std::string& path, bool required, const std::string& where) {
    bool ok;
    std::string text = Slurp(path, &ok);
    if (!ok) {
        if (required) Fail(where, "cannot read " + path);
        return;
    }
    g_deps.push_back(path);
    std::istringstream in(text);
    std::string line, part;
    while (std::getline(in, part)) {
        line = part;
        while (!line.empty() && line.back() == '\\' && std::getline(in, part)) line = line.substr(0, line.size() - 1) + " " + part;
        size_t a = line.find_first_not_of(" \t");
        if (a != std::string::npos && line.compare(a, 7, "#define") == 0) Define(line.substr(a));
    }
}

// ---- the compiler proper ----

struct Output {
    std::string type;  // a C++ expression of the type
    std::string name;
    std::vector<uint8_t> bytes;
};

class Compiler {
public:
    Compiler(const std::string& path, std::string text) : lx_(std::move(text), path), dir_(Folder(path)) { Advance(); }

    void Run() {
        while (tok_.kind != Kind::End) Statement();
        // the string tables, one resource per block of 16
        for (auto& [block, strings] : strings_) {
            TemplateWriter w;
            for (int i = 0; i < 16; ++i) w.Str(strings[i]);
            out_.push_back(Output{"RT_STRING", "MAKEINTRESOURCEA(" + std::to_string(block) + ")", w.bytes});
        }
    }

    std::vector<Output> out_;

private:
    void Advance() { tok_ = lx_.Next(); }
    std::string Here() const { return lx_.Where(tok_.line); }
    [[noreturn]] void Error(const std::string& what) { Fail(Here(), what); }

    bool Is(const char* word) const {
        return tok_.kind == Kind::Name && strcasecmp(tok_.text.c_str(), word) == 0;
    }
    bool IsPunct(const char* p) const { return tok_.kind == Kind::Punct && tok_.text == p; }
    void Comma() {
        if (IsPunct(",")) Advance();
    }
    void Begin() {
        if (Is("BEGIN") || IsPunct("{")) {
            Advance();
            return;
        }
        Error("BEGIN expected");
    }
    bool AtEnd() {
        if (Is("END") || IsPunct("}")) {
            Advance();
            return true;
        }
        if (tok_.kind == Kind::End) Error("END expected before the end of the file");
        return false;
    }
    std::string Text() {
        if (tok_.kind != Kind::String) Error("a text in quotes expected");
        std::string s = ToGbk(tok_.text, Here());
        if (s.size() > 0xFFFF) Error("a text longer than 65535 bytes");
        Advance();
        return s;
    }

    // A value: an expression of numbers and names; NOT names collect into *clear.
    int64_t Value(int64_t* clear = nullptr) {
        int64_t v = 0;
        bool first = true;
        for (;;) {
            bool negate = false, invert = false;
            if (Is("NOT")) {
                if (!clear) Error("NOT outside a style");
                Advance();
                int64_t bits = Operand();
                *clear |= bits;
                if (first) v = 0;
            } else {
                if (IsPunct("-")) negate = true, Advance();
                else if (IsPunct("~")) invert = true, Advance();
                int64_t x = Operand();
                if (negate) x = -x;
                if (invert) x = ~x & 0xFFFFFFFF;
                v = first ? x : (v | x);
            }
            first = false;
            if (IsPunct("|") || IsPunct("+")) {
                Advance();
                continue;
            }
            return v;
        }
    }

    int64_t Operand() {
        if (IsPunct("(")) {
            Advance();
            int64_t v = Value();
            if (!IsPunct(")")) Error("')' expected");
            Advance();
            return v;
        }
        if (tok_.kind == Kind::Number) {
            int64_t v = tok_.number;
            Advance();
            return v;
        }
        if (tok_.kind == Kind::Name) {
            auto it = g_symbols.find(tok_.text);
            if (it == g_symbols.end()) Error("unknown name " + tok_.text);
            Advance();
            return it->second;
        }
        Error("a number or a name expected");
    }

    int16_t Coord() {
        int64_t v = Value();
        if (v < -32768 || v > 32767) Error("a coordinate out of range");
        return int16_t(v);
    }

    // A resource name: a number, a defined name, or else the name itself.
    std::string ResourceName() {
        if (tok_.kind == Kind::Number) {
            int64_t v = tok_.number;
            if (v < 1 || v > 0xFFFF) Error("a resource number must be 1 to 65535");
            Advance();
            return "MAKEINTRESOURCEA(" + std::to_string(v) + ")";
        }
        if (tok_.kind == Kind::Name) {
            auto it = g_symbols.find(tok_.text);
            std::string n = tok_.text;
            Advance();
            if (it != g_symbols.end()) {
                if (it->second < 1 || it->second > 0xFFFF) Error("a resource number must be 1 to 65535");
                return "MAKEINTRESOURCEA(" + std::to_string(it->second) + ")";
            }
            return Quote(n);
        }
        if (tok_.kind == Kind::String) return Quote(Text());
        Error("a resource name expected");
    }

    static std::string Quote(const std::string& s) {
        std::string q = "\"";
        for (unsigned char c : s) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            q += buf;
        }
        return q + "\"";
    }

    void Statement() {
        if (tok_.kind == Kind::Name && tok_.text[0] == '#') {
            Directive(tok_.text);
            Advance();
            return;
        }
        if (Is("STRINGTABLE")) {
            Advance();
            while (!Is("BEGIN") && !IsPunct("{")) Advance();
            Begin();
            while (!AtEnd()) {
                int64_t id = Value();
                Comma();
                std::string s = Text();
                if (id < 0 || id > 0xFFFF) Error("a string id must be 0 to 65535");
                auto& block = strings_[int(id >> 4) + 1];
                if (block.empty()) block.resize(16);
                block[id & 15] = s;
            }
            return;
        }
        if (Is("LANGUAGE")) {
            Advance();
            Value();
            Comma();
            Value();
            return;
        }
        if (Is("CLASS")) {
            Advance();
            if (tok_.kind != Kind::String) Error("a class name in quotes expected");
            g_classes.insert(tok_.text);
            Advance();
            return;
        }
        std::string name = ResourceName();
        if (Is("DIALOG") || Is("DIALOGEX")) return Dialog(name);
        if (Is("MENU") || Is("MENUEX")) return Menu(name);
        if (Is("ACCELERATORS")) return Accelerators(name);
        if (Is("TOOLBAR")) return ToolBar(name);
        if (Is("BITMAP")) return File(name, "RT_BITMAP", 14);
        if (Is("CURSOR")) return File(name, "RT_CURSOR", 0);
        if (Is("ICON")) return File(name, "RT_ICON", 0);
        Error("DIALOG, MENU, ACCELERATORS, TOOLBAR, STRINGTABLE, BITMAP, CURSOR or ICON expected");
    }

    void Directive(const std::string& line) {
        if (line.compare(0, 7, "#define") == 0) {
            Define(line);
        } else if (line.compare(0, 8, "#include") == 0) {
            size_t a = line.find('"'), b = line.rfind('"');
            if (a == std::string::npos || b <= a) Fail(Here(), "#include \"file\" expected");
            std::string file = line.substr(a + 1, b - a - 1);
            ReadDefines(file[0] == '/' ? file : dir_ + "/" + file, true, Here());
        }
        // other directives (#pragma, #if ...) mean nothing here
    }

    void File(const std::string& name, const char* type, size_t skip) {
        Advance();
        while (tok_.kind == Kind::Name && tok_.text[0] != '#' &&
               (Is("DISCARDABLE") || Is("MOVEABLE") || Is("PURE") || Is("LOADONCALL") || Is("PRELOAD")))
            Advance();
        if (tok_.kind != Kind::String) Error("a file name in quotes expected");
        std::string file = tok_.text;
        std::string path = file[0] == '/' ? file : dir_ + "/" + file;
        bool ok;
        std::string bytes = Slurp(path, &ok);
        if (!ok) Error("cannot read " + path);
        g_deps.push_back(path);
        if (skip) {
            if (bytes.size() < skip + 40 || bytes[0] != 'B' || bytes[1] != 'M') Error(path + " is not a BMP file");
            bytes = bytes.substr(skip);
        }
        Advance();
        out_.push_back(Output{type, name, std::vector<uint8_t>(bytes.begin(), bytes.end())});
    }

    struct Control {
        int32_t id;
        uint32_t style, exStyle;
        int16_t x, y, cx, cy;
        std::string cls, text;
    };

    void Dialog(const std::string& name) {
        Advance();
        int16_t x = Coord();
        Comma();
        int16_t y = Coord();
        Comma();
        int16_t cx = Coord();
        Comma();
        int16_t cy = Coord();
        if (IsPunct(",")) {  // help id of DIALOGEX
            Advance();
            Value();
        }
        uint32_t style = uint32_t(0x80000000u | 0x00800000u | 0x00080000u);  // WS_POPUP | WS_BORDER | WS_SYSMENU
        bool styleGiven = false;
        uint32_t exStyle = 0;
        std::string caption, font, menu, cls;
        uint16_t points = 0, weight = 0;
        while (!Is("BEGIN") && !IsPunct("{")) {
            if (Is("STYLE")) {
                Advance();
                int64_t clear = 0;
                style = uint32_t(Value(&clear) & ~clear);
                styleGiven = true;
            } else if (Is("EXSTYLE")) {
                Advance();
                exStyle = uint32_t(Value());
            } else if (Is("CAPTION")) {
                Advance();
                caption = Text();
                if (!styleGiven) style |= 0x00C00000u;  // WS_CAPTION
            } else if (Is("FONT")) {
                Advance();
                int64_t size = Value();
                if (size < 1 || size > 200) Error("a font size of 1 to 200 points expected");
                points = uint16_t(size);
                Comma();
                font = Text();
                if (IsPunct(",")) {
                    Advance();
                    int64_t w = Value();
                    weight = uint16_t(w < 0 || w > 1000 ? 0 : w);
                    while (IsPunct(",")) Advance(), Value();
                }
                style |= 0x40;  // DS_SETFONT
            } else if (Is("MENU")) {
                Advance();
                if (tok_.kind == Kind::Number) menu = std::to_string(tok_.number), Advance();
                else if (tok_.kind == Kind::Name) {
                    auto it = g_symbols.find(tok_.text);
                    menu = it != g_symbols.end() ? std::to_string(it->second) : tok_.text;
                    Advance();
                } else {
                    menu = Text();
                }
            } else if (Is("CLASS")) {
                Advance();
                cls = Text();
            } else if (Is("LANGUAGE") || Is("CHARACTERISTICS") || Is("VERSION")) {
                Advance();
                Value();
                while (IsPunct(",")) Advance(), Value();
            } else {
                Error("STYLE, EXSTYLE, CAPTION, FONT, MENU, CLASS or BEGIN expected, not " + tok_.text);
            }
        }
        Begin();
        std::vector<Control> controls;
        while (!AtEnd()) controls.push_back(ControlStatement());
        if (controls.size() > 0xFFFF) Error("too many controls");
        TemplateWriter w;
        w.Magic(kDialogMagic);
        w.U32(style);
        w.U32(exStyle);
        w.U16(uint16_t(x)), w.U16(uint16_t(y)), w.U16(uint16_t(cx)), w.U16(uint16_t(cy));
        w.U16(points);
        w.U16(weight);
        w.Str(caption), w.Str(font), w.Str(menu), w.Str(cls);
        w.U16(uint16_t(controls.size()));
        for (const Control& c : controls) {
            w.U32(uint32_t(c.id)), w.U32(c.style), w.U32(c.exStyle);
            w.U16(uint16_t(c.x)), w.U16(uint16_t(c.y)), w.U16(uint16_t(c.cx)), w.U16(uint16_t(c.cy));
            w.Str(c.cls), w.Str(c.text);
        }
        out_.push_back(Output{"RT_DIALOG", name, w.bytes});
    }

    Control ControlStatement() {
        constexpr uint32_t kChildVisible = 0x40000000u | 0x10000000u;
        constexpr uint32_t kTab = 0x00010000u, kGroup = 0x00020000u, kBorder = 0x00800000u;
        struct Kw {
            const char* word;
            const char* cls;
            uint32_t style;
            bool hasText;
        };
        static const Kw kws[] = {
            {"LTEXT", "Static", 0x0 | kGroup, true},      {"CTEXT", "Static", 0x1 | kGroup, true},
            {"RTEXT", "Static", 0x2 | kGroup, true},      {"PUSHBUTTON", "Button", 0x0 | kTab, true},
            {"DEFPUSHBUTTON", "Button", 0x1 | kTab, true}, {"CHECKBOX", "Button", 0x2 | kTab, true},
            {"AUTOCHECKBOX", "Button", 0x3 | kTab, true}, {"RADIOBUTTON", "Button", 0x4, true},
            {"STATE3", "Button", 0x5 | kTab, true},       {"AUTO3STATE", "Button", 0x6 | kTab, true},
            {"GROUPBOX", "Button", 0x7, true},            {"AUTORADIOBUTTON", "Button", 0x9, true},
            {"EDITTEXT", "Edit", kBorder | kTab, false},  {"LISTBOX", "ListBox", 0x1 | kBorder, false},
            {"COMBOBOX", "ComboBox", 0x1 | kTab, false},  {"SCROLLBAR", "ScrollBar", 0x0, false},
        };
        Control c{};
        int line = tok_.line;
        if (Is("CONTROL")) {
            Advance();
            c.text = ControlText();
            Comma();
            c.id = int32_t(Value());
            Comma();
            if (tok_.kind != Kind::String) Error("a class name in quotes expected");
            c.cls = tok_.text;
            if (!KnownClass(c.cls)) Fail(lx_.Where(tok_.line), "unknown control class \"" + c.cls + "\"");
            Advance();
            Comma();
            int64_t clear = 0;
            c.style = (uint32_t(Value(&clear)) | kChildVisible) & ~uint32_t(clear);
            Comma();
            c.x = Coord(), Comma(), c.y = Coord(), Comma(), c.cx = Coord(), Comma(), c.cy = Coord();
            if (IsPunct(",")) Advance(), c.exStyle = uint32_t(Value());
            return c;
        }
        if (Is("ICON")) {
            Advance();
            c.text = ControlText();
            Comma();
            c.id = int32_t(Value());
            Comma();
            c.x = Coord(), Comma(), c.y = Coord();
            c.cx = c.cy = 0;
            if (IsPunct(",")) Advance(), c.cx = Coord(), Comma(), c.cy = Coord();
            c.cls = "Static";
            c.style = 0x3 | kChildVisible;  // SS_ICON
            if (IsPunct(",")) Advance(), c.style |= uint32_t(Value());
            return c;
        }
        for (const Kw& k : kws) {
            if (!Is(k.word)) continue;
            Advance();
            if (k.hasText) {
                c.text = ControlText();
                Comma();
            }
            c.id = int32_t(Value());
            Comma();
            c.x = Coord(), Comma(), c.y = Coord(), Comma(), c.cx = Coord(), Comma(), c.cy = Coord();
            c.cls = k.cls;
            c.style = k.style | kChildVisible;
            if (IsPunct(",")) {
                Advance();
                int64_t clear = 0;
                c.style = (c.style | uint32_t(Value(&clear))) & ~uint32_t(clear);
                if (IsPunct(",")) Advance(), c.exStyle = uint32_t(Value());
            }
            return c;
        }
        Fail(lx_.Where(line), "a control statement expected, not " + tok_.text);
    }

    std::string ControlText() {
        if (tok_.kind == Kind::String) return Text();
        // a number or name as text (icons by id)
        int64_t v = Value();
        return "#" + std::to_string(v);
    }

    void Menu(const std::string& name) {
        Advance();
        while (!Is("BEGIN") && !IsPunct("{")) Advance();
        TemplateWriter w;
        w.Magic(kMenuMagic);
        MenuItems(w, 0);
        out_.push_back(Output{"RT_MENU", name, w.bytes});
    }

    void MenuItems(TemplateWriter& w, int depth) {
        if (depth > 16) Error("menus nested too deep");
        Begin();
        TemplateWriter items;
        uint16_t count = 0;
        while (!AtEnd()) {
            if (Is("POPUP")) {
                Advance();
                std::string text = Text();
                uint16_t flags = 0x10 | ItemFlags();  // MF_POPUP
                items.U16(flags), items.U32(0), items.Str(text);
                MenuItems(items, depth + 1);
            } else if (Is("MENUITEM")) {
                Advance();
                if (Is("SEPARATOR")) {
                    Advance();
                    items.U16(0x800), items.U32(0), items.Str("");
                } else {
                    std::string text = Text();
                    Comma();
                    int64_t id = Value();
                    uint16_t flags = ItemFlags();
                    items.U16(flags), items.U32(uint32_t(id)), items.Str(text);
                }
            } else {
                Error("POPUP or MENUITEM expected");
            }
            if (++count == 0xFFFF) Error("too many menu items");
        }
        w.U16(count);
        w.bytes.insert(w.bytes.end(), items.bytes.begin(), items.bytes.end());
    }

    uint16_t ItemFlags() {
        uint16_t flags = 0;
        while (IsPunct(",")) {
            Advance();
            if (Is("CHECKED")) flags |= 0x8;
            else if (Is("GRAYED")) flags |= 0x1;
            else if (Is("INACTIVE")) flags |= 0x2;
            else if (Is("MENUBARBREAK")) flags |= 0x20;
            else if (Is("MENUBREAK")) flags |= 0x40;
            else if (Is("HELP")) flags |= 0x4000;
            else Error("CHECKED, GRAYED, INACTIVE, MENUBARBREAK, MENUBREAK or HELP expected");
            Advance();
        }
        return flags;
    }

    // name TOOLBAR cx, cy BEGIN BUTTON id ... SEPARATOR ... END (the buttons' images are the
    // BITMAP of the same name, one cx wide each)
    void ToolBar(const std::string& name) {
        Advance();
        int16_t cx = Coord();
        Comma();
        int16_t cy = Coord();
        if (cx <= 0 || cy <= 0) Error("a button image size above 0 expected");
        Begin();
        std::vector<uint16_t> ids;
        while (!AtEnd()) {
            if (Is("SEPARATOR")) {
                Advance();
                ids.push_back(0);
            } else if (Is("BUTTON")) {
                Advance();
                int64_t id = Value();
                if (id < 1 || id > 0xFFFF) Error("a button id of 1 to 65535 expected");
                ids.push_back(uint16_t(id));
            } else {
                Error("BUTTON or SEPARATOR expected");
            }
        }
        TemplateWriter w;
        w.Magic(kToolBarMagic);
        w.U16(uint16_t(cx)), w.U16(uint16_t(cy)), w.U16(uint16_t(ids.size()));
        for (uint16_t id : ids) w.U16(id);
        out_.push_back(Output{"MAKEINTRESOURCEA(241)", name, w.bytes});
    }

    void Accelerators(const std::string& name) {
        Advance();
        while (!Is("BEGIN") && !IsPunct("{")) Advance();
        Begin();
        TemplateWriter entries;
        uint16_t count = 0;
        while (!AtEnd()) {
            int key;
            uint8_t flags = 0;
            bool ascii = false;
            if (tok_.kind == Kind::String) {
                std::string k = tok_.text;
                if (k.size() == 2 && k[0] == '^') {
                    key = std::toupper(uint8_t(k[1])) - 'A' + 1;
                    if (key < 1 || key > 26) Error("^ takes a letter");
                } else if (k.size() == 1) {
                    key = uint8_t(k[0]);
                } else {
                    Error("a key of one character expected");
                }
                ascii = true;
                Advance();
            } else {
                int64_t v = Value();
                if (v < 0 || v > 0xFFFF) Error("a key out of range");
                key = int(v);
            }
            Comma();
            int64_t cmd = Value();
            if (cmd < 0 || cmd > 0xFFFF) Error("a command id out of range");
            bool virt = false;
            while (IsPunct(",")) {
                Advance();
                if (Is("VIRTKEY")) virt = true, flags |= 0x01;
                else if (Is("ASCII")) virt = false;
                else if (Is("NOINVERT")) flags |= 0x02;
                else if (Is("SHIFT")) flags |= 0x04;
                else if (Is("CONTROL")) flags |= 0x08;
                else if (Is("ALT")) flags |= 0x10;
                else Error("VIRTKEY, ASCII, NOINVERT, SHIFT, CONTROL or ALT expected");
                Advance();
            }
            if (virt && ascii && key >= 'a' && key <= 'z') key -= 32;
            entries.U8(flags), entries.U16(uint16_t(key)), entries.U16(uint16_t(cmd));
            ++count;
        }
        TemplateWriter w;
        w.Magic(kAccelMagic);
        w.U16(count);
        w.bytes.insert(w.bytes.end(), entries.bytes.begin(), entries.bytes.end());
        out_.push_back(Output{"RT_ACCELERATOR", name, w.bytes});
    }

    Lexer lx_;
    std::string dir_;
    Token tok_;
    std::map<int, std::vector<std::string>> strings_;
};

void WriteSource(const std::string& path, const std::string& from, const std::vector<Output>& out) {
    std::ostringstream s;
    s << "// Compiled from " << from << " by cgrc; do not edit.\n";
    s << "#include \"platform/win/resource.h\"\n\nnamespace {\n\n";
    for (size_t i = 0; i < out.size(); ++i) {
        s << "const unsigned char kData" << i << "[] = {";
        for (size_t k = 0; k < out[i].bytes.size(); ++k) {
            if (k % 20 == 0) s << "\n   ";
            s << ' ' << unsigned(out[i].bytes[k]) << ',';
        }
        if (out[i].bytes.empty()) s << " 0";
        s << "\n};\n";
    }
    s << "\nconst char kModuleMarker = 0;\n\n"
         "struct Registrar {\n"
         "    Registrar() {\n";
    for (size_t i = 0; i < out.size(); ++i)
        s << "        RegisterResource(&kModuleMarker, " << out[i].type << ", " << out[i].name << ", kData" << i
          << ", " << out[i].bytes.size() << ");\n";
    s << "    }\n"
         "    ~Registrar() { UnregisterModuleResources(&kModuleMarker); }\n"
         "} g_registrar;\n\n}  // namespace\n";
    std::ofstream f(path, std::ios::binary);
    f << s.str();
    if (!f) Fail(path, "cannot write");
}

}  // namespace

int main(int argc, char** argv) {
    std::string output, depfile, input;
    std::vector<std::string> constants;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "-o" || a == "-d" || a == "-c") && i + 1 < argc) {
            std::string v = argv[++i];
            if (a == "-o") output = v;
            else if (a == "-d") depfile = v;
            else constants.push_back(v);
        } else if (!a.empty() && a[0] != '-') {
            input = a;
        } else {
            std::fprintf(stderr, "usage: cgrc -o out.cpp [-d out.d] [-c constants.h]... template.rc\n");
            return 2;
        }
    }
    if (output.empty() || input.empty()) {
        std::fprintf(stderr, "usage: cgrc -o out.cpp [-d out.d] [-c constants.h]... template.rc\n");
        return 2;
    }
    for (const std::string& c : constants) ReadDefines(c, true, input);
    bool ok;
    std::string text = Slurp(input, &ok);
    if (!ok) Fail(input, "cannot read the template");
    Compiler compiler(input, text);
    compiler.Run();
    WriteSource(output, input, compiler.out_);
    if (!depfile.empty()) {
        std::ofstream d(depfile);
        d << output << ":";
        for (const std::string& p : g_deps) d << " " << p;
        d << "\n";
    }
    return 0;
}
