/*
 * Builds a model from a JSON description, either read from a file or given already parsed, and
 * checks entity names, attribute names and attribute types along the way. modelWithJSON walks the
 * entities in the order the JSON object yields them and passes each one to entityFromJSON. The
 * first problem found ends the build and is reported through StoreError as a corrupt model file,
 * so no partial model is returned. Names must be unique ignoring case because SQLiteStore spells
 * every table and column in capitals.
 */
#include "platform/store/NSManagedObjectModel.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/JsonText.h"
#include "platform/store/StoreError.h"

namespace {

// Built once, on first use. Keys are the exact spellings a description may use, so any other
// spelling, including another capitalization such as "String", is an unknown type.
const std::map<std::string, NSAttributeType>& attributeTypesByName() {
    static const std::map<std::string, NSAttributeType> types{
        {"string", NSAttributeType::string},       {"date", NSAttributeType::date},
        {"double", NSAttributeType::doubleNumber}, {"integer", NSAttributeType::integer64},
        {"boolean", NSAttributeType::boolean},
    };
    return types;
}

// Lowercases the name character by character, so "ShowId" and "showID" both become "showid" and
// count as the same name.
std::string folded(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

// A name that can be used, or the reason why not.
std::optional<std::string> problemWithName(const std::string& kind, const std::string& name,
                                           std::set<std::string>& foldedNamesSoFar) {
    if (!NSEntityDescription::isValidName(name)) {
        return kind + " name \"" + name + "\" is not a letter followed by letters, digits or _";
    }
    // Filling the set is a side effect of this check: the first spelling of a name is recorded,
    // and a later name that folds to the same text fails here. All entity names share one set,
    // while each entity's attributes get a fresh set.
    if (!foldedNamesSoFar.insert(folded(name)).second) {
        return kind + " name \"" + name + "\" is used twice (names ignore case)";
    }
    return std::nullopt;
}

std::shared_ptr<const NSEntityDescription> entityFromJSON(const std::string& name,
                                                          const nlohmann::json& description,
                                                          std::string& problem) {
    // An entity whose "attributes" object is empty is accepted and gives an entity with no
    // attributes.
    if (!description.is_object() || !description.contains("attributes") ||
        !description["attributes"].is_object()) {
        problem = "entity \"" + name + "\" has no \"attributes\" object";
        return nullptr;
    }
    std::vector<NSAttributeDescription> attributes;
    std::set<std::string> attributeNames;
    for (const auto& [attributeName, type] : description["attributes"].items()) {
        if (auto bad = problemWithName("attribute", attributeName, attributeNames)) {
            problem = "entity \"" + name + "\": " + *bad;
            return nullptr;
        }
        // A type that is not a JSON string, such as 5 or null, is treated as unknown, and the
        // message shows it through dump().
        auto known = type.is_string() ? attributeTypesByName().find(type.get<std::string>())
                                      : attributeTypesByName().end();
        if (known == attributeTypesByName().end()) {
            problem = "attribute \"" + name + "." + attributeName + "\" has an unknown type " +
                      type.dump();
            return nullptr;
        }
        // Attributes keep the order in which the JSON object yields them, and SQLiteStore binds
        // and reads column values in this same order.
        attributes.push_back({attributeName, known->second});
    }
    return std::make_shared<NSEntityDescription>(name, std::move(attributes));
}

}  // namespace

std::shared_ptr<NSManagedObjectModel> NSManagedObjectModel::modelWithContentsOfURL(const NSURL& url,
                                                                                   NSError* error) {
    auto text = AtomicFile::read(url.path());
    // Any failure to read is reported as a missing file, whatever the cause.
    if (!text) {
        StoreError::report(error, StoreError::cocoaDomain, StoreError::fileReadNoSuchFile,
                           "The model file " + url.path() + " cannot be read");
        return nullptr;
    }
    auto description = JsonText::parse(*text);
    if (description.is_discarded()) {
        StoreError::report(error, StoreError::cocoaDomain, StoreError::fileReadCorruptFile,
                           "The model file " + url.path() + " holds no JSON");
        return nullptr;
    }
    return modelWithJSON(description, error);
}

std::shared_ptr<NSManagedObjectModel> NSManagedObjectModel::modelWithJSON(
    const nlohmann::json& description, NSError* error) {
    auto fail = [&](const std::string& problem) -> std::shared_ptr<NSManagedObjectModel> {
        StoreError::report(error, StoreError::cocoaDomain, StoreError::fileReadCorruptFile,
                           "Invalid model: " + problem);
        return nullptr;
    };
    if (!description.is_object() || !description.contains("entities") ||
        !description["entities"].is_object()) {
        return fail("no \"entities\" object");
    }
    auto model = std::make_shared<NSManagedObjectModel>();
    std::set<std::string> entityNames;
    for (const auto& [name, entityDescription] : description["entities"].items()) {
        if (auto bad = problemWithName("entity", name, entityNames)) {
            return fail(*bad);
        }
        std::string problem;
        auto entity = entityFromJSON(name, entityDescription, problem);
        if (!entity) {
            return fail(problem);
        }
        // Every name here has already passed the uniqueness check, so emplace never meets an
        // existing key.
        model->entities_.emplace(name, std::move(entity));
    }
    return model;
}

std::shared_ptr<const NSEntityDescription> NSManagedObjectModel::entityForName(
    const std::string& name) const {
    // The lookup is exact. Although names are unique ignoring case, "showid" does not find an
    // entity named "ShowId".
    auto found = entities_.find(name);
    return found == entities_.end() ? nullptr : found->second;
}
