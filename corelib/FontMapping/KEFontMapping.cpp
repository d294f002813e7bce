/*
 * Replaces the fonts of views as nibs wake them, by per-class mappings and JSON configurations.
 * The registry holds each mapping class's mapping and configuration, with debug flags kept apart.
 * The first mapFonts installs the awake hook. Each wake copies the registry under its lock, then
 * runs a ViewRemapping for every mapping whose class matches. A ViewRemapping walks variation →
 * size → font name → font, stops at the first miss, and reports it only with debug on.
 */
#include "corelib/FontMapping/KEFontMapping.h"

#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "corelib/FontMapping/UIView+KELabelFontMapping.h"
#include "corelib/UIColor+Convert.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UIDevice.h"
#include "platform/ui/UINib.h"

namespace {

using nlohmann::json;

// The entry for one mapping class; each mapFonts for that class replaces it whole.
struct MappedClass {
    std::shared_ptr<const KEFontMapping> mapping;
    json configuration;
};

struct Registry {
    std::mutex mutex;
    std::map<std::type_index, MappedClass> mapped;
    // Kept apart from `mapped`, so a flag can be set before mapFonts and outlives unmapFonts.
    std::map<std::type_index, bool> debugEnabled;
};

Registry& registry() {
    static Registry shared;
    return shared;
}

// One mapping to apply to one view, as the registry held it when the view woke.
struct Remapping {
    std::shared_ptr<const KEFontMapping> mapping;
    json configuration;
    bool debug = false;
};

// Copies the entries under the lock, so the remappings run without holding it. A mapFonts made
// mid-remap reaches only later wakes. Order is that of the std::map over type_index, not
// registration order.
std::vector<Remapping> remappingsNow() {
    auto& shared = registry();
    const std::lock_guard lock(shared.mutex);
    std::vector<Remapping> remappings;
    for (const auto& [mappingClass, mapped] : shared.mapped) {
        const auto debug = shared.debugEnabled.find(mappingClass);
        remappings.push_back({mapped.mapping, mapped.configuration,
                              debug != shared.debugEnabled.end() && debug->second});
    }
    return remappings;
}

// Answers nullptr both for a missing key and for a non-object, so chained lookups stop at the
// first gap.
const json* member(const json& object, const std::string& key) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

bool systemRecognisesFontTraits() {
    const std::string version = UIDevice::currentDevice()->systemVersion();
    try {
        // stoi reads the leading integer: "9.3" gives 9. Text without a leading number, or one out
        // of range, throws, and that counts as false.
        return std::stoi(version) >= 9;
    } catch (const std::exception&) {
        return false;
    }
}

// The name a configuration knows the font by.
std::string fontKey(const UIFont& font) {
    const CGFloat size = font.pointSize();
    // Exact names are tried first. Trait checks run only for other fonts of the bold system font's
    // family, and only when systemRecognisesFontTraits() holds.
    if (font.fontName() == UIFont::systemFontOfSize(size)->fontName()) {
        return "System Regular";
    }
    const auto bold = UIFont::boldSystemFontOfSize(size);
    const auto italic = UIFont::italicSystemFontOfSize(size);
    if (font.fontName() == bold->fontName()) {
        return "System Bold";
    }
    if (font.fontName() == italic->fontName()) {
        return "System Italic";
    }
    if (systemRecognisesFontTraits() && font.familyName() == bold->familyName()) {
        // Any face at least bold in the system family counts as "System Bold", ahead of italic;
        // other faces fall through to their own name.
        if (font.face().weight >= UIFontWeightBold) {
            return "System Bold";
        }
        if (font.face().italic) {
            return "System Italic";
        }
    }
    return font.fontName();
}

// The font a configuration names at `size`; "System ..." names select the system fonts.
std::shared_ptr<UIFont> mappedFont(const std::string& name, CGFloat size) {
    // Names not starting with "System" go to fontWithName. A "System" name outside the three known
    // ones, such as "System Light", is logged and yields nullptr.
    if (!name.starts_with("System")) {
        return UIFont::fontWithName(name, size);
    }
    if (name == "System Regular") {
        return UIFont::systemFontOfSize(size);
    }
    if (name == "System Bold") {
        return UIFont::boldSystemFontOfSize(size);
    }
    if (name == "System Italic") {
        return UIFont::italicSystemFontOfSize(size);
    }
    LOG_ERROR("Unrecognized system font: {}", name);
    return nullptr;
}

std::string joined(const json& sizes) {
    std::string text;
    if (sizes.is_array()) {
        for (const auto& size : sizes) {
            // Each element is dumped as JSON: [12, 14] becomes "12, 14". A non-array gives "".
            text += (text.empty() ? "" : ", ") + size.dump();
        }
    }
    return text;
}

bool listsSize(const json* sizes, long size) {
    if (!sizes || !sizes->is_array()) {
        return false;
    }
    for (const auto& listed : *sizes) {
        // Compared as doubles, so a listed 14 or 14.0 matches size 14. Non-numeric entries are
        // skipped.
        if (listed.is_number() && listed.get<double>() == static_cast<double>(size)) {
            return true;
        }
    }
    return false;
}

// Holds references to the remapping and view, so it must not outlive either; it is only used as a
// temporary.
class ViewRemapping {
  public:
    ViewRemapping(const Remapping& remapping, UIView& view) : remapping_(remapping), view_(view) {}

