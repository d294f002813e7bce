#pragma once

#include <memory>

// The cast controller: one for the process, made at launch. For now it only exists; casting
// comes with the cast library.
class QVPlayerCastController {
  public:
    // Makes the shared controller (once).
    static void start();
    // Null before start().
    static std::shared_ptr<QVPlayerCastController> sharedController();
};
