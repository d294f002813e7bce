/*
 * Turns the service's privacy policy, fetched afresh on each request, into the HTML fragment that
 * the content page merges into its template.
 */
#include "app/Controllers/Settings/QVPrivacyPolicyViewController.h"

#include "platform/foundation/NSBundle.h"
#include "platform/ui/HTMLSanitizer.h"
#include "shared/DataManagers/QVContentDataManager.h"
#include "shared/Models/QVPrivacyPolicy.h"

std::string QVPrivacyPolicyViewController::title() const {
    return NSLocalizedString("QVSettings.PrivacyPolicy.Title");
}

Promise<std::string> QVPrivacyPolicyViewController::dataPromise() {
    return QVContentDataManager::getPrivacyPolicyByRefreshingData(true).then(
        [](const std::shared_ptr<QVPrivacyPolicy>& policy) {
            // With no policy the fragment is empty, so the template still loads with nothing in
            // it.
            return policy ? contentFromPrivacyPolicy(*policy) : std::string();
        });
}

std::string QVPrivacyPolicyViewController::contentFromPrivacyPolicy(const QVPrivacyPolicy& policy) {
    std::string html;
    for (const auto& paragraph : policy.content) {
        // Paragraphs are cleaned rather than escaped, so their allowed markup survives.
        html += "<p>" + HTMLSanitizer::cleanFragment(paragraph) + "</p>";
    }
    return html;
}
