#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace httplib {
struct Request;
}  // namespace httplib

namespace lumora::devserver {

// What the devserver and the host's viewer server take of a request's body before any of it is
// read. The HTTP library reads a body with neither a length nor chunks up to the close, and
// takes what follows a body it doesn't read (a GET's) for further requests, one unbounded line
// at a time: both are refused, and the connection is then closed after its answer.
namespace RequestBody {

struct Refusal {
    int status;
    std::string message;
};

// Why the request's body can't be taken: a request of `takesBody` without its length or chunks
// (411), a declared length over `limit` (413) or unreadable (400), or a body on a request that
// takes none (400). Nothing when it can (a chunked body is held to the limit as it is read).
std::optional<Refusal> refusal(const httplib::Request& request, bool takesBody, std::size_t limit);

// Whether the HTTP library reads this request's body: POST, PUT, PATCH and PRI always, DELETE
// only with a length or chunks.
bool isReadByTheServer(const httplib::Request& request);

// Ends the connection on `socket` once an answer is out, so nothing more of it is read as a
// request: the answer is followed by the end of the stream, what the client still sends is read
// and dropped until it closes (for a moment at most, as closing with bytes unread would reset
// the connection, and a reset can overtake the answer), then the descriptor is pointed at
// /dev/null, where the server's next read finds the end. On the thread serving the connection.
void closeAfterAnswer(int socket);

}  // namespace RequestBody

}  // namespace lumora::devserver
