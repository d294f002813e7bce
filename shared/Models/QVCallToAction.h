#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "shared/Models/QVBaseModel.h"

enum class QVCallToActionType : unsigned {
    // A tap on the button does nothing.
    None = 0,
    // Opens browsing at the genre named by the parameters' "genreSlug".
    BrowseGenre = 1,
};

// A JSON object; null when the action has none.
using QVCallToActionParameters = nlohmann::json;
inline constexpr const char* QVCallToActionParametersGenreSlugKey = "genreSlug";

// The action button of a section header.
class QVCallToAction : public QVBaseModel {
  public:
    QVCallToActionType action = QVCallToActionType::None;
    QVCallToActionParameters parameters;

    // On a phone, the app's own short text for every button, whatever the service sent;
    // elsewhere the service's title.
    std::optional<std::string> title() const;
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }

    static const JSONMapping<QVCallToAction>& JSONKeyPathsByPropertyKey();

  private:
    std::optional<std::string> title_;
};
