/*
 * Writes and reads binary fields with the low byte first, and texts as a 32-bit length followed by
 * CP1250 bytes, while callers work in UTF-8. The writer appends to a byte buffer; the reader
 * checks each request against what remains of the stream. A failed request clears ok_, and nothing
 * here sets it again, so later reads give zero or empty values and a caller can read a series of
 * fields and check once at the end.
 */
#include "files/byte_io.h"

#include <bit>

#include "core/cp1250.h"

namespace phonix {

namespace {

template <typename T>
void PutLe(TBytes& out, T bits) {
  // 0x1234 goes out as 34 12, whatever the machine's own byte order.
  for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

template <typename T>
T GetLe(const std::uint8_t* at) {
  T bits = 0;
  // The byte is widened before the shift; as a plain int it could not be shifted by up to 56 bits
  // for an eight-byte value.
  for (std::size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<T>(static_cast<T>(at[i]) << (8 * i));
  return bits;
}

constexpr std::int64_t kShortSkip = 4096;

}  // namespace

void TByteWriter::UInt16(std::uint16_t value) { PutLe(out_, value); }
void TByteWriter::Int32(std::int32_t value) { PutLe(out_, static_cast<std::uint32_t>(value)); }
void TByteWriter::Float32(float value) { PutLe(out_, std::bit_cast<std::uint32_t>(value)); }
void TByteWriter::Float64(double value) { PutLe(out_, std::bit_cast<std::uint64_t>(value)); }

void TByteWriter::Raw(std::string_view bytes) {
  out_.insert(out_.end(), bytes.begin(), bytes.end());
}

void TByteWriter::Text(std::string_view utf8) {
  const std::string bytes = Utf8ToCp1250(utf8);
  // The length counts CP1250 bytes, not UTF-8 ones: "ą" takes two bytes in UTF-8 but is stored
  // with length 1.
  Int32(static_cast<std::int32_t>(bytes.size()));
  Raw(bytes);
}

// The four bytes from `at` must already have been written; they are overwritten and the buffer
// does not grow.
void TByteWriter::PatchInt32(std::size_t at, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) out_[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::size_t TextFieldSize(std::string_view utf8) {
  // Has to agree with TByteWriter::Text: four bytes of length plus the converted text, so "ą"
  // takes 5.
  return 4 + Utf8ToCp1250(utf8).size();
}

bool TByteReader::Seek(std::uint64_t position) {
  // The position just past the last byte is allowed.
  if (!ok_ || position > size_) {
    ok_ = false;
    return false;
  }
  // A seek does nothing on a stream left in a failed state.
  in_->clear();
  in_->seekg(static_cast<std::streamoff>(position));
  if (!*in_) ok_ = false;
  position_ = position;
  return ok_;
}

bool TByteReader::Skip(std::int64_t count) {
  // The sign is tested before the cast, which would turn a negative count into a huge one.
  if (!ok_ || count < 0 || static_cast<std::uint64_t>(count) > Remaining()) {
    ok_ = false;
    return false;
  }
  // A short skip stays within the stream's buffer; a seek would drop it.
  if (count > kShortSkip) return Seek(position_ + static_cast<std::uint64_t>(count));
  in_->ignore(static_cast<std::streamsize>(count));
  if (in_->gcount() != count) ok_ = false;
  position_ += static_cast<std::uint64_t>(count);
  return ok_;
}

bool TByteReader::Read(std::uint8_t* data, std::size_t size) {
  // A request larger than the rest is refused whole, before the stream is touched.
  if (!ok_ || size > Remaining()) {
    ok_ = false;
    return false;
  }
  in_->read(reinterpret_cast<char*>(data), static_cast<std::streamsize>(size));
  if (static_cast<std::size_t>(in_->gcount()) != size) {
    ok_ = false;
    return false;
  }
  position_ += size;
  return true;
}

std::int8_t TByteReader::Int8() { return static_cast<std::int8_t>(UInt8()); }

std::uint8_t TByteReader::UInt8() {
  std::uint8_t byte = 0;
  // The 0 given on failure looks like a stored 0; only ok_ tells them apart.
  return Read(&byte, 1) ? byte : 0;
}

std::uint16_t TByteReader::UInt16() {
  std::uint8_t bytes[2];
  return Read(bytes, 2) ? GetLe<std::uint16_t>(bytes) : 0;
}

std::int32_t TByteReader::Int32() {
  std::uint8_t bytes[4];
  return Read(bytes, 4) ? static_cast<std::int32_t>(GetLe<std::uint32_t>(bytes)) : 0;
}

float TByteReader::Float32() {
  std::uint8_t bytes[4];
  return Read(bytes, 4) ? std::bit_cast<float>(GetLe<std::uint32_t>(bytes)) : 0.0f;
}

double TByteReader::Float64() {
  std::uint8_t bytes[8];
  return Read(bytes, 8) ? std::bit_cast<double>(GetLe<std::uint64_t>(bytes)) : 0.0;
}

TBytes TByteReader::Bytes(std::int64_t count) {
  // Checked before allocating: a damaged count must not ask for gigabytes.
  if (count < 0 || static_cast<std::uint64_t>(count) > Remaining()) {
    ok_ = false;
    return {};
  }
  TBytes bytes(static_cast<std::size_t>(count));
  if (!Read(bytes.data(), bytes.size())) return {};
  return bytes;
}

std::string TByteReader::Text() {
  // An unreadable length comes back as 0 and gives an empty text; a negative or too large one is
  // refused by Bytes.
  const TBytes bytes = Bytes(Int32());
  return Cp1250ToUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool TByteReader::SkipText() {
  // If the length cannot be read, Int32 gives 0, but Skip still fails because ok_ is already
  // cleared.
  return Skip(Int32());
}

}  // namespace phonix
