/*
 * Compares and replays recorded display lists. damageSince pairs the layers of two frames by
 * address, skipping expired ones, and damages the boxes of layers that changed, appeared or
 * vanished. replay walks the ops in order, skips layer subtrees outside the region, offers
 * translucent groups to a GroupCompositor, and drops paint that later opaque paint hides, as
 * _covered works out. unpaintedParts cuts a rectangle into horizontal bands to find what no opaque
 * paint reaches, and _play turns each recorded call back into its CGContext method.
 */
#include "platform/ui/render/DisplayList.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Colours match when both refs are the same, two nulls included, or both are non-null with equal
// rgba; a null against a non-null differs.
bool sameColor(const CGColorRef& a, const CGColorRef& b) {
    return a == b || (a && b && a->rgba() == b->rgba());
}

// Opaque rectangles kept to check earlier calls against; past this many, the smallest go.
constexpr std::size_t kMostCovers = 64;

// Calls that put paint on the picture, as opposed to changing the state (a group's end
// composites, but it also ends the group, so it is never left out).
bool paints(const DisplayList::Call& call) {
    return std::holds_alternative<DisplayList::FillRect>(call) ||
           std::holds_alternative<DisplayList::FillPath>(call) ||
           std::holds_alternative<DisplayList::StrokePath>(call) ||
           std::holds_alternative<DisplayList::LinearGradient>(call) ||
           std::holds_alternative<DisplayList::Image>(call) ||
           std::holds_alternative<DisplayList::Text>(call);
}

// Lets std::visit take one lambda per call type, as _play does.
template <class... Visitors>
struct Overloaded : Visitors... {
    using Visitors::operator()...;
};

}  // namespace

bool DisplayList::FillRect::operator==(const FillRect& other) const {
    return rect == other.rect && sameColor(color, other.color);
}

bool DisplayList::FillPath::operator==(const FillPath& other) const {
    return rule == other.rule && sameColor(color, other.color) && path == other.path;
}

bool DisplayList::StrokePath::operator==(const StrokePath& other) const {
    return style == other.style && sameColor(color, other.color) && path == other.path;
}

// The four-iterator std::equal also requires the same number of colours, compared pairwise with
// sameColor.
bool DisplayList::LinearGradient::operator==(const LinearGradient& other) const {
    return start == other.start && end == other.end &&
           gradient.locations == other.gradient.locations &&
           std::equal(gradient.colors.begin(), gradient.colors.end(), other.gradient.colors.begin(),
                      other.gradient.colors.end(), sameColor);
}

bool DisplayList::Image::operator==(const Image& other) const {
    // Images are immutable and the list holds their pixels, so the same pixels are the same
    // picture, and pixels drawn since cannot have taken their address. The image's own address
    // says nothing: a new image may have the old one's. One of neither pixels nor a file draws
    // nothing, as any other such.
    return bitmap == other.bitmap && file == other.file && rect == other.rect &&
           scale == other.scale && pixelWidth == other.pixelWidth &&
           pixelHeight == other.pixelHeight && capInsets == other.capInsets &&
           resizingMode == other.resizingMode;
}

// Of the options, only these two fields decide equality.
bool DisplayList::Text::operator==(const Text& other) const {
    return rect == other.rect && options.numberOfLines == other.options.numberOfLines &&
           options.lineBreakMode == other.options.lineBreakMode &&
           text.isEqualToAttributedString(other.text);
}

