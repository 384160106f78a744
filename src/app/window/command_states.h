#pragma once
// Which file commands are enabled for the current element, and their
// captions: one state per button and its menu items.

#include <string>

namespace phonix {

class TWorkspace;

struct TCommandStates {
  bool save = false;      // BtnSave, "Zachowaj"
  bool saveAs = false;    // "Zachowaj jako..."
  bool saveAll = false;   // BtnSaveAll, "Zachowaj wszystkie"
  bool close = false;     // BtnCloseFile, "Zamknij"/"Usuń", pop-up "Usuń"
  bool erase = false;     // BtnEraseData, "Wyczyść dane"
  bool readOnly = false;  // BtnReadOnly, "Tylko do odczytu"
  bool readOnlyChecked = false;
  bool switchObject = false;   // "Przełącz na obiekt"
  bool saveAsPattern = false;  // "Zachowaj jako wzorzec"
  bool renamePattern = false;  // "RSS" → "Zmień nazwę"
  bool results = false;        // "Wyniki"
  bool renameElement = false;  // "Plik" → "Zmień nazwę"
  bool config = false;         // BtnConfig, ActConfig "Konfiguracja"
  std::string eraseCaption = "Wyczyść dane";
  std::string closeCaption = "Zamknij";
};

// measurementRunning: the sequencer runs; category: the current category position.
TCommandStates CommandStates(const TWorkspace& workspace, bool measurementRunning, int category);

}  // namespace phonix
