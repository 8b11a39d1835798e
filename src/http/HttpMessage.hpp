#pragma once
// The plain request and response the routes work on, apart from the transport.

#include <string>
#include <utility>
#include <vector>

namespace Velmara {

struct HttpRequest {
  std::string method_;         // as sent: "GET", "HEAD", ...
  std::string target_;         // as sent: path and query
  std::string authorization_;  // the Authorization field, empty when absent
};

struct HttpResponse {
  int status_ = 200;
  std::string contentType_ = "text/plain; charset=utf-8";
  std::string body_;
  std::vector<std::pair<std::string, std::string>> headers_;  // besides the fixed ones
  bool close_ = false;                                        // end the connection after it
};

// The response's bytes: status line, the fixed security fields, the response's own, the
// length and, unless head, the body.
std::string SerializeResponse(const HttpResponse& response, bool head);

// "OK", "Not Found", ...
const char* StatusReason(int status);

}  // namespace Velmara
