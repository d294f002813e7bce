#pragma once

#include <set>
#include <string>

#include "services/devserver/DevServerStore.h"
#include "services/devserver/IdentityState.h"

namespace lumora::devserver {

// Keeps an IdentityState in the devserver's store: each change is marked as it is made and
// written, with the others of its call, at the next save. Without a store it keeps nothing. Not
// locked: its owner's lock covers it.
class IdentityStateStore {
  public:
    explicit IdentityStateStore(DevServerStore* store) : store_(store) {}

    // The state as stored (empty without a store); a record that makes no sense is set aside.
    [[nodiscard]] IdentityState load();

    void accountChanged(const std::string& uid);
    void sessionChanged(const std::string& token);
    void socialIdentityChanged(const std::string& socialKey);
    void resetTokenChanged(const std::string& hash);

    // Writes every marked record as `state` holds it (removing those it no longer holds), in one
    // transaction; the outbox is never written. Throws DevServerError having written nothing;
    // the marks go either way.
    void save(const IdentityState& state);

  private:
    DevServerStore* store_;
    std::set<std::string> accounts_;
    std::set<std::string> sessions_;
    std::set<std::string> socialKeys_;
    std::set<std::string> resetTokens_;
};

}  // namespace lumora::devserver
