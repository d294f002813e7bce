#pragma once

#include <memory>

#include "shared/Models/QVChannel.h"
#include "shared/Models/QVGenre.h"
#include "shared/Models/QVShow.h"

// What the search table tells its screen about taps.
class QVSearchSelectionDelegate {
  public:
    virtual ~QVSearchSelectionDelegate() = default;

    // The synthetic "All" genre included.
    virtual void didSelectGenre(const std::shared_ptr<QVGenre>& genre) = 0;
    virtual void didSelectChannel(const std::shared_ptr<QVChannel>& channel) = 0;
    // A result or a recent search.
    virtual void didSelectShow(const std::shared_ptr<QVShow>& show) = 0;
    // A recent search's remove button.
    virtual void deleteSearchHistoryForShow(const std::shared_ptr<QVShow>& show) = 0;
};
