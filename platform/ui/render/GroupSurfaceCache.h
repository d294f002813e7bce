#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/ui/render/CairoHandles.h"
#include "platform/ui/render/DisplayList.h"

class CairoContext;

// The pixels of translucent groups kept from one frame to the next: while what a group draws
// stays the same and only its opacity, position or scale change, the kept pixels are composited
// at the new ones instead of the group being drawn again. A group at the frame's scale is kept as
// drawn in place, and composited exactly while it moves by whole pixels under the same clip. A
// scaled one is drawn at the next quarter octave above its scale and sampled down from there, so
// that it is drawn again (and its pictures resampled) only when its scale crosses a step.
class GroupSurfaceCache {
  public:
    // Composites the groups of one replay on `context`, a frame of `frameScale` pixels per point.
    class Frame final : public GroupCompositor {
      public:
        Frame(GroupSurfaceCache& cache, CairoContext& context, CGFloat frameScale);
        bool composite(const DisplayList& list, std::size_t beginGroup) override;

      private:
        GroupSurfaceCache& cache_;
        CairoContext& context_;
        CGFloat frameScale_;
    };

    // Gives up the pixels of groups no replay composited since the last call.
    void dropUnused();
    std::size_t keptGroups() const { return kept_.size(); }

  private:
    struct Kept {
        // Tells the layer from a later one at the same address.
        std::weak_ptr<const void> alive;
        // What the group draws, in its own coordinates.
        std::vector<DisplayList::Call> calls;
        SharedCairoSurface surface;
        // From the group's coordinates to the surface's pixels.
        cairo_matrix_t toSurface{};
        // The part of the group the surface holds, in its coordinates.
        CGRect held{};
        // Drawn in place as a fresh frame draws it, clip and all.
        bool inPlace = false;
        bool used = false;
    };

    // A scaled group whose only drawing is a picture: the picture at the group's alpha, its
    // pixels resampled at the group's step of scale and sampled from there onto the pixels a
    // fresh drawing fills. False for any other group.
    bool _compositedLonePicture(CairoContext& context, const DisplayList& list,
                                std::size_t beginGroup, const cairo_matrix_t& toDevice,
                                CGFloat frameScale);
    static Kept _drawnInPlace(CairoContext& context, const DisplayList& list,
                              std::size_t beginGroup, const CGRect& needed);
    static Kept _drawnScaled(const DisplayList& list, std::size_t beginGroup, const CGRect& needed,
                             double scaleX, double scaleY, SharedCairoSurface reusable);

    std::unordered_map<const CALayer*, Kept> kept_;
    // A scaled picture sampled to its pixels before it is blended: pixman samples a picture and
    // blends it at an alpha faster in two passes than in one. Grown as needed.
    CairoSurfacePtr sampled_;
};
