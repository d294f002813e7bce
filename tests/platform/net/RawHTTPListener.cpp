/*
 * Listens on a loopback TCP port chosen by the kernel and serves exactly one connection on a
 * background thread. The thread reads until the blank line that ends the request head, keeps that
 * head, answers 204 and closes the connection. requestHead() joins the thread, so head_ is read
 * only after serveOne has written it. The destructor shuts the socket down so an accept still
 * waiting returns and the join can finish.
 */
#include "RawHTTPListener.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace lumora::test {

RawHTTPListener::RawHTTPListener() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The address leaves the port at zero so bind picks a free one; getsockname then reads the
    // chosen port back into the same struct.
    socklen_t length = sizeof address;
    if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(socket_, 1) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("the raw listener could not listen");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serveOne(); });
}

RawHTTPListener::~RawHTTPListener() {
    if (thread_.joinable()) {
        // Ends a pending accept when no request came.
        ::shutdown(socket_, SHUT_RDWR);
        thread_.join();
    }
    ::close(socket_);
}

const std::string& RawHTTPListener::requestHead() {
    if (thread_.joinable()) {
        thread_.join();
    }
    return head_;
}

void RawHTTPListener::serveOne() {
    const int connection = ::accept(socket_, nullptr, nullptr);
    if (connection < 0) {
        return;
    }
    std::string received;
    char buffer[4096];
    // Only the head is read; any body that follows the blank line is left unread.
    while (received.find("\r\n\r\n") == std::string::npos) {
        const ssize_t count = ::read(connection, buffer, sizeof buffer);
        if (count <= 0) {
            break;
        }
        received.append(buffer, static_cast<std::size_t>(count));
    }
    // The + 2 keeps the CRLF that ends the last header line and drops the empty line after it.
    head_ = received.substr(0, received.find("\r\n\r\n") + 2);
    const std::string response = "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n";
    (void)::write(connection, response.data(), response.size());
    ::close(connection);
}

}  // namespace lumora::test
