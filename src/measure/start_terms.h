#pragma once
// How the start choice judges an element's data.

#include <string>

namespace phonix {

class TData;
class TWorkspace;

// Holds less than one position's data; a single-channel background is empty
// only without any measured cell.
bool IsEmptyElement(const TData& element);

// Whole positions measured: measured cells / seconds (/ bands).
int PositionsDone(const TData& element);

// The name the start questions show: a cycle as "series / cycle".
std::string StartElementName(const TWorkspace& workspace, const TData& element);

}  // namespace phonix
