/*
 * Maps face names to the installed fonts that draw them, read from the bundle's face map and
 * extended with registerFace. Every public lookup first calls _loadIfNeeded, so the map is read on
 * first use and read again only after reset. Matching by family, slant and weight goes through
 * _nearestFace, which scans every registered face.
 */
#include "platform/ui/UIFontFaceRegistry.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSBundle.h"

UIFontFaceRegistry& UIFontFaceRegistry::shared() {
    static UIFontFaceRegistry registry;
    return registry;
}

std::optional<UIFontFace> UIFontFaceRegistry::faceNamed(const std::string& name) {
    _loadIfNeeded();
    const auto found = faces_.find(name);
    if (found == faces_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<std::string> UIFontFaceRegistry::systemFaceName(int weight, bool italic) {
    _loadIfNeeded();
    return _nearestFace(systemFamily_, weight, italic);
}

std::optional<std::string> UIFontFaceRegistry::faceNameInFamily(const std::string& family,
                                                                int weight, bool italic) {
    _loadIfNeeded();
    const auto face = faces_.find(family);
    // The argument may name a face instead of a family. For example, a face "Sans-Bold" whose
    // familyName is "Sans" makes the search run over family "Sans". A name that is no face is
    // taken as the family itself.
    const std::string familyName = face != faces_.end() ? face->second.familyName : family;
    if (auto slanted = _nearestFace(familyName, weight, italic)) {
        return slanted;
    }
    // When no face has the asked slant, the other slant is searched, still by nearest weight.
    return _nearestFace(familyName, weight, !italic);
}

std::optional<std::string> UIFontFaceRegistry::_nearestFace(const std::string& family, int weight,
                                                            bool italic) const {
    std::optional<std::string> nearest;
    int nearestDistance = 0;
    for (const auto& [name, face] : faces_) {
        if (face.familyName != family || face.italic != italic) {
            continue;
        }
        const int distance = std::abs(face.weight - weight);
        // Ties go to the lighter face whatever the map's order. With faces at 500 and 300 and a
        // weight of 400, both are 100 away, and 300 wins because 300 < 400.
        const bool closer = !nearest || distance < nearestDistance ||
                            (distance == nearestDistance && face.weight < weight);
        if (closer) {
            nearest = name;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void UIFontFaceRegistry::registerFace(const std::string& name, const UIFontFace& face) {
    // Loading first keeps a later first read of the map from overwriting a face registered here. A
    // same-named face from the map is replaced instead.
    _loadIfNeeded();
    faces_[name] = face;
}

void UIFontFaceRegistry::reset() {
    loaded_ = false;
    systemFamily_.clear();
    faces_.clear();
}

void UIFontFaceRegistry::_loadIfNeeded() {
    if (loaded_) {
        return;
    }
    // Set before reading, so a missing or damaged map is logged once and not retried until reset.
    loaded_ = true;
    const auto path = NSBundle::mainBundle()->bundlePath() / "fonts" / "faces.json";
    const auto map = JsonText::parse(AtomicFile::read(path).value_or(""));
    if (!map.is_object() || !map.value("faces", nlohmann::json()).is_object()) {
        LOG_ERROR("The face map {} cannot be read; no font faces are registered", path.string());
        return;
    }
    systemFamily_ = map.value("systemFamily", "");
    for (const auto& [name, entry] : map["faces"].items()) {
        const auto drawnWith =
            entry.is_object() ? entry.value("drawnWith", nlohmann::json()) : nlohmann::json();
        if (!drawnWith.is_object() || !drawnWith.value("family", nlohmann::json()).is_string()) {
            LOG_ERROR("The face map entry {} names no installed family; it is left out", name);
            continue;
        }
        // An entry without familyName forms a family under its own name. The weight defaults to
        // 400 and italic to false.
        faces_[name] = {entry.value("familyName", name), drawnWith["family"].get<std::string>(),
                        drawnWith.value("weight", 400), drawnWith.value("italic", false)};
    }
}
