/*
 * Builds both candidate paths from the program folder and returns the installed one only when it
 * exists and the one beside the program does not.
 */
#include "app/help_file.h"

#include <QDir>
#include <QFileInfo>

namespace phonix {

QString HelpIndex(const QString& programFolder) {
  const QDir folder(programFolder);
  const QString beside = QDir::cleanPath(folder.filePath(QStringLiteral("help/index.html")));
  const QString installed =
      QDir::cleanPath(folder.filePath(QStringLiteral("../share/phonix-station/help/index.html")));
  if (!QFileInfo::exists(beside) && QFileInfo::exists(installed)) return installed;
  return beside;
}

}  // namespace phonix
