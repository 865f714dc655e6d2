// Which face a LOGFONTA gets: fonts added at run time by family name, then our table of the
// Windows face names the system uses, then fontconfig by family name, then the character
// set (Chinese sets a Song face, others Liberation by pitch and family). Also the list of faces
// for EnumFontFamilies.
#include <fontconfig/fontconfig.h>
#include <fontconfig/fcfreetype.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>

#include "platform/win/font_engine.h"

namespace gdi {

namespace {

// Lower case of the ASCII letters of a UTF-8 name.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// The same for a GBK name: both bytes of a double-byte character are kept as they are.
std::string LowerGbk(std::string s) {
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x81 && c != 0xFF)
            ++i;
        else if (c >= 'A' && c <= 'Z')
            s[i] = char(c - 'A' + 'a');
    }
    return s;
}

// Windows face names (GBK, as every literal of the system) and the installed family (UTF-8)
// that stands in for each.
struct Alias {
    const char* windows;
    const char* family;
};
const Alias kAliases[] = {
    {"宋体", "AR PL UMing CN"},       {"新宋体", "AR PL UMing CN"},
    {"SimSun", "AR PL UMing CN"},     {"NSimSun", "AR PL UMing CN"},
    {"黑体", "WenQuanYi Zen Hei"},    {"SimHei", "WenQuanYi Zen Hei"},
    {"楷体", "AR PL UKai CN"},        {"楷体_GB2312", "AR PL UKai CN"},
    {"KaiTi", "AR PL UKai CN"},       {"KaiTi_GB2312", "AR PL UKai CN"},
    {"Arial", "Liberation Sans"},     {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
};
// Aliases listed by the enumeration (one Windows name per stand-in face).
const char* const kListedAliases[] = {"宋体", "黑体", "楷体", "Arial", "Times New Roman",
                                      "Courier New"};

struct AddedFace {
    std::string path;
    int index = 0;
    std::vector<std::string> families;  // UTF-8, lower case
    std::string family;                 // first family name as the file spells it
    std::string style;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    bool symbol = false;
    int count = 1;  // AddFontResource calls not yet undone
};

std::vector<AddedFace>& Added() {
    static std::vector<AddedFace> added;
    return added;
}

bool FcReady() {
    // the configuration is released at exit, which keeps leak checkers quiet
    static bool ready = [] {
        if (FcInit() != FcTrue || std::atexit(FcFini) != 0) return false;
        NoteFontconfigLoaded();
        return true;
    }();
    return ready;
}

// fontconfig's best match for a request (null when none); the request is released.
FcPattern* BestMatch(FcPattern* pat) {
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    FcPatternDestroy(pat);
    return match;
}

bool WantBold(const LOGFONTA& lf) { return lf.lfWeight >= FW_SEMIBOLD; }

bool AskFamily(const std::string& family, const LOGFONTA& lf, FaceChoice& out);

// The best style of an installed family, or false when fontconfig has no such family. The
// answer depends only on the family, the weight and the slant asked for; it is kept, since
// asking fontconfig costs about a millisecond and several requests name the same family.
bool MatchFamily(const std::string& family, const LOGFONTA& lf, FaceChoice& out) {
    using Key = std::tuple<std::string, bool, bool>;
    static std::map<Key, std::pair<bool, FaceChoice>> answers;
    const Key key{family, WantBold(lf), lf.lfItalic != 0};
    auto it = answers.find(key);
    if (it == answers.end()) {
        FaceChoice choice;
        const bool found = AskFamily(family, lf, choice);
        it = answers.emplace(key, std::make_pair(found, choice)).first;
    }
    if (it->second.first) {
        out.path = it->second.second.path;
        out.index = it->second.second.index;
    }
    return it->second.first;
}

bool AskFamily(const std::string& family, const LOGFONTA& lf, FaceChoice& out) {
    if (!FcReady()) return false;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, WantBold(lf) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, lf.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcPattern* match = BestMatch(pat);
    if (!match) return false;
    bool same = false;
    FcChar8* name = nullptr;
    const std::string want = Lower(family);
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (Lower(reinterpret_cast<const char*>(name)) == want) same = true;
    FcChar8* file = nullptr;
    int index = 0;
    if (same && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        out.path = reinterpret_cast<const char*>(file);
        out.index = index;
    } else {
        same = false;
    }
    FcPatternDestroy(match);
    return same;
}

bool MatchAdded(const std::string& lowerName, const LOGFONTA& lf, FaceChoice& out) {
    const AddedFace* best = nullptr;
    int bestScore = -1;
    for (const AddedFace& a : Added()) {
        if (std::find(a.families.begin(), a.families.end(), lowerName) == a.families.end())
            continue;
        int score = ((a.weight >= FC_WEIGHT_DEMIBOLD) == WantBold(lf) ? 2 : 0) +
                    ((a.slant != FC_SLANT_ROMAN) == (lf.lfItalic != 0) ? 1 : 0);
        if (score > bestScore) {
            best = &a;
            bestScore = score;
        }
    }
    if (!best) return false;
    out.path = best->path;
    out.index = best->index;
    return true;
}

bool Resolve(const LOGFONTA& lf, FaceChoice& out) {
    const std::string name = GbkNameToUtf8(lf.lfFaceName);
    const std::string lower = Lower(name);
    if (!lower.empty()) {
        if (MatchAdded(lower, lf, out)) return true;
        const std::string gbk = LowerGbk(std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE)));
        for (const Alias& a : kAliases)
            if (LowerGbk(a.windows) == gbk && MatchFamily(a.family, lf, out)) return true;
        if (MatchFamily(name, lf, out)) return true;
    }
    const BYTE cs = lf.lfCharSet;
    const bool chinese = cs == GB2312_CHARSET || cs == CHINESEBIG5_CHARSET ||
                         cs == SHIFTJIS_CHARSET || cs == HANGUL_CHARSET || cs == DEFAULT_CHARSET;
    const int family = lf.lfPitchAndFamily & 0xF0;
    const char* fallback = chinese                     ? "AR PL UMing CN"
                           : family == FF_ROMAN        ? "Liberation Serif"
                           : family == FF_MODERN ||
                                   (lf.lfPitchAndFamily & 3) == FIXED_PITCH
                               ? "Liberation Mono"
                               : "Liberation Sans";
    if (MatchFamily(fallback, lf, out)) return true;
    // last resort: whatever scalable face fontconfig offers
    if (!FcReady()) return false;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcPattern* match = BestMatch(pat);
    if (!match) return false;
    FcChar8* file = nullptr;
    bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (ok) {
        out.path = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &out.index);
    }
    FcPatternDestroy(match);
    return ok;
}

