#pragma once

#include "app/Controllers/Base/QVPlaceholderViewController.h"

// The settings menu. For now a placeholder.
class QVSettingsViewController : public QVPlaceholderViewController {
  public:
    QVSettingsViewController() : QVPlaceholderViewController("Settings", "") {}
};
