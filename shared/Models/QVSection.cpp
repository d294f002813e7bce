/*
 * Maps a section's title, shows, layout style and call to action from JSON.
 */
#include "shared/Models/QVSection.h"

const JSONMapping<QVSection>& QVSection::JSONKeyPathsByPropertyKey() {
    // Any style string outside the three listed becomes Unknown; no string maps to Belt, so a
    // parsed section never carries that style.
    static const JSONMapping<QVSection> mapping{
        {"title", &QVSection::title, "title"},
        {"items", &QVSection::items, "items"},
        {"presentationStyle", &QVSection::presentationStyle, "presentationStyle",
         JSONTransformers::valueMappingTransformer<QVSectionPresentationStyle>(
             {
                 {"tile-landscape", QVSectionPresentationStyle::TileLandscape},
                 {"poster-grid", QVSectionPresentationStyle::PosterGrid},
                 {"tile-horizontal", QVSectionPresentationStyle::TileHorizontal},
             },
             QVSectionPresentationStyle::Unknown)},
        {"callToAction", &QVSection::callToAction, "callToAction"},
    };
    return mapping;
}
