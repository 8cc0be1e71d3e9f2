#pragma once

#include "platform/ui/PrefabInstance.h"

namespace galewright::ui {

// Base of the panels (settings, summary, skill tree, notification dialog,
// speed selector, ...): a prefab instance that can be shown, hidden and
// toggled. The panel's widgets live in the widget tree; the panel object
// only refers to them and removes them from the tree when it goes.
class BaseUI {
  public:
    // Takes the instantiated panel; its first child becomes Parent.
    explicit BaseUI(platform::ui::PrefabInstance panel);
    virtual ~BaseUI();
    BaseUI(const BaseUI&) = delete;
    BaseUI& operator=(const BaseUI&) = delete;

    // Shows the panel if hidden, hides it if shown.
    virtual void Toggle();
    // Hides the panel.
    virtual void Hide();
    // Shows the panel, in front of its sibling panels.
    void Show();
    // Whether the panel is switched on.
    [[nodiscard]] bool IsShown() const;

    // The panel's top widget.
    [[nodiscard]] platform::ui::Widget& Root() const { return _panel.Root(); }
    // The prefab the panel was made from, for binding and messages.
    [[nodiscard]] const platform::ui::PrefabInstance& Panel() const { return _panel; }
    // True once the panel has removed its widgets from the tree.
    [[nodiscard]] bool Closed() const { return _closed; }

    // The panel's first child element, where the panels place their content
    // (the panel's top widget itself when it has no child).
    platform::ui::Widget& Parent;

  protected:
    // Removes the panel's widgets from the tree; the panel must not touch
    // them afterwards. Harmless when done already.
    void Close();

  private:
    platform::ui::PrefabInstance _panel;
    bool _closed = false;
};

}  // namespace galewright::ui
