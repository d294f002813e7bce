/*
 * Builds the adapter's errors and parses raw text for callers that want an untyped tree.
 * errorForFailure puts the failure's key path in the description and in the user info, and copies
 * any underlying error as a plain record.
 */
#include "platform/json/JSONAdapter.h"

#include "platform/foundation/JsonText.h"

nlohmann::json JSONAdapter::JSONObjectWithData(std::string_view data) {
    return JsonText::read(data, JsonText::kAnyDepth).value;
}

NSError JSONAdapter::errorForFailure(const JSONMappingFailure& failure, JSONAdapterErrorCode code) {
    const std::string keyPath = failure.keyPath();
    nlohmann::json userInfo = {
        {NSError::NSLocalizedDescriptionKey,
         keyPath.empty() ? failure.reason() : keyPath + ": " + failure.reason()},
    };
    if (!keyPath.empty()) {
        userInfo[JSONAdapterKeyPathErrorKey] = keyPath;
    }
    if (const auto& underlying = failure.underlyingError()) {
        // The underlying error is flattened into JSON because the user info is itself a JSON
        // object.
        userInfo[JSONAdapterUnderlyingErrorKey] = {
            {"domain", underlying->domain},
            {"code", underlying->code},
            {"userInfo", underlying->userInfo},
        };
    }
    return NSError::errorWithDomain(JSONAdapterErrorDomain, code, std::move(userInfo));
}

NSError JSONAdapter::invalidJSONError() {
    return NSError::errorWithDomain(
        JSONAdapterErrorDomain, JSONAdapterErrorInvalidJSON,
        {{NSError::NSLocalizedDescriptionKey, "The data is not valid JSON text"}});
}
