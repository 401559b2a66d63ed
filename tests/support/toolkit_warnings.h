#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glib.h>

// The toolkit's assertions and warnings as the window program's standard error would show them,
// counted for a display test; still written out as ever. Include only in tests that link GLib.
namespace zephrakon::test {

inline std::vector<std::string>& toolkit_warning_lines()
{
    static std::vector<std::string> lines;
    return lines;
}

inline GLogWriterOutput count_toolkit_warning(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data)
{
    if ((level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) != 0) {
        for (gsize at = 0; at < count; ++at) {
            if (std::string_view(fields[at].key) == "MESSAGE" && fields[at].length < 0)
                toolkit_warning_lines().emplace_back(static_cast<const char*>(fields[at].value));
        }
    }
    return g_log_writer_default(level, fields, count, data);
}

// Starts counting; once per process, before the display opens.
inline void count_toolkit_warnings()
{
    g_log_set_writer_func(count_toolkit_warning, nullptr, nullptr);
}

// Every line counted so far, one a line.
inline std::string toolkit_warnings()
{
    std::string all;
    for (const auto& line : toolkit_warning_lines())
        all += line + "\n";
    return all;
}

}  // namespace zephrakon::test