using MatchKey = std::tuple<std::string, BYTE, bool, bool, BYTE>;
std::map<MatchKey, FaceChoice>& MatchCache() {
    static std::map<MatchKey, FaceChoice> cache;
    return cache;
}

// The key of the kept matches: the name's bytes in hexadecimal, then the other fields.
std::string StoreKey(const MatchKey& key) {
    std::string s;
    for (unsigned char c : std::get<0>(key)) {
        static const char kHex[] = "0123456789abcdef";
        s += kHex[c >> 4];
        s += kHex[c & 15];
    }
    return s + " " + std::to_string(std::get<1>(key)) + " " + std::to_string(std::get<2>(key)) +
           " " + std::to_string(std::get<3>(key)) + " " + std::to_string(std::get<4>(key));
}

}  // namespace

bool MatchFace(const LOGFONTA& lf, FaceChoice& out) {
    MatchKey key{LowerGbk(std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE))),
                 lf.lfCharSet, WantBold(lf), lf.lfItalic != 0, lf.lfPitchAndFamily};
    auto it = MatchCache().find(key);
    if (it != MatchCache().end()) {
        out = it->second;
        return true;
    }
    // an added font can answer a name, which no earlier run knew
    const bool storable = Added().empty();
    if (storable && StoredMatch(StoreKey(key), out)) {
        MatchCache().emplace(key, out);
        return true;
    }
    if (!Resolve(lf, out)) return false;
    MatchCache().emplace(key, out);
    if (storable) StoreMatch(StoreKey(key), out);
    return true;
}

