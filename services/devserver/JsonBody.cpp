/*
 * Parses request bodies under JsonText's depth limit and words the refusal for a body nested too
 * deep.
 */
#include "services/devserver/JsonBody.h"

#include <fmt/format.h>

#include "platform/foundation/JsonText.h"

namespace lumora::devserver {

JsonBody::Parsed JsonBody::parse(std::string_view text) {
    auto read = JsonText::read(text, kMaximumDepth);
    return {std::move(read.value), read.tooDeep};
}

std::string JsonBody::tooDeepMessage() {
    return fmt::format("the JSON is nested more than {} levels deep", kMaximumDepth);
}

}  // namespace lumora::devserver
