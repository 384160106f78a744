#pragma once
// Little-endian fields of the binary files: a writer that appends to a byte
// buffer and a bounds-checked reader over a stream of known size.
//
// A text field is an int32 byte count followed by that many cp1250 bytes; in
// memory texts are UTF-8. A Boolean byte is written 0xFF/0x00, read as non-zero.

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace phonix {

using TBytes = std::vector<std::uint8_t>;

class TByteWriter {
 public:
  explicit TByteWriter(TBytes& out) : out_(out) {}

  void Int8(std::int8_t value) { out_.push_back(static_cast<std::uint8_t>(value)); }
  void UInt16(std::uint16_t value);
  void Int16(std::int16_t value) { UInt16(static_cast<std::uint16_t>(value)); }
  void Int32(std::int32_t value);
  void Float32(float value);
  void Float64(double value);
  void Boolean(bool value) { out_.push_back(value ? 0xFF : 0x00); }
  void Bytes(const std::uint8_t* data, std::size_t size) { out_.insert(out_.end(), data, data + size); }
  void Bytes(const TBytes& bytes) { Bytes(bytes.data(), bytes.size()); }
  void Raw(std::string_view bytes);
  // UTF-8 text as its cp1250 bytes with an int32 count.
  void Text(std::string_view utf8);

  std::size_t Size() const { return out_.size(); }
  // Overwrites an int32 written earlier at `at`.
  void PatchInt32(std::size_t at, std::int32_t value);

 private:
  TBytes& out_;
};

// Size of a text field holding `utf8`.
std::size_t TextFieldSize(std::string_view utf8);

// Every read past the end of the stream, or asking for more bytes than are
// left, marks the reader failed; a failed reader returns zeros from then on.
class TByteReader {
 public:
  TByteReader(std::istream& in, std::uint64_t size) : in_(&in), size_(size) {}

  bool Ok() const { return ok_; }
  void Fail() { ok_ = false; }
  std::uint64_t Position() const { return position_; }
  std::uint64_t Size() const { return size_; }
  std::uint64_t Remaining() const { return size_ - position_; }
  bool AtEnd() const { return position_ >= size_; }

  bool Seek(std::uint64_t position);
  bool Skip(std::int64_t count);

  std::int8_t Int8();
  std::uint8_t UInt8();
  std::uint16_t UInt16();
  std::int16_t Int16() { return static_cast<std::int16_t>(UInt16()); }
  std::int32_t Int32();
  float Float32();
  double Float64();
  bool Boolean() { return UInt8() != 0; }
  // `count` bytes; fails when fewer are left.
  TBytes Bytes(std::int64_t count);
  bool Read(std::uint8_t* data, std::size_t size);
  // A text field, converted to UTF-8.
  std::string Text();
  // Skips a text field.
  bool SkipText();

 private:
  std::istream* in_;
  std::uint64_t size_;
  std::uint64_t position_ = 0;
  bool ok_ = true;
};

}  // namespace phonix
