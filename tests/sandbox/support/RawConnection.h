#pragma once
// A plain TCP connection to the sandbox over loopback, for what no HTTP client sends on request:
// chunked bodies of a chosen size, compressed bodies, requests left unfinished.

#include <string>
#include <string_view>

namespace sandbox_test {

struct RawResponse {
    int status = 0;  // 0 when no response came
    std::string head;
    std::string body;
};

class RawConnection {
public:
    // Sending and receiving give up after `limitSeconds`, so that a fault ends the test instead
    // of hanging it.
    explicit RawConnection(int port, double limitSeconds = 20);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return fd_ >= 0; }
    bool send(std::string_view bytes);
    // Reads one response (head, then a body of its Content-Length), or an interim one such as
    // "100 Continue".
    RawResponse readResponse();
    // True once the peer has closed the connection (what it sent before is skipped); false when
    // it is still open after the connection's time limit.
    bool closedByPeer();

private:
    int fd_ = -1;
    std::string buffer_;
};

// The body in chunked transfer coding, in chunks of `chunkSize` bytes.
std::string chunked(std::string_view body, std::size_t chunkSize = 64 * 1024);

}  // namespace sandbox_test
