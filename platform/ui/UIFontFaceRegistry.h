#pragma once

#include <map>
#include <optional>
#include <string>

// The installed font that draws one of the app's faces (a fontconfig family, a CSS-style weight
// from 100 to 900, upright or italic).
struct UIFontFace {
    std::string familyName;  // the face's own family ("Gilroy"), as the app sees it
    std::string drawingFamily;
    int weight = 400;
    bool italic = false;
    bool operator==(const UIFontFace&) const = default;
};

// The faces UIFont knows by name. They are read on first use from the main bundle's face map,
// "fonts/faces.json": {"systemFamily": name, "faces": {face name: {"familyName": name,
// "drawnWith": {"family": name, "weight": n, "italic": bool}}}}. A missing or damaged map is
// logged and leaves no faces registered.
class UIFontFaceRegistry {
  public:
    static UIFontFaceRegistry& shared();

    std::optional<UIFontFace> faceNamed(const std::string& name);
    // The face of the system family in that slant whose weight is nearest `weight` (the lighter
    // one on a tie), as its name; no value when the system family has no such face.
    std::optional<std::string> systemFaceName(int weight, bool italic);
    // The face of a family (named by the family's name, or by one of its faces' names) that
    // draws `weight` in that slant best: among the family's faces of that slant, else among
    // all of them, the one of the nearest weight (the lighter on a tie), as its name; no value
    // when no face belongs to the family.
    std::optional<std::string> faceNameInFamily(const std::string& family, int weight, bool italic);

    void registerFace(const std::string& name, const UIFontFace& face);
    // Forgets every face; the map is read again on next use.
    void reset();

  private:
    void _loadIfNeeded();
    std::optional<std::string> _nearestFace(const std::string& family, int weight,
                                            bool italic) const;

    bool loaded_ = false;
    std::string systemFamily_;
    std::map<std::string, UIFontFace> faces_;
};
