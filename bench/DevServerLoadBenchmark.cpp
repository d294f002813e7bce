// How the devserver holds up: bursts of clients, clients that keep their connections, the
// dashboard beside wrong logins, and the dashboard with each encoding a client may accept.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include "services/devserver/DevServer.h"

namespace {

using lumora::devserver::DevServer;

CURL* newHandle(const DevServer& server, const std::string& path) {
    CURL* handle = curl_easy_init();
    const std::string& pem = server.certificatePEM();
    curl_blob blob{const_cast<char*>(pem.data()), pem.size(), CURL_BLOB_COPY};
    curl_easy_setopt(handle, CURLOPT_URL,
                     ("https://127.0.0.1:" + std::to_string(server.port()) + path).c_str());
    curl_easy_setopt(handle, CURLOPT_CAINFO_BLOB, &blob);
    curl_easy_setopt(handle, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, 120L);
    curl_easy_setopt(
        handle, CURLOPT_WRITEFUNCTION,
        +[](char*, size_t size, size_t count, void*) { return size * count; });
    return handle;
}

// Runs every handle at once; answers how many were not answered 200. Connections stay in the
// multi handle's cache (open, idle) until it is cleaned up, when `keepConnections` is set.
int runAtOnce(const DevServer& server, int clients, bool keepConnections) {
    CURLM* multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, static_cast<long>(clients));
    std::vector<CURL*> handles;
    for (int client = 0; client < clients; ++client) {
        CURL* handle = newHandle(server, "/vela-api/v3/dashboard");
        curl_easy_setopt(handle, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, keepConnections ? 0L : 1L);
        curl_multi_add_handle(multi, handle);
        handles.push_back(handle);
    }
    for (int running = 1; running > 0;) {
        curl_multi_perform(multi, &running);
        curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    int failures = 0;
    for (CURL* handle : handles) {
        long status = 0;
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
        failures += status == 200 ? 0 : 1;
        curl_multi_remove_handle(multi, handle);
        curl_easy_cleanup(handle);
    }
    curl_multi_cleanup(multi);
    return failures;
}

// Clients that each open a connection at the same moment; Arg(1): they keep it open afterwards.
void BM_ClientsAtOnce(benchmark::State& state) {
    const auto server = DevServer::start();
    int failures = 0;
    for (auto _ : state) {
        failures += runAtOnce(*server, static_cast<int>(state.range(0)), state.range(1) != 0);
    }
    state.counters["failures"] = failures;
}
BENCHMARK(BM_ClientsAtOnce)
    ->ArgsProduct({{100, 1000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// One dashboard GET on a kept connection while 16 clients send wrong passwords without pause.
void BM_DashboardBesideWrongLogins(benchmark::State& state) {
    const auto server = DevServer::start();
    std::atomic<bool> done = false;
    std::vector<std::thread> attackers;
    for (int attacker = 0; attacker < state.range(0); ++attacker) {
        attackers.emplace_back([&server, &done] {
            CURL* handle = newHandle(*server, "/identity/accounts.login");
            curl_slist* headers = curl_slist_append(nullptr, "X-Api-Key: bench");
            headers = curl_slist_append(headers, "Content-Type: application/json");
            curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
            curl_easy_setopt(handle, CURLOPT_POSTFIELDS,
                             R"({"loginID": "nobody@example.com", "password": "guess"})");
            while (!done) {
                curl_easy_perform(handle);
            }
            curl_slist_free_all(headers);
            curl_easy_cleanup(handle);
        });
    }
    CURL* dashboard = newHandle(*server, "/vela-api/v3/dashboard");
    for (auto _ : state) {
        curl_easy_perform(dashboard);
    }
    curl_easy_cleanup(dashboard);
    done = true;
    for (auto& attacker : attackers) {
        attacker.join();
    }
}
BENCHMARK(BM_DashboardBesideWrongLogins)
    ->Arg(0)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The dashboard on a kept connection, asking for what a client accepts (0: nothing, 1: gzip,
// 2: everything curl decodes, Brotli included).
void BM_DashboardEncoding(benchmark::State& state) {
    const auto server = DevServer::start();
    CURL* dashboard = newHandle(*server, "/vela-api/v3/dashboard");
    const char* accepted[] = {nullptr, "gzip", ""};
    curl_easy_setopt(dashboard, CURLOPT_ACCEPT_ENCODING, accepted[state.range(0)]);
    for (auto _ : state) {
        curl_easy_perform(dashboard);
    }
    curl_easy_cleanup(dashboard);
}
BENCHMARK(BM_DashboardEncoding)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
