/*
 * Converts line ends of program messages for the terminal: "a\r\nb" and "a\rb" both become "a\nb".
 */
#include "tool_command.h"

namespace phonix::tool {

std::string TerminalText(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += '\n';
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace phonix::tool
