/*
 * Turns an HttpResponse into HTTP/1.1 wire text: a status line with its reason phrase, fixed
 * security fields, the response's own fields, an optional close and the length, then the body
 * unless the request was HEAD.
 */
#include "http/HttpMessage.hpp"

namespace Velmara {

// Codes not listed still serialize, with the reason "Unknown".
const char* StatusReason(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    default: return "Unknown";
  }
}

std::string SerializeResponse(const HttpResponse& response, bool head) {
  std::string out = SerializeHead(response);
  if (!head) out += response.Body();
  return out;
}

std::string SerializeHead(const HttpResponse& response) {
  std::string out;
  out.reserve(512);
  out += "HTTP/1.1 " + std::to_string(response.status_) + " " + StatusReason(response.status_) + "\r\n";
  out += "Content-Type: " + response.contentType_ + "\r\n";
  // Everything is built in: nothing may be framed, sniffed or run from elsewhere.
  out += "Content-Security-Policy: default-src 'none'; script-src 'self'; style-src 'self'; "
         "connect-src 'self'; img-src 'self'; frame-ancestors 'none'; base-uri 'none'; form-action 'none'\r\n";
  out += "X-Content-Type-Options: nosniff\r\n";
  out += "X-Frame-Options: DENY\r\n";
  out += "Referrer-Policy: no-referrer\r\n";
  // Own fields come after the fixed ones, so they add to them in the output rather than overwrite
  // them.
  for (const auto& [name, value] : response.headers_) out += name + ": " + value + "\r\n";
  if (response.close_) out += "Connection: close\r\n";
  // Content-Length gives the body's size also for HEAD, where SerializeResponse leaves the body
  // out; the blank line ends the head.
  out += "Content-Length: " + std::to_string(response.Body().size()) + "\r\n\r\n";
  return out;
}

}  // namespace Velmara
