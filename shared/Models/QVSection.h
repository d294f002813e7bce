#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/Models/QVBaseModel.h"
#include "shared/Models/QVCallToAction.h"
#include "shared/Models/QVShow.h"

enum class QVSectionPresentationStyle : unsigned {
    Unknown = 0,
    TileLandscape = 1,
    PosterGrid = 2,
    TileHorizontal = 3,
    // Never sent by the service: the sections layout makes belts of horizontal tile sections.
    Belt = 4,
};

// One section of the dashboard or of a show page.
class QVSection : public QVBaseModel {
  public:
    std::optional<std::string> title;
    std::vector<std::shared_ptr<QVShow>> items;
    QVSectionPresentationStyle presentationStyle = QVSectionPresentationStyle::Unknown;
    // nullptr when the section has none.
    std::shared_ptr<QVCallToAction> callToAction;

    static const JSONMapping<QVSection>& JSONKeyPathsByPropertyKey();
};
