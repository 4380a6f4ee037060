// A raster row as one value per dot, for checking pattern rows against the
// positions their drawings are described by (dots, not the generators' own
// byte arithmetic). Writes outside the row are dropped, as on paper.
#pragma once
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace dotmodel {

using Bytes = std::vector<uint8_t>;

class DotRow {
 public:
  explicit DotRow(int64_t bytes) : dots_(static_cast<size_t>(4 * bytes), 0) {}
  int64_t Dots() const { return static_cast<int64_t>(dots_.size()); }
  uint8_t At(int64_t d) const { return d >= 0 && d < Dots() ? dots_[static_cast<size_t>(d)] : 0; }
  void Set(int64_t d, uint8_t v) {
    if (d >= 0 && d < Dots()) dots_[static_cast<size_t>(d)] = v;
  }
  void Run(int64_t first, int64_t count, uint8_t v) {
    for (int64_t d = first; d < first + count; ++d) Set(d, v);
  }
  // Bytes [first, first + count) as `value` (four dots each).
  void Bytes4(int64_t first, int64_t count, uint8_t value) {
    for (int64_t b = first; b < first + count; ++b)
      for (int k = 0; k < 4; ++k) Set(4 * b + k, value >> (6 - 2 * k) & 3);
  }
  // Packed: four dots a byte, the first dot in the two top bits.
  Bytes Pack() const {
    Bytes out(dots_.size() / 4, 0);
    for (size_t d = 0; d < dots_.size(); ++d)
      out[d / 4] = static_cast<uint8_t>(out[d / 4] | (dots_[d] & 3) << (6 - 2 * (d % 4)));
    return out;
  }

 private:
  std::vector<uint8_t> dots_;
};

// Dot d of a packed row.
inline uint8_t DotOf(const Bytes& row, int64_t d) {
  return d >= 0 && d / 4 < static_cast<int64_t>(row.size()) ? row[d / 4] >> (6 - 2 * (d % 4)) & 3 : 0;
}

// The first few differing dots of two rows, for a failure message.
inline std::string DiffDots(const Bytes& got, const Bytes& want, int limit = 8) {
  std::ostringstream out;
  const int64_t n = 4 * static_cast<int64_t>(std::max(got.size(), want.size()));
  for (int64_t d = 0; d < n && limit > 0; ++d)
    if (DotOf(got, d) != DotOf(want, d)) {
      out << " dot " << d << " got " << int{DotOf(got, d)} << " want " << int{DotOf(want, d)} << ";";
      --limit;
    }
  return out.str();
}

}  // namespace dotmodel
