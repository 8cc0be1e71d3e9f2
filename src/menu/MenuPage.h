#pragma once

namespace galewright::platform::ui {
class Widget;
}

namespace galewright::menu {

// One step of the menu's row of pages: going forward, To slides in from the
// right while From leaves to the left; going back, the other way round.
struct MenuPage {
    platform::ui::Widget* To = nullptr;
    platform::ui::Widget* From = nullptr;
};

}  // namespace galewright::menu
