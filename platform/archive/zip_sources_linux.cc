#include "platform/archive/zip_sources.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include <zip.h>

#include "platform/fs/file_descriptor.h"

namespace zephrakon::platform {
namespace {

struct WatchedFile {
    std::filesystem::path file;
    std::uint64_t size = 0;
    ZipReadWatch watch;
    FileDescriptor descriptor;
    std::uint64_t left = 0;  // bytes still to hand out in this reading
    bool ended = false;      // `watch.end` was called for this reading
    zip_error_t error{};
};

zip_int64_t stat_answer(void* data, zip_uint64_t length, std::uint64_t size)
{
    if (length < sizeof(zip_stat_t))
        return -1;
    auto* status = static_cast<zip_stat_t*>(data);
    zip_stat_init(status);
    status->size = size;
    status->valid |= ZIP_STAT_SIZE;
    return sizeof(zip_stat_t);
}

zip_int64_t supported_commands()
{
    return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                          ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
}

bool open_watched(WatchedFile& state)
{
    int fd;
    do
        fd = ::open(state.file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    while (fd < 0 && errno == EINTR);
    FileDescriptor opened(fd);
    struct stat status;
    if (!opened || ::fstat(opened.get(), &status) != 0) {
        zip_error_set(&state.error, ZIP_ER_OPEN, errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        zip_error_set(&state.error, ZIP_ER_OPEN, EINVAL);
        return false;
    }
    state.descriptor = std::move(opened);
    state.left = state.size;
    state.ended = false;
    if (state.watch.start)
        state.watch.start();
    return true;
}

zip_int64_t read_watched(WatchedFile& state, void* data, zip_uint64_t length)
{
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(length, state.left));
    ssize_t count = 0;
    if (wanted > 0) {
        do
            count = ::read(state.descriptor.get(), data, wanted);
        while (count < 0 && errno == EINTR);
    }
    if (count < 0) {
        zip_error_set(&state.error, ZIP_ER_READ, errno);
        return -1;
    }
    if (count == 0) {
        if (!state.ended && state.watch.end)
            state.watch.end();
        state.ended = true;
        return 0;
    }
    state.left -= static_cast<std::uint64_t>(count);
    if (state.watch.bytes)
        state.watch.bytes(std::span(static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(count)));
    return count;
}

zip_int64_t watched_file_command(void* user, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* state = static_cast<WatchedFile*>(user);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        return open_watched(*state) ? 0 : -1;
    case ZIP_SOURCE_READ:
        return read_watched(*state, data, length);
    case ZIP_SOURCE_CLOSE:
        state->descriptor.reset();
        return 0;
    case ZIP_SOURCE_STAT:
        return stat_answer(data, length, state->size);
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&state->error, data, length);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&state->error);
        delete state;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return supported_commands();
    default:
        zip_error_set(&state->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

struct MadeLater {
    std::function<std::string()> make;
    std::optional<std::string> bytes;  // made at the first question
    std::size_t position = 0;
    zip_error_t error{};

    const std::string& made()
    {
        if (!bytes)
            bytes = make();
        return *bytes;
    }
};

zip_int64_t made_later_command(void* user, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* state = static_cast<MadeLater*>(user);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        state->position = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const std::string& bytes = state->made();
        const std::size_t count =
            static_cast<std::size_t>(std::min<std::uint64_t>(length, bytes.size() - state->position));
        std::memcpy(data, bytes.data() + state->position, count);
        state->position += count;
        return static_cast<zip_int64_t>(count);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT:
        return stat_answer(data, length, state->made().size());
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&state->error, data, length);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&state->error);
        delete state;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return supported_commands();
    default:
        zip_error_set(&state->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

}  // namespace

zip_source* watched_file_source(zip* archive, const std::filesystem::path& file, std::uint64_t size, ZipReadWatch watch)
{
    auto* state = new WatchedFile;
    state->file = file;
    state->size = size;
    state->watch = std::move(watch);
    zip_error_init(&state->error);
    zip_source_t* source = zip_source_function(archive, watched_file_command, state);
    if (source == nullptr) {
        zip_error_fini(&state->error);
        delete state;
    }
    return source;
}

zip_source* made_later_source(zip* archive, std::function<std::string()> make)
{
    auto* state = new MadeLater;
    state->make = std::move(make);
    zip_error_init(&state->error);
    zip_source_t* source = zip_source_function(archive, made_later_command, state);
    if (source == nullptr) {
        zip_error_fini(&state->error);
        delete state;
    }
    return source;
}

}  // namespace zephrakon::platform
