// Quote files written at the fixed offsets the quote table reads: a header of spaces, then
// one block a record (its fields as fixed-width text, padded with spaces), each block's last
// byte standing for the deletion byte of the next record.
#pragma once

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "generators/quote_table.h"

namespace quotefiles {

struct Quote {
    std::string code;
    std::string name;  // GBK
    std::string previousClose, latest, turnover, volume;
    std::string price4 = "", price5 = "";
};

// Numbers as the outside program writes them.
inline std::string Num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

inline void Put(std::string& block, const int at[2], const std::string& text) {
    block.replace(size_t(at[0]), size_t(at[1]), text.substr(0, size_t(at[1])) + std::string(size_t(at[1]) - std::min(text.size(), size_t(at[1])), ' '));
}

inline std::string Block(int exchange, const Quote& q) {
    const CQuoteTable::FileLayout& l = CQuoteTable::Layout(exchange);
    std::string block(size_t(l.blockBytes), ' ');
    const int code[2] = {0, 6}, name[2] = {6, 8};
    Put(block, code, q.code);
    Put(block, name, q.name);
    Put(block, l.previousClose, q.previousClose);
    Put(block, l.latest, q.latest);
    Put(block, l.turnover, q.turnover);
    Put(block, l.volume, q.volume);
    Put(block, l.price4, q.price4);
    Put(block, l.price5, q.price5);
    return block;
}

// The file's bytes: header, the first record's deletion byte, the blocks, and `tail` bytes of
// one more block cut short.
inline std::string File(int exchange, const std::vector<Quote>& quotes, size_t tail = 0) {
    const CQuoteTable::FileLayout& l = CQuoteTable::Layout(exchange);
    std::string bytes(size_t(l.headerBytes), ' ');
    bytes += ' ';
    for (const Quote& q : quotes) bytes += Block(exchange, q);
    bytes += std::string(tail, '9');
    return bytes;
}

inline void Write(const std::filesystem::path& folder, int exchange, const std::string& bytes) {
    std::ofstream out(folder / CQuoteTable::Layout(exchange).name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// A share with a previous close of 10 that moved by `percent`, with volume and turnover.
inline Quote Share(const std::string& code, const std::string& name, double percent, double turnover = 1e6,
                   const std::string& volume = "10000") {
    return Quote{code, name, Num(10.0), Num(10.0 + percent / 10.0), Num(turnover), volume};
}

}  // namespace quotefiles
