/*
 * Builds and checks the header that opens each kind of file: a marker followed by a version text.
 * Writers take both from FileHeader, while ReadFileHeader compares the marker and then judges only
 * the major version number. The order of its checks decides which code the caller gets.
 */
#include "files/file_header.h"

#include <algorithm>

#include "core/cp1250.h"
#include "files/version_compare.h"

namespace phonix {

namespace {

constexpr std::string_view kVersionPrefix = "ver. ";
constexpr std::string_view kWrittenVersion = "ver. 4.2 ";

std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::string FileMarker(TFileKind kind) {
  switch (kind) {
    case TFileKind::Data: return "Phonix Station DANE POMIAROWE ";
    case TFileKind::Pattern: return "Phonix Station WZORCE RSS ";
    // Converted because Ś takes two bytes in UTF-8 but one in cp1250, and the marker's size is the
    // number of bytes read from the file.
    case TFileKind::Defaults: return Utf8ToCp1250("Phonix Station DOMYŚLNY OBIEKT ");
    case TFileKind::Corrections: return "Phonix Station POPRAWKI WIDMOWE ";
  }
  return std::string();
}

std::string FileHeader(TFileKind kind) {
  return FileMarker(kind) + std::string(kWrittenVersion);
}

std::string FileKindText(TFileKind kind) {
  switch (kind) {
    case TFileKind::Data: return "nie jest plikiem danych pomiarowych.";
    case TFileKind::Pattern: return "nie jest plikiem wzorców RSS.";
    case TFileKind::Defaults: return "nie jest plikiem ustawień domyślnych obiektu pomiarowego.";
    case TFileKind::Corrections: break;  // the library reports no marker message
  }
  return std::string();
}

int ReadFileHeader(TByteReader& reader, TFileKind kind) {
  const std::string marker = FileMarker(kind);
  const TBytes read = reader.Bytes(static_cast<std::int64_t>(marker.size()));
  // A file shorter than the marker, even an empty one, is a read error and not a wrong marker.
  if (!reader.Ok()) return rcReadError;
  // Compared as bytes: the Ś of the defaults marker is above 127.
  const auto same = [](std::uint8_t byte, char c) { return byte == static_cast<std::uint8_t>(c); };
  if (!std::equal(read.begin(), read.end(), marker.begin(), same)) return rcWrongMarker;

  // Character by character until the text ends with a space after "ver. ".
  std::string version;
  // The space inside "ver. " must not end the loop, hence the length test. For "ver. 4.2 " it
  // stops after nine characters, leaving "4.2 " and from that the major "4".
  while (version.size() <= kVersionPrefix.size() || version.back() != ' ') {
    const char c = static_cast<char>(reader.UInt8());
    if (!reader.Ok()) return rcReadError;
    version += c;
  }
  std::string_view numbers = std::string_view(version).substr(kVersionPrefix.size());
  const std::string_view major = Trim(numbers.substr(0, numbers.find('.')));
  return HeaderMajorAccepted(major) ? rcOk : rcNewerVersion;
}

}  // namespace phonix
