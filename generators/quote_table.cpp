/*
 * Reads the Shanghai and Shenzhen quote files into one array of records and answers lookups on it.
 * Load empties the table, then each file goes block by block through TakeBlock, which classifies a
 * record by its code, parses its fields and appends it; Rank then numbers and ranks the A shares.
 * Shanghai must be read first, because First and End derive each exchange's range from the two
 * counts alone. The Find methods scan such a range and return pointers into the array, whose
 * records the next Load overwrites.
 */
#include "generators/quote_table.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/win/kernel.h"

namespace {

// The field copied into a zeroed buffer, so that the parse never reads past the record.
struct Field {
    // The widest field in kLayouts has 17 characters, so the text always ends in a zero byte,
    // which strtod and strtoll need.
    char text[24];
    Field(const char* block, const int at[2]) {
        std::memset(text, 0, sizeof text);
        std::memcpy(text, block + at[0], size_t(at[1]));
    }
};

// As atof reads it; a value beyond a float's range is held at its largest, and what is no
// number at all ("nan") reads as 0, so that every later step works on finite values.
float ReadFloat(const char* block, const int at[2]) {
    const double v = std::strtod(Field(block, at).text, nullptr);
    if (std::isnan(v)) return 0.0f;
    // The range tests come before the narrowing, since converting a double beyond a float's range
    // is undefined; 1e39 becomes FLT_MAX, and so does an infinity.
    if (v > FLT_MAX) return FLT_MAX;
    if (v < -FLT_MAX) return -FLT_MAX;
    return float(v);
}

// As atoi reads it, held to the range of an int.
int32_t ReadInt(const char* block, const int at[2]) {
    // A 12-character volume can exceed an int, so it is parsed in 64 bits first: 999999999999
    // comes back as INT_MAX.
    const long long v = std::strtoll(Field(block, at).text, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int32_t(v);
}

// Codes are six bytes without a terminator, so both tests compare raw bytes over a known length.
bool CodeIs(const char* code, const char* text) { return std::memcmp(code, text, 6) == 0; }
bool CodeStarts(const char* code, const char* prefix) { return std::memcmp(code, prefix, std::strlen(prefix)) == 0; }

// The class of a record by its code; 0 for none. Later tests override earlier ones.
uint32_t Classify(int exchange, const char* code) {
    uint32_t type = 0;
    if (exchange == 0) {
        if (CodeIs(code, "000000")) type = QUOTE_DATE;
        if (CodeIs(code, "000001")) type = QUOTE_INDEX;
        if (CodeStarts(code, "500") || CodeStarts(code, "550")) type = QUOTE_FUND;
        if (CodeStarts(code, "600")) type = QUOTE_A_SHARE;
        if (CodeStarts(code, "900")) type = QUOTE_B_SHARE;
        return type;
    }
    if (CodeStarts(code, "000")) type = QUOTE_SHENZHEN | QUOTE_A_SHARE;
    // Must follow the 000 test, which also matches 000000 and would otherwise leave the date
    // record classed as an A share.
    if (CodeIs(code, "000000")) type = QUOTE_DATE;
    if (CodeStarts(code, "001")) type = QUOTE_SHENZHEN | QUOTE_A_SHARE;
    if (CodeStarts(code, "18")) type = QUOTE_SHENZHEN | QUOTE_FUND;
    if (CodeStarts(code, "20")) type = QUOTE_SHENZHEN | QUOTE_B_SHARE;
    if (CodeIs(code, "399001")) type = QUOTE_SHENZHEN | QUOTE_INDEX;
    return type;
}

constexpr CQuoteTable::FileLayout kLayouts[2] = {
    {"SHOW128.DBF", 737, 193, {14, 8}, {58, 8}, {30, 12}, {42, 8}, {50, 8}, {82, 10}},
    {"SJSHQ.DBF", 1025, 310, {14, 9}, {32, 9}, {53, 17}, {79, 9}, {88, 9}, {41, 12}},
};
constexpr int kCode[2] = {0, 6};
constexpr int kName[2] = {6, 8};

}  // namespace

CQuoteTable::CQuoteTable()
    : m_records(nullptr), m_count(0), m_shanghaiCount(0), m_shenzhenCount(0), m_shanghaiShares(0),
      m_shenzhenShares(0) {
    std::memset(m_defaultFolder, 0, sizeof m_defaultFolder);
    std::strcpy(m_defaultFolder, "d:\\program files\\morquote");
}

CQuoteTable::~CQuoteTable() { delete[] m_records; }

const CQuoteTable::FileLayout& CQuoteTable::Layout(int exchange) { return kLayouts[exchange ? 1 : 0]; }

int CQuoteTable::Load() {
    if (!m_records) {
        // Allocated once and kept for later loads, which refill the same array.
        m_records = new (std::nothrow) QuoteRecord[kQuoteCapacity];
        if (!m_records) return 0;
    }
    m_count = m_shanghaiCount = m_shenzhenCount = 0;
    m_shanghaiShares = m_shenzhenShares = 0;
    m_leftOut = 0;
    m_shenzhenIndex = -1;
    ReadFile(0);
    ReadFile(1);
    Rank(0);
    Rank(1);
    return 1;
}

void CQuoteTable::ReadFile(int exchange) {
    const FileLayout& layout = Layout(exchange);
    m_fileSize[exchange] = 0;
    // Sharing for write is needed to open a file that its writer still holds open; without it the
    // open fails and the file counts as unreadable.
    HANDLE file = CreateFileA(layout.name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        m_fileState[exchange] =
            error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? QUOTE_FILE_MISSING : QUOTE_FILE_UNREADABLE;
        return;
    }
    DWORD high = 0;
    const DWORD low = GetFileSize(file, &high);
    const long long size = (static_cast<long long>(high) << 32) | low;
    m_fileSize[exchange] = size;
    // A file of exactly the header's size counts as read and yields no records.
    m_fileState[exchange] = size < layout.headerBytes ? QUOTE_FILE_SHORT : QUOTE_FILE_READ;
    // One byte more skips the first record's deletion byte, so that offset 0 of a block is the
    // code.
    if (m_fileState[exchange] == QUOTE_FILE_READ &&
        SetFilePointer(file, layout.headerBytes + 1, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER) {
        // a block cut short is the end: its record is not read
        std::vector<char> block(size_t(layout.blockBytes));
        DWORD got = 0;
        while (::ReadFile(file, block.data(), DWORD(block.size()), &got, nullptr) && got == block.size())
            TakeBlock(exchange, block.data());
    }
    CloseHandle(file);
}

void CQuoteTable::TakeBlock(int exchange, const char* block) {
    const FileLayout& layout = Layout(exchange);
    const char* code = block + kCode[0];
    if (exchange == 1 && CodeIs(code, "399106")) {
        // the market's whole turnover stands in for the index's, once the index is stored
        if (m_shenzhenIndex >= 0) m_records[m_shenzhenIndex].turnover = ReadFloat(block, layout.turnover);
        return;
    }
    const uint32_t type = Classify(exchange, code);
    if (type == 0) return;
    // Tested after the classification, so m_leftOut counts only records that would have been
    // stored.
    if (m_count >= kQuoteCapacity) {
        ++m_leftOut;
        return;
    }
    QuoteRecord& r = m_records[m_count];
    // The array is not initialised when allocated and is reused by later loads, so a slot is
    // cleared before it is filled.
    std::memset(&r, 0, sizeof r);
    r.type = type;
    std::memcpy(r.code, code, sizeof r.code);
    // Shanghai's date record carries its date where the prices stand
    const int* name = exchange == 0 && type == QUOTE_DATE ? layout.price4 : kName;
    std::memcpy(r.name, block + name[0], 8);
    r.name[8] = '\0';
    r.previousClose = ReadFloat(block, layout.previousClose);
    r.latest = ReadFloat(block, layout.latest);
    r.turnover = ReadFloat(block, layout.turnover);
    r.price4 = ReadFloat(block, layout.price4);
    r.price5 = ReadFloat(block, layout.price5);
    r.volume = ReadInt(block, layout.volume);
    // The test is on the volume as read, before the division. A previous close of 10, a latest
    // price of 10.5 and a volume of 12345 give a change of 0.5, 5 percent and a stored volume of
    // 123.
    if (r.volume != 0) {
        r.change = r.latest - r.previousClose;
        r.volume /= 100;
        r.changePercent = r.previousClose > 0.01f ? r.change * 100.0f / r.previousClose : 0.0f;
    } else {
        r.change = 0.0f;
        r.latest = r.previousClose;
        r.changePercent = 0.0f;
    }
    // Kept as a position so that a later 399106 block can overwrite this record's turnover.
    if (exchange == 1 && type == (QUOTE_SHENZHEN | QUOTE_INDEX)) m_shenzhenIndex = m_count;
    ++m_count;
    ++(exchange == 0 ? m_shanghaiCount : m_shenzhenCount);
}

// Each pass gives the next gain, loss and turnover rank to the best A share that lacks one. There
// are n / 2 passes, so with 5 shares no rank goes beyond 2 or -2, and a single share stays
// unranked. Of equal values the earlier record wins.
void CQuoteTable::Rank(int exchange) {
    if (!m_records) return;
    exchange = exchange ? 1 : 0;
    std::vector<QuoteRecord*> shares;
    for (int i = First(exchange); i < End(exchange); ++i) {
        QuoteRecord& r = m_records[i];
        r.gainRank = r.turnoverRank = kQuoteUnranked;
        r.shareNumber = (r.type & QUOTE_A_SHARE) ? int32_t(shares.size()) : -1;
        if (r.type & QUOTE_A_SHARE) shares.push_back(&r);
    }
    const int n = int(shares.size());
    (exchange == 0 ? m_shanghaiShares : m_shenzhenShares) = n;
    for (int pass = 1; pass <= n / 2; ++pass) {
        QuoteRecord *riser = nullptr, *faller = nullptr, *largest = nullptr;
        for (QuoteRecord* r : shares) {
            if (r->gainRank == kQuoteUnranked) {
                if (!riser || r->changePercent > riser->changePercent) riser = r;
                if (!faller || r->changePercent < faller->changePercent) faller = r;
            }
            if (r->turnoverRank == kQuoteUnranked && (!largest || r->turnover > largest->turnover)) largest = r;
        }
        // Riser and faller are the same share only when all shares still unranked have equal
        // percentages, and then the signs let at most one assignment through. Changes of +3, +1, 0
        // and -2 give 1, 2, unranked and -1.
        if (riser && riser->changePercent > 0) riser->gainRank = pass;
        if (faller && faller->changePercent < 0) faller->gainRank = -pass;
        if (largest) largest->turnoverRank = pass;
    }
}

template <typename Match>
const QuoteRecord* CQuoteTable::FindFirst(int exchange, Match match) const {
    if (!m_records) return nullptr;
    exchange = exchange ? 1 : 0;
    for (int i = First(exchange); i < End(exchange); ++i)
        if (match(m_records[i])) return &m_records[i];
    return nullptr;
}

// Rank 0 is never assigned and finds nothing; kQuoteUnranked finds the first record without a gain
// or loss rank.
const QuoteRecord* CQuoteTable::FindByGainRank(int exchange, int rank) const {
    return FindFirst(exchange, [&](const QuoteRecord& r) { return r.gainRank == rank; });
}

const QuoteRecord* CQuoteTable::FindByTurnoverRank(int exchange, int rank) const {
    return FindFirst(exchange, [&](const QuoteRecord& r) { return r.turnoverRank == rank; });
}

const QuoteRecord* CQuoteTable::FindIndex(int exchange) const {
    const uint32_t type = exchange ? (QUOTE_SHENZHEN | QUOTE_INDEX) : QUOTE_INDEX;
    return FindFirst(exchange, [&](const QuoteRecord& r) { return r.type == type; });
}

// TakeBlock has already put the date into the name, for Shanghai from the place of price4, so both
// exchanges are handled alike here.
bool CQuoteTable::GetDate(int exchange, char* buffer) const {
    const QuoteRecord* date = FindFirst(exchange, [](const QuoteRecord& r) { return r.type == QUOTE_DATE; });
    if (!date) return false;
    std::memcpy(buffer, date->name, 8);
    buffer[8] = '\0';
    return true;
}

// Share numbers follow the table order and are given anew by Rank, so a number may mean another
// share after the next Load.
const QuoteRecord* CQuoteTable::FindByShareNumber(int exchange, int n) const {
    if (n < 0 || n >= GetShareCount(exchange)) return nullptr;
    return FindFirst(exchange, [&](const QuoteRecord& r) { return (r.type & QUOTE_A_SHARE) && r.shareNumber == n; });
}

int CQuoteTable::GetShareCount(int exchange) const { return exchange ? m_shenzhenShares : m_shanghaiShares; }

// The index is a position in the whole table, across both exchanges. Testing the bit alone accepts
// Shenzhen shares too, whose type also carries QUOTE_SHENZHEN.
bool CQuoteTable::IsAShare(int index) const {
    return m_records && index >= 0 && index < m_count && (m_records[index].type & QUOTE_A_SHARE) != 0;
}
