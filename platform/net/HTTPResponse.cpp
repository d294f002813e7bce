/*
 * Derives the bare media type from the Content-Type header and turns the response's head into JSON
 * for error reports.
 */
#include "platform/net/HTTPResponse.h"

#include <algorithm>
#include <cctype>

#include "platform/net/HTTPText.h"

std::string HTTPResponse::MIMEType() const {
    const std::string contentType = valueForHTTPHeaderField("Content-Type").value_or("");
    // For " Application/JSON ; charset=utf-8", the cut, the two trims and the lowercasing give
    // "application/json". A missing header gives "".
    std::string type = contentType.substr(0, contentType.find(';'));
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    type.erase(type.begin(), std::find_if(type.begin(), type.end(), notSpace));
    type.erase(std::find_if(type.rbegin(), type.rend(), notSpace).base(), type.end());
    return lowercaseASCII(type);
}

nlohmann::json HTTPResponse::toJSON() const {
    return {
        {"URL", URL.absoluteString()}, {"statusCode", statusCode}, {"headers", headers.toJSON()}};
}
