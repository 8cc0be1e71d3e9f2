#pragma once

namespace galewright::platform {

// Whatever a collider belongs to, so that a contact handler can tell which
// object it touched.
class ContactOwner {
  public:
    virtual ~ContactOwner() = default;
};

}  // namespace galewright::platform
