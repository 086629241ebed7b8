#pragma once
// Servers on 127.0.0.1 with an ephemeral port, for transport tests.
//
// LoopbackServer: a cpp-httplib server; register handlers on server() before start().
// SilentServer: accepts connections (through the kernel's backlog) and never answers.
// CuttingServer: answers each connection with the given bytes, then closes it, for replies that
// stop half-way.

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <thread>

namespace testsupport {

inline std::string loopbackUrl(int port, const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

class LoopbackServer {
public:
    LoopbackServer() = default;
    ~LoopbackServer() { stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& server() { return server_; }

    // workers: the threads that answer, each connection on one of them; 0 keeps the library's number.
    void start(std::size_t workers = 0) {
        // One request per connection, so stop() need not wait out a client's idle keep-alive.
        server_.set_keep_alive_max_count(1);
        if (workers > 0) server_.new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Connections queue from bind() on; waiting for the accept loop keeps stop() from racing it.
        while (!server_.is_running()) std::this_thread::yield();
    }

    void stop() {
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }

    int port() const { return port_; }
    std::string url(const std::string& path = "/") const { return loopbackUrl(port_, path); }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

// A listening socket on 127.0.0.1 with an ephemeral port; it accepts nothing by itself.
class LoopbackListener {
public:
    LoopbackListener() {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd_, 16) != 0) {
            if (fd_ >= 0) close(fd_);
            throw std::runtime_error("cannot listen on loopback");
        }
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackListener() { close(fd_); }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    std::string url(const std::string& path = "/") const { return loopbackUrl(port_, path); }

protected:
    int fd() const { return fd_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A listening socket whose connections are never accepted, so requests wait for a reply forever.
class SilentServer : public LoopbackListener {};

// Reads whatever a client sends, writes `reply`, and closes: a reply cut off mid-way when the
// reply promises more than it holds.
class CuttingServer : public LoopbackListener {
public:
    explicit CuttingServer(std::string reply) : reply_(std::move(reply)) {
        thread_ = std::thread([this] { serve(); });
    }
    ~CuttingServer() {
        stopping_ = true;
        // Wakes the accept loop; the socket itself closes after the thread has gone.
        shutdown(fd(), SHUT_RDWR);
        thread_.join();
    }

private:
    void serve() {
        while (!stopping_) {
            const int client = accept(fd(), nullptr, nullptr);
            if (client < 0) return;
            std::string request;
            char buffer[4096];
            // Read up to the end of the headers (bodies of test requests are small and ignored).
            while (request.find("\r\n\r\n") == std::string::npos) {
                const auto n = recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
            shutdown(client, SHUT_RDWR);
            close(client);
        }
    }

    std::string reply_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace testsupport
