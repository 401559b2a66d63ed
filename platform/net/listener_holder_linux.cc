/*
 * Asks the kernel over netlink whose TCP listeners sit on a port. port_listener_holder runs one
 * dump for IPv4 and one for IPv6, and merge_family folds both into the same holder. Another user's
 * listener outweighs this user's, which outweighs none. A socket or dump that fails also yields
 * another_user, so an incomplete answer never passes for a free port or one of the user's own.
 */
#include <arpa/inet.h>
#include <cerrno>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "platform/fs/file_descriptor.h"
#include "platform/net/tcp_listeners.h"

namespace zephrakon::platform {
namespace {

// Sent as a single block, the request directly behind its header; nlmsg_len covers both.
struct DumpRequest {
    nlmsghdr header;
    inet_diag_req_v2 request;
};

enum class Dump { done, failed };

// Adds to `holder` what the listeners of one family on the port say; failed when the dump can't
// be had whole.
Dump merge_family(int socket, std::uint8_t family, std::uint16_t port, ListenerHolder& holder)
{
    DumpRequest message{};
    message.header.nlmsg_len = sizeof message;
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    message.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    message.request.sdiag_family = family;
    message.request.sdiag_protocol = IPPROTO_TCP;
    // The field is a bit mask with one bit per TCP state, so the state number is used as a shift.
    message.request.idiag_states = 1U << TCP_LISTEN;
    if (::send(socket, &message, sizeof message, 0) != static_cast<ssize_t>(sizeof message))
        return Dump::failed;
    const uid_t self = ::geteuid();
    std::vector<char> buffer(32'768);
    for (;;) {
        ssize_t got;
        do {
            // One receive can carry several messages and a dump can take several receives, so
            // reading goes on until NLMSG_DONE. An end or error before that means the list may be
            // incomplete.
            got = ::recv(socket, buffer.data(), buffer.size(), 0);
        } while (got < 0 && errno == EINTR);
        if (got <= 0)
            return Dump::failed;
        // NLMSG_NEXT lowers this count as it steps, so it must be a variable of its own.
        auto length = static_cast<unsigned>(got);
        for (auto* part = reinterpret_cast<nlmsghdr*>(buffer.data()); NLMSG_OK(part, length);
             part = NLMSG_NEXT(part, length)) {
            if (part->nlmsg_type == NLMSG_DONE)
                return Dump::done;
            if (part->nlmsg_type == NLMSG_ERROR) {
                // A kernel without IPv6 has no such table, and so no listener there.
                const auto* error = static_cast<const nlmsgerr*>(NLMSG_DATA(part));
                // The length test comes first in the chain, so the error code is read only from a
                // message long enough to hold one.
                const bool no_table = family == AF_INET6 && part->nlmsg_len >= NLMSG_LENGTH(sizeof(nlmsgerr)) &&
                    (error->error == -ENOENT || error->error == -EAFNOSUPPORT);
                return no_table ? Dump::done : Dump::failed;
            }
            if (part->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
                return Dump::failed;
            const auto* listener = static_cast<const inet_diag_msg*>(NLMSG_DATA(part));
            // The dump lists listeners on every port, so others are skipped here. The port arrives
            // in network order: 8080 comes as the bytes 1f 90 and needs ntohs before comparing.
            if (ntohs(listener->id.idiag_sport) != port)
                continue;
            // The order of replies doesn't matter: for user 1000, listeners of 1000 and 0 give
            // another_user either way round, as this_user only ever replaces none.
            if (listener->idiag_uid != self)
                holder = ListenerHolder::another_user;
            else if (holder == ListenerHolder::none)
                holder = ListenerHolder::this_user;
        }
    }
}

}  // namespace

ListenerHolder port_listener_holder(std::uint16_t port)
{
    ListenerHolder holder = ListenerHolder::none;
    for (const std::uint8_t family : {AF_INET, AF_INET6}) {
        // A fresh socket per dump: one left half-read can't spill into the next.
        FileDescriptor socket(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
        if (!socket || merge_family(socket.get(), family, port, holder) == Dump::failed)
            return ListenerHolder::another_user;
    }
    return holder;
}

}  // namespace zephrakon::platform
