#pragma once
// Where the help lies: beside the program in a build, in the shared data folder
// once installed (bin/../share/phonix-station/help).

#include <QString>

namespace phonix {

// The first help index that exists for a program in `programFolder`; the one
// beside the program when none does (it names the file in the error message).
QString HelpIndex(const QString& programFolder);

}  // namespace phonix
