#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "sim/CommandRunner.h"
#include "sim/ScreenFeed.h"
#include "sim/ViewerCommand.h"
#include "sim/ViewerConnections.h"

namespace httplib {
class ContentReader;
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace lumora::sim {

// The viewer page: plain HTTP on 127.0.0.1 only, serving the page's files, the host's command
// table, the screen as a stream of server-sent events (a frame whenever it changed) and the
// commands the page sends, which join the host's own queue. Only this origin may send commands
// or watch the screen, and every command is checked against the host's table before it runs.
class ViewerServer {
  public:
    // The page's files are read from `pageFolder` once. Port 0 takes any free port. A command
    // not finished within `pageLimit` is answered 503: if it has not started it never runs.
    // Throws std::runtime_error when the files are missing or the port can't be bound.
    ViewerServer(int port, const std::filesystem::path& pageFolder, CommandRunner& runner,
                 ScreenFeed& feed, std::chrono::milliseconds pageLimit = ViewerCommand::kPageLimit);
    ~ViewerServer();
    ViewerServer(const ViewerServer&) = delete;
    ViewerServer& operator=(const ViewerServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>/"
    std::string address() const;
    // Closes the port and every stream, and waits for the server's threads.
    void stop();

    // Where the page's files are when none is given.
    static std::filesystem::path defaultPageFolder();

  private:
    struct PageFile {
        std::string body;
        std::string contentType;
    };

    bool _isAllowed(const httplib::Request& request, httplib::Response& response) const;
    void _serveEvents(httplib::Response& response);
    static std::optional<std::string> _readBody(const httplib::ContentReader& read,
                                                httplib::Response& response);
    void _runCommand(const std::string& body, httplib::Response& response);

    CommandRunner& runner_;
    ScreenFeed& feed_;
    const std::chrono::milliseconds pageLimit_;
    std::map<std::string, PageFile> files_;
    std::atomic<int> streams_ = 0;
    std::unique_ptr<ViewerConnections> connections_;
    std::unique_ptr<httplib::Server> server_;
    std::thread listener_;
    int port_ = 0;
    int listeningSocket_ = -1;
};

}  // namespace lumora::sim
