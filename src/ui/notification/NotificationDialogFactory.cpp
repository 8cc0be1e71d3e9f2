/*
 * Builds each dialog from its prefab, fills in its texts and keeps it in _dialogs, the list that
 * the counting and lookup read. A closed dialog stays in that list until the next Create removes
 * it, so both readers have to skip closed ones.
 */
#include "ui/notification/NotificationDialogFactory.h"

#include <algorithm>
#include <string>

#include "platform/Log.h"
#include "platform/ui/PrefabError.h"
#include "platform/ui/PrefabLoader.h"

namespace galewright::ui::notification {

NotificationDialogFactory::NotificationDialogFactory(platform::ui::PrefabLoader& prefabs,
                                                     platform::ui::Widget& layer,
                                                     platform::Log& log)
    : _prefabs(prefabs), _layer(layer), _log(log) {}

NotificationDialogFactory::~NotificationDialogFactory() = default;

NotificationDialog* NotificationDialogFactory::Create(std::string_view severity,
                                                      std::string_view message) {
    // Dialogs the player closed are let go here, never from their own click.
    std::erase_if(_dialogs, [](const auto& dialog) { return dialog->Closed(); });
    // A PrefabError ends here as a log entry and a null result; an exception of another type goes
    // on to the caller.
    try {
        platform::ui::PrefabInstance instance =
            _prefabs.Instantiate(NotificationDialog::kPrefab, _layer);
        // Taken before the instance is moved into the dialog, because the catch below still needs
        // the top widget.
        platform::ui::Widget& root = instance.Root();
        try {
            auto dialog = std::make_unique<NotificationDialog>(std::move(instance));
            dialog->Init(severity, message);
            _dialogs.push_back(std::move(dialog));
            return _dialogs.back().get();
        } catch (...) {
            // A dialog that could not be completed must not leave its widgets on the layer.
            root.Destroy();
            throw;
        }
    } catch (const platform::ui::PrefabError& e) {
        _log.Error("cannot show the notification \"" + std::string(severity) + ": " +
                   std::string(message) + "\": " + e.what());
        return nullptr;
    }
}

// The size of _dialogs would be too high: with three dialogs made and one closed since, it is 3
// while this gives 2.
std::size_t NotificationDialogFactory::OpenCount() const {
    return static_cast<std::size_t>(std::count_if(_dialogs.begin(), _dialogs.end(),
                                                  [](const auto& d) { return !d->Closed(); }));
}

// Matches by address, and asks Closed first so that the removed widgets of a closed dialog are
// never compared.
NotificationDialog* NotificationDialogFactory::Find(const platform::ui::Widget& root) const {
    for (const auto& dialog : _dialogs) {
        if (!dialog->Closed() && &dialog->Root() == &root) return dialog.get();
    }
    return nullptr;
}

}  // namespace galewright::ui::notification