namespace {

// The covering face fontconfig ranks first for a character, preferring the requested style;
// null when no installed face has it.
FaceEntry* SearchFallback(FaceEntry* face, uint32_t unicode, bool bold, bool italic) {
    if (!FcReady()) return nullptr;
    FcPattern* pat = FcPatternCreate();
    FcCharSet* chars = FcCharSetCreate();
    FcCharSetAddChar(chars, unicode);
    FcPatternAddCharSet(pat, FC_CHARSET, chars);
    FcCharSetDestroy(chars);
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcFontSet* set = FcFontSort(nullptr, pat, FcFalse, nullptr, &result);
    FcPatternDestroy(pat);
    if (!set) return nullptr;
    FaceEntry* styled = nullptr;
    FaceEntry* any = nullptr;
    for (int i = 0; i < set->nfont && !styled; ++i) {
        FcPattern* p = set->fonts[i];
        FcCharSet* cs = nullptr;
        FcBool scalable = FcFalse;
        if (FcPatternGetCharSet(p, FC_CHARSET, 0, &cs) != FcResultMatch || !FcCharSetHasChar(cs, unicode) ||
            FcPatternGetBool(p, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable)
            continue;
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch) continue;
        FcPatternGetInteger(p, FC_INDEX, 0, &index);
        FaceEntry* found = OpenFace(reinterpret_cast<const char*>(file), index);
        if (!found || found == face || !FaceHasChar(found, unicode)) continue;
        int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(p, FC_SLANT, 0, &slant);
        if ((weight >= FC_WEIGHT_DEMIBOLD) == bold && (slant != FC_SLANT_ROMAN) == italic)
            styled = found;
        else if (!any)
            any = found;
    }
    FcFontSetDestroy(set);
    return styled ? styled : any;
}

}  // namespace

FaceEntry* FallbackFace(FaceEntry* face, uint32_t unicode, bool bold, bool italic) {
    // A block's characters mostly come from one face: its answer is kept for the block, and
    // a character that face lacks is looked up and kept on its own.
    using BlockKey = std::tuple<FaceEntry*, uint32_t, bool, bool>;
    static std::map<BlockKey, FaceEntry*> blocks;
    static std::map<BlockKey, FaceEntry*> singles;
    const BlockKey block{face, unicode >> 8, bold, italic};
    auto it = blocks.find(block);
    if (it == blocks.end()) {
        FaceEntry* found = SearchFallback(face, unicode, bold, italic);
        blocks.emplace(block, found);
        return found;
    }
    if (it->second && FaceHasChar(it->second, unicode)) return it->second;
    const BlockKey single{face, unicode, bold, italic};
    auto one = singles.find(single);
    if (one != singles.end()) return one->second;
    FaceEntry* found = SearchFallback(face, unicode, bold, italic);
    singles.emplace(single, found);
    return found;
}

int AddFontFile(const std::string& path) {
    // the same file again only counts the call, as the font table does
    int known = 0;
    for (AddedFace& a : Added())
        if (a.path == path) {
            ++a.count;
            ++known;
        }
    if (known) return known;
    if (!FcReady()) return 0;
    int faces = 0;
    for (int index = 0;; ++index) {
        int count = 0;
        FcPattern* pat = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), index,
                                         nullptr, &count);
        if (!pat) break;
        AddedFace a;
        a.path = path;
        a.index = index;
        FcChar8* s = nullptr;
        for (int i = 0; FcPatternGetString(pat, FC_FAMILY, i, &s) == FcResultMatch; ++i) {
            a.families.push_back(Lower(reinterpret_cast<const char*>(s)));
            if (i == 0) a.family = reinterpret_cast<const char*>(s);
        }
        if (FcPatternGetString(pat, FC_STYLE, 0, &s) == FcResultMatch)
            a.style = reinterpret_cast<const char*>(s);
        FcPatternGetInteger(pat, FC_WEIGHT, 0, &a.weight);
        FcPatternGetInteger(pat, FC_SLANT, 0, &a.slant);
        FcPatternDestroy(pat);
        FaceEntry* face = OpenFace(path, index);
        if (face && !a.families.empty()) {
            a.symbol = FaceHasSymbolMap(face);
            Added().push_back(std::move(a));
            ++faces;
        }
        if (index + 1 >= count) break;
    }
    if (faces) MatchCache().clear();  // an added family may now answer a name
    return faces;
}

