/*
 * Runs one exchange with the player: a click on OkButton or a submit in the field reaches Submit,
 * which either shows the error and puts focus back, or closes the panel and passes the cleaned
 * name to the callback.
 */
#include "ui/social/PlayerNameDialog.h"

#include "platform/IGamesService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiRoot.h"

namespace galewright::ui::social {

PlayerNameDialog::PlayerNameDialog(platform::ui::PrefabInstance dialog, platform::ui::UiRoot& root,
                                   Named named)
    : BaseUI(std::move(dialog)),
      NameField(Panel().Bind<platform::ui::TextField>("NameField")),
      ErrorText(Panel().Bind<platform::ui::Label>("ErrorText")),
      OkButton(Panel().Bind<platform::ui::Button>("OkButton")),
      _root(root),
      _named(std::move(named)) {
    _subscriptions.Add(OkButton.Clicked().Add([this] { Submit(); }));
    _subscriptions.Add(NameField.Submitted().Add([this](const std::string&) { Submit(); }));
    _root.Focus(&NameField);
}

PlayerNameDialog::~PlayerNameDialog() {
    // Lets go of the field before it is destroyed, so the root is not left pointing at it; focus
    // on another field stays.
    if (_root.FocusedField() == &NameField) _root.Focus(nullptr);
}

void PlayerNameDialog::Submit() {
    if (Closed()) return;
    auto name = platform::CleanPlayerName(NameField.Text());
    if (!name) {
        ErrorText.SetText(name.Error());
        _root.Focus(&NameField);
        return;
    }
    if (_root.FocusedField() == &NameField) _root.Focus(nullptr);
    // Moved to a local so that the call after Close uses no member, even if the panel is destroyed
    // by then.
    Named named = std::move(_named);
    Close();
    named(name.Value());
}

}  // namespace galewright::ui::social
