/*
 * Fetches a daytime answer over TCP and turns such an answer into a UTC time. Fetch resolves the
 * host, tries its addresses in turn under one shared connect deadline, then reads from the first
 * that connects until the server closes. Both socket waits go through WaitFor, which also watches
 * the WakePipe the stop callback writes to; the name look-up is stopped through its condition
 * variable instead. ParseDaytimeHost and ParseDaytimeAnswer use no socket: one splits a host
 * entry, the other reads the text of a successful reply.
 */
#include "platform/daytime_client.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/text/text.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string ErrorText(int err) { return std::error_code(err, std::system_category()).message(); }

// Control bytes would break the log line a bad answer ends up in, and bytes
// that are no UTF-8 would make it unreadable.
std::string Printable(std::string_view text) {
    std::string out = engine::MaskInvalidUtf8(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

// Owns one descriptor, so every `continue` and early return in Fetch closes its socket. A copy
// would close the same number twice, the second time perhaps hitting a descriptor opened since.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd;
};

// The stop request's way into poll(): its callback writes a byte that nobody
// reads, so the read end stays readable from then on.
class WakePipe {
public:
    WakePipe() {
        int fds[2];
        // Both members stay null when pipe2 fails, so ok() must be checked before fd() or Fire().
        // O_NONBLOCK keeps Fire from blocking the thread that requests the stop.
        if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
            m_read = std::make_unique<Fd>(fds[0]);
            m_write = std::make_unique<Fd>(fds[1]);
        }
    }
    bool ok() const { return m_read != nullptr; }
    int fd() const { return m_read->get(); }
    void Fire() {
        char b = 1;
        [[maybe_unused]] ssize_t n = ::write(m_write->get(), &b, 1);
    }

private:
    std::unique_ptr<Fd> m_read, m_write;
};

// Ready also covers POLLERR and POLLHUP on the socket, so the caller still has to ask the socket
// what happened.
enum class Wait { Ready, Timeout, Stopped, Error };

// The time left is worked out anew on each pass, so interrupted or capped polls do not stretch the
// deadline. `err` is set only together with Wait::Error.
Wait WaitFor(int fd, short events, const WakePipe& wake, Clock::time_point deadline, const std::stop_token& stop,
             int& err) {
    for (;;) {
        if (stop.stop_requested()) return Wait::Stopped;
        // Rounded up: 0.4 ms left becomes 1, where truncation would give 0 and a timeout too
        // early.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return Wait::Timeout;
        pollfd p[2] = {{fd, events, 0}, {wake.fd(), POLLIN, 0}};
        // The cap keeps the value within poll's int. With 150000 ms left the loop polls for 60000,
        // 60000 and about 30000 ms; a result of 0 just goes round again.
        int n = ::poll(p, 2, static_cast<int>(std::min<long long>(left, 60000)));
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return Wait::Error;
        }
        // Looked at before the socket, so a stop wins when both are ready.
        if (p[1].revents) return Wait::Stopped;
        if (p[0].revents) return Wait::Ready;
    }
}

struct AddrInfoFree {
    void operator()(addrinfo* a) const {
        if (a) ::freeaddrinfo(a);
    }
};
using AddrList = std::unique_ptr<addrinfo, AddrInfoFree>;

// getaddrinfo cannot be interrupted, so a name goes to a short-lived helper
// thread; on a stop or timeout the worker walks away and the helper frees its
// result whenever the look-up ends. Numeric addresses never leave the worker.
struct Lookup {
    std::mutex m;
    // The _any variant has the wait that takes a stop token, so a stop request wakes the worker.
    std::condition_variable_any cv;
    bool done = false;
    int rc = 0;
    addrinfo* result = nullptr;
    // Runs when the last of Resolve and the helper lets go of the Lookup, so a result nobody
    // collected is freed however late it came.
    ~Lookup() {
        if (result) ::freeaddrinfo(result);
    }
};

