#pragma once

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <vector>

namespace testsupport {

// While it lives, every open() of the process fails with EMFILE: the passing condition under which
// a file that is perfectly fine cannot be read.
class NoFreeDescriptors {
public:
    NoFreeDescriptors() {
        // The code under test logs what failed. Under UndefinedBehaviorSanitizer the first check of
        // a formatting buffer's type reads the process's memory map, which needs a descriptor: one
        // format now lets the checker know the type before there is none to spare.
        (void)fmt::format("{}", 0);
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit low = saved_;
        low.rlim_cur = 64;  // keeps the loop below short whatever the machine's limit
        ::setrlimit(RLIMIT_NOFILE, &low);
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) held_.push_back(fd);
    }
    ~NoFreeDescriptors() {
        for (int fd : held_) ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &saved_);
    }
    NoFreeDescriptors(const NoFreeDescriptors&) = delete;
    NoFreeDescriptors& operator=(const NoFreeDescriptors&) = delete;

private:
    rlimit saved_{};
    std::vector<int> held_;
};

}  // namespace testsupport
