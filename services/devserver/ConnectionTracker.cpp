#include "services/devserver/ConnectionTracker.h"

#include <sys/socket.h>

// Hung on the connection; OpenSSL hands it back to _forget when the connection is freed, which
// httplib does before it closes the socket.
struct ConnectionTracker::Entry {
    ConnectionTracker* tracker;
    int socket;
};

int ConnectionTracker::_index() {
    static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, &_forget);
    return index;
}

bool ConnectionTracker::noteRequest(const SSL* connection) {
    if (!connection || SSL_get_ex_data(connection, _index())) {
        return false;
    }
    auto* entry = new Entry{this, SSL_get_fd(connection)};
    // httplib hands the connection out as const; the entry is ours alone and dies with it.
    SSL_set_ex_data(const_cast<SSL*>(connection), _index(), entry);
    std::scoped_lock lock(mutex_);
    openSockets_.insert(entry->socket);
    return true;
}

void ConnectionTracker::shutdownAll() {
    std::scoped_lock lock(mutex_);
    for (const int socket : openSockets_) {
        shutdown(socket, SHUT_RDWR);
    }
}

void ConnectionTracker::_forget(void*, void* entry, CRYPTO_EX_DATA*, int, long, void*) {
    auto* tracked = static_cast<Entry*>(entry);
    if (!tracked) {
        return;
    }
    {
        std::scoped_lock lock(tracked->tracker->mutex_);
        tracked->tracker->openSockets_.erase(tracked->socket);
    }
    delete tracked;
}
