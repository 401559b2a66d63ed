/*
 * Keeps one JSON file for each installed product, named by its product code, so that a later run
 * can find what it replaces. Writing takes a ProductRecord to disk; reading checks the product
 * code and install folder and gives none for a file it can't use. find_related_product goes
 * through the folder and picks the record with the wanted upgrade code.
 */
#include "platform/installer/product_record.h"

#include <algorithm>
#include <system_error>

#include <nlohmann/json.hpp>

#include "base/encodings/json_members.h"
#include "platform/fs/files.h"
#include "platform/installer/install_links.h"
#include "platform/installer/package_manifest.h"

namespace zephrakon::platform {

namespace {

constexpr std::size_t RecordLimit = 4 * 1024 * 1024;

std::vector<std::string> files_of(const nlohmann::json& document)
{
    std::vector<std::string> files;
    const nlohmann::json* listed = base::array_member(document, "files");
    if (listed == nullptr)
        return files;
    // An unusable entry is skipped without giving up the record. Paths that are absolute or
    // contain ".." are dropped too, so the listed files stay below the install folder.
    for (const nlohmann::json& item : *listed)
        if (item.is_string() && is_package_path(item.get<std::string>()))
            files.push_back(item.get<std::string>());
    return files;
}

// A path as its text, or as {"bytes": [...]} when the JSON writer can't take its bytes as UTF-8
// (it would throw): a folder of any name is recorded and read back as it is.
nlohmann::json path_json(const std::filesystem::path& path)
{
    using Errors = nlohmann::json::error_handler_t;
    // `ignore` leaves invalid bytes out and `replace` puts U+FFFD in their place, so the two texts
    // differ exactly when the path isn't valid UTF-8. For "a" followed by byte 0xFF they are "a"
    // and "a" plus U+FFFD.
    const nlohmann::json text = path.native();
    if (text.dump(-1, ' ', false, Errors::ignore) == text.dump(-1, ' ', false, Errors::replace))
        return text;
    return {{"bytes", std::vector<std::uint8_t>(path.native().begin(), path.native().end())}};
}

std::filesystem::path path_of(const nlohmann::json& document, std::string_view key)
{
    const nlohmann::json* value = base::member(document, key);
    if (value == nullptr || value->is_string())
        return base::text_or_empty(document, key);
    // Reads the form path_json writes for other names: [47, 97] gives "/a". An entry that is no
    // number from 1 to 255 makes the whole path empty, as a cut or altered path could name a
    // different folder.
    const nlohmann::json* listed = value->is_object() ? base::array_member(*value, "bytes") : nullptr;
    std::string bytes;
    for (std::size_t at = 0; listed != nullptr && at < listed->size(); ++at) {
        const nlohmann::json& byte = (*listed)[at];
        if (!byte.is_number_unsigned() || byte.get<std::uint64_t>() == 0 || byte.get<std::uint64_t>() > 255)
            return {};
        bytes.push_back(static_cast<char>(byte.get<std::uint64_t>()));
    }
    return bytes;
}

nlohmann::json record_json(const ProductRecord& record)
{
    return {{"product_code", record.product_code},
            {"upgrade_code", record.upgrade_code},
            {"version", record.version},
            {"install_folder", path_json(record.install_folder)},
            {"link", path_json(record.link)},
            {"desktop_entry", path_json(record.desktop_entry)},
            {"files", record.files}};
}

}  // namespace

std::filesystem::path product_record_path(const std::filesystem::path& products, std::string_view product_code)
{
    return products / (std::string(product_code) + ".json");
}

std::optional<ProductRecord> read_product_record(const std::filesystem::path& file)
{
    const auto text = read_whole_file(file, RecordLimit);
    if (!text)
        return std::nullopt;
    const nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return std::nullopt;
    ProductRecord record;
    record.product_code = base::text_or_empty(document, "product_code");
    record.upgrade_code = base::text_or_empty(document, "upgrade_code");
    record.version = base::text_or_empty(document, "version");
    record.install_folder = path_of(document, "install_folder");
    record.link = path_of(document, "link");
    record.desktop_entry = path_of(document, "desktop_entry");
    record.files = files_of(document);
    // A damaged install_folder comes back from path_of as an empty path, which isn't absolute, so
    // the record is refused here. An empty link or desktop_entry is allowed and means there is
    // none.
    if (!is_product_code(record.product_code) || !record.install_folder.is_absolute())
        return std::nullopt;
    return record;
}

base::Result<void> write_product_record(const std::filesystem::path& products, const ProductRecord& record)
{
    std::error_code made;
    std::filesystem::create_directories(products, made);
    auto written = write_file_atomically(product_record_path(products, record.product_code),
                                         record_json(record).dump(2) + "\n", 0644);
    // On Linux a new name in a folder can be lost in a crash until the folder itself is synced, so
    // this follows a successful write.
    if (written)
        sync_folder(products);
    return written;
}

std::optional<ProductRecord> find_related_product(const std::filesystem::path& products, std::string_view upgrade_code)
{
    std::error_code listing_error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(products, listing_error))
        if (entry.path().extension() == ".json" && is_product_code(entry.path().stem().string()))
            files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the choice repeatable when several records
    // share an upgrade code.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        auto record = read_product_record(file);
        // The file's name must match the code inside it, because callers later build the path from
        // that code with product_record_path. A record copied under another name would lead them
        // to a different file.
        if (record && record->upgrade_code == upgrade_code && file.stem() == record->product_code)
            return record;
    }
    return std::nullopt;
}

}  // namespace zephrakon::platform
