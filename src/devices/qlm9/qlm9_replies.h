#pragma once
// Replies of the QLM-9. The meter answers requests only, so every reply is
// answered with the next one: identify, read the range, bring mode, filter,
// time and range to the requested ones, start, and fetch the results.

#include <optional>
#include <span>

#include "devices/links/link_events.h"
#include "devices/qlm9/qlm9_commands.h"

namespace phonix {

class TDevicePanel;

class TQlm9Replies {
 public:
  explicit TQlm9Replies(TDevicePanel& panel) : panel_(panel) {}

  void Handle(const TReceive& frame);

 private:
  // Working flags of one reply.
  struct TReply {
    uint16_t flags = 0;
    bool measuring = false;  // flag bit 0: every reply tells whether the meter measures
    bool modeConfirmed = true;
    bool settingsAcknowledged = true;
    std::optional<int> reread;  // parameter to read again after a write
  };

  void Status(const TQlm9Status& status, std::span<const uint8_t> frame);
  void Parameters(const TQlm9Parameters& parameters, TReply& reply);
  void ModeCheck(const TReply& reply);
  void NextRequest(const TReply& reply);

  TDevicePanel& panel_;
};

}  // namespace phonix