bool RemoveFontFile(const std::string& path) {
    auto& added = Added();
    bool found = false;
    for (AddedFace& a : added)
        if (a.path == path) {
            found = true;
            --a.count;
        }
    if (!found) return false;
    added.erase(std::remove_if(added.begin(), added.end(),
                               [&](const AddedFace& a) { return a.path == path && a.count <= 0; }),
                added.end());
    MatchCache().clear();
    return true;
}

std::vector<EnumEntry> ListFaces() {
    std::vector<EnumEntry> out;
    auto push = [&](const std::string& family, const std::string& style, BYTE charSet, int weight,
                    int slant) {
        EnumEntry e;
        if (!Utf8NameToGbk(family, e.family) || e.family.empty() ||
            e.family.size() >= LF_FACESIZE)
            return;
        if (!Utf8NameToGbk(style, e.style)) e.style = "Regular";
        e.charSet = charSet;
        e.bold = weight >= FC_WEIGHT_DEMIBOLD;
        e.italic = slant != FC_SLANT_ROMAN;
        out.push_back(std::move(e));
    };
    for (const AddedFace& a : Added()) {
        if (a.symbol) {
            push(a.family, a.style, SYMBOL_CHARSET, a.weight, a.slant);
            continue;
        }
        push(a.family, a.style, ANSI_CHARSET, a.weight, a.slant);
    }
    if (!FcReady()) return out;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_LANG, nullptr);
    FcFontSet* set = FcFontList(nullptr, pat, os);
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    std::map<std::string, std::vector<BYTE>> familyCharsets;
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcPattern* p = set->fonts[i];
            FcChar8 *family = nullptr, *style = nullptr;
            if (FcPatternGetString(p, FC_FAMILY, 0, &family) != FcResultMatch) continue;
            if (FcPatternGetString(p, FC_STYLE, 0, &style) != FcResultMatch) style = nullptr;
            int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
            FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(p, FC_SLANT, 0, &slant);
            FcLangSet* langs = nullptr;
            bool zh = false, latin = true;
            if (FcPatternGetLangSet(p, FC_LANG, 0, &langs) == FcResultMatch) {
                zh = FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) ==
                     FcLangEqual;
                latin = FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("en")) ==
                        FcLangEqual;
            }
            const std::string fam = reinterpret_cast<const char*>(family);
            const std::string sty = style ? reinterpret_cast<const char*>(style) : "Regular";
            if (zh) push(fam, sty, GB2312_CHARSET, weight, slant);
            if (latin || !zh) push(fam, sty, ANSI_CHARSET, weight, slant);
        }
        FcFontSetDestroy(set);
    }
    // the Windows names of our table, where their stand-in face is installed
    std::vector<EnumEntry> aliases;
    for (const char* name : kListedAliases) {
        const char* target = nullptr;
        for (const Alias& a : kAliases)
            if (std::strcmp(a.windows, name) == 0) target = a.family;
        std::string gbkTarget;
        if (!Utf8NameToGbk(target, gbkTarget)) continue;
        for (const EnumEntry& e : out)
            if (e.family == gbkTarget) {
                EnumEntry copy = e;
                copy.family = name;
                aliases.push_back(std::move(copy));
            }
    }
    out.insert(out.end(), aliases.begin(), aliases.end());
    return out;
}

}  // namespace gdi
