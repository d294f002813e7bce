#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/foundation/NSError.h"

// A mapped model, or the error that says why the document gave none.
template <class Model>
class JSONResult {
  public:
    JSONResult(std::shared_ptr<Model> model) : model_(std::move(model)) {}
    JSONResult(NSError error) : error_(std::move(error)) {}

    template <class Derived>
    requires std::is_base_of_v<Model, Derived> JSONResult(JSONResult<Derived> other)
        : model_(other.model()), error_(other.error()) {}

    bool ok() const { return model_ != nullptr; }
    explicit operator bool() const { return ok(); }

    // nullptr when mapping failed.
    const std::shared_ptr<Model>& model() const { return model_; }
    // A value exactly when mapping failed.
    const std::optional<NSError>& error() const { return error_; }

  private:
    std::shared_ptr<Model> model_;
    std::optional<NSError> error_;
};
