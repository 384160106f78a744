/*
 * Turns link status codes into Polish or English text, words the message for a refused port and
 * recognises the names that mean no port. A code is used directly as an index into one of two
 * parallel tables, so both must follow the order of the status enum. Language 1 selects English
 * and any other value falls back to Polish. The USB variant replaces one text and passes the other
 * codes on to the common lookup.
 */
#include "devices/links/link_status.h"

#include <array>

namespace phonix {

namespace {

constexpr std::array<const char*, 10> kTexts0 = {"Połączony",
                                                 "Rozłączony",
                                                 "Brak komunikacji",
                                                 "Błąd ramki danych",
                                                 "Błąd transmisji danych",
                                                 "Błędne dane",
                                                 "Odmowa dostępu",
                                                 "Zajęty",
                                                 "Nie znaleziono portu",
                                                 "Błąd portu COM"};
constexpr std::array<const char*, 10> kTexts1 = {
    "Connected",           "Disconnected",  "Communication lost", "Data frame error",
    "Communication error", "Data error",    "Access denied",      "Busy",
    "Port not found",      "Port COM error"};

constexpr const char* kNoPort0 = "żaden";
constexpr const char* kNoPort1 = "none";

}  // namespace

QString LinkStatusText(int code, int language) {
  // Both tables have ten entries, so checking against one covers both: code 9 is the last valid
  // one, while -1 or 10 gives an empty string instead of a read outside the array.
  if (code < 0 || code >= static_cast<int>(kTexts0.size())) return {};
  const auto& texts = language == 1 ? kTexts1 : kTexts0;
  return QString::fromUtf8(texts[static_cast<std::size_t>(code)]);
}

QString UsbLinkStatusText(int code, int language) {
  if (code == lsPortError)
    return language == 1 ? QStringLiteral("Port USB error") : QStringLiteral("Błąd portu USB");
  return LinkStatusText(code, language);
}

QString AccessDeniedText(const QString& port, const QString& group, int language) {
  // A caller that could not find the port's group passes an empty one and still gets a usable
  // command.
  const QString name = group.isEmpty() ? QStringLiteral("dialout") : group;
  return language == 1 ? QStringLiteral(
                             "Access to the port %1 was denied.\r\n"
                             "The user must be a member of the group \"%2\":\r\n"
                             "sudo usermod -aG %2 $USER\r\n"
                             "then log out and log in again.")
                             .arg(port, name)
                       : QStringLiteral(
                             "Odmowa dostępu do portu %1.\r\n"
                             "Użytkownik musi należeć do grupy „%2”:\r\n"
                             "sudo usermod -aG %2 $USER\r\n"
                             "a następnie wylogować się i zalogować ponownie.")
                             .arg(port, name);
}

QString NoPortName(int language) {
  return QString::fromUtf8(language == 1 ? kNoPort1 : kNoPort0);
}

// Both languages are checked whatever the current one is, so "none" still means no port when the
// texts are Polish. The name "0" is not matched here.
bool IsNoPort(const QString& name) {
  return name.isEmpty() || name.compare(NoPortName(0), Qt::CaseInsensitive) == 0 ||
         name.compare(NoPortName(1), Qt::CaseInsensitive) == 0;
}

}  // namespace phonix