// Null comes back with either reply.stopped or reply.error set. The host is first read as a
// numeric address; only EAI_NONAME, meaning it is none, leads on to the helper thread.
AddrList Resolve(const std::string& host, int port, std::chrono::milliseconds timeout, const std::stop_token& stop,
                 DaytimeReply& reply) {
    const std::string service = std::to_string(port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* res = nullptr;
    int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &res);
    if (rc == 0) return AddrList(res);
    if (rc != EAI_NONAME) {
        reply.error = "address " + host + ": " + ::gai_strerror(rc);
        return nullptr;
    }

    auto lookup = std::make_shared<Lookup>();
    try {
        // Everything is captured by value: the detached helper may outlive this call and its
        // arguments.
        std::thread([lookup, host, service] {
            addrinfo h{};
            h.ai_family = AF_UNSPEC;
            h.ai_socktype = SOCK_STREAM;
            h.ai_flags = AI_NUMERICSERV | AI_ADDRCONFIG;
            addrinfo* r = nullptr;
            int code = ::getaddrinfo(host.c_str(), service.c_str(), &h, &r);
            std::lock_guard<std::mutex> lock(lookup->m);
            lookup->rc = code;
            lookup->result = code == 0 ? r : nullptr;
            lookup->done = true;
            lookup->cv.notify_all();
        }).detach();
    } catch (const std::system_error& e) {
        reply.error = "name look-up of " + host + ": " + e.what();
        return nullptr;
    }
    std::unique_lock<std::mutex> lock(lookup->m);
    // The wait returns the predicate's value, so a result that arrives together with a stop or
    // timeout is still used.
    if (!lookup->cv.wait_for(lock, stop, timeout, [&] { return lookup->done; })) {
        if (stop.stop_requested()) reply.stopped = true;
        else reply.error = "name look-up of " + host + " timed out";
        return nullptr;
    }
    if (lookup->rc != 0) {
        reply.error = "name look-up of " + host + ": " + ::gai_strerror(lookup->rc);
        return nullptr;
    }
    AddrList list(lookup->result);
    // `list` owns the addresses now; without this reset ~Lookup would free them a second time.
    lookup->result = nullptr;
    return list;
}

}  // namespace

