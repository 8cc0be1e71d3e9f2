#pragma once

#include <functional>
#include <string>

#include "platform/Subscription.h"
#include "ui/panels/BaseUI.h"

namespace galewright::platform::ui {
class Button;
class Label;
class TextField;
class UiRoot;
}  // namespace galewright::platform::ui

namespace galewright::ui::social {

// Asks a new player for the name their scores carry: a text field with the
// caret in it, a line saying what is wrong with a name, and Play (or Enter).
// The name is handed on once it is one (see CleanPlayerName); the dialog then
// closes itself.
class PlayerNameDialog final : public BaseUI {
  public:
    static constexpr const char* kPrefab = "Prefabs/UI/Social/PlayerNameDialog";
    using Named = std::function<void(const std::string& name)>;

    // Binds the widgets (throws PrefabError naming a missing one) and puts
    // focus in the field; `root` is the widget tree it lives in.
    PlayerNameDialog(platform::ui::PrefabInstance dialog, platform::ui::UiRoot& root, Named named);
    ~PlayerNameDialog() override;

    // Takes the typed name: hands it on and closes, or says what is wrong.
    void Submit();

    platform::ui::TextField& NameField;
    platform::ui::Label& ErrorText;
    platform::ui::Button& OkButton;

  private:
    platform::ui::UiRoot& _root;
    Named _named;
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::ui::social
