// CQuoteTable: the day's quotes of the two exchanges, read from the quote files that an
// outside quote program keeps up to date in the current directory, classified by code and
// ranked by gain, loss and turnover.
//
// The files are dBASE tables whose headers are not interpreted: each is read from a fixed
// offset in fixed-size blocks, one record's fields (fixed-width ASCII) and the deletion byte
// of the next record, until a block comes up short:
//   "SHOW128.DBF" (Shanghai)  from byte 738, 193-byte blocks (a 737-byte header)
//   "SJSHQ.DBF"   (Shenzhen)  from byte 1026, 310-byte blocks (a 1,025-byte header)
// Shanghai records fill the table from index 0, the Shenzhen records follow them; the table
// holds kQuoteCapacity records in all, and what does not fit is counted, not stored.
#pragma once

#include <cstdint>

// Class bits of a record; a Shenzhen record has QUOTE_SHENZHEN added to its class bit.
enum QuoteType : uint32_t {
    QUOTE_INDEX = 1,
    QUOTE_A_SHARE = 2,
    QUOTE_B_SHARE = 4,
    QUOTE_FUND = 8,
    QUOTE_DATE = 512,  // alone, on both exchanges
    QUOTE_SHENZHEN = 1024,
};

constexpr int kQuoteCapacity = 4000;
constexpr int32_t kQuoteUnranked = -99999;

// One classified record.
struct QuoteRecord {
    float previousClose;
    float latest;         // the previous close when the volume is 0
    float change;         // latest - previous close; 0 when the volume is 0
    float turnover;       // amount in yuan
    float price4, price5;
    int32_t volume;       // in units of 100 shares
    float changePercent;  // 0 when the volume is 0 or the previous close is 0.01 or less
    uint32_t type;
    int32_t shareNumber;   // 0, 1, 2 ... over the exchange's A shares; -1 for others
    int32_t gainRank;      // 1..n leading gainers, -1..-n leading losers, kQuoteUnranked
    int32_t turnoverRank;  // 1..n largest turnovers, kQuoteUnranked
    char code[6];          // as read, not terminated
    char name[9];          // GBK as read, always terminated
};

// What the last load found of one quote file.
enum QuoteFileState {
    QUOTE_FILE_READ = 0,    // read (it may have held no record)
    QUOTE_FILE_MISSING,     // no such file
    QUOTE_FILE_UNREADABLE,  // there, but it could not be opened or read
    QUOTE_FILE_SHORT,       // shorter than its header
};

class CQuoteTable {
public:
    CQuoteTable();
    virtual ~CQuoteTable();
    CQuoteTable(const CQuoteTable&) = delete;
    CQuoteTable& operator=(const CQuoteTable&) = delete;

    // Rebuilds the table from both files as they are now and ranks both exchanges. A file
    // that cannot be opened contributes no records. Returns 1; 0 when the table cannot be
    // allocated, and nothing is read then.
    int Load();
    // exchange 0 Shanghai, 1 Shenzhen.
    void Rank(int exchange);

    // The first record of the exchange with that rank, or null.
    const QuoteRecord* FindByGainRank(int exchange, int rank) const;
    const QuoteRecord* FindByTurnoverRank(int exchange, int rank) const;
    // The exchange's first index record (type 1, or 1025 in Shenzhen), or null.
    const QuoteRecord* FindIndex(int exchange) const;
    // The name field of the exchange's date record: eight characters and a NUL into a
    // 9-byte buffer; false, the buffer untouched, when there is none.
    bool GetDate(int exchange, char* buffer) const;
    const QuoteRecord* FindByShareNumber(int exchange, int n) const;
    int GetShareCount(int exchange) const;
    bool IsAShare(int index) const;

    // The last load: what it found of each file (0 Shanghai, 1 Shenzhen), the file's size
    // when it was short, and the classified records that the full table left out.
    QuoteFileState FileState(int exchange) const { return m_fileState[exchange & 1]; }
    long long FileSize(int exchange) const { return m_fileSize[exchange & 1]; }
    int LeftOut() const { return m_leftOut; }

    // The fixed layout of each file.
    struct FileLayout {
        const char* name;
        int headerBytes;  // records start one byte after it
        int blockBytes;
        int previousClose[2], latest[2], turnover[2], price4[2], price5[2], volume[2];  // offset, width
    };
    static const FileLayout& Layout(int exchange);

    // ---- fields, in order ----
    char m_defaultFolder[196];  // not read by any operation
    QuoteRecord* m_records;     // kQuoteCapacity, from the first load on
    int32_t m_count;
    int32_t m_shanghaiCount;
    int32_t m_shenzhenCount;
    int32_t m_shanghaiShares;
    int32_t m_shenzhenShares;

private:
    void ReadFile(int exchange);
    // Classifies one block and stores it when it has a class and there is room.
    void TakeBlock(int exchange, const char* block);
    // The exchange's records as a range of the table.
    int First(int exchange) const { return exchange == 0 ? 0 : m_shanghaiCount; }
    int End(int exchange) const { return exchange == 0 ? m_shanghaiCount : m_shanghaiCount + m_shenzhenCount; }
    template <typename Match>
    const QuoteRecord* FindFirst(int exchange, Match match) const;

    QuoteFileState m_fileState[2] = {QUOTE_FILE_MISSING, QUOTE_FILE_MISSING};
    long long m_fileSize[2] = {0, 0};
    int m_leftOut = 0;
    int m_shenzhenIndex = -1;  // the Shenzhen index record stored by this load, -1 none
};
