#pragma once

#include <string_view>

#include "platform/Subscription.h"
#include "ui/panels/BaseUI.h"

namespace galewright::platform::ui {
class Button;
class Label;
}  // namespace galewright::platform::ui

namespace galewright::ui::notification {

// A dialog that tells the player about a failure: a title (the severity), a
// message and two buttons (OK and the cross) that both close it. It lives
// until one of them is pressed.
//
// The box grows with its message, so a long one never runs over the OK
// button: the message wraps at spaces, a word too long for a line (a file's
// path) is broken over lines, after a '/' where it can be, and the box is as
// tall as the lines need, up to most of the screen; beyond that the text gets
// smaller, and only a message too long even then is cut short.
class NotificationDialog final : public BaseUI {
  public:
    // Where the dialog's prefab lives.
    static constexpr const char* kPrefab = "Prefabs/UI/NotificationDialog";
    // The tallest the box grows, in reference units (the screen is 720 high).
    static constexpr float kMaxHeight = 660.0f;
    // The smallest the message's text gets to fit into that.
    static constexpr float kMinFontSize = 16.0f;

    // Binds the widgets; throws PrefabError naming a missing one.
    explicit NotificationDialog(platform::ui::PrefabInstance dialog);

    // Shows the two texts; either button then closes the dialog.
    void Init(std::string_view severity, std::string_view message);

    platform::ui::Label& TopBarText;
    platform::ui::Label& MessageText;
    platform::ui::Button& OkButton;
    platform::ui::Button& XButton;

  private:
    // Sets the message, its size and the box's height.
    void FitMessage(std::string_view message);

    // The box's height and the message's size as the prefab gives them.
    float _prefabHeight;
    float _prefabFontSize;
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::ui::notification
