/*
 * Adapts PhpPools to the WebPools interface, so that the web front drives pools without knowing
 * their concrete type. Most calls pass straight through; the adapter itself adds the log path, the
 * state's name and a watch that carries the pools' own watch inside it. A watch made here comes
 * back through ready with the positions to handle.
 */
#include "service/host/wiring/php_pools_for_web.h"

#include "service/backends/make_php_pool.h"
#include "service/backends/php_pools.h"

namespace zephrakon::service {
using namespace core;

namespace {

class PoolWatch : public WebPools::Watch {
public:
    explicit PoolWatch(PhpPools::Watch watch)
        : pools(std::move(watch))
    {
        // Copied into the base's field so that the web side can read the descriptors without
        // knowing this type.
        descriptors = pools.descriptors;
    }

    PhpPools::Watch pools;  // holds the runners whose descriptors are watched
};

class PhpPoolsForWeb : public WebPools {
public:
    PhpPoolsForWeb(std::filesystem::path web_folder, ProcessGroupLedger* ledger)
        : web_folder_(web_folder)
        , pools_(std::move(web_folder))
    {
        // Ties the workers' lives to the thread that starts them.
        pools_.set_end_with_thread(EndWithThread::yes);
        pools_.set_ledger(ledger);
    }

    std::map<std::string, std::vector<std::uint16_t>> ports() const override { return pools_.runner_ports(); }

    void reload(const std::vector<WebPlanPool>& pools, std::int64_t now) override { pools_.prepare(pools, now); }

    void retire_unplanned() override { pools_.retire_unplanned(); }

    std::string make_error(const std::string& name) const override { return pools_.make_error(name); }

    std::filesystem::path access_log(const std::string& name) const override
    {
        return pool_access_log(web_folder_, name);
    }

    std::optional<std::string> state_name(const std::string& name) const override
    {
        // The shared pointer keeps the runner alive while its state is read.
        const std::shared_ptr<PhpPoolRunner> runner = pools_.find(name);
        if (!runner)
            return std::nullopt;
        return std::string(pool_state_name(runner->state()));
    }

    std::unique_ptr<Watch> watch() const override { return std::make_unique<PoolWatch>(pools_.watch()); }

    void ready(const Watch& watch, const std::vector<std::size_t>& positions, std::int64_t now,
               std::int64_t idle_seconds) override
    {
        // The cast is unchecked: a watch must come from this class's watch().
        pools_.ready(static_cast<const PoolWatch&>(watch).pools, positions, now, idle_seconds);
    }

    void check(std::int64_t now, std::int64_t idle_seconds) override { pools_.check(now, idle_seconds); }

    std::vector<PhpPoolStatus> status(std::int64_t now) const override { return pools_.status(now); }

    void stop() override { pools_.stop(); }

private:
    std::filesystem::path web_folder_;
    PhpPools pools_;
};

}  // namespace

std::unique_ptr<WebPools> make_web_pools(const std::filesystem::path& web_folder, ProcessGroupLedger* ledger)
{
    return std::make_unique<PhpPoolsForWeb>(web_folder, ledger);
}

}  // namespace zephrakon::service
