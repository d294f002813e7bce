/*
 * Turns the service's help, fetched afresh on each request, into the HTML fragment that the
 * content page merges into its template.
 */
#include "app/Controllers/Settings/QVHelpViewController.h"

#include "platform/foundation/NSBundle.h"
#include "platform/ui/HTMLSanitizer.h"
#include "shared/DataManagers/QVContentDataManager.h"
#include "shared/Models/QVHelp.h"
#include "shared/Models/QVQuestion.h"
#include "shared/Models/QVQuestionGroup.h"

std::string QVHelpViewController::title() const {
    return NSLocalizedString("QVSettings.Help.Title");
}

Promise<std::string> QVHelpViewController::dataPromise() {
    return QVContentDataManager::getHelpByRefreshingData(true).then(
        [](const std::shared_ptr<QVHelp>& help) {
            // A null help resolves to an empty fragment rather than a rejection, so the template
            // still loads, with no questions in it.
            return help ? contentFromHelp(*help) : std::string();
        });
}

std::string QVHelpViewController::contentFromHelp(const QVHelp& help) {
    std::string html;
    for (const auto& group : help.content) {
        // Null groups and questions are skipped. A missing title or question text still gives its
        // element, empty.
        if (!group) {
            continue;
        }
        html += "<header>" + HTMLSanitizer::escape(group->title.value_or("")) + "</header><dl>";
        for (const auto& question : group->questions) {
            if (!question) {
                continue;
            }
            const std::string text = HTMLSanitizer::escape(question->question.value_or(""));
            html += "<dt title='" + text + "'><span>" + text + "</span></dt><dd>" +
                    HTMLSanitizer::cleanFragment(question->answer.value_or("")) + "</dd>";
        }
        html += "</dl>";
    }
    return html;
}
