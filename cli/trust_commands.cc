#include "cli/trust_commands.h"

#include <string>
#include <string_view>

#include "cli/command_table.h"
#include "cli/service_connection.h"
#include "cli/stopped_answering.h"
#include "client/requests.h"
#include "client/web_state.h"
#include "core/encodings/base64_hex.h"
#include "core/encodings/text_paths.h"
#include "core/processes/child_process.h"
#include "core/protocol/certificate_codes.h"
#include "core/trust/root_store.h"

namespace zephrakon::cli {
namespace {

constexpr std::uint32_t TrustTimeLimitMs = 30000;

// The authority of a certificates reply; none when the reply failed or names none.
std::optional<client::CertificateAuthority> authority_of(const std::optional<client::Response>& reply)
{
    return reply && reply->ok ? client::read_certificate_reply(reply->result) : std::nullopt;
}

// The authority's files are gone but its certificate can't be read, so the databases are left as
// they are; each nickname of this system's authority in them gets the command that removes it.
void print_damaged_hint(Console& console)
{
    const std::vector<core::AuthorityNickname> nicknames = core::local_ca_nicknames();
    console.out << "Removed the damaged certificate authority's files. ";
    if (nicknames.empty()) {
        console.out << "None of your browsers' certificate databases lists a \"Zephrakon local CA\".\n";
        return;
    }
    console.out << "If your certificate databases still list a \"Zephrakon local CA\" that is no longer in use, "
                   "remove it with:\n";
    for (const core::AuthorityNickname& entry : nicknames) {
        console.out << "  certutil -d " << core::shell_quote("sql:" + core::path_to_utf8(entry.folder)) << " -D -n "
                    << core::shell_quote(entry.nickname) << "\n";
    }
}

}  // namespace

void print_trusted(const client::NginxState& nginx, Console& console)
{
    if (nginx.https_off) {
        console.out << "Done. HTTPS for projects is off in Settings > Ports & HTTPS; turn it on there for https "
                       "addresses.\n";
    } else {
        const std::int64_t port = nginx.https_port;
        console.out << "Done. Browsers accept https://<project>.localhost";
        if (port != 443)
            console.out << ":" << port;
        console.out << " now (restart a browser that was open).\n";
    }
    console.out << "Firefox: if it still warns, open about:config and set security.enterprise_roots.enabled to true.\n";
}

int trust_command(const CommandLine& /*line*/, Console& console)
{
    std::optional<client::ServiceClient> service = connect_or_start_service(TrustTimeLimitMs, console.err);
    if (!service)
        return ExitFailed;
    const std::optional<client::Response> ensured = service->call(client::requests::ensure_certificate_authority());
    if (!ensured)
        return print_stopped_answering(ensured, console.err);
    const std::optional<client::CertificateAuthority> authority = authority_of(ensured);
    if (!authority) {
        console.err << (ensured->ok ? std::string() : ensured->message) << "\n";
        return ExitFailed;
    }
    const std::optional<std::vector<std::uint8_t>> der = core::base64_decode(authority->der_base64);
    if (!der) {
        console.err << "Zephrakon sent a certificate that can't be read.\n";
        return ExitFailed;
    }
    const std::string& name = authority->common_name;
    if (core::ca_is_trusted(*der) == core::TrustState::trusted) {
        console.out << name << " is already trusted.\n";
        return ExitDone;
    }
    console.out << "Adding " << name << " to your certificates.\n"
                << "It goes into your browsers' certificate databases as \"" << name << "\".\n"
                << "It can only sign localhost names, so it can't be used for any real website.\n";
    const base::Result<core::TrustReport> trusted = core::trust_ca(*der);
    if (!trusted) {
        if (core::user_said_no(trusted.refusal())) {
            console.err << "Not added: you said no. Run zeph trust again when you're ready.\n";
        } else {
            console.err << "Not added: " << trusted.error() << "\n";
        }
        return ExitFailed;
    }
    const core::TrustReport& report = *trusted;
    for (const std::string& failure : report.failures)
        console.err << "Not added to " << failure << "\n";
    console.out << "Added to " << core::browsers_text(report.reached) << ".\n";
    const std::optional<client::Response> reloaded = service->call(client::requests::web_reload());
    const std::optional<client::NginxState> nginx =
        reloaded && reloaded->ok ? client::read_reloaded_nginx(reloaded->result) : std::nullopt;
    print_trusted(nginx.value_or(client::NginxState{}), console);
    return ExitDone;
}

int untrust_command(const CommandLine& /*line*/, Console& console)
{
    std::optional<client::ServiceClient> service = connect_or_start_service(TrustTimeLimitMs, console.err);
    if (!service)
        return ExitFailed;
    const std::optional<client::Response> status = service->call(client::requests::certificate_status());
    if (!status)
        return print_stopped_answering(status, console.err);
    if (!status->ok && status->code == core::protocol::codes::CaDamaged) {
        const std::optional<client::Response> removed = service->call(client::requests::remove_certificates());
        if (removed && removed->ok) {
            print_damaged_hint(console);
            return ExitDone;
        }
        console.err << status->message << "\n";
        return ExitFailed;
    }
    if (!status->ok)
        return print_stopped_answering(status, console.err);
    if (const std::optional<client::CertificateAuthority> authority = authority_of(status)) {
        const std::optional<std::vector<std::uint8_t>> der = core::base64_decode(authority->der_base64);
        if (!der) {
            console.err << "Zephrakon sent a certificate that can't be read, so nothing was removed.\n";
            return ExitFailed;
        }
        if (auto removed = core::untrust_ca(*der); !removed) {
            console.err << (core::user_said_no(removed.refusal()) ? std::string("Not removed: you said no.")
                                                                  : "Not removed: " + removed.error())
                        << "\n";
            return ExitFailed;
        }
    }
    const std::optional<client::Response> removed = service->call(client::requests::remove_certificates());
    if (!removed || !removed->ok)
        return print_stopped_answering(removed, console.err);
    console.out << "Zephrakon's certificate authority and project certificates are removed.\n"
                << "Run zeph trust to make a new one.\n";
    return ExitDone;
}

}  // namespace zephrakon::cli
