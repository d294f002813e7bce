/*
 * Decides from headers alone whether a request's body may be taken, and ends a connection after
 * its answer so the server reads nothing more from it. refusal and isReadByTheServer look only at
 * the method, Content-Length and Transfer-Encoding. closeAfterAnswer half-closes the socket,
 * drains input for at most kLinger, then replaces the descriptor with /dev/null.
 */
#include "services/devserver/RequestBody.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>

#include <fmt/format.h>
#include <httplib.h>

namespace lumora::devserver {

namespace {

constexpr std::chrono::milliseconds kLinger{500};

bool isChunked(const httplib::Request& request) {
    // A substring match, so a list such as "gzip, chunked" counts as chunked.
    return request.get_header_value("Transfer-Encoding").find("chunked") != std::string::npos;
}

}  // namespace

bool RequestBody::isReadByTheServer(const httplib::Request& request) {
    const auto& method = request.method;
    if (method == "DELETE") {
        return request.has_header("Content-Length") || isChunked(request);
    }
    return method == "POST" || method == "PUT" || method == "PATCH" || method == "PRI";
}

std::optional<RequestBody::Refusal> RequestBody::refusal(const httplib::Request& request,
                                                         bool takesBody, std::size_t limit) {
    if (isChunked(request)) {
        if (takesBody) {
            return std::nullopt;
        }
        return Refusal{400, "this request takes no body"};
    }
    if (!request.has_header("Content-Length")) {
        if (takesBody) {
            return Refusal{411, "a body needs its Content-Length (or chunks)"};
        }
        return std::nullopt;
    }
    const auto declared = request.get_header_value("Content-Length");
    std::size_t length = 0;
    const auto [end, error] =
        std::from_chars(declared.data(), declared.data() + declared.size(), length);
    // Overflow, or a complete number over the limit, gives 413 before the well-formedness check.
    // So a twenty-digit length is 413, while "12abc" with limit 10 fails the full-match test here
    // and becomes 400 below.
    if (error == std::errc::result_out_of_range ||
        (error == std::errc() && end == declared.data() + declared.size() && length > limit)) {
        return Refusal{413, fmt::format("a body is at most {} bytes", limit)};
    }
    // An empty value, trailing characters or a repeated header all give 400.
    if (error != std::errc() || end != declared.data() + declared.size() ||
        request.get_header_value_count("Content-Length") > 1) {
        return Refusal{400, "the Content-Length is not one number"};
    }
    // "Content-Length: 0" passes even on a request that takes no body.
    if (length > 0 && !takesBody) {
        return Refusal{400, "this request takes no body"};
    }
    return std::nullopt;
}

void RequestBody::closeAfterAnswer(int socket) {
    ::shutdown(socket, SHUT_WR);
    // until is fixed once and left is recomputed each pass, so the whole drain stays within
    // kLinger however many reads succeed.
    const auto until = std::chrono::steady_clock::now() + kLinger;
    char dropped[16 * 1024];
    for (auto left = kLinger; left > std::chrono::milliseconds::zero();
         left = std::chrono::duration_cast<std::chrono::milliseconds>(
             until - std::chrono::steady_clock::now())) {
        pollfd watched{socket, POLLIN, 0};
        // A timeout (0) or a poll error ends the drain.
        if (::poll(&watched, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        const auto count = ::recv(socket, dropped, sizeof dropped, MSG_DONTWAIT);
        // 0 means the client has closed its side; EAGAIN and EINTR only retry.
        if (count == 0 || (count < 0 && errno != EAGAIN && errno != EINTR)) {
            break;
        }
    }
    // dup3 closes the socket under the same descriptor number, which stays open on /dev/null. The
    // server's later read then sees end of file, and its own close cannot hit an unrelated file
    // that reused the number. If /dev/null can't be opened, a full shutdown makes reads end
    // instead.
    const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nothing >= 0) {
        ::dup3(nothing, socket, O_CLOEXEC);
        ::close(nothing);
    } else {
        ::shutdown(socket, SHUT_RDWR);
    }
}

}  // namespace lumora::devserver
