#pragma once

#include <memory>
#include <utility>

#include "shared/Models/QVBaseModel.h"

// One answer of the content service: its root model and how long it may be kept.
class QVServiceResult : public QVBaseModel {
  public:
    QVServiceResult(std::shared_ptr<JSONModel> entity, long TTL)
        : entity(std::move(entity)), TTL(TTL) {}

    std::shared_ptr<JSONModel> entity;
    // Whole seconds; 0 when the response gave none.
    long TTL = 0;

    // The entity as a `Model`; nullptr when it is of another class.
    template <class Model>
    std::shared_ptr<Model> entityOfClass() const {
        return std::dynamic_pointer_cast<Model>(entity);
    }
};
