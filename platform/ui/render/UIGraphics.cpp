/*
 * Keeps a stack of bitmap image contexts in one function-local static vector. Begin pushes, end
 * pops, and the current context and image come from the top entry. A begin with no area pushes
 * nullptr, so its end still pops exactly one entry and the contexts below are not ended early.
 */
#include "platform/ui/render/UIGraphics.h"

#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/render/CairoBitmapContext.h"

namespace {

// nullptr stands for a context begun with no area, so that every begin has its end.
std::vector<std::unique_ptr<CairoBitmapContext>>& imageContexts() {
    static std::vector<std::unique_ptr<CairoBitmapContext>> contexts;
    return contexts;
}

CairoBitmapContext* currentImageContext() {
    const auto& contexts = imageContexts();
    return contexts.empty() ? nullptr : contexts.back().get();
}

}  // namespace

void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, CGFloat scale) {
    // The negated comparisons also reject NaN sizes, which compare false with 0.
    if (!(size.width > 0) || !(size.height > 0)) {
        LOG_ERROR("An image context needs an area; asked for {} x {}", size.width, size.height);
        // The placeholder hides any context below it until it is ended: the current context and
        // image are null meanwhile.
        imageContexts().push_back(nullptr);
        return;
    }
    // A scale of 0 or less takes the main screen's.
    const CGFloat effectiveScale = scale > 0 ? scale : UIScreen::mainScreen()->scale();
    imageContexts().push_back(std::make_unique<CairoBitmapContext>(size, effectiveScale, opaque));
}

void UIGraphicsBeginImageContext(CGSize size) {
    // Scale 1 is explicit here, so the screen's scale is never used.
    UIGraphicsBeginImageContextWithOptions(size, false, 1);
}

CGContext* UIGraphicsGetCurrentContext() {
    auto* context = currentImageContext();
    return context ? &context->context() : nullptr;
}

std::shared_ptr<UIImage> UIGraphicsGetImageFromCurrentImageContext() {
    auto* context = currentImageContext();
    // Both an empty stack and a placeholder top end up here.
    if (!context) {
        LOG_ERROR("No image context to take an image from");
        return nullptr;
    }
    return context->image();
}

void UIGraphicsEndImageContext() {
    // An unmatched end only logs, leaving the stack empty.
    if (imageContexts().empty()) {
        LOG_ERROR("UIGraphicsEndImageContext without an image context");
        return;
    }
    imageContexts().pop_back();
}
