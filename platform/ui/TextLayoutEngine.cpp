/*
 * Holds the installed engine in a function-local static and answers with the estimating engine
 * whenever none is installed.
 */
#include "platform/ui/TextLayoutEngine.h"

#include "platform/ui/EstimatingTextLayoutEngine.h"

namespace {

std::shared_ptr<TextLayoutEngine>& installedEngine() {
    static std::shared_ptr<TextLayoutEngine> engine;
    return engine;
}

}  // namespace

const TextLayoutEngine& TextLayoutEngine::current() {
    static const EstimatingTextLayoutEngine estimate;
    const auto& engine = installedEngine();
    // The estimate is built on the first call and kept, so install(nullptr) falls back to that
    // same object.
    return engine ? *engine : static_cast<const TextLayoutEngine&>(estimate);
}

void TextLayoutEngine::install(std::shared_ptr<TextLayoutEngine> engine) {
    installedEngine() = std::move(engine);
}
