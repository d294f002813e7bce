#pragma once

#include <memory>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "platform/ui/NSObject.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UIView.h"

// Replaces the fonts of views made from nibs, after their awakeFromNib, by a configuration:
//   {"Debug Color": hex,
//    "Variations": {name: {"Sizes": [point sizes], "Mappings": {font name: font name},
//                          "Size Debug Color": hex, "Mapping Debug Color": hex,
//                          "Missing Font Debug Color": hex}}}
// A view takes the variation its fontMappingVariation names ("Default" without one) unless its
// fontMappingIgnore is set; its font, by name (system fonts as "System Regular", "System Bold"
// and "System Italic"), becomes the mapped font at the same whole point size when that size is
// listed. With debug on, each miss paints the view's background in the matching debug colour
// and is logged. Each subclass maps one class of view; the base maps nothing.
class KEFontMapping {
  public:
    virtual ~KEFontMapping() = default;

    // `object` as a view of the class this mapping remaps, or nullptr.
    virtual UIView* viewForFontMapping(NSObject& object) const = 0;
    virtual std::shared_ptr<UIFont> fontGetter(UIView& view) const = 0;
    virtual void fontSetter(UIView& view, std::shared_ptr<UIFont> font) const = 0;

    // From now on the views of `Mapping`'s class that nibs make are remapped by `configuration`.
    // A null configuration is taken as none: those views keep their fonts and each is logged.
    template <typename Mapping>
    static void mapFonts(nlohmann::json configuration) {
        _mapFonts(typeid(Mapping), std::make_shared<const Mapping>(), std::move(configuration));
    }
    // Stops remapping the views of `Mapping`'s class.
    template <typename Mapping>
    static void unmapFonts() {
        _unmapFonts(typeid(Mapping));
    }
    template <typename Mapping>
    static void setDebugEnabled(bool enabled) {
        _setDebugEnabled(typeid(Mapping), enabled);
    }

  private:
    static void _mapFonts(std::type_index mappingClass,
                          std::shared_ptr<const KEFontMapping> mapping,
                          nlohmann::json configuration);
    static void _unmapFonts(std::type_index mappingClass);
    static void _setDebugEnabled(std::type_index mappingClass, bool enabled);
    static void _remapAfterAwake(NSObject& object);
};

// The mapping of one class of view: finds its views, leaving their fonts to the subclass.
template <typename View>
class KEFontMappingOf : public KEFontMapping {
  public:
    UIView* viewForFontMapping(NSObject& object) const override {
        return dynamic_cast<View*>(&object);
    }
    std::shared_ptr<UIFont> fontGetter(UIView& view) const override {
        return font(static_cast<View&>(view));
    }
    void fontSetter(UIView& view, std::shared_ptr<UIFont> font) const override {
        setFont(static_cast<View&>(view), std::move(font));
    }

  protected:
    virtual std::shared_ptr<UIFont> font(View& view) const = 0;
    virtual void setFont(View& view, std::shared_ptr<UIFont> font) const = 0;
};

// The mapping of a class of view whose font is its own font() and setFont().
template <typename View>
class KEFontPropertyMapping : public KEFontMappingOf<View> {
  protected:
    std::shared_ptr<UIFont> font(View& view) const override { return view.font(); }
    void setFont(View& view, std::shared_ptr<UIFont> font) const override {
        view.setFont(std::move(font));
    }
};