    void run() const {
        const json& configuration = remapping_.configuration;
        if (configuration.is_null()) {
            LOG_ERROR(
                "KELabelFontMapping used from a nib before being setup, please call "
                "+[KELabelFontMapping mapFonts:] first");
            return;
        }
        if (fontMappingIgnore(view_)) {
            return;
        }
        const auto font = remapping_.mapping->fontGetter(view_);
        if (!font) {
            return;
        }
        // Rounded to whole points: 13.6 becomes 14. The replacement at 526 is made at this rounded
        // size.
        const long size = std::lround(font->pointSize());
        const std::string variationName = fontMappingVariation(view_).value_or("Default");
        const json* variations = member(configuration, "Variations");
        const json* variation = variations ? member(*variations, variationName) : nullptr;
        if (!variation) {
            // With no variation, the miss can only use the configuration's top-level "Debug
            // Color".
            _miss(nullptr, "Debug Color",
                  fmt::format("Unconfigured font varation: {}", variationName));
            return;
        }
        const json* sizes = member(*variation, "Sizes");
        if (!listsSize(sizes, size)) {
            _miss(variation, "Size Debug Color",
                  fmt::format("Unspecified font size for variation: {} {}pt (supported sizes: {})",
                              variationName, size, sizes ? joined(*sizes) : ""));
            return;
        }
        const json* mappings = member(*variation, "Mappings");
        const std::string key = fontKey(*font);
        const json* mappedName = mappings ? member(*mappings, key) : nullptr;
        if (!mappedName || !mappedName->is_string()) {
            _miss(variation, "Mapping Debug Color",
                  fmt::format("Unable to find font mapping for font: {} of variation: {}", key,
                              variationName));
            return;
        }
        const auto replacement = mappedFont(mappedName->get<std::string>(), size);
        if (!replacement) {
            _miss(variation, "Missing Font Debug Color",
                  fmt::format("Missing mapped font: {}", mappedName->get<std::string>()));
            return;
        }
        remapping_.mapping->fontSetter(view_, replacement);
    }

  private:
    // With debug on: paints the view in the variation's colour for this miss (else the
    // configuration's "Debug Color") and logs `message`.
    void _miss(const json* variation, const std::string& colorKey,
               const std::string& message) const {
        // Without debug, misses are neither painted nor logged.
        if (!remapping_.debug) {
            return;
        }
        const json* hex = variation ? member(*variation, colorKey) : nullptr;
        if (!hex) {
            hex = member(remapping_.configuration, "Debug Color");
        }
        if (hex && hex->is_string()) {
            // An unparsable hex leaves the background as it was, but the message is still logged.
            if (auto color = colorWithHex(hex->get<std::string>())) {
                view_.setBackgroundColor(std::move(color));
            }
        }
        LOG_ERROR("{}", message);
    }

    const Remapping& remapping_;
    UIView& view_;
};

}  // namespace

void KEFontMapping::_mapFonts(std::type_index mappingClass,
                              std::shared_ptr<const KEFontMapping> mapping, json configuration) {
    static std::once_flag hookAdded;
    // call_once installs the hook once for all mapping classes and threads. unmapFonts only erases
    // the entry, so the hook stays installed.
    std::call_once(hookAdded, [] { UINib::addAwakeFromNibHook(&KEFontMapping::_remapAfterAwake); });
    auto& shared = registry();
    const std::lock_guard lock(shared.mutex);
    // Replaces both the mapping and the configuration, leaving the class's debug flag as it was.
    shared.mapped[mappingClass] = {std::move(mapping), std::move(configuration)};
}

void KEFontMapping::_unmapFonts(std::type_index mappingClass) {
    auto& shared = registry();
    const std::lock_guard lock(shared.mutex);
    shared.mapped.erase(mappingClass);
}

void KEFontMapping::_setDebugEnabled(std::type_index mappingClass, bool enabled) {
    auto& shared = registry();
    const std::lock_guard lock(shared.mutex);
    shared.debugEnabled[mappingClass] = enabled;
}

void KEFontMapping::_remapAfterAwake(NSObject& object) {
    for (const auto& remapping : remappingsNow()) {
        // viewForFontMapping answers nullptr for objects outside the mapping's class, so each
        // mapping touches only its own views.
        if (UIView* view = remapping.mapping->viewForFontMapping(object)) {
            ViewRemapping(remapping, *view).run();
        }
    }
}
