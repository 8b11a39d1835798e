/*
 * Runs the HTTP server on Beast and Asio. Start binds an acceptor on a strand of one io_context
 * and runs that context on limits_.threads_ threads, at least one. Accept re-arms itself for each
 * connection and creates a Session, which is kept alive by the shared_ptr copies its pending
 * handlers hold. A session reads one request head, asks the handler for a response and writes it,
 * then reads the next request or closes. connections_ counts live sessions through their
 * constructor and destructor.
 */
#include "http/HttpServer.hpp"

#include <array>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <optional>
#include <thread>
#include <vector>

namespace Velmara {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;
using tcp = asio::ip::tcp;

// The io_context is declared after what its pending handlers (the sessions) still touch
// when it is destroyed with them.
struct HttpServer::Impl {
  Impl(Handler handler, HttpServerLimits limits) : handler_(std::move(handler)), limits_(limits) {}

  void Accept();

  Handler handler_;
  HttpServerLimits limits_;
  std::atomic<std::size_t> connections_{0};  // sessions alive; any server thread
  unsigned short port_ = 0;
  asio::io_context io_;
  // This stays empty until Start, and is reset again when binding fails.
  std::optional<tcp::acceptor> acceptor_;
  std::vector<std::thread> threads_;
};

namespace {

class Session : public std::enable_shared_from_this<Session> {
 public:
  // Counting in the constructor and uncounting in the destructor ties connections_ to the
  // session's life, whichever path ends it.
  Session(tcp::socket socket, HttpServer::Impl* server) : stream_(std::move(socket)), server_(server) {
    ++server_->connections_;
  }
  ~Session() { --server_->connections_; }

  // Each request gets a fresh parser with the head limit and a body limit of 0, so any request
  // body ends the read with an error. The timeout is restarted here, so it bounds each request
  // head, including the idle wait before it.
  void Read() {
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(server_->limits_.maxHeadBytes_));
    parser_->body_limit(0);
    stream_.expires_after(server_->limits_.requestTimeout_);
    bhttp::async_read(stream_, buffer_, *parser_,
                      [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
  }

  // Refuses a connection over the limit without reading from it.
  void Refuse() {
    // close_ makes Write close the socket after this 503, so nothing is ever read from the
    // connection.
    HttpResponse r;
    r.status_ = 503;
    r.body_ = "too many connections\n";
    r.close_ = true;
    Write(r, false);
  }

 private:
  void OnRead(beast::error_code ec) {
    // A client that went away or took too long gets nothing more.
    if (ec == bhttp::error::end_of_stream || ec == beast::error::timeout || ec == asio::error::operation_aborted ||
        ec == asio::error::connection_reset || ec == asio::error::eof) {
      Close();
      return;
    }
    // Any other error lies in the request itself: a head that is too large gives 431, a body gives
    // 413, and anything else gives 400. The connection is closed after the answer.
    if (ec) {
      HttpResponse r;
      r.close_ = true;
      if (ec == bhttp::error::header_limit || ec == bhttp::error::buffer_overflow) {
        r.status_ = 431;
        r.body_ = "request head too large\n";
      } else if (ec == bhttp::error::body_limit || ec == bhttp::error::unexpected_body) {
        r.status_ = 413;
        r.body_ = "a request may not have a body\n";
      } else {
        r.status_ = 400;
        r.body_ = "malformed request\n";
      }
      Write(r, false);
      return;
    }
    const auto& req = parser_->get();
    HttpRequest request;
    request.method_ = std::string(req.method_string());
    request.target_ = std::string(req.target());
    if (const auto it = req.find(bhttp::field::authorization); it != req.end())
      request.authorization_ = std::string(it->value());
    if (const auto it = req.find(bhttp::field::host); it != req.end()) request.host_ = std::string(it->value());
    // HEAD is answered with GET's head, and Write leaves out the body.
    const bool head = req.method() == bhttp::verb::head;
    HttpResponse response;
    // The target length is checked after the parse, so a target that fits the head limit is read
    // in full and then refused with 414.
    if (request.target_.size() > server_->limits_.maxTargetBytes_) {
      response.status_ = 414;
      response.body_ = "request target too long\n";
      response.close_ = true;
    } else {
      // An exception from the handler becomes a 500 here instead of leaving the handler on the
      // io_context's thread.
      try {
        response = server_->handler_(request);
      } catch (const std::exception&) {
        response = HttpResponse{};
        response.status_ = 500;
        response.body_ = "internal error\n";
      }
      // The connection stays open only when both the handler and the request allow it.
      response.close_ = response.close_ || !req.keep_alive();
    }
    Write(std::move(response), head);
  }

  // The head and the body go out as two buffers in one write. The body is the shared cached string
  // when the handler set sharedBody_; otherwise the response's own string is moved into a
  // shared_ptr. Both are kept in members so they outlive the asynchronous write.
  void Write(HttpResponse response, bool head) {
    out_ = SerializeHead(response);
    body_ = head ? nullptr : response.sharedBody_ ? response.sharedBody_ : std::make_shared<const std::string>(std::move(response.body_));
    close_ = response.close_;
    stream_.expires_after(server_->limits_.writeTimeout_);
    const std::array<asio::const_buffer, 2> buffers{asio::buffer(out_),
                                                    body_ ? asio::buffer(*body_) : asio::const_buffer()};
    asio::async_write(stream_, buffers, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec || self->close_)
        self->Close();
      else
        self->Read();
    });
  }

