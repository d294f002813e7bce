#pragma once

// A model that can tell whether it holds everything a form needs.
class QVModelValidatable {
  public:
    virtual ~QVModelValidatable() = default;
    virtual bool isValid() const = 0;
};
