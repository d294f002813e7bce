/*
 * Wraps one libcurl easy handle in a blocking client. get, post and del each set the method
 * options on that handle and then call _perform, which attaches the headers, runs the transfer and
 * fills an HttpsReply. libcurl hands the reply's address to appendBody and appendHeader, so the
 * body and the lower-cased headers build up in it as data arrives. Options stay on the handle
 * between calls, so each method first resets what an earlier method may have left set.
 */
#include "tests/services/devserver/HttpsClient.h"

#include <algorithm>
#include <cctype>

namespace lumora::devserver {

namespace {

// libcurl treats a return other than size * count as a write error and aborts the transfer, so the
// whole chunk is appended and reported.
size_t appendBody(char* data, size_t size, size_t count, void* reply) {
    static_cast<HttpsReply*>(reply)->body.append(data, size * count);
    return size * count;
}

size_t appendHeader(char* data, size_t size, size_t count, void* reply) {
    const std::string line(data, size * count);
    // The status line and the blank line that ends the headers hold no colon, so they are dropped
    // here.
    const auto colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });
        // For "X-Empty:\r\n", start lands on the '\r' at 8 while end is the colon at 7, so end <
        // start and an empty value is stored. A repeated name keeps its last value.
        const auto start = line.find_first_not_of(' ', colon + 1);
        const auto end = line.find_last_not_of("\r\n");
        static_cast<HttpsReply*>(reply)->headers[name] =
            start == std::string::npos || end < start ? "" : line.substr(start, end - start + 1);
    }
    return size * count;
}

}  // namespace

std::optional<std::string> HttpsReply::header(const std::string& lowerCaseName) const {
    const auto found = headers.find(lowerCaseName);
    // The lookup is exact, so the caller must pass the name in lower case to match the stored
    // keys.
    return found == headers.end() ? std::nullopt : std::optional(found->second);
}

nlohmann::json HttpsReply::json() const {
    return nlohmann::json::parse(body, nullptr, false);
}

HttpsClient::HttpsClient(Trust trust) : handle_(curl_easy_init()) {
    // Stops libcurl from using signals for timeouts, which matters when clients run on worker
    // threads. Each transfer is capped at 30 s.
    curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle_, CURLOPT_TIMEOUT, 30L);
    if (trust.pem) {
        // CURL_BLOB_COPY makes libcurl copy the PEM, so the local blob may go out of scope once
        // setopt returns.
        curl_blob blob{trust.pem->data(), trust.pem->size(), CURL_BLOB_COPY};
        curl_easy_setopt(handle_, CURLOPT_CAINFO_BLOB, &blob);
    }
    if (trust.file) {
        curl_easy_setopt(handle_, CURLOPT_CAINFO, trust.file->c_str());
    }
    if (trust.pem || trust.file) {
        // Clearing the CA directory leaves the given PEM and/or file as the only anchors checked.
        curl_easy_setopt(handle_, CURLOPT_CAPATH, nullptr);
    }
}

HttpsClient::~HttpsClient() {
    curl_easy_cleanup(handle_);
}

HttpsReply HttpsClient::get(const std::string& url, const std::vector<std::string>& headers) {
    // Clears a "DELETE" that del may have left on this reused handle.
    curl_easy_setopt(handle_, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(handle_, CURLOPT_HTTPGET, 1L);
    return _perform(url, headers);
}

HttpsReply HttpsClient::post(const std::string& url, const std::string& body,
                             const std::vector<std::string>& headers) {
    curl_easy_setopt(handle_, CURLOPT_CUSTOMREQUEST, nullptr);
    // The size is set before COPYPOSTFIELDS so libcurl copies exactly that many bytes. Setting
    // post fields also switches the handle to POST.
    curl_easy_setopt(handle_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(handle_, CURLOPT_COPYPOSTFIELDS, body.c_str());
    auto withType = headers;
    withType.push_back("Content-Type: application/json");
    return _perform(url, withType);
}

HttpsReply HttpsClient::del(const std::string& url, const std::vector<std::string>& headers) {
    // HTTPGET drops the post body that post may have left, and then the method is renamed to
    // DELETE.
    curl_easy_setopt(handle_, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(handle_, CURLOPT_CUSTOMREQUEST, "DELETE");
    return _perform(url, headers);
}

HttpsReply HttpsClient::_perform(const std::string& url, const std::vector<std::string>& headers) {
    HttpsReply reply;
    curl_slist* list = nullptr;
    for (const auto& header : headers) {
        list = curl_slist_append(list, header.c_str());
    }
    curl_easy_setopt(handle_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, appendBody);
    // The callbacks write through the address of this local reply. Each call sets the pointer
    // again before performing, so a stale pointer from a past call is never used.
    curl_easy_setopt(handle_, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(handle_, CURLOPT_HEADERFUNCTION, appendHeader);
    curl_easy_setopt(handle_, CURLOPT_HEADERDATA, &reply);
    reply.result = curl_easy_perform(handle_);
    // status stays 0 when no response arrived, and the failure is then recorded in result.
    curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &reply.status);
    // The handle is detached from the header list before the list is freed, so it never keeps a
    // freed pointer.
    curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(list);
    return reply;
}

}  // namespace lumora::devserver
