#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorn {

/// A set of small indices that finds its members in increasing order without looking at the
/// ones that are not in it: a bitset with one summary bit per word, so the next member is found
/// in a few word reads even when millions of indices are absent. Growing allocates; inserting,
/// erasing and searching never do.
class IndexSet {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  /// Room for indices below `size`; indices already in the set stay.
  void Reserve(std::size_t size) {
    const std::size_t words = (size + 63) / 64;
    if (words <= words_.size()) return;
    words_.resize(words, 0);
    summary_.resize((words + 63) / 64, 0);
  }
  /// Indices below this fit.
  std::size_t capacity() const { return words_.size() * 64; }

  /// `index` must be below capacity().
  void Insert(std::size_t index) {
    const std::size_t w = index / 64;
    words_[w] |= Bit(index);
    summary_[w / 64] |= Bit(w);
  }
  void Erase(std::size_t index) {
    const std::size_t w = index / 64;
    if (w >= words_.size()) return;
    words_[w] &= ~Bit(index);
    if (words_[w] == 0) summary_[w / 64] &= ~Bit(w);
  }
  bool Contains(std::size_t index) const {
    const std::size_t w = index / 64;
    return w < words_.size() && (words_[w] & Bit(index)) != 0;
  }
  /// Empties the set and keeps its room.
  void Clear() {
    for (uint64_t& w : words_) w = 0;
    for (uint64_t& s : summary_) s = 0;
  }

  /// The smallest member not below `from`, or npos.
  std::size_t FindNext(std::size_t from) const {
    std::size_t w = from / 64;
    if (w >= words_.size()) return npos;
    if (const uint64_t bits = words_[w] & (~uint64_t{0} << (from % 64))) return w * 64 + Lowest(bits);
    if (++w >= words_.size()) return npos;
    std::size_t s = w / 64;
    uint64_t words = summary_[s] & (~uint64_t{0} << (w % 64));
    while (words == 0) {
      if (++s >= summary_.size()) return npos;
      words = summary_[s];
    }
    w = s * 64 + Lowest(words);
    return w * 64 + Lowest(words_[w]);
  }
  std::size_t FindFirst() const { return FindNext(0); }

 private:
  static uint64_t Bit(std::size_t i) { return uint64_t{1} << (i % 64); }
  static std::size_t Lowest(uint64_t bits) { return static_cast<std::size_t>(std::countr_zero(bits)); }

  std::vector<uint64_t> words_;    // bit i of word w: index 64 w + i is in the set
  std::vector<uint64_t> summary_;  // bit j of word s: word 64 s + j is not zero
};

}  // namespace vorn
