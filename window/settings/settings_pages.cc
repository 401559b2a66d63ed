/*
 * Builds the page objects of the settings window, all tied to the same host. Their order matters,
 * because the window takes a page's position in this list as the position of its navigation entry.
 */
#include "window/servers/apache_page.h"
#include "window/servers/database_page.h"
#include "window/servers/php_page.h"
#include "window/servers/ports_page.h"
#include "window/settings/folders_page.h"
#include "window/settings/general_page.h"
#include "window/settings/runtimes_page.h"
#include "window/settings/settings_window.h"
#include "window/settings/shared_page.h"

namespace zephrakon::window {

std::vector<std::unique_ptr<SettingsPage>> make_settings_pages(SettingsHost& host)
{
    std::vector<std::unique_ptr<SettingsPage>> pages;
    pages.push_back(std::make_unique<GeneralPage>(host, real_general_system(host.language())));
    pages.push_back(std::make_unique<RuntimesPage>(host));
    pages.push_back(std::make_unique<PhpPage>(host, real_php_system(host)));
    pages.push_back(std::make_unique<PortsPage>(host, real_ports_system(host)));
    pages.push_back(std::make_unique<DatabasePage>(host, real_database_system(host)));
    pages.push_back(std::make_unique<ApachePage>(host, real_apache_system(host)));
    // Made before the folders page, whose callback needs its address, but pushed after it to keep
    // the eighth place.
    auto shared = std::make_unique<SharedSitesPage>(host, real_shared_system(host.right_to_left()));
    auto folders_system = real_folders_system();
    // Moving the unique_ptr into the list leaves the page where it is, so the raw pointer holds
    // for as long as the list keeps that page.
    folders_system.change_www_folder = [page = shared.get()] { page->change_www_folder(); };
    pages.push_back(std::make_unique<FoldersPage>(host, std::move(folders_system)));
    pages.push_back(std::move(shared));
    return pages;
}

}  // namespace zephrakon::window
