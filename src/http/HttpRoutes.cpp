/*
 * Turns one HTTP request into the remote status's answer. Handle checks the method, then the Host
 * field when there is no token or the bearer token when there is one, then parses the target and
 * passes it to Route. Route takes the snapshot the box holds at that moment and picks the body by
 * path. The instruments' JSON is cached per snapshot under a mutex, so requests share one rendered
 * string until a new snapshot is published. History requests stream the instrument's master log
 * through a TextSink that caps the number of samples.
 */
#include "http/HttpRoutes.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <charconv>
#include <cmath>

#include "base/TimeStamp.hpp"
#include "base/Utf8.hpp"
#include "http/HttpRender.hpp"

namespace Velmara {

namespace {

constexpr const char* kJson = "application/json; charset=utf-8";

// Returns the value of one hex digit in either case, and -1 for anything else, so Decode can
// reject a bad escape with a single test.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes one query key or value: '+' becomes a space and %XY becomes one byte. The whole target
// fails on a truncated escape, a non-hex digit, or a decoded byte outside printable ASCII (below
// 0x20, or 0x7f and up). For example, "a%20b" gives "a b" and "%0A" gives none.
std::optional<std::string> Decode(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%') {
      // Both hex digits must lie inside the text: for "%4" at the end, i + 2 equals the size and
      // the decode fails.
      if (i + 2 >= s.size()) return std::nullopt;
      const int hi = HexDigit(s[i + 1]);
      const int lo = HexDigit(s[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      const char c = static_cast<char>(hi * 16 + lo);
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) return std::nullopt;
      out += c;
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Every plain-text body gets a trailing newline here. The content type stays at HttpResponse's
// default.
HttpResponse Text(int status, std::string body) {
  HttpResponse r;
  r.status_ = status;
  r.body_ = std::move(body) + "\n";
  return r;
}

// JSON answers carry no-store, unlike the static script and style, which may be cached.
HttpResponse Api(int status, std::string body) {
  HttpResponse r;
  r.status_ = status;
  r.contentType_ = kJson;
  r.body_ = std::move(body);
  r.headers_.emplace_back("Cache-Control", "no-store");
  return r;
}

// API errors keep the JSON shape {"error":"..."}, with the reason escaped.
HttpResponse ApiError(int status, const std::string& why) {
  return Api(status, "{\"error\":\"" + JsonEscape(why) + "\"}");
}

// An instrument address: 1 to 3 digits, 1..255.
std::optional<int> AddressOf(std::string_view s) {
  // At most three characters are accepted, so "1000" fails before the loop. "007" gives 7, while
  // "0" and "256" fail the range check.
  if (s.empty() || s.size() > 3) return std::nullopt;
  int a = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    a = a * 10 + (c - '0');
  }
  if (a < 1 || a > 255) return std::nullopt;
  return a;
}

// from_chars must consume every character, so "12x" fails. A leading minus is accepted. A value
// outside long's range fails through its error code, and an absent or empty key is none.
std::optional<long> SecondsOf(const std::map<std::string, std::string>& q, const char* key) {
  const auto it = q.find(key);
  if (it == q.end() || it->second.empty()) return std::nullopt;
  long v = 0;
  const auto* end = it->second.data() + it->second.size();
  const auto r = std::from_chars(it->second.data(), end, v);
  if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
  return v;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Collects history lines as CSV or JSON text, up to a number of samples.
class TextSink : public HistorySink {
 public:
  // from is the start of the period; each sample's time is from plus its offset.
  TextSink(bool json, long from, std::size_t limit) : json_(json), from_(from), limit_(limit) {}
  void Begin(std::size_t series) override { series_ = series; }
  // Every sample is counted, but only the first limit_ are written. One sample past the limit
  // makes Over true, which History turns into 413: with a limit of 2 and three samples, count_
  // ends at 3. JSON rows are [t,v1,...] joined by commas; CSV rows are t,v1,... each ending in a
  // newline.
  void Sample(long sinceFrom, const double* values) override {
    if (++count_ > limit_) return;
    const long t = from_ + sinceFrom;
    if (json_) {
      if (count_ > 1) out_ += ',';
      out_ += '[';
      out_ += std::to_string(t);
      for (std::size_t i = 0; i < series_; ++i) {
        out_ += ',';
        AppendValue(values[i], "null");
      }
      out_ += ']';
    } else {
      out_ += std::to_string(t);
      for (std::size_t i = 0; i < series_; ++i) {
        out_ += ',';
        AppendValue(values[i], "");
      }
      out_ += '\n';
    }
  }
  bool Over() const { return count_ > limit_; }
  std::size_t Count() const { return count_; }
  std::string out_;

 private:
  // A non-finite value becomes null in JSON and an empty field in CSV. to_chars writes the
  // shortest text that reads back as the same double.
  void AppendValue(double v, const char* missing) {
    if (!std::isfinite(v)) {
      out_ += missing;
      return;
    }
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, r.ptr);
  }
  bool json_;
  long from_;
  std::size_t limit_;
  std::size_t series_ = 0;
  std::size_t count_ = 0;
};

// A header field is quoted only when it holds a comma, quote or newline, and each quote is
// doubled: a"b becomes "a""b".
std::string CsvField(const std::string& s) {
  if (s.find_first_of(",\"\n") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

// The path is never percent-decoded, so the ".." and "//" checks see exactly the text that Route
// compares. The query is checked character by character first and only then split on '&'. Empty
// pairs are skipped, a key without '=' gets an empty value, and a repeated key keeps its last
// value.
std::optional<Target> ParseTarget(std::string_view target) {
  if (target.empty() || target.front() != '/') return std::nullopt;
  const auto q = target.find('?');
  const std::string_view path = target.substr(0, q);
  for (const char c : path) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x21 || u >= 0x7f || c == '%' || c == '\\') return std::nullopt;
  }
  if (path.find("..") != std::string_view::npos || path.find("//") != std::string_view::npos) return std::nullopt;
  Target t;
  t.path_ = std::string(path);
  if (q == std::string_view::npos) return t;
  std::string_view query = target.substr(q + 1);
  for (const char c : query) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    std::string_view("=&-_.:+%").find(c) != std::string_view::npos;
    if (!ok) return std::nullopt;
  }
  while (!query.empty()) {
    const auto amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (pair.empty()) continue;
    const auto eq = pair.find('=');
    auto key = Decode(pair.substr(0, eq));
    auto value = Decode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
    if (!key || !value) return std::nullopt;
    t.query_[*key] = *value;
  }
  return t;
}

bool HostIsAddress(std::string_view host) {
  if (host.empty()) return true;
  std::string name;
  if (host.front() == '[') {
    const auto close = host.find(']');
    if (close == std::string_view::npos) return false;
    name = std::string(host.substr(1, close - 1));
    const std::string_view rest = host.substr(close + 1);
    if (!rest.empty() && rest.front() != ':') return false;
    in6_addr v6{};
    return inet_pton(AF_INET6, name.c_str(), &v6) == 1;
  }
  const auto colon = host.find(':');
  name = std::string(host.substr(0, colon));
  if (colon != std::string_view::npos) {
    const std::string_view port = host.substr(colon + 1);
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos) return false;
  }
  in_addr v4{};
  return name == "localhost" || inet_pton(AF_INET, name.c_str(), &v4) == 1;
}

// The length check comes first, so only the length can end the comparison early. After it, every
// byte is XORed into diff without branching. The scheme word is compared ignoring case, so "bearer
// " also passes; the token is compared exactly.
bool TokenMatches(std::string_view authorization, std::string_view token) {
  constexpr std::string_view scheme = "Bearer ";
  if (authorization.size() != scheme.size() + token.size()) return false;
  unsigned diff = 0;
  for (std::size_t i = 0; i < scheme.size(); ++i)
    diff |= static_cast<unsigned>(std::tolower(static_cast<unsigned char>(authorization[i])) ^
                                  std::tolower(static_cast<unsigned char>(scheme[i])));
  for (std::size_t i = 0; i < token.size(); ++i)
    diff |= static_cast<unsigned>(static_cast<unsigned char>(authorization[scheme.size() + i]) ^
                                  static_cast<unsigned char>(token[i]));
  return diff == 0;
}

// Without a clock, whole wall-clock seconds are used. started_ reads clock_, which works because
// clock_ is declared before started_ in the class and is therefore initialised first.
HttpRoutes::HttpRoutes(const SnapshotBox& box, std::string token, RouteLimits limits, Clock clock)
    : box_(box),
      token_(std::move(token)),
      limits_(limits),
      clock_(clock ? std::move(clock) : Clock([] { return NowSeconds(); })),
      started_(clock_()) {}

// The order is method, then Host or token, then target. An unknown method gets 405 with Allow
// before any authentication. Without a token the Host check stands in for one; with a token the
// Host is not checked.
HttpResponse HttpRoutes::Handle(const HttpRequest& request) const {
  if (request.method_ != "GET" && request.method_ != "HEAD") {
    HttpResponse r = Text(405, "only GET and HEAD");
    r.headers_.emplace_back("Allow", "GET, HEAD");
    return r;
  }
  if (token_.empty() && !HostIsAddress(request.host_)) return Text(400, "the Host must be this machine's address");
  if (!token_.empty() && !TokenMatches(request.authorization_, token_)) {
    HttpResponse r = Text(401, "a valid bearer token is required");
    r.headers_.emplace_back("WWW-Authenticate", "Bearer realm=\"norvane-monitor\"");
    return r;
  }
  const auto target = ParseTarget(request.target_);
  if (!target) return Text(400, "malformed request target");
  return Route(*target);
}

// One snapshot serves the whole request, so every part of an answer comes from the same state even
// if a newer one is published meanwhile.
HttpResponse HttpRoutes::Route(const Target& target) const {
  const auto snapshot = box_.Get();
  const std::string& path = target.path_;
  const std::time_t now = clock_();

  if (path == "/healthz") {
    // An unhealthy state answers 503, so a probe that reads only the status sees it, and the body
    // says why.
    const Health h = HealthOf(*snapshot, box_.LastBeat(), started_, now, limits_.beatSeconds_, limits_.staleSeconds_);
    HttpResponse r = Text(h.ok_ ? 200 : 503, h.text_);
    r.headers_.emplace_back("Cache-Control", "no-store");
    return r;
  }
  if (path == "/metrics") {
    HttpResponse r;
    r.contentType_ = "text/plain; version=0.0.4; charset=utf-8";
    r.body_ = MetricsText(*snapshot, now, ProcessFiguresNow(started_), names_);
    r.headers_.emplace_back("Cache-Control", "no-store");
    return r;
  }
  if (path == "/api/v1/instruments") {
    HttpResponse r = Api(200, "");
    const std::lock_guard lock(cacheMutex_);
    // This compares pointers: each publish makes a new snapshot object, so the JSON is rendered
    // once per snapshot and then shared by every request. The mutex keeps concurrent requests from
    // rendering or swapping it at the same time.
    if (cachedFor_ != snapshot) {
      cachedJson_ = std::make_shared<const std::string>(InstrumentsJson(*snapshot, names_));
      cachedFor_ = snapshot;
    }
    r.sharedBody_ = cachedJson_;
    return r;
  }
  if (StartsWith(path, "/api/v1/instruments/")) {
    // 20 is the length of "/api/v1/instruments/". For "/api/v1/instruments/12/history" this leaves
    // "12/history", whose part before the slash is the address.
    std::string_view rest = std::string_view(path).substr(20);
    const auto slash = rest.find('/');
    const auto address = AddressOf(rest.substr(0, slash));
    // An invalid address and an address with no instrument both end in 404.
    const InstrumentState* s = address ? snapshot->Find(*address) : nullptr;
    if (s == nullptr) return ApiError(404, "no such instrument");
    if (slash == std::string_view::npos) return Api(200, InstrumentJson(*snapshot, *s, names_));
    if (rest.substr(slash) == "/history") return History(*s, *snapshot, target);
    return ApiError(404, "not found");
  }
  if (path == "/" || path == "/index.html") {
    HttpResponse r;
    r.contentType_ = "text/html; charset=utf-8";
    r.body_ = StatusPage(*snapshot);
    r.headers_.emplace_back("Cache-Control", "no-store");
    return r;
  }
  if (StartsWith(path, "/instrument/")) {
    // 12 is the length of "/instrument/". Any text after the address, a slash included, makes
    // AddressOf fail.
    const auto address = AddressOf(std::string_view(path).substr(12));
    const InstrumentState* s = address ? snapshot->Find(*address) : nullptr;
    if (s == nullptr) return Text(404, "no such instrument");
    HttpResponse r;
    r.contentType_ = "text/html; charset=utf-8";
    r.body_ = InstrumentPage(*snapshot, *s);
    r.headers_.emplace_back("Cache-Control", "no-store");
    return r;
  }
  if (path == "/static/status.js" || path == "/static/status.css") {
    HttpResponse r;
    // Only the two exact paths reach here, and only "status.js" ends in "js".
    const bool js = path.back() == 's' && path[path.size() - 2] == 'j';
    r.contentType_ = js ? "text/javascript; charset=utf-8" : "text/css; charset=utf-8";
    r.body_ = std::string(js ? PageScript() : PageStyle());
    // The script and style do not depend on the snapshot, so they alone may be cached, for 300
    // seconds.
    r.headers_.emplace_back("Cache-Control", "max-age=300");
    return r;
  }
  return Text(404, "not found");
}

// from, to and format are all checked before any file is read. Both bounds are required, to may
// not be before from, and the span may be at most historySeconds_. format must be csv or json, and
// JSON is used when it is absent. For example, from=0&to=100&format=csv asks for 100 seconds as
// CSV.
HttpResponse HttpRoutes::History(const InstrumentState& s, const StatusSnapshot& snapshot,
                                 const Target& target) const {
  const auto from = SecondsOf(target.query_, "from");
  const auto to = SecondsOf(target.query_, "to");
  if (!from || !to) return ApiError(400, "from and to (seconds since 1970) are required");
  if (*to < *from) return ApiError(400, "to is before from");
  if (*to - *from > limits_.historySeconds_)
    return ApiError(400, "the period is longer than " + std::to_string(limits_.historySeconds_) + " s");
  const auto format = target.query_.find("format");
  const bool csv = format != target.query_.end() && format->second == "csv";
  if (format != target.query_.end() && !csv && format->second != "json")
    return ApiError(400, "format is csv or json");

  char name[32];
  // The file name comes only from the instrument's address, never from the request: address 7
  // gives VL_Master_Log_0007.txt in the document's folder.
  std::snprintf(name, sizeof name, "VL_Master_Log_%04d.txt", s.address_);
  std::vector<std::wstring> labels;
  TextSink sink(!csv, *from, limits_.historySamples_);
  // StreamHistory fills labels and feeds the sink. Its error text is reported only inside the JSON
  // answer; the CSV answer does not carry it.
  const std::string error =
      StreamHistory(s.readingParams_, s.series_, snapshot.folder_ / name, *from, *to, true, labels, sink);
  // This is checked before either format is built. Once the sink has seen more than
  // historySamples_ samples, the partial text is dropped and 413 is returned.
  if (sink.Over())
    return ApiError(413, "the period holds more than " + std::to_string(limits_.historySamples_) +
                             " samples; ask a shorter one");
  const std::vector<std::string>& ids = s.readingIds_;
  if (csv) {
    HttpResponse r;
    r.contentType_ = "text/csv; charset=utf-8";
    r.headers_.emplace_back("Cache-Control", "no-store");
    std::string head = "time";
    // Each column is named by the reading's id when one exists at that index, and otherwise by its
    // label from the log.
    for (std::size_t i = 0; i < labels.size(); ++i) head += "," + CsvField(i < ids.size() ? ids[i] : ToUtf8(labels[i]));
    r.body_ = head + "\n" + sink.out_;
    return r;
  }
  // The JSON answer is {"address","from","to","series":[{"id","label"}],"error":null or
  // text,"samples":[[t,v,...]]}. An id missing at an index becomes an empty string.
  std::string out = "{\"address\":" + std::to_string(s.address_) + ",\"from\":" + std::to_string(*from) +
                    ",\"to\":" + std::to_string(*to) + ",\"series\":[";
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (i > 0) out += ',';
    out += "{\"id\":\"" + JsonEscape(i < ids.size() ? ids[i] : "") + "\",\"label\":\"" + JsonEscape(ToUtf8(labels[i])) +
           "\"}";
  }
  out += "],\"error\":";
  out += error.empty() ? "null" : "\"" + JsonEscape(error) + "\"";
  out += ",\"samples\":[" + sink.out_ + "]}";
  return Api(200, out);
}

}  // namespace Velmara
