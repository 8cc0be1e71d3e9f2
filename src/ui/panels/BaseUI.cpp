/*
 * Shows, hides and removes a panel through its top widget, with _closed making sure the removal
 * happens once, whether Close or the destructor comes first.
 */
#include "ui/panels/BaseUI.h"

namespace galewright::ui {

namespace {

platform::ui::Widget& FirstChildOr(platform::ui::Widget& root) {
    platform::ui::Widget* first = root.Child(0);
    return first ? *first : root;
}

}  // namespace

// Parent is declared before _panel and so is initialised first, while the panel argument still
// holds its widgets; swapping the two members would read it after the move.
BaseUI::BaseUI(platform::ui::PrefabInstance panel)
    : Parent(FirstChildOr(panel.Root())), _panel(std::move(panel)) {}

BaseUI::~BaseUI() {
    Close();
}

void BaseUI::Toggle() {
    if (Root().ActiveSelf()) {
        Hide();
    } else {
        Show();
    }
}

void BaseUI::Hide() {
    Root().SetActive(false);
}

void BaseUI::Show() {
    Root().SetActive(true);
    // A panel that opens comes in front of the panels already open beside it.
    if (platform::ui::Widget* parent = Root().Parent()) Root().MoveTo(*parent);
}

bool BaseUI::IsShown() const {
    return !_closed && Root().ActiveSelf();
}

void BaseUI::Close() {
    if (_closed) return;
    _closed = true;
    Root().Destroy();
}

}  // namespace galewright::ui
