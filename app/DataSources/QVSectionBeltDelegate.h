#pragma once

#include <memory>

class QVShow;
class QVSection;

// Told of a show picked in a horizontal belt, with the section the service sent the belt as.
class QVSectionBeltDelegate {
  public:
    virtual ~QVSectionBeltDelegate() = default;

    virtual void didSelectShowFromBeltAsSection(const std::shared_ptr<QVShow>& show,
                                                const std::shared_ptr<QVSection>& section) = 0;
};
