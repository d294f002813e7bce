#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// The registration form: the error banner over the block of rows (e-mail, names, password,
// gender, birth year, postcode) and the three check boxes. Every row hangs from the one above
// it by its height constraint, so a row collapsed to 0 closes up.
std::vector<std::shared_ptr<NSObject>> QVRegistrationViewControllerNib(UINibLoading& loading);
// The complete-account step: its title over the container the embedded form fills.
std::vector<std::shared_ptr<NSObject>> QVLoginCompleteAccountViewControllerNib(
    UINibLoading& loading);
