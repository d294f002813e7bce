#pragma once

#include <optional>
#include <string>

#include "app/Controllers/Base/QVPlaceholderViewController.h"

// Browse and search, opened at a genre or channel slug or at none. For now a placeholder.
class QVSearchViewController : public QVPlaceholderViewController {
  public:
    explicit QVSearchViewController(std::optional<std::string> slug);

    const std::optional<std::string>& slug() const { return slug_; }

  private:
    std::optional<std::string> slug_;
};
