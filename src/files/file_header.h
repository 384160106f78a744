#pragma once
// The kinds of binary file, their markers and the header every one of them
// starts with: marker, then a version text "ver. 4.2 ".

#include <string>

#include "files/byte_io.h"

namespace phonix {

enum class TFileKind {
  Data,         // measurement data file "*.apm"
  Pattern,      // RSS pattern file "Wzorce RSS.dat"
  Defaults,     // new-object defaults "Domyślny obiekt.dat"
  Corrections,  // spectral correction library "Tabele poprawek.dat"
};

// Reader results shared by every kind.
enum TReadCode : int {
  rcOk = 0,
  rcReadError = -1,       // missing, unreadable, short or invalid
  rcWrongMarker = -2,     // not a file of this kind
  rcNewerVersion = -3,    // header major above 4
  rcUnknownStandard = -4  // a record names a standard this program does not know
};

// The marker as the file holds it (cp1250 bytes).
std::string FileMarker(TFileKind kind);
// Marker and the version this program writes.
std::string FileHeader(TFileKind kind);
// "nie jest plikiem ..." of the wrong-marker message.
std::string FileKindText(TFileKind kind);

// Reads and checks the header at the reader's position; rcOk leaves the reader
// at the first record.
int ReadFileHeader(TByteReader& reader, TFileKind kind);

}  // namespace phonix
