/*
 * Builds the Polish warning shown before unapplied edits are dropped and puts it to the user as a
 * yes/no question whose answer goes back unchanged.
 */
#include "core/pending_edits.h"

#include "core/confirmation.h"

namespace phonix {

std::string PendingEditsQuestion(bool closing) {
  const std::string entries = "W bieżącej kategorii prezentacji dokonano nowych wpisów.\r\n";
  // When closing, the note about new entries comes first; otherwise it follows the reason, as the
  // last + belongs to the second branch only.
  const std::string reason =
      closing ? entries + "Czy chcesz zakończyć program i utracić wprowadzone zmiany?\r\n"
              : "Wybrano nowy obiekt, zmianę kategorii prezentacji lub\r\n"
                "uruchomiono operację, w wyniku której zmiana ta nastąpi.\r\n" +
                    entries;
  return "UWAGA\r\n" + reason + "Aby je zachować wybierz NIE, a następnie kliknij klawisz\r\n" +
         "<Zastosuj> w aktywnym oknie prezentacji.\r\n\r\n" +
         "Czy chcesz kontynuować i utracić wprowadzone zmiany?";
}

bool AskDiscardPendingEdits(bool closing) {
  return AskYesNo(PendingEditsQuestion(closing), "Phonix Station");
}

}  // namespace phonix
