#pragma once
// phonix-tool calibrate: the multiplexer calibration of every channel with the
// calibrator on each microphone in turn, or only the check of the channels.

#include <iosfwd>
#include <string>
#include <vector>

namespace phonix::tool {

int RunCalibrate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace phonix::tool
