#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace galewright::platform {

// Makes new objects of T from creation arguments. The scene's composition
// root decides how (which template, under which parent, with which
// collaborators); the caller only says what with.
template <typename T, typename... Args>
class Factory {
  public:
    using Maker = std::function<std::unique_ptr<T>(Args...)>;

    // Wraps the function that makes one object.
    explicit Factory(Maker maker) : _maker(std::move(maker)) {}

    // Makes a new object; the caller owns it.
    [[nodiscard]] std::unique_ptr<T> Create(Args... args) const {
        return _maker(std::forward<Args>(args)...);
    }

  private:
    Maker _maker;
};

}  // namespace galewright::platform
