// The fixture with the sandbox gateway as a program of its own (what the memory benchmark uses):
// the program logs in against it, and the gateway goes with the fixture.
#include "program/fixture/ScreenFixture.h"
#include "net/FirmSettings.h"

#include "BuildPaths.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

TEST(SandboxApartTest, TheProgramRunsAgainstItAndItStopsWithTheFixture) {
    int port = 0;
    {
        fixture::Options options;
        options.sandboxProgram = buildpaths::sandboxProgram();
        fixture::ScreenFixture f(options);
        EXPECT_FALSE(f.hasGateway());
        port = zt::FirmSettings::current().gatewayPort;
        ASSERT_GT(port, 0);
        // The signed login, answered by the program's gateway with the sample user.
        EXPECT_TRUE(f.logIn(fixture::verifiedUser()));
        EXPECT_TRUE(accepts(port));
    }
    EXPECT_FALSE(accepts(port));
}

}  // namespace
