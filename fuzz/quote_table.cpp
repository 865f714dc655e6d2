// The exchanges' quote files from outside: the input's first byte says which of the two files
// exist, the next four (little-endian) how many of the bytes after them are the Shanghai file;
// the rest is the Shenzhen file. Both are read, ranked, searched and formatted as the pages do.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz/title_file_sandbox.h"
#include "generators/quote_pages.h"
#include "generators/quote_table.h"

namespace {

void Put(const char* name, bool exists, const uint8_t* data, size_t size) {
    std::remove(name);
    if (!exists) return;
    if (FILE* f = std::fopen(name, "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

void Show(const QuoteRecord* r) {
    if (!r) return;
    char text[64];
    for (float v : {r->previousClose, r->latest, r->change, r->changePercent, r->turnover * 1e-8f,
                    CQuotePages::ListChange(r->change)})
        CQuotePages::FormatHundredths(v, text, sizeof text);
    if (std::strlen(r->name) > 8) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TitleFileSandbox sandbox("unused");
    if (size < 5) return 0;
    uint32_t first = 0;
    std::memcpy(&first, data + 1, 4);
    const size_t shanghai = std::min<size_t>(first, size - 5);
    Put("SHOW128.DBF", data[0] & 1, data + 5, shanghai);
    Put("SJSHQ.DBF", data[0] & 2, data + 5 + shanghai, size - 5 - shanghai);

    static CQuoteTable table;  // kept, as the dialog keeps it from read to read
    table.Load();
    for (int e = 0; e < 2; ++e) {
        Show(table.FindIndex(e));
        char date[9];
        table.GetDate(e, date);
        for (int k = -6; k <= 6; ++k) {
            Show(table.FindByGainRank(e, k));
            Show(table.FindByTurnoverRank(e, k));
        }
        const int shares = table.GetShareCount(e);
        for (int n = -1; n <= shares && n < 50; ++n) Show(table.FindByShareNumber(e, n));
    }
    for (int i = -1; i <= table.m_count && i < 50; ++i) table.IsAShare(i);
    return 0;
}
