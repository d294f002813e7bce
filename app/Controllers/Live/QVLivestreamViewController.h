#pragma once

#include "app/Controllers/Base/QVPlaceholderViewController.h"

// The live channels on air now. For now a placeholder.
class QVLivestreamViewController : public QVPlaceholderViewController {
  public:
    QVLivestreamViewController() : QVPlaceholderViewController("Live channels", "") {}
};
