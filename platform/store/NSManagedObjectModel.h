#pragma once

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/foundation/NSError.h"
#include "platform/foundation/NSURL.h"
#include "platform/store/NSEntityDescription.h"

// The entities the store keeps, read from a model description (JSON):
//
//   {"entities": {"QVSearchHistory": {"attributes": {"showId": "string", "lastUpdated": "date"}}}}
//
// Attribute types are "string", "date", "double", "integer" and "boolean". Names follow
// NSEntityDescription::isValidName and are unique regardless of case (SQLite's names are not
// case-sensitive).
class NSManagedObjectModel {
  public:
    // No model (and `*error` says why) when the file is missing, is no JSON or describes no
    // valid model.
    static std::shared_ptr<NSManagedObjectModel> modelWithContentsOfURL(const NSURL& url,
                                                                        NSError* error = nullptr);
    static std::shared_ptr<NSManagedObjectModel> modelWithJSON(const nlohmann::json& description,
                                                               NSError* error = nullptr);

    const std::map<std::string, std::shared_ptr<const NSEntityDescription>>& entitiesByName()
        const {
        return entities_;
    }
    // Null when the model has no entity of that name.
    std::shared_ptr<const NSEntityDescription> entityForName(const std::string& name) const;

  private:
    std::map<std::string, std::shared_ptr<const NSEntityDescription>> entities_;
};
