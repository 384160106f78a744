#pragma once
// The report as it leaves the program: the text saved and copied, and the
// name of the text file it is saved under.

#include <string>

namespace phonix {

class TData;

// Header, one empty line, the automatic text, the user's text.
std::string ReportText(const TData& object);
// What a report file holds: the text followed by one line break.
std::string ReportFileContent(const TData& object);
// The name the save dialog proposes: the object's name + " Raport".
std::string ProposedReportName(const TData& object);
// The chosen name with the extension ".txt" unless it has it already (letter
// case ignored); a trailing "." is dropped first.
std::string ReportFileName(std::string chosen);

}  // namespace phonix
