#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

#include <nlohmann/json.hpp>

// The platform's error record: a domain, an integer code and a user-info dictionary whose
// "NSLocalizedDescription" entry, when present, is the message shown to people.
struct NSError {
    // A user-info entry that is an object rather than a JSON value, such as a model handed back
    // to the caller exactly as it was given. It reads back only as the type it was stored as.
    class UserObject {
      public:
        template <typename T>
        explicit UserObject(std::shared_ptr<T> object)
            : type_(typeid(T)), object_(std::move(object)) {}

        template <typename T>
        std::shared_ptr<T> as() const {
            return type_ == std::type_index(typeid(T)) ? std::static_pointer_cast<T>(object_)
                                                       : nullptr;
        }

        bool operator==(const UserObject&) const = default;

      private:
        std::type_index type_;
        std::shared_ptr<void> object_;
    };

    std::string domain;
    long code = 0;
    nlohmann::json userInfo;  // an object, or null for no user info
    // The user info's object entries, by key, beside the JSON ones.
    std::map<std::string, UserObject> userObjects;

    static inline const char* const NSLocalizedDescriptionKey = "NSLocalizedDescription";

    static NSError errorWithDomain(std::string domain, long code,
                                   nlohmann::json userInfo = nullptr);

    // The user info's description when it has one, else a text made from domain and code.
    std::string localizedDescription() const;

    // The object entry under `key`; null when there is none or it holds another type.
    template <typename T>
    std::shared_ptr<T> userObject(const std::string& key) const {
        const auto found = userObjects.find(key);
        return found == userObjects.end() ? nullptr : found->second.as<T>();
    }

    bool operator==(const NSError&) const = default;
};
