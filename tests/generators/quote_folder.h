// A temporary folder that is the program's current directory while it lives.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/win/kernel.h"
#include "platform/win/paths.h"
#include "quote_files.h"

namespace quotefiles {

// Gives a test an empty directory for its quote files and makes it current, so relative file names
// resolve there. Construction notes the earlier directory; destruction goes back to it before
// deleting the tree. The fixture below holds one such folder, so each test starts without quote
// files.
class QuoteFolder {
public:
    QuoteFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "cg_quotes_XXXXXX").string();
        // mkdtemp replaces the X's in the buffer itself, so pattern holds the real name
        // afterwards.
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
        char previous[MAX_PATH] = {};
        GetCurrentDirectoryA(sizeof previous, previous);
        m_before = previous;
        SetCurrentDirectoryA(WindowsNameForPath(path.string()).c_str());
    }
    ~QuoteFolder() {
        SetCurrentDirectoryA(m_before.c_str());
        std::error_code ec;
        // The error_code overload does not throw on a failed removal; an exception leaving a
        // destructor would end the test program.
        std::filesystem::remove_all(path, ec);
    }
    QuoteFolder(const QuoteFolder&) = delete;
    QuoteFolder& operator=(const QuoteFolder&) = delete;

    void WriteQuotes(const std::vector<Quote>& shanghai, const std::vector<Quote>& shenzhen) const {
        Write(path, 0, File(0, shanghai));
        Write(path, 1, File(1, shenzhen));
    }

    std::filesystem::path path;

private:
    std::string m_before;
};

class QuoteFolderTest : public ::testing::Test {
protected:
    void WriteQuotes(const std::vector<Quote>& shanghai, const std::vector<Quote>& shenzhen) {
        quotes.WriteQuotes(shanghai, shenzhen);
    }
    QuoteFolder quotes;
    // Refers into quotes, so it has to stay declared after it.
    const std::filesystem::path& folder = quotes.path;
};

}  // namespace quotefiles
