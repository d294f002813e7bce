/*
 * Maps a section header's button from JSON and gives its title. On a phone, the title is the app's
 * localized text instead of the stored one.
 */
#include "shared/Models/QVCallToAction.h"

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/UIDevice.h"

std::optional<std::string> QVCallToAction::title() const {
    // On a phone the localized text is returned even when the service sent no title at all.
    if (UI_USER_INTERFACE_IDIOM() == UIUserInterfaceIdiom::Phone) {
        return NSLocalizedString("QVDashboard.CallToAction.Mobile");
    }
    return title_;
}

const JSONMapping<QVCallToAction>& QVCallToAction::JSONKeyPathsByPropertyKey() {
    // The JSON "title" fills the private title_ directly; "browse-genre" becomes BrowseGenre, and
    // None is given for anything else.
    static const JSONMapping<QVCallToAction> mapping{
        {"title", &QVCallToAction::title_, "title"},
        {"action", &QVCallToAction::action, "action",
         JSONTransformers::valueMappingTransformer<QVCallToActionType>(
             {{"browse-genre", QVCallToActionType::BrowseGenre}}, QVCallToActionType::None)},
        {"parameters", &QVCallToAction::parameters, "parameters"},
    };
    return mapping;
}
