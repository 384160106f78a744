#pragma once
// Line settings of a serial link, their display texts and the timing derived
// from them. Plain data, shared by the links, the device panel and the
// serial parameters dialog.

#include <array>
#include <string>

namespace phonix {

enum TBaudRate : int {
  br000300, br000600, br001200, br002400, br004800, br009600, br014400,
  br019200, br038400, br057600, br115200, br230400, br460800, br921600,
  // Only the USB link offers it; it stays out of the serial speed lists.
  br125000,
};
enum TParityBit : int { pbNone, pbOdd, pbEven, pbMark, pbSpace };
enum TStopBits : int { sbOne, sbOnePointFive, sbTwo };
// The character size is the ordinal plus 4.
enum TDataBits : int { dbFour, dbFive, dbSix, dbSeven, dbEight };

inline constexpr int kBaudCount = 14;

// Speed in bit/s of each TBaudRate.
inline constexpr std::array<int, kBaudCount> kBaudValues = {
    300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200, 230400, 460800, 921600};

struct TLineSettings {
  TBaudRate baudRate = br009600;
  TParityBit parity = pbNone;
  TDataBits dataBits = dbEight;
  TStopBits stopBits = sbOne;
};

int BaudValue(TBaudRate rate);
int CharacterSize(TDataBits bits);

// "9600bps" and "9600" forms.
std::string BaudText(TBaudRate rate);
std::string BaudNumberText(TBaudRate rate);
// "brak" ... (language 0), "none" ... (language 1).
std::string ParityName(TParityBit parity, int language);
std::string ParityLetter(TParityBit parity);
std::string StopBitsText(TStopBits bits);
std::string DataBitsText(TDataBits bits);

// Index of the speed in the table, -1 when it is not one of them.
int BaudIndexOf(int value);
// As BaudIndexOf on the number inside a text such as "COM speed 19200bps".
int BaudIndexOfText(const std::string& text);

// Useful bytes a second on a line with these settings.
int BytesPerSecond(const TLineSettings& line);
// Time in ms to carry `bytes` bytes, and bytes carried in `ms` ms.
int TransferTime(const TLineSettings& line, long long bytes);
int BytesInTime(const TLineSettings& line, long long ms);

}  // namespace phonix