DamageRegion DisplayList::damageSince(const DisplayList& previous) const {
    DamageRegion damage;
    // Changed overall bounds damage the whole new picture, with no layers compared.
    if (bounds != previous.bounds) {
        damage.add(bounds);
        return damage;
    }
    // An expired alive token means that layer is gone and a later one may reuse its address, so it
    // is left out of the map; with duplicate addresses emplace keeps the first index.
    std::unordered_map<const CALayer*, std::size_t> before;
    before.reserve(previous.layers.size());
    for (std::size_t index = 0; index < previous.layers.size(); ++index) {
        if (!previous.layers[index].alive.expired()) {
            before.emplace(previous.layers[index].layer, index);
        }
    }
    // Each previous layer pairs with at most one current layer; a second current layer at the same
    // address counts as new.
    std::vector<bool> matched(previous.layers.size());
    for (std::size_t index = 0; index < layers.size(); ++index) {
        const auto found = before.find(layers[index].layer);
        // A new or duplicate layer damages only its box in this frame.
        if (found == before.end() || matched[found->second]) {
            damage.add(_changedBox(index));
            continue;
        }
        const std::size_t old = found->second;
        matched[old] = true;
        // A layer that moved or draws differently damages both where it is now and where it was.
        if (layers[index].placement != previous.layers[old].placement ||
            !_sameOwnCalls(index, previous, old)) {
            damage.add(_changedBox(index));
            damage.add(previous._changedBox(old));
        }
    }
    // Previous layers left without a partner have vanished, so their old boxes are damaged.
    for (std::size_t old = 0; old < previous.layers.size(); ++old) {
        if (!matched[old]) {
            damage.add(previous._changedBox(old));
        }
    }
    // Calls outside every layer are not matched up: they count as changed.
    for (const auto* list : {this, &previous}) {
        for (const auto& op : list->ops) {
            if (op.layer < 0) {
                damage.add(op.box);
            }
        }
    }
    return damage;
}

bool DisplayList::_sameOwnCalls(std::size_t layer, const DisplayList& previous,
                                std::size_t before) const {
    // Moves from `from` to the next op in the layer's range made for the layer itself, passing
    // over its sublayers' ops; gives entry.end when none is left.
    const auto owned = [](const DisplayList& list, std::size_t owner, std::size_t from) {
        const Layer& entry = list.layers[owner];
        while (from < entry.end && list.ops[from].layer != static_cast<int>(owner)) {
            ++from;
        }
        return from;
    };
    std::size_t mine = owned(*this, layer, layers[layer].begin);
    std::size_t theirs = owned(previous, before, previous.layers[before].begin);
    // Walks both layers' own calls in step. For example, own calls A, B against A, B, C match
    // through B, then the end check fails because theirs has not reached its end.
    while (mine < layers[layer].end && theirs < previous.layers[before].end) {
        if (!(ops[mine].call == previous.ops[theirs].call)) {
            return false;
        }
        mine = owned(*this, layer, mine + 1);
        theirs = owned(previous, before, theirs + 1);
    }
    return mine == layers[layer].end && theirs == previous.layers[before].end;
}

PixelRect DisplayList::_changedBox(std::size_t layer) const {
    // A group's alpha reaches everything its sublayers draw.
    return layers[layer].grouped ? layers[layer].treeBox : layers[layer].ownBox;
}

std::vector<bool> DisplayList::_covered(const DamageRegion& region) const {
    std::vector<bool> covered(ops.size());
    std::vector<PixelRect> covers;
    // Walks backwards so each op is checked only against opaque paint drawn after it; state calls
    // and ops outside the region are never marked covered.
    for (std::size_t index = ops.size(); index-- > 0;) {
        const Op& op = ops[index];
        if (!paints(op.call) || !region.intersects(op.box)) {
            continue;
        }
        // An op is covered only when a single later cover holds its whole box; two adjacent covers
        // do not add up.
        covered[index] = std::any_of(covers.begin(), covers.end(), [&](const PixelRect& cover) {
            return cover.contains(op.box);
        });
        if (!covered[index] && !op.opaque.empty()) {
            // At kMostCovers, a new opaque rectangle replaces the smallest kept one only if it is
            // larger in area, and is dropped otherwise.
            if (covers.size() == kMostCovers) {
                const auto smallest = std::min_element(
                    covers.begin(), covers.end(),
                    [](const PixelRect& a, const PixelRect& b) { return a.area() < b.area(); });
                if (smallest->area() >= op.opaque.area()) {
                    continue;
                }
                covers.erase(smallest);
            }
            covers.push_back(op.opaque);
        }
    }
    return covered;
}

