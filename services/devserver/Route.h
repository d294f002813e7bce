#pragma once

#include <string>

#include <httplib.h>

namespace lumora::devserver {

// One resource of a devserver API: a method, a path pattern (a regular expression over the whole
// percent-decoded path, whose groups land in the request's matches) and its handler.
struct Route {
    std::string method;
    std::string pattern;
    httplib::Server::Handler handler;
};

}  // namespace lumora::devserver
