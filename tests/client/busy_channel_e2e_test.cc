#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "client/service_control.h"
#include "core/ipc/channel_name.h"
#include "platform/fs/file_descriptor.h"
#include "tests/support/channel_pair.h"
#include "tests/support/refusal_kept.h"

namespace zephrakon::client {
namespace {

// A listener under the instance's channel name that never accepts, with its backlog full: the
// state of a service too busy to take another client.
class CloggedListener {
public:
    explicit CloggedListener(const std::string& instance)
    {
        std::string name = core::ipc::channel_socket_name(instance);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::copy(name.begin(), name.end(), address.sun_path + 1);
        auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        listener_.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (::bind(listener_.get(), reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_.get(), 0) != 0)
            throw std::runtime_error("can't listen");
        for (int i = 0; i < 16; ++i) {
            platform::FileDescriptor client(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
            if (::connect(client.get(), reinterpret_cast<sockaddr*>(&address), length) != 0)
                return;  // full
            waiting_.push_back(std::move(client));
        }
        throw std::runtime_error("the backlog never filled");
    }

private:
    platform::FileDescriptor listener_;
    std::vector<platform::FileDescriptor> waiting_;
};

TEST(BusyChannel, IsReportedAndStartsNothing)
{
    std::string instance = test::private_instance("busy");
    CloggedListener listener(instance);
    std::string error;
    // Were the channel taken for absent, this would go on to look for zephrakond beside us.
    EXPECT_EQ(test::kept(ensure_service(instance, 5000), error), std::nullopt);
    EXPECT_EQ(error, "the Zephrakon channel stayed busy; try again in a moment");
}

}  // namespace
}  // namespace zephrakon::client
