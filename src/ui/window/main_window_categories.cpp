// TFormPHNX: the category pages, switching between them, their pending edits.
#include "ui/window/main_window.h"

#include <QLabel>
#include <QLayout>
#include <QScopedValueRollback>
#include <QStackedWidget>

#include "app/window/category_tree.h"
#include "app/window/page_follow.h"
#include "core/pending_edits.h"
#include "ui/window/category_view.h"
#include "ui/window/object_tree.h"

namespace phonix::ui {

void TFormPHNX::SetPage(int category, QWidget* widget, TPage* page) {
  TPageSlot& slot = pages_[category];
  const bool shown = PanelClient->currentWidget() == slot.widget;
  if (slot.widget) {
    hub_->disconnect(slot.widget);
    PanelClient->removeWidget(slot.widget);
    slot.widget->deleteLater();
  }
  slot = {widget, page};
  if (page) PageFollowsStation(*hub_, *page, widget);
  PanelClient->addWidget(widget);
  if (shown) PanelClient->setCurrentWidget(widget);
}

QWidget* TFormPHNX::PageWidget(int category) {
  if (category < 0 || category >= kCategoryCount || kCategoryNodes[category].group) return nullptr;
  if (!pages_[category].widget) {
    BuildPage(category);
    // A page made while the window shows is sized as the stack before it
    // first shows: its first layout is that of a page made with the window.
    QWidget* made = pages_[category].widget;
    if (made && PanelClient->isVisible()) PanelClient->layout()->activate();
  }
  return pages_[category].widget;
}

bool TFormPHNX::ShowCategory(int position) {
  // A page's load may let window messages run: a second change must not
  // start inside the first.
  if (destroying_ || changingCategory_ || position < 0 || position >= kCategoryCount) return false;
  const QScopedValueRollback guard(changingCategory_, true);
  if (!ConfirmPendingEdits()) return false;
  const int target = ResolveCategoryClick(category_, position);
  if (target < 0) return false;
  if (Workspace().Roots().empty() && CategoryNeedsFile(target)) {
    PanelClient->setCurrentWidget(LabelNoPage);
  } else {
    QWidget* page = PageWidget(target);
    ReloadCategoryPage(target);
    PanelClient->setCurrentWidget(page);
  }
  category_ = target;
  TVCat->SetCurrent(target);
  UpdateCommands();
  ShowStatusHint();
  return true;
}

void TFormPHNX::ReloadCategoryPage(int position) {
  if (position < 0) return;
  // The settings pages show what is in memory, with or without open files.
  if (CategoryNeedsFile(position) && (!Workspace().CurrentElement() || TVOpen->isHidden())) return;
  if (TPage* page = pages_[position].page) {
    page->LoadFromCurrent();
    page->Refresh();
  }
}

void TFormPHNX::RefreshCurrentPage() {
  ReloadCategoryPage(category_);
}

bool TFormPHNX::PagePending(int category) const {
  const TPage* page = pages_[category].page;
  return page && page->HasPendingEdits();
}

std::optional<TEditContext> TFormPHNX::EditContext() const {
  if (!TVOpen->currentItem()) return std::nullopt;
  TEditContext context;
  context.element = station_->workspace.CurrentElement();
  context.filesAdded = filesAdded_;
  if (category_ >= 0) {
    context.mainIndex = kCategoryNodes[category_].mainIndex;
    context.subIndex = kCategoryNodes[category_].subIndex;
  }
  context.node = TVOpen->SelectionPlace();
  return context;
}

bool TFormPHNX::ConfirmPendingEdits() {
  const std::vector<int> pending =
      PendingEditPages(category_, Workspace().CurrentElement(),
                       [this](int category) { return PagePending(category); });
  const bool ok = pendingGuard_.Confirm(EditContext(), !pending.empty(), files_->BatchPastFirst(),
                                        [this] { return AskDiscardPendingEdits(closing_); });
  if (ok) {
    for (int category : pending) pages_[category].page->DropEdits();
  }
  return ok;
}

}  // namespace phonix::ui