std::vector<PixelRect> DisplayList::unpaintedParts(const PixelRect& rect) const {
    std::vector<PixelRect> covers;
    // Band edges are the rect's top and bottom plus every cover's top and bottom, sorted and
    // de-duplicated below.
    std::vector<int> edges = {rect.top, rect.bottom};
    for (const Op& op : ops) {
        const PixelRect cover = op.opaque.intersection(rect);
        if (cover.empty()) {
            continue;
        }
        // A single op painting the whole rect opaque leaves nothing unpainted.
        if (cover == rect) {
            return {};
        }
        covers.push_back(cover);
        edges.push_back(cover.top);
        edges.push_back(cover.bottom);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    // Bands between the covers' edges, each with the gaps its covers leave across it.
    std::vector<PixelRect> parts;
    std::vector<std::pair<int, int>> spans;
    for (std::size_t band = 0; band + 1 < edges.size(); ++band) {
        const int top = edges[band];
        const int bottom = edges[band + 1];
        spans.clear();
        for (const PixelRect& cover : covers) {
            // Because bands split at every cover edge, a cover either spans a band's full height
            // or misses it.
            if (cover.top <= top && cover.bottom >= bottom) {
                spans.emplace_back(cover.left, cover.right);
            }
        }
        std::sort(spans.begin(), spans.end());
        int left = rect.left;
        // Sweeps the sorted spans left to right, keeping each gap before a span. For example, rect
        // 0..100 with spans (10,30) and (20,50) gives parts 0..10 and 50..100.
        for (const auto& [from, to] : spans) {
            if (from > left) {
                parts.push_back({left, top, from, bottom});
            }
            left = std::max(left, to);
        }
        if (left < rect.right) {
            parts.push_back({left, top, rect.right, bottom});
        }
    }
    return parts;
}

void DisplayList::replay(CGContext& context, const DamageRegion& region,
                         GroupCompositor* compositor) const {
    const std::vector<bool> covered = _covered(region);
    std::size_t nextLayer = 0;
    for (std::size_t index = 0; index < ops.size();) {
        // Layers that begin here and draw nothing in the region are skipped whole: their calls
        // save and restore whatever state they change.
        bool skipped = false;
        // Steps past layers that began earlier; a layer beginning exactly here and outside the
        // region sends index to its end and nextLayer past its sublayers.
        while (nextLayer < layers.size() && layers[nextLayer].begin <= index) {
            const Layer& layer = layers[nextLayer];
            if (layer.begin == index && !region.intersects(layer.treeBox)) {
                index = layer.end;
                nextLayer = layer.layersEnd;
                skipped = true;
                break;
            }
            ++nextLayer;
        }
        if (skipped) {
            continue;
        }
        const Op& op = ops[index];
        // Only a BeginGroup whose groupEnd lies after it is offered; when the compositor takes it,
        // replay resumes after its EndGroup.
        if (compositor && std::holds_alternative<BeginGroup>(op.call) && op.groupEnd > index &&
            compositor->composite(*this, index)) {
            index = op.groupEnd + 1;
            continue;
        }
        ++index;
        // Covered calls are left out, but state calls are never marked covered, so saves, restores
        // and groups stay balanced.
        if (!covered[index - 1]) {
            _play(context, op.call);
        }
    }
}

void DisplayList::replayCalls(CGContext& context, std::size_t from, std::size_t to) const {
    // The range is cut at ops.size(), so `to` may run past the end.
    for (std::size_t index = from; index < to && index < ops.size(); ++index) {
        _play(context, ops[index].call);
    }
}

// Colours and Image::image are dereferenced, so an image call can be played only while the frame
// that recorded it is being drawn.
void DisplayList::_play(CGContext& context, const Call& recorded) {
    std::visit(
        Overloaded{
            [&](const Save&) { context.saveGState(); },
            [&](const Restore&) { context.restoreGState(); },
            [&](const Concat& call) { context.concatCTM(call.transform); },
            [&](const SetAlpha& call) { context.setAlpha(call.alpha); },
            [&](const BeginGroup& call) { context.beginTransparencyLayer(call.alpha); },
            [&](const EndGroup&) { context.endTransparencyLayer(); },
            [&](const ClipRect& call) { context.clipToRect(call.rect); },
            [&](const ClipPath& call) { context.clipToPath(call.path, call.rule); },
            [&](const FillRect& call) { context.fillRect(call.rect, *call.color); },
            [&](const FillPath& call) { context.fillPath(call.path, *call.color, call.rule); },
            [&](const StrokePath& call) { context.strokePath(call.path, *call.color, call.style); },
            [&](const LinearGradient& call) {
                context.drawLinearGradient(call.gradient, call.start, call.end);
            },
            [&](const Image& call) { context.drawImage(*call.image, call.rect); },
            [&](const Text& call) {
                context.drawAttributedString(call.text, call.rect, call.options);
            },
        },
        recorded);
}
