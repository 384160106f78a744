#pragma once
// What the files of TFormPHNX share (main_window.cpp: building, tree events,
// start and close; main_window_actions.cpp: the actions, menus and their
// states; main_window_categories.cpp: category switching and pending edits;
// main_window_service.cpp: the service tools).

#include <QString>
#include <string>

#include "app/file_commands.h"
#include "app/program_settings.h"

namespace phonix::ui::window_parts {

inline QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// Where the files go, from the program settings and the base folder.
TFilePlaces PlacesOf(const TProgramSettings& settings, const QString& base);

}  // namespace phonix::ui::window_parts
