// Constraint layout of a whole screen: the registration form laid out from its nib, and laid out
// again after one label's text changes (only the views that label's size reaches solve again).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/Controllers/Prelogin/QVRegistrationViewController.h"
#include "app/Views/QVNibs.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/render/UIRenderer.h"

namespace {

struct Form {
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<QVRegistrationViewController> controller;
};

Form showForm() {
    Form form;
    form.window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    form.controller = std::make_shared<QVRegistrationViewController>();
    form.window->setRootViewController(form.controller);
    form.window->makeKeyAndVisible();
    form.window->layoutIfNeeded();
    return form;
}

// The deepest-first label with text: one whose change of size reaches several superviews.
std::shared_ptr<UILabel> someLabel(const std::shared_ptr<UIView>& view) {
    for (const auto& subview : view->subviews()) {
        if (auto found = someLabel(subview)) {
            return found;
        }
    }
    auto label = std::dynamic_pointer_cast<UILabel>(view);
    return label && !label->text().value_or("").empty() ? label : nullptr;
}

void setUp() {
    DeviceProfile::install(DeviceProfile::phone());
    UIRenderer::install();
    QVRegisterNibs();
}

void BM_RegistrationFormLayout(benchmark::State& state) {
    setUp();
    for (auto _ : state) {
        const Form form = showForm();
        state.PauseTiming();
        form.window->setHidden(true);
        state.ResumeTiming();
    }
}

void BM_RegistrationLabelRelayout(benchmark::State& state) {
    setUp();
    const Form form = showForm();
    const auto label = someLabel(form.controller->view());
    if (!label) {
        state.SkipWithError("the form shows no label");
        return;
    }
    const std::string text = label->text().value_or("");
    bool longer = false;
    for (auto _ : state) {
        longer = !longer;
        label->setText(longer ? text + " and a few words more" : text);
        label->invalidateIntrinsicContentSize();
        form.window->layoutIfNeeded();
    }
    form.window->setHidden(true);
}

}  // namespace

BENCHMARK(BM_RegistrationFormLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegistrationLabelRelayout)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
