#pragma once

#include <mutex>
#include <set>

#include <openssl/ssl.h>

// The server's open TLS connections that have carried a request. It tells a connection's first
// request from later ones, and lets stop() end idle keep-alive connections at once (httplib
// would otherwise wait out their keep-alive time). Safe from any thread.
class ConnectionTracker {
  public:
    // True the first time a request of `connection` is seen.
    bool noteRequest(const SSL* connection);
    // Shuts down the socket of every open connection; their worker threads then finish.
    void shutdownAll();

  private:
    struct Entry;
    std::mutex mutex_;
    std::set<int> openSockets_;

    static int _index();
    static void _forget(void* connection, void* entry, CRYPTO_EX_DATA* data, int index,
                        long argument, void* pointer);
};
