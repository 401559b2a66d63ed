/*
 * Feeds libzip through its callback interface from two kinds of state: a watched file and bytes
 * made on demand. Each maker function allocates a state and gives it to function_source, which
 * ties it to source_command; libzip then drives opening, reading, closing and size questions
 * through that one function. Failures of a file are kept in the state's `error`, which the library
 * fetches with ZIP_SOURCE_ERROR. ZIP_SOURCE_FREE deletes the state, so nothing else may hold on to
 * it.
 */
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
    // The size told to libzip and the limit of one reading: bytes a file has gained beyond it are
    // left out.
    std::uint64_t file_size = 0;
    ZipReadWatch watch;
    FileDescriptor descriptor;
    std::uint64_t left = 0;  // bytes still to hand out in this reading
    bool ended = false;      // `watch.end` was called for this reading
    zip_error_t error{};

    bool open();
    zip_int64_t read(void* data, zip_uint64_t length);
    void close() { descriptor.reset(); }
    [[nodiscard]] std::uint64_t size() const { return file_size; }
};

zip_int64_t stat_answer(void* data, zip_uint64_t length, std::uint64_t size)
{
    if (length < sizeof(zip_stat_t))
        return -1;
    auto* status = static_cast<zip_stat_t*>(data);
    zip_stat_init(status);
    status->size = size;
    // Tells libzip which field was filled in; without the bit it would ignore the size.
    status->valid |= ZIP_STAT_SIZE;
    return sizeof(zip_stat_t);
}

zip_int64_t supported_commands()
{
    // The -1 ends the variadic list. No seek command is named, so libzip can read such a source
    // only from start to end.
    return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                          ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
}

bool WatchedFile::open()
{
    int fd;
    do
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    while (fd < 0 && errno == EINTR);
    FileDescriptor opened(fd);
    struct stat status;
    if (!opened || ::fstat(opened.get(), &status) != 0) {
        // Stored before `opened` goes out of scope, since closing a descriptor may change errno.
        zip_error_set(&error, ZIP_ER_OPEN, errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        zip_error_set(&error, ZIP_ER_OPEN, EINVAL);
        return false;
    }
    // The state changes only after the checks, so watch.start isn't called for a file that was
    // refused. Resetting `left` and `ended` lets the same source be read again from the start.
    descriptor = std::move(opened);
    left = file_size;
    ended = false;
    if (watch.start)
        watch.start();
    return true;
}

zip_int64_t WatchedFile::read(void* data, zip_uint64_t length)
{
    // With 100000 bytes left and a length of 65536, full reads give 65536, then 34464, then 0,
    // which libzip takes as the end.
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(length, left));
    ssize_t count = 0;
    if (wanted > 0) {
        do
            count = ::read(descriptor.get(), data, wanted);
        while (count < 0 && errno == EINTR);
    }
    if (count < 0) {
        zip_error_set(&error, ZIP_ER_READ, errno);
        return -1;
    }
    // Zero means that the promised size was reached or that the file ended early. `ended` keeps a
    // repeated read at the end from calling watch.end twice.
    if (count == 0) {
        if (!ended && watch.end)
            watch.end();
        ended = true;
        return 0;
    }
    left -= static_cast<std::uint64_t>(count);
    if (watch.bytes)
        watch.bytes(std::span(static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(count)));
    return count;
}

struct MadeLater {
    std::function<std::string()> make;
    std::optional<std::string> bytes;  // made at the first question
    std::size_t position = 0;
    zip_error_t error{};

    const std::string& made()
    {
        // Tests whether the bytes were made, not whether there are any, so an empty answer isn't
        // asked for again. size() and read() share this one string, which keeps the size told and
        // the bytes given in step.
        if (!bytes)
            bytes = make();
        return *bytes;
    }

    bool open()
    {
        // Rewinds but keeps the bytes, so a second reading gives the same contents without another
        // call of `make`.
        position = 0;
        return true;
    }

    zip_int64_t read(void* data, zip_uint64_t length)
    {
        const std::string& all = made();
        // `position` never passes the size, so the subtraction can't wrap. With 10 bytes and
        // position 10 the count is 0, the end of the data.
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(length, all.size() - position));
        std::memcpy(data, all.data() + position, count);
        position += count;
        return static_cast<zip_int64_t>(count);
    }

    void close() { }
    std::uint64_t size() { return made().size(); }
};

// What libzip asks of a source, answered for a state that can open, read, close and tell its size:
// the error, freeing and supported-command cases are the same for every source here.
template <typename State>
zip_int64_t source_command(void* user, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    // The cast holds because function_source pairs each state with the source_command made for its
    // own type.
    auto* state = static_cast<State*>(user);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        return state->open() ? 0 : -1;
    case ZIP_SOURCE_READ:
        return state->read(data, length);
    case ZIP_SOURCE_CLOSE:
        state->close();
        return 0;
    case ZIP_SOURCE_STAT:
        return stat_answer(data, length, state->size());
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

// A source answered by `state`, which it owns from here on (also when no source could be made).
template <typename State>
zip_source* function_source(zip* archive, State* state)
{
    // Comes before zip_source_function, which may already call source_command to ask for the
    // supported commands.
    zip_error_init(&state->error);
    zip_source_t* source = zip_source_function(archive, source_command<State>, state);
    if (source == nullptr) {
        zip_error_fini(&state->error);
        delete state;
    }
    return source;
}

}  // namespace

zip_source* watched_file_source(zip* archive, const std::filesystem::path& file, std::uint64_t size, ZipReadWatch watch)
{
    auto* state = new WatchedFile;
    state->file = file;
    state->file_size = size;
    state->watch = std::move(watch);
    return function_source(archive, state);
}

zip_source* made_later_source(zip* archive, std::function<std::string()> make)
{
    auto* state = new MadeLater;
    state->make = std::move(make);
    return function_source(archive, state);
}

}  // namespace zephrakon::platform
