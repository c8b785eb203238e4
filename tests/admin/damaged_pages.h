#pragma once
// Damage made on purpose: one page of a database file overwritten, as a
// disk fault or a copy taken while the engine wrote would leave it.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <string>

#include "support/tempdir.h"

namespace admintest {

constexpr size_t kPageSize = 8192;
// Firebird's page types, the first byte of every page.
constexpr unsigned char kDataPage = 5;
constexpr unsigned char kIndexRootPage = 6;

// The first page of the type (and, for a data page, of the relation: its
// number is the 16-bit value at byte 20); 0 when there is none.
inline size_t FindPage(const std::string& file, unsigned char type, int relation = -1) {
    const std::string bytes = testsupport::ReadFile(file);
    for (size_t page = 1; (page + 1) * kPageSize <= bytes.size(); ++page) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data() + page * kPageSize);
        if (p[0] != type) continue;
        if (relation < 0 || (p[20] | (p[21] << 8)) == relation) return page;
    }
    return 0;
}

inline void OverwritePage(const std::string& file, size_t page) {
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(page * kPageSize));
    const std::string filler(kPageSize, 'A');
    out.write(filler.data(), static_cast<std::streamsize>(filler.size()));
    ASSERT_TRUE(out.good());
}

}  // namespace admintest
