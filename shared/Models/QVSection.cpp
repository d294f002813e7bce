#include "shared/Models/QVSection.h"

const JSONMapping<QVSection>& QVSection::JSONKeyPathsByPropertyKey() {
    static const JSONMapping<QVSection> mapping{
        {"title", &QVSection::title, "title"},
        {"items", &QVSection::items, "items"},
        {"presentationStyle", &QVSection::presentationStyle, "presentationStyle",
         JSONTransformers::valueMappingTransformer<QVSectionPresentationStyle>(
             {
                 {"tile-landscape", QVSectionPresentationStyleTileLandscape},
                 {"poster-grid", QVSectionPresentationStylePosterGrid},
                 {"tile-horizontal", QVSectionPresentationStyleTileHorizontal},
             },
             QVSectionPresentationStyleUnknown)},
        {"callToAction", &QVSection::callToAction, "callToAction"},
    };
    return mapping;
}
