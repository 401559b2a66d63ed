/*
 * Puts the shared-sites page on disk when its rendered text differs from the text last written,
 * which is kept in memory and not read back from the file.
 */
#include "core/files/file_io.h"
#include "service/web/web_service.h"

// The page of the shared sites that lists the www folder's folders.
namespace zephrakon::service {
using namespace core;

void WebService::write_shared_page_locked(const NginxSharedSites& shared, std::uint16_t http_port)
{
    const std::optional<std::string> page_text =
        options_.sources->shared_page(shared.www_folder, shared.apache_port.has_value(), http_port);
    if (!page_text)
        return;
    const std::string& text = *page_text;
    if (text == placed_.shared_page)
        return;
    const std::filesystem::path page = shared_sites_page_path(web_folder_);
    std::error_code ignored;
    // A failure here isn't reported: only a successful write updates placed_.shared_page.
    std::filesystem::create_directories(page.parent_path(), ignored);
    if (write_text_file(page, text))
        placed_.shared_page = text;
}

}  // namespace zephrakon::service