  // Errors are ignored because the peer may already be gone. The session is destroyed and
  // uncounted once no handler holds it.
  void Close() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.socket().close(ignored);
  }

  beast::tcp_stream stream_;
  HttpServer::Impl* server_;
  beast::flat_buffer buffer_;
  std::optional<bhttp::request_parser<bhttp::empty_body>> parser_;
  std::string out_;
  std::shared_ptr<const std::string> body_;  // kept until written
  bool close_ = false;
};

}  // namespace

void HttpServer::Impl::Accept() {
  // Each accepted socket gets its own strand, so a session's handlers never run at the same time
  // even with several threads.
  acceptor_->async_accept(asio::make_strand(io_), [this](beast::error_code ec, tcp::socket socket) {
    if (ec == asio::error::operation_aborted || !acceptor_->is_open()) return;
    if (!ec) {
      auto session = std::make_shared<Session>(std::move(socket), this);
      // The count already includes the session just made, so with a limit of 64 the 65th
      // concurrent connection is refused. Any other accept error skips only that connection.
      if (connections_.load() > limits_.maxConnections_)
        session->Refuse();
      else
        session->Read();
    }
    Accept();
  });
}

HttpServer::HttpServer(Handler handler, HttpServerLimits limits)
    : impl_(std::make_unique<Impl>(std::move(handler), limits)) {}

HttpServer::~HttpServer() { Stop(); }

bool HttpServer::Start(const std::string& address, unsigned short port, std::string& why) {
  beast::error_code ec;
  const auto ip = asio::ip::make_address(address, ec);
  if (ec) {
    why = "\"" + address + "\" is not an IP address";
    return false;
  }
  const tcp::endpoint endpoint(ip, port);
  impl_->acceptor_.emplace(asio::make_strand(impl_->io_));
  auto& acceptor = *impl_->acceptor_;
  // Each call returns its error code, so the chain stops at the first failure, which is reported
  // below. With port 0, the bound port is read back from the socket.
  if (!acceptor.open(endpoint.protocol(), ec) && !acceptor.set_option(asio::socket_base::reuse_address(true), ec) &&
      !acceptor.bind(endpoint, ec) && !acceptor.listen(asio::socket_base::max_listen_connections, ec)) {
    impl_->port_ = acceptor.local_endpoint().port();
  }
  if (ec) {
    why = "cannot listen on " + address + ":" + std::to_string(port) + ": " + ec.message();
    impl_->acceptor_.reset();
    return false;
  }
  impl_->Accept();
  // The first accept is queued before the threads start, so io_.run has pending work and does not
  // return at once.
  for (int i = 0; i < std::max(1, impl_->limits_.threads_); ++i)
    impl_->threads_.emplace_back([impl = impl_.get()] { impl->io_.run(); });
  return true;
}

unsigned short HttpServer::Port() const { return impl_->port_; }

// With no threads, either because Start never succeeded or because Stop already ran, this returns
// at once. Handlers still queued when run returns are not called; the sessions they hold live
// until io_ is destroyed with Impl, after the threads are joined.
void HttpServer::Stop() {
  if (impl_->threads_.empty()) return;
  impl_->io_.stop();
  for (auto& t : impl_->threads_) t.join();
  impl_->threads_.clear();
}

std::size_t HttpServer::Connections() const { return impl_->connections_.load(); }

}  // namespace Velmara
