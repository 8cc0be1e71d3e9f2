#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "ui/notification/NotificationDialog.h"

namespace galewright::platform {
class Log;
}
namespace galewright::platform::ui {
class PrefabLoader;
class Widget;
}  // namespace galewright::platform::ui

namespace galewright::ui::notification {

// Makes notification dialogs from "Prefabs/UI/NotificationDialog" on the
// dialog layer, over everything else, and keeps each one until the player
// closes it. Services call Show with the title and the message.
class NotificationDialogFactory {
  public:
    // Dialogs are made with the loader under the layer; problems go to the log.
    NotificationDialogFactory(platform::ui::PrefabLoader& prefabs, platform::ui::Widget& layer,
                              platform::Log& log);
    NotificationDialogFactory(const NotificationDialogFactory&) = delete;
    NotificationDialogFactory& operator=(const NotificationDialogFactory&) = delete;
    ~NotificationDialogFactory();

    // Opens a new dialog with the severity as its title and the message. When
    // the dialog's prefab cannot be made, both texts and the reason go to the
    // log instead and nothing is returned: the player's message is never lost.
    NotificationDialog* Create(std::string_view severity, std::string_view message);
    // The same as Create, by the name the services use.
    NotificationDialog* Show(std::string_view title, std::string_view text) {
        return Create(title, text);
    }

    // Dialogs open now.
    [[nodiscard]] std::size_t OpenCount() const;
    // The open dialog whose top widget this is, or null.
    [[nodiscard]] NotificationDialog* Find(const platform::ui::Widget& root) const;

  private:
    platform::ui::PrefabLoader& _prefabs;
    platform::ui::Widget& _layer;
    platform::Log& _log;
    std::vector<std::unique_ptr<NotificationDialog>> _dialogs;
};

}  // namespace galewright::ui::notification
