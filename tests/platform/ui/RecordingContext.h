/*
 * Records drawing as lines of text in calls, so a test can compare what a traversal drew. A
 * current transform is kept: concatCTM folds a new one in, and saveGState and restoreGState push
 * and pop it on stack_. Rectangles and path bounding boxes are mapped through that transform
 * before printing. Gradient points, alphas and colours are printed exactly as they were passed.
 * Only save and restore appear in calls, not the transforms they keep.
 */
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/CGContext.h"

// Writes each drawing call as a line of text, with the transform's translation where a call
// places something, so a test can read what a traversal drew and where.
class RecordingContext : public CGContext {
  public:
    std::vector<std::string> calls;

    void saveGState() override {
        // restoreGState reads stack_.back(), so each restore needs an earlier save.
        stack_.push_back(transform_);
        calls.push_back("save");
    }
    void restoreGState() override {
        transform_ = stack_.back();
        stack_.pop_back();
        calls.push_back("restore");
    }
    void concatCTM(const CGAffineTransform& transform) override {
        // The new transform applies before the current one, so a child's offset is moved by its
        // parent's; a translation by (5,0) inside one by (10,20) puts the origin at (15,20).
        // Nothing is recorded, so only its effect on later rectangles shows.
        transform_ = CGAffineTransformConcat(transform, transform_);
    }
    void setAlpha(CGFloat alpha) override { calls.push_back("alpha " + text(alpha)); }
    void beginTransparencyLayer(CGFloat alpha) override { calls.push_back("group " + text(alpha)); }
    void endTransparencyLayer() override { calls.push_back("end group"); }
    void clipToRect(const CGRect& rect) override { calls.push_back("clip " + text(rect)); }
    // Only the bounding box is printed and the fill rule is dropped, so clips that differ only in
    // rule give the same line.
    void clipToPath(const CGPath& path, CGPathFillRule) override {
        calls.push_back("clip path " + text(path.boundingBox()));
    }
    void fillRect(const CGRect& rect, const UIColor& color) override {
        calls.push_back("fill " + text(rect) + " " + text(color));
    }
    void fillPath(const CGPath& path, const UIColor& color, CGPathFillRule) override {
        calls.push_back("fill path " + text(path.boundingBox()) + " " + text(color));
    }
    void strokePath(const CGPath& path, const UIColor& color, const CGStrokeStyle& style) override {
        calls.push_back("stroke " + text(path.boundingBox()) + " " + text(color) + " width " +
                        text(style.lineWidth));
    }
    void drawLinearGradient(const CGGradient& gradient, CGPoint start, CGPoint end) override {
        // Start and end go through text(CGPoint), which does not apply the current transform,
        // unlike rectangles.
        calls.push_back("gradient " + std::to_string(gradient.colors.size()) + " colours " +
                        text(start) + " to " + text(end));
    }
    void drawImage(const UIImage& image, const CGRect& rect) override {
        // An image without a name prints as bitmap.
        calls.push_back("image " + image.name().value_or("bitmap") + " " + text(rect));
    }
    void drawAttributedString(const NSAttributedString& string, const CGRect& rect,
                              const TextLayoutOptions& options) override {
        calls.push_back("text \"" + string.string() + "\" " + text(rect) + " lines " +
                        std::to_string(options.numberOfLines));
    }

  private:
    // Default stream formatting, so 137.5 prints as 137.5 and 100.0 as 100.
    static std::string text(CGFloat value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }
    static std::string text(CGPoint point) {
        return "(" + text(point.x) + "," + text(point.y) + ")";
    }
    // The rectangle on the surface, where the transform is a translation or a scale.
    std::string text(const CGRect& rect) const {
        // Under a translation by (10,20), the rect {0,0,5,5} prints as [10,20 5x5].
        const CGRect placed = CGRectApplyAffineTransform(rect, transform_);
        return "[" + text(placed.origin.x) + "," + text(placed.origin.y) + " " +
               text(placed.size.width) + "x" + text(placed.size.height) + "]";
    }
    static std::string text(const UIColor& color) {
        const auto c = color.rgba();
        return "rgba(" + text(c.red) + "," + text(c.green) + "," + text(c.blue) + "," +
               text(c.alpha) + ")";
    }

    // Starts at identity, so rectangles print as given until a concatCTM.
    CGAffineTransform transform_ = CGAffineTransformIdentity;
    // Transforms saved by saveGState, one per unmatched save.
    std::vector<CGAffineTransform> stack_;
};
