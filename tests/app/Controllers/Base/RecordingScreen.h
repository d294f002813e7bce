#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/Controllers/Base/QVBaseViewController.h"

namespace lumora::test {

using Log = std::vector<std::string>;

// A screen that writes its appearance callbacks to a shared log as "<name> <callback>".
class RecordingScreen : public QVBaseViewController {
  public:
    RecordingScreen(std::string name, Log& log) : name_(std::move(name)), log_(log) {}

    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }

  protected:
    void note(const std::string& what) { log_.push_back(name_ + " " + what); }

  private:
    std::string name_;
    Log& log_;
};

}  // namespace lumora::test
