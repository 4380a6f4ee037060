#include "engine/passes/colour_row.h"

#include <cstring>

#include "platform/cpu_features.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LUMORA_COLOUR_X86 1
#endif

namespace colourrow {

namespace {

// The row goes in steps of one vector type, the widest the version has
// first, then narrower ones down to single bytes for the tail. The steps
// are written once over the compiler's vector types (64-bit lanes: the
// shifts move bits within a lane, and the 0x55 masks drop what crosses a
// byte), inlined into each version's function, which gives the
// instructions of its processor.
// (GCC warns of the calling convention of the wider types in functions not
// built for them; these steps are only ever inlined into functions that are.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif
typedef uint64_t Words16 __attribute__((vector_size(16)));
typedef uint64_t Words32 __attribute__((vector_size(32)));
typedef uint64_t Words64 __attribute__((vector_size(64)));

#define LUMORA_STEP_INLINE __attribute__((always_inline)) inline

template <typename V>
LUMORA_STEP_INLINE V Load(const uint8_t* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Byte j of a line on, zero for a blank line.
template <typename V>
LUMORA_STEP_INLINE V LoadOrZero(const uint8_t* line, size_t j) {
  return line != nullptr ? Load<V>(line + j) : V{};
}

template <typename V>
LUMORA_STEP_INLINE V Bytes55() {
  V v;
  std::memset(&v, 0x55, sizeof v);
  return v;
}

// The mask row from column (start + j) mod width on, for j counting up
// through the line.
struct CyclicMask {
  const uint8_t* row;
  size_t width;
  size_t at;  // column of the next byte

  // The next `bytes` mask bytes: in the row when they do not wrap, else
  // gathered byte by byte into `gathered`.
  LUMORA_STEP_INLINE const uint8_t* Next(size_t bytes, uint8_t* gathered) {
    const uint8_t* p = row + at;
    if (width - at < bytes) {
      size_t c = at;
      for (size_t i = 0; i < bytes; ++i) {
        gathered[i] = row[c];
        if (++c == width) c = 0;
      }
      p = gathered;
    }
    at += bytes;
    if (at >= width) at %= width;
    return p;
  }
};

template <typename V, bool kMask>
LUMORA_STEP_INLINE void Put(uint8_t* out, size_t j, V v, V keep) {
  const V w = kMask ? static_cast<V>(v & keep) : v;
  std::memcpy(out + j, &w, sizeof w);
}

// The lines usually come from memory: the vector steps ask for the bytes
// kAhead on in each, inside the row, so more of them are on their way than
// the loads in flight alone would ask for.
constexpr size_t kAhead = 1024;

// Bytes j to j + sizeof(V) - 1 of every output row (of n bytes). All
// sources are read before any output is written (a source may be its own
// output row).
template <typename V, bool kComposite, bool kMask>
LUMORA_STEP_INLINE void Step(const Row& r, size_t j, size_t n, CyclicMask& mask) {
  alignas(64) uint8_t gathered[sizeof(V)];
  const V keep = kMask ? Load<V>(mask.Next(sizeof(V), gathered)) : V{};
  const V k55 = Bytes55<V>();
  if (sizeof(V) >= 32 && j + kAhead < n)
    for (int p = 0; p < 6; ++p)
      if (r.src[p] != nullptr) __builtin_prefetch(r.src[p] + j + kAhead);
  const V y = LoadOrZero<V>(r.src[kSrcY], j), m = LoadOrZero<V>(r.src[kSrcM], j);
  const V c = LoadOrZero<V>(r.src[kSrcC], j), k = LoadOrZero<V>(r.src[kSrcK], j);
  // A dot's high bit moved to its low place: the light dot takes it as its
  // low bit and high & low as its high bit; the composite dot is high & low
  // as its high bit.
  const V hc = static_cast<V>((c >> 1) & k55), hm = static_cast<V>((m >> 1) & k55);
  const V comp = kComposite ? static_cast<V>((k >> 1 & k & k55) << 1) : V{};
  Put<V, kMask>(r.out[kOutK], j, k, keep);
  Put<V, kMask>(r.out[kOutC], j, static_cast<V>(c | comp), keep);
  Put<V, kMask>(r.out[kOutM], j, static_cast<V>(m | comp), keep);
  Put<V, kMask>(r.out[kOutY], j, static_cast<V>(y | comp), keep);
  Put<V, kMask>(r.out[kOutLC], j, static_cast<V>((hc & c) << 1 | hc), keep);
  Put<V, kMask>(r.out[kOutLM], j, static_cast<V>((hm & m) << 1 | hm), keep);
  if (r.out[kOutW] != nullptr) Put<V, kMask>(r.out[kOutW], j, LoadOrZero<V>(r.src[kSrcW], j), keep);
  if (r.out[kOutV] != nullptr) Put<V, kMask>(r.out[kOutV], j, LoadOrZero<V>(r.src[kSrcV], j), keep);
}

// Steps of each vector type in turn from byte j, each as far as it fits.
template <bool kComposite, bool kMask, typename V, typename... Narrower>
LUMORA_STEP_INLINE void Steps(const Row& r, size_t j, size_t n, CyclicMask& mask) {
  for (; j + sizeof(V) <= n; j += sizeof(V)) Step<V, kComposite, kMask>(r, j, n, mask);
  if constexpr (sizeof...(Narrower) > 0) Steps<kComposite, kMask, Narrower...>(r, j, n, mask);
}

// The whole row. The row's pointers and the mask's place are copied to
// locals first: the stores through byte pointers could otherwise be any
// object, and the compiler would read them again after every store.
template <bool kComposite, bool kMask, typename... Vs>
LUMORA_STEP_INLINE void Sweep(const Row& row, size_t n, const CyclicMask& cyclic) {
  const Row r = row;
  CyclicMask mask = cyclic;
  Steps<kComposite, kMask, Vs...>(r, 0, n, mask);
}

template <bool kComposite, bool kMask>
void RowWords(const Row& r, size_t n, const CyclicMask& mask) {
  Sweep<kComposite, kMask, uint64_t, uint8_t>(r, n, mask);
}

#if defined(LUMORA_COLOUR_X86)
template <bool kComposite, bool kMask>
void RowSse2(const Row& r, size_t n, const CyclicMask& mask) {
  Sweep<kComposite, kMask, Words16, uint64_t, uint8_t>(r, n, mask);
}

template <bool kComposite, bool kMask>
__attribute__((target("avx2"))) void RowAvx2(const Row& r, size_t n, const CyclicMask& mask) {
  Sweep<kComposite, kMask, Words32, Words16, uint64_t, uint8_t>(r, n, mask);
}

template <bool kComposite, bool kMask>
__attribute__((target("avx512f,avx512bw,avx512vl"))) void RowAvx512(const Row& r, size_t n, const CyclicMask& mask) {
  Sweep<kComposite, kMask, Words64, Words32, Words16, uint64_t, uint8_t>(r, n, mask);
}
#endif

template <bool kComposite, bool kMask>
void WriteWith(dotsplit::Kernel kernel, const Row& r, size_t n, const CyclicMask& mask) {
#if defined(LUMORA_COLOUR_X86)
  if (kernel == dotsplit::Kernel::Avx512 && platform::CpuHasAvx512Bw()) return RowAvx512<kComposite, kMask>(r, n, mask);
  if ((kernel == dotsplit::Kernel::Avx2 || kernel == dotsplit::Kernel::Avx512) && platform::CpuHasAvx2())
    return RowAvx2<kComposite, kMask>(r, n, mask);
  if (kernel != dotsplit::Kernel::Scalar) return RowSse2<kComposite, kMask>(r, n, mask);
#else
  (void)kernel;
#endif
  RowWords<kComposite, kMask>(r, n, mask);
}

}  // namespace

void Write(dotsplit::Kernel kernel, const Row& row, size_t n, const uint8_t* mask, size_t width, size_t start) {
  CyclicMask cyclic{mask, width, mask != nullptr ? start % width : 0};
  if (row.composite) {
    if (mask != nullptr) return WriteWith<true, true>(kernel, row, n, cyclic);
    return WriteWith<true, false>(kernel, row, n, cyclic);
  }
  if (mask != nullptr) return WriteWith<false, true>(kernel, row, n, cyclic);
  WriteWith<false, false>(kernel, row, n, cyclic);
}

}  // namespace colourrow
