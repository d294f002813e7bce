/*
 * Maps the privacy text's paragraphs, in order, to the JSON key "content".
 */
#include "shared/Models/QVPrivacyPolicy.h"

const JSONMapping<QVPrivacyPolicy>& QVPrivacyPolicy::JSONKeyPathsByPropertyKey() {
    static const JSONMapping<QVPrivacyPolicy> mapping{
        {"content", &QVPrivacyPolicy::content, "content"},
    };
    return mapping;
}
