#pragma once
// Rows of a record set packed one heap block each, so that tens of thousands
// of wide rows cost little more than their values: a header, a bitmap of the
// columns that have a value, an 8-byte slot for each numeric, date or blob
// value present, the end offsets of the texts present and the text bytes.
// Null values take one bit and nothing else.
//
//   [bytes:u32 changeId:u32][present bits: u64 x words][slots: u64 x fixed present]
//   [text end offsets: u16, or u32 in blocks over 64 KiB][text bytes]
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace data {

// How a column sits in a packed row. A memo keeps its blob id in a slot and,
// once the program writes it, its text among the texts (slot then 0).
enum class SlotKind : uint8_t { Fixed, Text, Memo };

class RowLayout {
public:
    explicit RowLayout(std::vector<SlotKind> kinds);

    size_t columnCount() const { return kinds_.size(); }
    SlotKind kind(size_t column) const { return kinds_[column]; }

    bool isNull(const std::byte* row, size_t column) const;
    uint64_t fixed(const std::byte* row, size_t column) const;       // Fixed and Memo; value present
    std::string_view text(const std::byte* row, size_t column) const;  // Text and Memo; value present

private:
    friend class RowBuilder;
    size_t rank(const std::byte* row, size_t column, const std::vector<uint64_t>& mask) const;
    size_t countPresent(const std::byte* row, const std::vector<uint64_t>& mask) const;

    std::vector<SlotKind> kinds_;
    size_t words_;
    std::vector<uint64_t> fixedMask_;  // Fixed and Memo columns
    std::vector<uint64_t> textMask_;   // Text and Memo columns
};

// Owns one packed row block.
class PackedRow {
public:
    PackedRow() = default;
    ~PackedRow();
    PackedRow(PackedRow&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    PackedRow& operator=(PackedRow&& other) noexcept;
    PackedRow(const PackedRow&) = delete;
    PackedRow& operator=(const PackedRow&) = delete;

    explicit operator bool() const { return block_ != nullptr; }
    const std::byte* data() const { return block_; }

    // Which pending change holds this row (1-based), 0 when unchanged.
    uint32_t changeId() const;
    void setChangeId(uint32_t id);

    size_t bytes() const;           // the block as laid out
    size_t allocatedBytes() const;  // what the allocator keeps for it

private:
    friend class RowBuilder;
    explicit PackedRow(std::byte* block) : block_(block) {}
    std::byte* block_ = nullptr;
};

// The change id of a block the cache holds, by its address (the change log
// refers to rows by address, since their positions move).
void SetBlockChangeId(const std::byte* block, uint32_t id);

// Gathers the values of one row, then packs them into a new block. Texts are
// held as views until build(), so a fetched row is copied exactly once.
class RowBuilder {
public:
    explicit RowBuilder(const RowLayout& layout);

    void clear();  // every column null
    void setFixed(size_t column, uint64_t value);
    void setText(size_t column, std::string_view value);
    void setMemo(size_t column, uint64_t blobId, std::string_view writtenText);
    PackedRow build() const;

private:
    const RowLayout* layout_;
    std::vector<uint64_t> present_;
    std::vector<uint64_t> fixed_;
    std::vector<std::string_view> text_;
};

}  // namespace data
