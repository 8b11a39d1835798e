#pragma once
// The plain request and response the routes work on, apart from the transport.

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velmara {

struct HttpRequest {
  std::string method_;         // as sent: "GET", "HEAD", ...
  std::string target_;         // as sent: path and query
  std::string authorization_;  // the Authorization field, empty when absent
  std::string host_;           // the Host field, empty when absent
};

struct HttpResponse {
  int status_ = 200;
  std::string contentType_ = "text/plain; charset=utf-8";
  std::string body_;
  // A body shared between responses (a cached rendering); used instead of body_ when set.
  std::shared_ptr<const std::string> sharedBody_;
  std::vector<std::pair<std::string, std::string>> headers_;  // besides the fixed ones
  bool close_ = false;                                        // end the connection after it

  const std::string& Body() const { return sharedBody_ ? *sharedBody_ : body_; }
};

// The response's head: status line, the fixed security fields, the response's own and
// the body's length.
std::string SerializeHead(const HttpResponse& response);
// The head and, unless for HEAD, the body.
std::string SerializeResponse(const HttpResponse& response, bool head);

// "OK", "Not Found", ...
const char* StatusReason(int status);

}  // namespace Velmara