// Each path returns exactly one of ok, stopped or a non-empty error; connected is reported
// independently of them.
DaytimeReply TcpDaytimeClient::Fetch(const std::string& host, int port, std::stop_token stop) {
    DaytimeReply reply;
    WakePipe wake;
    if (!wake.ok()) {
        reply.error = "pipe: " + ErrorText(errno);
        return reply;
    }
    // Declared after the pipe, so it is gone before the pipe closes.
    std::stop_callback onStop(stop, [&wake] { wake.Fire(); });
    // If the stop came earlier, the callback has already run inside its constructor; returning
    // here saves the look-up.
    if (stop.stop_requested()) {
        reply.stopped = true;
        return reply;
    }

    AddrList addresses = Resolve(host, port, m_options.lookupTimeout, stop, reply);
    if (!addresses) return reply;

    const std::string where = host + ":" + std::to_string(port);
    // Taken after the look-up, so a slow look-up does not eat into the connect time.
    const auto connectDeadline = Clock::now() + m_options.connectTimeout;
    // Each failed address overwrites this, so the last failure is the one reported.
    std::string lastError = "no address for " + where;
    for (addrinfo* a = addresses.get(); a; a = a->ai_next) {
        Fd sock(::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
        if (!sock) {
            lastError = "socket: " + ErrorText(errno);
            continue;
        }
        if (::connect(sock.get(), a->ai_addr, a->ai_addrlen) != 0) {
            if (errno != EINPROGRESS) {
                lastError = "connect to " + where + ": " + ErrorText(errno);
                continue;
            }
            int err = 0;
            Wait w = WaitFor(sock.get(), POLLOUT, wake, connectDeadline, stop, err);
            if (w == Wait::Stopped) {
                reply.stopped = true;
                return reply;
            }
            if (w == Wait::Timeout) {
                // The deadline covers every address; the next would get no time.
                lastError = "connect to " + where + " timed out";
                break;
            }
            if (w == Wait::Error) {
                lastError = "poll: " + ErrorText(err);
                continue;
            }
            // Writability only says that the attempt has ended; SO_ERROR says how, for example
            // with ECONNREFUSED.
            socklen_t len = sizeof err;
            if (::getsockopt(sock.get(), SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
            if (err != 0) {
                lastError = "connect to " + where + ": " + ErrorText(err);
                continue;
            }
        }

        // Every path below returns, so a failed read does not move on to another address.
        reply.connected = true;
        const auto readDeadline = Clock::now() + m_options.readTimeout;
        std::string text;
        char buf[512];
        for (;;) {
            int err = 0;
            Wait w = WaitFor(sock.get(), POLLIN, wake, readDeadline, stop, err);
            if (w == Wait::Stopped) {
                reply.stopped = true;
                return reply;
            }
            if (w == Wait::Timeout) {
                reply.error = "no complete answer from " + where + " within " +
                              std::to_string(m_options.readTimeout.count()) + " ms";
                return reply;
            }
            if (w == Wait::Error) {
                reply.error = "poll: " + ErrorText(err);
                return reply;
            }
            ssize_t n = ::recv(sock.get(), buf, sizeof buf, 0);
            // Zero bytes mean the server has closed its side, which ends the answer. Even an empty
            // text counts as ok here; ParseDaytimeAnswer refuses it later.
            if (n == 0) {
                reply.ok = true;
                reply.text = std::move(text);
                return reply;
            }
            if (n < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
                reply.error = "read from " + where + ": " + ErrorText(errno);
                return reply;
            }
            text.append(buf, static_cast<size_t>(n));
            // With the default limit, 256 bytes pass and 257 are refused.
            if (text.size() > m_options.maxAnswerBytes) {
                reply.error = "answer from " + where + " is longer than " +
                              std::to_string(m_options.maxAnswerBytes) + " bytes";
                return reply;
            }
        }
    }
    reply.error = lastError;
    return reply;
}

// Host and port are written only on success. "[::1]:1313" gives "::1" and 1313; a bare "::1" has
// more than one colon, so it stays whole and takes the default port.
bool ParseDaytimeHost(std::string_view entry, std::string& host, int& port) {
    std::string_view name = entry, portText;
    bool hasPort = false;
    if (!entry.empty() && entry.front() == '[') {
        auto close = entry.find(']');
        if (close == std::string_view::npos) return false;
        name = entry.substr(1, close - 1);
        std::string_view rest = entry.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return false;
            portText = rest.substr(1);
            hasPort = true;
        }
    } else if (std::count(entry.begin(), entry.end(), ':') == 1) {
        auto colon = entry.find(':');
        name = entry.substr(0, colon);
        portText = entry.substr(colon + 1);
        hasPort = true;
    }
    if (name.empty()) return false;
    int p = kDaytimePort;
    if (hasPort) {
        auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), p);
        // from_chars stops at the first character that is no digit, so `end` is compared too:
        // "80x" reads as 80 but is refused. "host:" fails on its empty port text.
        if (portText.empty() || ec != std::errc() || end != portText.data() + portText.size() || p < 1 || p > 65535)
            return false;
    }
    host.assign(name);
    port = p;
    return true;
}

// What precedes the first space is skipped unread: "60000 25-01-15 08:30:00 00" gives the stamp
// "25-01-15 08:30:00", and the text after it is ignored.
std::optional<engine::DateTime> ParseDaytimeAnswer(std::string_view answer, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<engine::DateTime> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    auto space = answer.find(' ');
    if (space == std::string_view::npos) return fail("the answer \"" + Printable(answer.substr(0, 64)) + "\" has no space");
    std::string_view rest = answer.substr(space + 1);
    if (rest.size() < engine::DatePatterns::ShortYear.size())
        return fail("the answer \"" + Printable(answer.substr(0, 64)) + "\" is too short");
    std::string_view stamp = rest.substr(0, engine::DatePatterns::ShortYear.size());
    engine::DateTime t;
    if (!engine::TryParseExact(stamp, engine::DatePatterns::ShortYear, t, engine::DateTimeKind::Utc))
        return fail("\"" + Printable(stamp) + "\" is not a date and time yy-MM-dd HH:mm:ss");
    return t;
}
