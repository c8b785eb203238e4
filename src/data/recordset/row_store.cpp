/*
 * Reads and builds the packed row blocks laid out in the header. RowLayout keeps, for each group
 * of 64 columns, a mask of the columns that own an 8-byte slot and a mask of those that own a
 * text. A value is found by counting the present columns under that mask that come before it.
 * RowBuilder collects presence bits and values, then build() sizes one block, picks 16- or 32-bit
 * text offsets and writes the header, bitmap, slots, offsets and text bytes in column order.
 * PackedRow frees the block with std::free, and keeps the change id in the second header word.
 */
#include "data/recordset/row_store.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace data {

namespace {

// The first header word holds the block size and the second holds the change id, so the bitmap
// starts at byte 8.
constexpr size_t kHeaderBytes = 8;
// text() chooses the offset width from the stored block size, so it must compare against this
// limit exactly as build() does.
constexpr size_t kNarrowLimit = 0xFFFF;  // blocks up to this size use 16-bit text offsets

// memcpy reads the bytes without any alignment or aliasing requirement on the block.
uint32_t ReadU32(const std::byte* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

uint64_t ReadU64(const std::byte* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Bit column % 64 of bitmap word column / 64, counted from the end of the header.
bool Present(const std::byte* row, size_t column) {
    const uint64_t word = ReadU64(row + kHeaderBytes + (column / 64) * 8);
    return (word >> (column % 64)) & 1;
}

}  // namespace

// words_ rounds the column count up to whole 64-bit words, so 70 columns take 2 words. A Memo
// column sets its bit in both masks.
RowLayout::RowLayout(std::vector<SlotKind> kinds)
    : kinds_(std::move(kinds)),
      words_((kinds_.size() + 63) / 64),
      fixedMask_(words_, 0),
      textMask_(words_, 0) {
    for (size_t c = 0; c < kinds_.size(); ++c) {
        const uint64_t bit = uint64_t{1} << (c % 64);
        if (kinds_[c] != SlotKind::Text) fixedMask_[c / 64] |= bit;
        if (kinds_[c] != SlotKind::Fixed) textMask_[c / 64] |= bit;
    }
}

// Counts the present columns under mask that come before column. Example: kinds Fixed, Text,
// Fixed, Memo with columns 0, 2 and 3 present gives a fixed rank of 2 for column 3, which is its
// third slot. When column % 64 is 0, below is 0 and the last word adds nothing.
size_t RowLayout::rank(const std::byte* row, size_t column, const std::vector<uint64_t>& mask) const {
    size_t count = 0;
    const size_t lastWord = column / 64;
    for (size_t w = 0; w < lastWord; ++w)
        count += static_cast<size_t>(std::popcount(ReadU64(row + kHeaderBytes + w * 8) & mask[w]));
    const uint64_t below = (uint64_t{1} << (column % 64)) - 1;
    count += static_cast<size_t>(std::popcount(ReadU64(row + kHeaderBytes + lastWord * 8) & mask[lastWord] & below));
    return count;
}

size_t RowLayout::countPresent(const std::byte* row, const std::vector<uint64_t>& mask) const {
    size_t count = 0;
    for (size_t w = 0; w < words_; ++w)
        count += static_cast<size_t>(std::popcount(ReadU64(row + kHeaderBytes + w * 8) & mask[w]));
    return count;
}

bool RowLayout::isNull(const std::byte* row, size_t column) const { return !Present(row, column); }

// Assumes the value is present. For a null column the rank points at the slot of the next present
// column.
uint64_t RowLayout::fixed(const std::byte* row, size_t column) const {
    const size_t slots = kHeaderBytes + words_ * 8;
    return ReadU64(row + slots + rank(row, column, fixedMask_) * 8);
}

// Offsets hold cumulative end positions measured from textStart, so a text runs from the previous
// end (0 for the first) to its own end. Example: texts "ab", "" and "xyz" store ends 2, 2 and 5,
// so k = 2 gives bytes 2 to 5.
std::string_view RowLayout::text(const std::byte* row, size_t column) const {
    const bool wide = ReadU32(row) > kNarrowLimit;
    const size_t offsetWidth = wide ? 4 : 2;
    const size_t offsets = kHeaderBytes + words_ * 8 + countPresent(row, fixedMask_) * 8;
    const size_t textCount = countPresent(row, textMask_);
    const std::byte* textStart = row + offsets + textCount * offsetWidth;
    const size_t k = rank(row, column, textMask_);
    auto endOf = [&](size_t index) -> size_t {
        if (wide) return ReadU32(row + offsets + index * 4);
        uint16_t v;
        std::memcpy(&v, row + offsets + index * 2, sizeof v);
        return v;
    };
    const size_t begin = k == 0 ? 0 : endOf(k - 1);
    const size_t end = endOf(k);
    return std::string_view(reinterpret_cast<const char*>(textStart + begin), end - begin);
}

PackedRow::~PackedRow() { std::free(block_); }

// The self-move check keeps the block from being freed while it is still owned.
PackedRow& PackedRow::operator=(PackedRow&& other) noexcept {
    if (this != &other) {
        std::free(block_);
        block_ = other.block_;
        other.block_ = nullptr;
    }
    return *this;
}

uint32_t PackedRow::changeId() const { return block_ ? ReadU32(block_ + 4) : 0; }

void PackedRow::setChangeId(uint32_t id) { SetBlockChangeId(block_, id); }

void SetBlockChangeId(const std::byte* block, uint32_t id) {
    // The block is one this module allocated; only its header word changes.
    if (block) std::memcpy(const_cast<std::byte*>(block) + 4, &id, sizeof id);
}

size_t PackedRow::bytes() const { return block_ ? ReadU32(block_) : 0; }

size_t PackedRow::allocatedBytes() const {
    if (!block_) return 0;
#if defined(__GLIBC__)
    // The usable size plus the chunk header glibc keeps in front of it.
    return malloc_usable_size(block_) + sizeof(size_t);
#else
    // Estimates the allocator's cost as the size rounded up to 16 plus 16 bytes of overhead. A
    // 40-byte block counts as 64.
    return (bytes() + 15) / 16 * 16 + 16;
#endif
}

RowBuilder::RowBuilder(const RowLayout& layout)
    : layout_(&layout),
      present_(layout.words_, 0),
      fixed_(layout.columnCount(), 0),
      text_(layout.columnCount()) {}

// Only the presence bits are reset. Stale values in fixed_ and text_ stay but are never read,
// because build() walks the bits alone.
void RowBuilder::clear() { std::fill(present_.begin(), present_.end(), 0); }

void RowBuilder::setFixed(size_t column, uint64_t value) {
    present_[column / 64] |= uint64_t{1} << (column % 64);
    fixed_[column] = value;
}

void RowBuilder::setText(size_t column, std::string_view value) {
    present_[column / 64] |= uint64_t{1} << (column % 64);
    text_[column] = value;
}

// With a blob id the text is stored empty, so only the slot matters. Text that the program wrote
// is kept only while the id is 0.
void RowBuilder::setMemo(size_t column, uint64_t blobId, std::string_view writtenText) {
    present_[column / 64] |= uint64_t{1} << (column % 64);
    fixed_[column] = blobId;
    text_[column] = blobId != 0 ? std::string_view() : writtenText;
}

// The text views must still point at live bytes when this runs.
PackedRow RowBuilder::build() const {
    const RowLayout& layout = *layout_;
    size_t fixedCount = 0, textCount = 0, textBytes = 0;
    for (size_t w = 0; w < layout.words_; ++w) {
        fixedCount += static_cast<size_t>(std::popcount(present_[w] & layout.fixedMask_[w]));
        uint64_t texts = present_[w] & layout.textMask_[w];
        textCount += static_cast<size_t>(std::popcount(texts));
        while (texts) {
            const size_t c = w * 64 + static_cast<size_t>(std::countr_zero(texts));
            textBytes += text_[c].size();
            texts &= texts - 1;
        }
    }
    const size_t prefix = kHeaderBytes + layout.words_ * 8 + fixedCount * 8;
    // The size is first computed with 2-byte offsets and, if it exceeds the limit, recomputed with
    // 4-byte ones. The wide size is larger still, so text() reading the stored size also sees it
    // as wide. Example: a narrow size of 65600 switches to wide.
    size_t size = prefix + textCount * 2 + textBytes;
    const bool wide = size > kNarrowLimit;
    if (wide) size = prefix + textCount * 4 + textBytes;

    auto* block = static_cast<std::byte*>(std::malloc(size));
    if (!block) throw std::bad_alloc();
    const auto size32 = static_cast<uint32_t>(size);
    // A freshly built row starts with change id 0, meaning unchanged.
    const uint32_t noChange = 0;
    std::memcpy(block, &size32, 4);
    std::memcpy(block + 4, &noChange, 4);
    std::memcpy(block + kHeaderBytes, present_.data(), layout.words_ * 8);

    std::byte* slot = block + kHeaderBytes + layout.words_ * 8;
    std::byte* offset = slot + fixedCount * 8;
    std::byte* text = offset + textCount * (wide ? 4 : 2);
    size_t end = 0;
    // Columns are visited in ascending order, which puts the slots and texts in the same order
    // that rank() counts them.
    for (size_t w = 0; w < layout.words_; ++w) {
        uint64_t bits = present_[w];
        while (bits) {
            const size_t c = w * 64 + static_cast<size_t>(std::countr_zero(bits));
            bits &= bits - 1;
            const SlotKind kind = layout.kinds_[c];
            if (kind != SlotKind::Text) {
                std::memcpy(slot, &fixed_[c], 8);
                slot += 8;
            }
            if (kind != SlotKind::Fixed) {
                const std::string_view v = text_[c];
                // An empty view may have a null data pointer, so the copy is skipped for it, while
                // its end offset is still written.
                if (!v.empty()) std::memcpy(text + end, v.data(), v.size());
                end += v.size();
                if (wide) {
                    const auto e = static_cast<uint32_t>(end);
                    std::memcpy(offset, &e, 4);
                    offset += 4;
                } else {
                    const auto e = static_cast<uint16_t>(end);
                    std::memcpy(offset, &e, 2);
                    offset += 2;
                }
            }
        }
    }
    return PackedRow(block);
}

}  // namespace data
